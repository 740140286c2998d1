#include "branding/CompanyBrand.h"

#include "branding/AppLogo.h"
#include "branding/Branding.h"
#include "ui/KorTheme.h"
#include "branding/LogoImage.h"
#include "ui/Typography.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int captionGap = 8;

} // namespace

CompanyBrand::CompanyBrand(Branding& branding, int width, bool showsCaption, QWidget* parent)
    : QWidget(parent), m_branding(branding), m_width(width), m_showsCaption(showsCaption)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_branding, &Branding::logoChanged, this, &CompanyBrand::reload);
    // A new name needs a repaint but no new size: the width is fixed and the height comes from
    // font metrics, not from the text.
    connect(&m_branding, &Branding::nameChanged, this, [this] { update(); });
    reload();
}

bool CompanyBrand::showsAppLogo() const
{
    return !m_branding.logo().has_value();
}

void CompanyBrand::reload()
{
    m_logoProblem.clear();
    m_logo = m_branding.logo() ? decodeLogo(*m_branding.logo(), &m_logoProblem).value_or(QImage()) : QImage();
    setFixedSize(sizeHint());
    update();
    emit logoReloaded();
}

// No box at all when a stored logo does not decode.
int CompanyBrand::logoHeight() const
{
    return (showsAppLogo() || showsCompanyLogo()) ? m_width / 2 : 0;
}

QFont CompanyBrand::nameFont() const
{
    return roundedFont(11, QFont::Bold);
}

QFont CompanyBrand::productFont() const
{
    QFont font = roundedFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    return font;
}

QSize CompanyBrand::sizeHint() const
{
    int height = logoHeight();
    if (m_showsCaption) {
        const int captionHeight = QFontMetrics(nameFont()).height() + QFontMetrics(productFont()).height();
        // The gap separates the box from the caption, so it goes when there is no box. With a
        // width of 200 and a logo the height is 100 + 8 + the two text lines; with an undecodable
        // logo, just the two lines.
        height += (height > 0 ? captionGap : 0) + captionHeight;
    }
    return {m_width, height};
}

void CompanyBrand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_width, logoHeight());
    if (showsAppLogo()) {
        QPainterPath rounded;
        rounded.addRoundedRect(box, 12, 12);
        // The rounded clip must end with the application logo: the caption lies below the box and
        // would be clipped away.
        painter.save();
        painter.setClipPath(rounded);
        paintAppLogo(painter, box);
        painter.restore();
    } else if (showsCompanyLogo()) {
        QSizeF size = m_logo.size();
        // A 400×100 logo in a 200×100 box becomes 200×50 and, once centred, leaves 25 above and
        // below.
        size.scale(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(box.center());
        painter.drawImage(target, m_logo);
    }

    if (!m_showsCaption) {
        return;
    }
    // Must follow the same gap rule as sizeHint(), or the caption would run past the widget's
    // fixed height.
    qreal y = box.height() > 0 ? box.height() + captionGap : 0;
    const QFontMetrics nameMetrics(nameFont());
    painter.setFont(nameFont());
    painter.setPen(KorTheme::primaryText());
    painter.drawText(QRectF(0, y, width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_branding.name().toUpper());
    y += nameMetrics.height();
    painter.setFont(productFont());
    painter.setPen(KorTheme::secondaryText());
    painter.drawText(QRectF(0, y, width(), QFontMetrics(productFont()).height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("TESSARO"));
}
