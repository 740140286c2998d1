/*
 * Lays out the export picture as an ordinary widget, then turns it into encoded image bytes. The
 * free function builds the widget for a single call, the shared drawing helper renders it on
 * white, and the encoder gives the bytes or nothing. The constructor does all the layout work from
 * the person and months it receives, so the widget can be rendered as soon as it exists.
 */
#include "planning/CalendarExport.h"

#include "branding/CompanyBrand.h"
#include "planning/CalendarCells.h"
#include "planning/CalendarMonth.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor& contactInk()
{
    static const QColor colour = QColor::fromRgbF(0.25f, 0.25f, 0.25f);
    return colour;
}

// Right-aligned, wrapped when long.
QLabel* contactText(const QString& text, const QFont& font, const QColor& ink, QWidget* parent)
{
    QLabel* label = inkLabel(text, font, ink, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

// A contact line: the symbol, then the text as stored. None when the text is blank.
QLabel* addContactLine(QVBoxLayout* column, const QString& symbol, const QString& text, QWidget* parent)
{
    // Trimming serves the test alone, so a stored text keeps its outer spaces when shown.
    // Returning before the row is made leaves no empty gap in the contact column.
    if (text.trimmed().isEmpty())
        return nullptr;
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(new SymbolLabel(symbol, 16, contactInk(), parent), 0, Qt::AlignTop);
    QLabel* label = contactText(text, roundedFont(16), contactInk(), parent);
    row->addWidget(label, 0, Qt::AlignTop);
    column->addLayout(row);
    return label;
}

} // namespace

CalendarExport::CalendarExport(const Person& person, const QList<QDate>& months, Branding& branding, QWidget* parent)
    : QWidget(parent)
{
    // With two months the width is 1020: less 64 of side margins and one gap of 32, each month
    // gets 462.
    setFixedWidth(widthFor(months.size()));
    setLocale(QLocale(QLocale::French, QLocale::France));
    setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(30);

    auto* header = new QHBoxLayout;
    header->addWidget(new CompanyBrand(branding, 170, false, this), 0, Qt::AlignTop);
    header->addStretch(1);
    auto* contact = new QVBoxLayout;
    contact->setSpacing(8);
    contact->addWidget(contactText(person.name, roundedFont(22, QFont::Bold), Qt::black, this));
    m_email = addContactLine(contact, QStringLiteral("envelope"), person.email, this);
    m_phone = addContactLine(contact, QStringLiteral("phone"), person.phone, this);
    header->addLayout(contact, 1);
    header->setAlignment(contact, Qt::AlignTop);
    outer->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    for (const QDate& month : months) {
        auto* view = new CalendarMonth(month, person, {}, false, nullptr, flexibleCalendarColumns(), this);
        // A month starts in the dark scheme, whose white title could not be seen on this white
        // page.
        view->setColorScheme(ColorScheme::light);
        m_months.append(view);
        row->addWidget(view, 1, Qt::AlignTop);
    }
    outer->addLayout(row);
    outer->addStretch(1);
}

QImage CalendarExport::render(qreal scale)
{
    return renderWidgetImage(*this, scale, Qt::white);
}

std::optional<QByteArray> renderCalendarExport(const Person& person, const QList<QDate>& months, ExportType type,
                                               Branding& branding)
{
    // Without a parent, the widget lives on the stack and goes with its children on return. At
    // 0.75, a single month's 620 points become 465 pixels.
    CalendarExport picture(person, months, branding);
    return encodeExportImage(picture.render(0.75), type, 100);
}
