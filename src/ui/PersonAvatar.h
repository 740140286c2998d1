#pragma once

#include "model/Person.h"

#include <QWidget>

// The 48-point square picture of a collaborator: the photo filling the square,
// or the initials on a light orange tint. Only the presence of a photo counts:
// photo bytes that are no image give an empty square.
class PersonAvatar : public QWidget
{
    Q_OBJECT

public:
    explicit PersonAvatar(const Person& person, QWidget* parent = nullptr);

    void setPerson(const Person& person);
    QSize sizeHint() const override { return QSize(side, side); }

    static constexpr int side = 48;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QByteArray> m_photo;
    QString m_initials;
};
