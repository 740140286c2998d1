#include "team/ClientCard.h"

#include "ui/KorTheme.h"
#include "ui/MoneyText.h"
#include "ui/Typography.h"
#include "platform/SymbolIcon.h"
#include "team/ClientBanner.h"
#include "ui/CardMenu.h"
#include "ui/CardPanel.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

#include <vector>

namespace {

constexpr qreal padding = 12;
constexpr qreal gap = 12;
constexpr qreal lineGap = 5;
constexpr qreal minimumInfoHeight = 58;
constexpr qreal radius = 20;
constexpr int menuSide = 26;
constexpr int menuInset = 8;
constexpr int shadowBlur = 12;
constexpr int shadowOffset = 6;
constexpr qreal hoverScale = 1.015;

QFont cardNameFont()
{
    return roundedFont(15, QFont::DemiBold);
}

// The fonts' measures, taken once: every card of a long list is measured
// before it is made. Taken again when the application's font changes.
struct CardMetrics
{
    QFont appFont;
    QFont nameFont;
    QFontMetricsF name{QFont()};
    qreal nameLine = 0;
    qreal captionLine = 0;
    qreal pill = 0;
    mutable QHash<char16_t, qreal> advances;
};

const CardMetrics& cardMetrics()
{
    static CardMetrics metrics;
    static bool taken = false;
    const QFont appFont = QGuiApplication::font();
    if (!taken || !(metrics.appFont == appFont)) {
        metrics.appFont = appFont;
        metrics.nameFont = cardNameFont();
        metrics.name = QFontMetricsF(metrics.nameFont);
        metrics.nameLine = metrics.name.lineSpacing();
        metrics.captionLine = QFontMetricsF(textStyleFont(TextStyle::caption)).lineSpacing();
        metrics.pill = QFontMetricsF(textStyleFont(TextStyle::caption2)).height() + 6;
        metrics.advances.clear();
        taken = true;
    }
    return metrics;
}

qreal infoHeight(const Client& client, int nameLines, const CardMetrics& metrics)
{
    qreal height = nameLines * metrics.nameLine;
    if (!client.email.isEmpty())
        height += lineGap + metrics.captionLine;
    if (!client.phone.isEmpty())
        height += lineGap + metrics.captionLine;
    if (client.dailyRate)
        height += lineGap + metrics.pill;
    return qMax(minimumInfoHeight, height);
}

// A card 260 wide leaves 236 between the paddings, so the banner is 94.4 high. Cards narrower than
// both paddings give 0 instead of a negative height.
qreal bannerHeight(qreal cardWidth)
{
    return qMax<qreal>(0, cardWidth - 2 * padding) / ClientBanner::aspectRatio;
}

// Scales the colour's present alpha rather than replacing it, so a translucent colour gets fainter
// still.
QColor withAlpha(QColor colour, qreal factor)
{
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Three box blurs of the alpha channel approach a Gaussian of the shadow's radius.
void blurAlpha(std::vector<int>& alpha, int w, int h, int boxRadius)
{
    // Each pass blurs the rows into scratch and then the columns back into alpha. A second buffer
    // is needed because the running sums still read values whose places have already been written.
    std::vector<int> scratch(alpha.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            // A running sum keeps the cost independent of the radius. With a radius of 6 it covers
            // 13 pixels, and positions beyond an edge repeat the edge pixel.
            int sum = 0;
            for (int x = -boxRadius; x <= boxRadius; ++x)
                sum += alpha[size_t(y * w + qBound(0, x, w - 1))];
            for (int x = 0; x < w; ++x) {
                scratch[size_t(y * w + x)] = sum / (2 * boxRadius + 1);
                // Moves the window one step on: at x of 0 with radius 6, pixel 7 comes in and the
                // repeated pixel 0 goes out.
                sum += alpha[size_t(y * w + qMin(w - 1, x + boxRadius + 1))];
                sum -= alpha[size_t(y * w + qMax(0, x - boxRadius))];
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -boxRadius; y <= boxRadius; ++y)
                sum += scratch[size_t(qBound(0, y, h - 1) * w + x)];
            for (int y = 0; y < h; ++y) {
                alpha[size_t(y * w + x)] = sum / (2 * boxRadius + 1);
                sum += scratch[size_t(qMin(h - 1, y + boxRadius + 1) * w + x)];
                sum -= scratch[size_t(qMax(0, y - boxRadius) * w + x)];
            }
        }
    }
}

} // namespace

// The round translucent button over the banner; more visible while hovered.
class MenuCircle : public QToolButton
{
public:
    explicit MenuCircle(QWidget* parent) : QToolButton(parent)
    {
        setFixedSize(menuSide, menuSide);
        // The button has no action of its own, so a press opens the menu at once.
        setPopupMode(QToolButton::InstantPopup);
        // Set explicitly because a child would otherwise inherit the card's pointing hand.
        setCursor(Qt::ArrowCursor);
        setToolTip(QStringLiteral("Actions"));
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.5f));
        painter.drawEllipse(QRectF(0, 0, menuSide, menuSide));
        SymbolIcon::paint(painter, QRectF(5, 5, menuSide - 10, menuSide - 10), QStringLiteral("ellipsis"), Qt::white);
    }

private:
    qreal m_opacity = 0.55;
};

// The measured text block, computed afresh for each height request and each paint. infoHeight
// covers the name, contact lines and pill with the gaps between them.
struct ClientCard::Lines
{
    QStringList name;
    qreal nameLineHeight = 0;
    qreal captionLineHeight = 0;
    qreal pillHeight = 0;
    qreal infoHeight = 0;
};

ClientCard::ClientCard(const Client& client, QWidget* parent)
    : QWidget(parent), m_client(client), m_logo(ClientBanner::logoImage(client))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);

    m_menu = new MenuCircle(this);
    m_menu->setMenu(cardMenu(
        this, [this] { emit editRequested(); }, [this] { emit deleteRequested(); }));

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        m_menu->setOpacity(0.55 + 0.45 * m_progress);
        update();
    });
    // The rest look is exactly the unhovered one, whatever the last animation step.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = m_hovering ? 1.0 : 0.0;
        m_menu->setOpacity(0.55 + 0.45 * m_progress);
        update();
    });
}

QMargins ClientCard::outset()
{
    // Room for the shadow (radius 12, 6 down) and the enlargement.
    return QMargins(shadowBlur, shadowBlur, shadowBlur, shadowBlur + shadowOffset);
}

QToolButton* ClientCard::menuButton() const
{
    return m_menu;
}

QString ClientCard::rateText(double rate)
{
    return moneyText(rate) + QStringLiteral(" HT / jour");
}

QString ClientCard::rateText() const
{
    return m_client.dailyRate ? rateText(*m_client.dailyRate) : QString();
}

void ClientCard::setClient(const Client& client)
{
    m_client = client;
    m_logo = ClientBanner::logoImage(client);
    m_animation->stop();
    m_hovering = false;
    m_pressed = false;
    m_progress = 0;
    m_menu->setOpacity(0.55);
    update();
}

// The widget is larger than the visible card. Painting, hit testing and menu placement start from
// this rectangle, which leaves out the margins kept for the shadow.
QRectF ClientCard::cardRect() const
{
    return QRectF(rect()).marginsRemoved(outset().toMarginsF());
}

ClientCard::Lines ClientCard::layoutLines(const Client& client, qreal textWidth)
{
    const CardMetrics& metrics = cardMetrics();
    Lines lines;
    lines.nameLineHeight = metrics.nameLine;
    lines.captionLineHeight = metrics.captionLine;
    lines.pillHeight = metrics.pill;

    // At most two lines; the second is cut with an ellipsis when the name goes on.
    QTextLayout layout(client.name, metrics.nameFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1, textWidth));
        const QString rest = client.name.mid(line.textStart());
        if (i == 1) {
            lines.name << metrics.name.elidedText(rest, Qt::ElideRight, textWidth);
        } else {
            lines.name << client.name.mid(line.textStart(), line.textLength());
        }
    }
    layout.endLayout();
    if (lines.name.isEmpty())
        lines.name << QString();
    lines.infoHeight = infoHeight(client, int(lines.name.size()), metrics);
    return lines;
}

QFont ClientCard::nameFont()
{
    return cardNameFont();
}

int ClientCard::nameLineCount(const QString& name, qreal textWidth)
{
    const CardMetrics& metrics = cardMetrics();
    // Most names are plain text far from the line's end: the sum of their
    // characters' advances, kerning aside, tells. Near the end, or with marks,
    // controls or other scripts, the name is laid out as it is drawn.
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isSpace())
        --end;
    qreal sum = 0;
    bool plain = true;
    for (qsizetype i = 0; i < end && plain; ++i) {
        const QChar c = name.at(i);
        const char16_t unit = c.unicode();
        if (unit < 0x20 || unit > 0x24F || c.isMark() || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph) {
            plain = false;
            break;
        }
        auto found = metrics.advances.constFind(unit);
        if (found == metrics.advances.constEnd())
            found = metrics.advances.insert(unit, metrics.name.horizontalAdvance(c));
        sum += *found;
    }
    if (plain && sum <= textWidth * 0.9)
        return 1;
    if (plain && sum >= textWidth * 1.1)
        return 2;
    Client exact;
    exact.name = name;
    return int(layoutLines(exact, textWidth).name.size());
}

qreal ClientCard::cardHeight(const Client& client, qreal cardWidth)
{
    const int nameLines = nameLineCount(client.name, cardWidth - 2 * padding);
    return padding + bannerHeight(cardWidth) + gap + infoHeight(client, nameLines, cardMetrics()) + padding;
}

int ClientCard::heightFor(const Client& client, int width)
{
    const QMargins out = outset();
    const qreal cardWidth = width - out.left() - out.right();
    return int(std::ceil(cardHeight(client, cardWidth))) + out.top() + out.bottom();
}

int ClientCard::heightForWidth(int width) const
{
    return heightFor(m_client, width);
}

QSize ClientCard::sizeHint() const
{
    const int width = 260 + outset().left() + outset().right();
    return QSize(width, heightForWidth(width));
}

void ClientCard::setHovering(bool hovering)
{
    // Mouse moves call this constantly; without the check each of them would restart the
    // animation.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_animation->stop();
    // Starts from the progress reached so far, so leaving at 0.4 runs from 0.4 down to 0 instead
    // of starting at 1.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(hovering ? 1.0 : 0.0);
    m_animation->start();
}

// Points in the shadow margin or outside the rounded corners don't count as the card.
bool ClientCard::insideCard(const QPointF& point) const
{
    QPainterPath shape;
    shape.addRoundedRect(cardRect(), radius, radius);
    return shape.contains(point);
}

void ClientCard::enterEvent(QEnterEvent* event)
{
    setHovering(insideCard(event->position()));
}

// Forgets the press too, so a release that arrives afterwards is not taken for a click.
void ClientCard::leaveEvent(QEvent*)
{
    setHovering(false);
    m_pressed = false;
}

void ClientCard::mouseMoveEvent(QMouseEvent* event)
{
    setHovering(insideCard(event->position()));
}

void ClientCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && insideCard(event->position());
    // A press outside the shape, or with another button, is left unaccepted and so passes on to
    // the parent widget.
    event->setAccepted(m_pressed);
}

void ClientCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs both the press and the release inside the card, so dragging off before letting
    // go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && insideCard(event->position());
    // Cleared before the signal goes out, so the card touches none of its members once the slots
    // have run.
    m_pressed = false;
    if (click)
        emit editRequested();
}

void ClientCard::resizeEvent(QResizeEvent*)
{
    placeMenu();
}

// Sets the button 8 pixels inside the banner's top right corner. For a widget 284 wide the card
// ends at 272, the button's right edge falls at 252 and its left at 226.
void ClientCard::placeMenu()
{
    const QRectF card = cardRect();
    const int right = int(card.right() - padding) - menuInset;
    const int top = int(card.top() + padding) + menuInset;
    m_menu->move(right - menuSide, top);
}

void ClientCard::paintShadow(QPainter& painter, const QRectF& card)
{
    const int boxRadius = shadowBlur / 2;
    // Three passes with radius 6 spread the shape by up to 18 pixels, so a border of 24 holds the
    // whole blur without cutting it.
    const int pad = shadowBlur * 2;
    const QSize size(int(card.width()) + 2 * pad, int(card.height()) + 2 * pad);
    // Blurring is costly and the result depends on the card's size alone, so the image is kept
    // until that size changes. Hover progress only alters the opacity it is drawn with.
    if (m_shadowFor != size) {
        std::vector<int> alpha(size_t(size.width()) * size.height(), 0);
        QImage shape(size, QImage::Format_Alpha8);
        // A new QImage has undefined contents, so it is cleared before drawing.
        shape.fill(0);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter shapePainter(&shape);
            shapePainter.setRenderHint(QPainter::Antialiasing);
            shapePainter.setPen(Qt::NoPen);
            shapePainter.setBrush(Qt::black);
            shapePainter.drawRoundedRect(QRectF(pad, pad, card.width(), card.height()), radius, radius);
        }
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                alpha[size_t(y * size.width() + x)] = shape.constScanLine(y)[x];
        blurAlpha(alpha, size.width(), size.height(), boxRadius);
        m_shadow = QImage(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size.height(); ++y) {
            // Black needs no adjustment for the premultiplied format, as its colour channels are 0
            // at any alpha.
            auto* line = reinterpret_cast<QRgb*>(m_shadow.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgba(0, 0, 0, alpha[size_t(y * size.width() + x)]);
        }
        m_shadowFor = size;
    }
    painter.save();
    painter.setOpacity(0.35 * m_progress);
    // Taking off the border lines the blurred shape up with the card, then the offset moves it 6
    // pixels down.
    painter.drawImage(QPointF(card.left() - pad, card.top() - pad + shadowOffset), m_shadow);
    painter.restore();
}

void ClientCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF card = cardRect();
    if (m_progress > 0)
        paintShadow(painter, card);

    if (m_progress > 0) {
        const qreal scale = 1 + (hoverScale - 1) * m_progress;
        painter.translate(card.center());
        painter.scale(scale, scale);
        painter.translate(-card.center());
    }

    // Inset by half the hover outline's width, so that the card keeps its place.
    const QColor hoverOutline = withAlpha(KorTheme::blue(), 0.7);
    paintCard(painter, card, radius, mix(cardOutline(), hoverOutline, m_progress), 1 + 0.5 * m_progress, 0.75);

    const qreal contentWidth = card.width() - 2 * padding;
    ClientBanner::paint(painter,
                        QRectF(card.left() + padding, card.top() + padding, contentWidth, bannerHeight(card.width())),
                        m_client, m_logo);

    const Lines lines = layoutLines(m_client, contentWidth);
    const qreal left = card.left() + padding;
    qreal y = card.top() + padding + bannerHeight(card.width()) + gap;

    painter.setFont(nameFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF nameMetrics(nameFont());
    for (const QString& line : lines.name) {
        painter.drawText(QPointF(left, y + nameMetrics.ascent()), line);
        y += lines.nameLineHeight;
    }

    const QFont caption = textStyleFont(TextStyle::caption);
    const QFontMetricsF captionMetrics(caption);
    const auto symbolLine = [&](const QString& symbol, const QString& text) {
        y += lineGap;
        const qreal iconSide = captionMetrics.height();
        SymbolIcon::paint(painter, QRectF(left, y, iconSide, iconSide), symbol, KorTheme::secondaryText());
        const qreal textLeft = left + iconSide + 4;
        painter.setFont(caption);
        painter.setPen(KorTheme::secondaryText());
        painter.drawText(QPointF(textLeft, y + captionMetrics.ascent()),
                         captionMetrics.elidedText(text, Qt::ElideRight, card.right() - padding - textLeft));
        y += lines.captionLineHeight;
    };
    if (showsEmail())
        symbolLine(QStringLiteral("envelope"), m_client.email);
    if (showsPhone())
        symbolLine(QStringLiteral("phone"), m_client.phone);

    if (m_client.dailyRate) {
        y += lineGap;
        const QFont pillFont = textStyleFont(TextStyle::caption2);
        const QFontMetricsF pillMetrics(pillFont);
        const QString text = rateText();
        const QRectF pill(left, y, pillMetrics.horizontalAdvance(text) + 16, lines.pillHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(KorTheme::green(), 0.18));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setFont(pillFont);
        painter.setPen(KorTheme::green());
        painter.drawText(pill, Qt::AlignCenter, text);
    }
}
