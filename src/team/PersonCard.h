#pragma once

#include "model/Person.h"

#include "ui/CardPanel.h"

class QLabel;
class QPushButton;
class QToolButton;

// The card of one collaborator on the team screen: avatar and menu, name and
// trade, e-mail and phone when present, and "Modifier le contact".
class PersonCard : public CardPanel
{
    Q_OBJECT

public:
    explicit PersonCard(const Person& person, QWidget* parent = nullptr);

    // Shows another collaborator (or the same one changed).
    void setPerson(const Person& person);
    const Person& person() const { return m_person; }
    QToolButton* menuButton() const { return m_menu; }
    QPushButton* editButton() const { return m_edit; }
    // The e-mail and phone lines, while shown.
    QLabel* emailLabel() const { return m_person.email.isEmpty() ? nullptr : m_email; }
    QLabel* phoneLabel() const { return m_person.phone.isEmpty() ? nullptr : m_phone; }

signals:
    void editRequested();
    void deleteRequested();

private:
    Person m_person;
    class PersonAvatar* m_avatar;
    QLabel* m_name;
    QLabel* m_role;
    QToolButton* m_menu;
    QPushButton* m_edit;
    QLabel* m_email;
    QLabel* m_phone;
};
