#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

// An image kept as bytes in a record (a person's photo, a client's logo), drawn
// stretched to the widget. Bytes that are no image draw nothing and take no room.
class StoredImage : public QWidget
{
    Q_OBJECT

public:
    explicit StoredImage(const QByteArray& data = QByteArray(), QWidget* parent = nullptr);

    void setData(const QByteArray& data);
    QByteArray data() const { return m_data; }
    const QImage& image() const { return m_image; }

    QSize sizeHint() const override;

    // The decoded image of stored bytes, null when they are no image. Decoded once
    // per distinct bytes and kept in a small cache, so that redrawing the cards
    // does not decode again.
    static QImage decoded(const QByteArray& data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_data;
    QImage m_image;
};
