#pragma once

#include "model/Client.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

class QToolButton;
class QVariantAnimation;

// The tile of one client in the clients grid: its banner with an action menu
// over the top-right corner, then its name, e-mail, phone and daily rate. A
// click anywhere outside the menu asks to edit. While the pointer is over it the
// card is outlined in blue, lifted by a shadow and slightly enlarged.
//
// The widget is larger than the card by outset() on every side, so that the
// shadow and the enlargement have room; the grid places it accordingly.
class ClientCard : public QWidget
{
    Q_OBJECT

public:
    explicit ClientCard(const Client& client, QWidget* parent = nullptr);

    const Client& client() const { return m_client; }
    // Shows another client (or the same one changed), at rest; its logo is
    // decoded here, not at each paint.
    void setClient(const Client& client);
    static QMargins outset();
    // The height of the card of `client` when the widget is `width` wide.
    static int heightFor(const Client& client, int width);
    // The lines (one or two) the name takes in `textWidth` under the banner,
    // in nameFont().
    static int nameLineCount(const QString& name, qreal textWidth);
    static QFont nameFont();

    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering);
    QToolButton* menuButton() const;

    // The texts under the banner, as shown.
    QString rateText() const;
    static QString rateText(double rate);
    bool showsEmail() const { return !m_client.email.isEmpty(); }
    bool showsPhone() const { return !m_client.phone.isEmpty(); }

    // The card itself inside the widget.
    QRectF cardRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Lines;
    static Lines layoutLines(const Client& client, qreal textWidth);
    static qreal cardHeight(const Client& client, qreal cardWidth);
    bool insideCard(const QPointF& point) const;
    void placeMenu();
    void paintShadow(QPainter& painter, const QRectF& card);

    Client m_client;
    QImage m_logo;
    bool m_hovering = false;
    qreal m_progress = 0; // 0 at rest, 1 hovered; animated
    bool m_pressed = false;
    QVariantAnimation* m_animation;
    class MenuCircle* m_menu;
    QImage m_shadow;
    QSize m_shadowFor;
};
