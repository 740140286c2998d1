#pragma once

#include "model/Client.h"

#include <QWidget>

class QPainter;

// The picture of a client in a 2.5 : 1 box: its stored logo, else a built-in
// logo found from its name, else its monogram on a gradient from its name's hue.
class ClientBanner : public QWidget
{
    Q_OBJECT

public:
    explicit ClientBanner(const Client& client, QWidget* parent = nullptr);

    void setClient(const Client& client);
    const Client& client() const { return m_client; }

    // What the banner shows for a client.
    enum class Content { storedLogo, builtInLogo, monogram };
    static Content contentFor(const Client& client);

    // The largest 2.5 : 1 box centred in `area`.
    static QRectF bannerBox(const QRectF& area);
    // Draws the banner of `client` in the 2.5 : 1 box of `area`.
    static void paint(QPainter& painter, const QRectF& area, const Client& client);
    // The same with the logo already decoded by logoImage().
    static void paint(QPainter& painter, const QRectF& area, const Client& client, const QImage& logo);
    // The stored or built-in logo the banner shows, decoded (null for a
    // monogram, or bytes that are no image).
    static QImage logoImage(const Client& client);

    static constexpr qreal aspectRatio = 2.5;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Client m_client;
};
