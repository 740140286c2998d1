#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The search bar of the clients screen: a magnifying glass, a borderless field
// and, while something is typed, a button that empties it; on a capsule.
class SearchCapsule : public QWidget
{
    Q_OBJECT

public:
    explicit SearchCapsule(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    // Typed by the user or emptied with the clear button.
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    QToolButton* m_clear;
};
