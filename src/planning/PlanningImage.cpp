#include "planning/PlanningImage.h"

#include "branding/CompanyBrand.h"
#include "branding/Branding.h"
#include "model/DayKeys.h"
#include "planning/CalendarCells.h"
#include "platform/SymbolIcon.h"
#include "ui/CardPanel.h"
#include "ui/Labels.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// With the gap of 8 between columns, these two give widthFor its numbers: 46 + 8 = 54 points per
// day, and 356 holds the 240 label column, the outer margins (2 × 36), the card margins (2 × 18)
// and 8 to spare. A change here has to be carried over to widthFor in the header.
constexpr int labelColumn = 240;
constexpr int cellWidth = 46;

const QColor& grey()
{
    static const QColor colour = QColor::fromRgbF(0.557f, 0.557f, 0.576f);
    return colour;
}

// A text wrapped at its width on at most `maxLines` lines, the last one cut
// with an ellipsis when the text goes on.
class ClampedText : public QWidget
{
public:
    ClampedText(const QString& text, const QFont& font, const QColor& colour, int maxLines, int width, QWidget* parent)
        : QWidget(parent), m_text(text), m_colour(colour), m_maxLines(maxLines)
    {
        setFont(font);
        setFixedWidth(width);
        m_lines = layoutLines();
        setFixedHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * qMax<qsizetype>(1, m_lines.size()))));
        setProperty("shownLines", m_lines);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(m_colour);
        const QFontMetricsF metrics(font());
        qreal y = 0;
        for (const QString& line : m_lines) {
            painter.drawText(QRectF(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
    }

private:
    // Breaks the text at the widget's width. With m_maxLines = 2 and a text that needs three
    // lines, the first is stored as laid out; at the second, result.size() + 1 equals 2, so
    // everything from that line's start is taken, cut with an ellipsis, and the loop ends.
    // m_maxLines has to be at least 1: with 0 the test would not match and nothing would be
    // clamped.
    QStringList layoutLines() const
    {
        QStringList result;
        QTextLayout layout(m_text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const QFontMetricsF metrics(font());
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Has to come before textLength is read: the width decides how much text the line
            // takes.
            line.setLineWidth(width());
            if (result.size() + 1 == m_maxLines) {
                // The rest of the text on the last line, cut to the width.
                result.append(metrics.elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width()));
                break;
            }
            // Drops the space at which the line was wrapped, which counts as part of the line.
            result.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return result;
    }

    QString m_text;
    QColor m_colour;
    int m_maxLines;
    QStringList m_lines;
};

// One person's day: a symbol on a tile of its colour.
class StateTile : public QWidget
{
public:
    StateTile(QString symbol, QColor colour, QWidget* parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_colour(std::move(colour))
    {
        setFixedSize(cellWidth, 52);
        setObjectName(QStringLiteral("stateTile"));
        setProperty("symbol", m_symbol);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tile = m_colour;
        tile.setAlphaF(0.13f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile);
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
        QRectF glyph(0, 0, 17, 17);
        glyph.moveCenter(QRectF(rect()).center());
        SymbolIcon::paint(painter, glyph, m_symbol, m_colour);
    }

private:
    QString m_symbol;
    QColor m_colour;
};

class Rule : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.1f)); }
};

// A booking wins over the stored availability, which is not looked up in that case. A day without
// an entry gets the grey ellipsis, so it can be told from an unavailable one.
std::pair<QString, QColor> stateOf(const Person& person, const QDate& day, bool booked)
{
    if (booked)
        return {QStringLiteral("briefcase.fill"), KorTheme::blue()};
    const auto it = person.days.constFind(dateKey(day));
    if (it == person.days.constEnd())
        return {QStringLiteral("ellipsis"), grey()};
    switch (it.value()) {
    case Availability::available:
        return {QStringLiteral("checkmark"), KorTheme::green()};
    case Availability::tentative:
        return {QStringLiteral("questionmark"), KorTheme::orange()};
    case Availability::unavailable:
        // Leaves the switch for the return below, which also ends the function for a value outside
        // the three cases.
        break;
    }
    return {QStringLiteral("minus"), KorTheme::red()};
}

// A box of fixed size whose children stack 4 points apart, centred vertically.
QWidget* stackedBox(const QSize& size, Qt::Alignment alignment, const QList<QWidget*>& children, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(size);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addStretch(1);
    // The layout hands parentless children over to the box, which then deletes them with itself.
    for (QWidget* child : children)
        column->addWidget(child, 0, alignment);
    column->addStretch(1);
    return box;
}

QWidget* dayHeader(const QDate& day, QWidget* parent)
{
    const QLocale locale;
    return stackedBox(
        QSize(cellWidth, 64), Qt::AlignHCenter,
        {inkLabel(locale.dayName(day.dayOfWeek(), QLocale::ShortFormat), roundedFont(13), Qt::white, nullptr),
         inkLabel(locale.toString(day.day()), roundedFont(19, QFont::Bold), Qt::white, nullptr)},
        parent);
}

QWidget* personRow(const Person& person, const QList<QDate>& days, const BookedTest& booked, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QWidget* names =
        stackedBox(QSize(labelColumn, 72), Qt::AlignLeft,
                   {new ClampedText(person.name, roundedFont(17, QFont::DemiBold), Qt::white, 2, labelColumn, nullptr),
                    new ClampedText(person.role, roundedFont(13), grey(), 2, labelColumn, nullptr)},
                   row);
    layout->addWidget(names, 0, Qt::AlignVCenter);
    for (const QDate& day : days) {
        const auto [symbol, colour] = stateOf(person, day, booked && booked(person.id, day));
        layout->addWidget(new StateTile(symbol, colour, row), 0, Qt::AlignVCenter);
    }
    return row;
}

QWidget* legendEntry(const QString& symbol, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* glyph = new QLabel(entry);
    glyph->setPixmap(SymbolIcon::pixmap(symbol, 12, colour, 2));
    layout->addWidget(glyph);
    layout->addWidget(inkLabel(text, roundedFont(12), colour, entry));
    return entry;
}

// The widest word of the text, which no wrapping can make narrower.
int widestWord(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The text broken between words into lines no wider than `width`.
QString wrappedLines(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PlanningImage::PlanningImage(const QList<Person>& people, const QList<QDate>& days, BookedTest booked,
                             Branding& branding, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(widthFor(days.size()));
    setAutoFillBackground(true);
    QPalette palette = KorTheme::darkPalette(KorTheme::blue());
    palette.setColor(QPalette::Window, KorTheme::windowBackground());
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setLocale(QLocale(QLocale::French, QLocale::France));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(36, 36, 36, 36);
    outer->setSpacing(24);

    // A picture of few days is narrower than the header's row: the heading
    // then breaks between its words, and when even that leaves a word or the
    // month cut beside the brand, the titles go under the brand.
    const int contentWidth = widthFor(days.size()) - 72;
    const QFont headingFont = roundedFont(24, QFont::Bold);
    const QFont monthFont = roundedFont(23, QFont::DemiBold);
    const QString heading = QStringLiteral("PLANNING DES DISPONIBILITÉS");
    const QString month = days.isEmpty() ? QString() : monthTitle(days.constFirst());
    auto* brand = new CompanyBrand(branding, 200, true, this);
    const int besideBrand = contentWidth - brand->sizeHint().width() - 8;
    const bool titlesBeside = widestWord(heading, headingFont) <= besideBrand
                              && QFontMetrics(monthFont).horizontalAdvance(month) <= besideBrand;
    const int titlesWidth = titlesBeside ? besideBrand : contentWidth;

    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addStretch(1);
    QLabel* headingLabel = inkLabel(wrappedLines(heading, headingFont, titlesWidth), headingFont, Qt::white, this);
    headingLabel->setObjectName(QStringLiteral("heading"));
    headingLabel->setAlignment(Qt::AlignRight);
    titles->addWidget(headingLabel, 0, Qt::AlignRight);
    titles->addWidget(inkLabel(month, monthFont, KorTheme::blue(), this), 0, Qt::AlignRight);
    titles->addStretch(1);
    if (titlesBeside) {
        auto* header = new QHBoxLayout;
        header->setSpacing(8);
        header->addWidget(brand, 0, Qt::AlignVCenter);
        header->addStretch(1);
        header->addLayout(titles);
        outer->addLayout(header);
    } else {
        auto* header = new QVBoxLayout;
        header->setSpacing(12);
        header->addWidget(brand, 0, Qt::AlignLeft);
        header->addLayout(titles);
        outer->addLayout(header);
    }

    auto* grid = new CardPanel(18, this);
    auto* rows = new QVBoxLayout(grid);
    rows->setContentsMargins(18, 18, 18, 18);
    rows->setSpacing(0);
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(8);
    QLabel* team = inkLabel(QStringLiteral("ÉQUIPE / MÉTIER"), roundedFont(12, QFont::Bold), grey(), grid);
    team->setFixedWidth(labelColumn);
    dayRow->addWidget(team, 0, Qt::AlignVCenter);
    for (const QDate& day : days)
        dayRow->addWidget(dayHeader(day, grid), 0, Qt::AlignVCenter);
    rows->addLayout(dayRow);
    const int gridWidth = labelColumn + (cellWidth + 8) * int(days.size());
    for (const Person& person : people) {
        auto* rule = new Rule(grid);
        rule->setFixedSize(gridWidth, 1);
        rows->addWidget(rule);
        rows->addWidget(personRow(person, days, booked, grid));
    }
    if (people.isEmpty()) {
        QLabel* none = inkLabel(QStringLiteral("Aucun contact dans l’équipe"), roundedFont(13), grey(), grid);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(30, 30, 30, 30);
        rows->addWidget(none);
    }
    outer->addWidget(grid, 0, Qt::AlignLeft);

    // The legend on one row when it fits, else on as many as it needs.
    QList<QWidget*> entries{
        legendEntry(QStringLiteral("circle.fill"), QStringLiteral("Disponible"), KorTheme::green(), this),
        legendEntry(QStringLiteral("circle.fill"), QStringLiteral("Option"), KorTheme::orange(), this),
        legendEntry(QStringLiteral("circle.fill"), QStringLiteral("Indisponible"), KorTheme::red(), this),
        legendEntry(QStringLiteral("ellipsis"), QStringLiteral("Non renseigné"), grey(), this)};
    QLabel* company = inkLabel(branding.name(), roundedFont(12), grey(), this);
    auto* legend = new QVBoxLayout;
    legend->setSpacing(10);
    QHBoxLayout* row = nullptr;
    int used = 0;
    const auto place = [&](QWidget* entry, bool last) {
        const int width = entry->sizeHint().width();
        if (!row || used + 24 + width > contentWidth) {
            // The entries keep their width; the room left goes after them.
            if (row)
                row->addStretch(1);
            row = new QHBoxLayout;
            row->setSpacing(24);
            legend->addLayout(row);
            used = 0;
        } else {
            used += 24;
        }
        if (last)
            row->addStretch(1);
        row->addWidget(entry, 0, Qt::AlignVCenter);
        used += width;
    };
    for (QWidget* entry : std::as_const(entries))
        place(entry, false);
    place(company, true);
    if (row->count() == 1)
        row->insertStretch(0, 1);
    outer->addLayout(legend);
}

QImage PlanningImage::render(qreal scale)
{
    return renderWidgetImage(*this, scale, KorTheme::windowBackground());
}

// The widget sits on the stack without a parent and is gone once its image is encoded. As it is a
// QWidget, this has to run on the GUI thread. An empty day list is turned away before anything is
// built.
std::optional<QByteArray> renderPlanningImage(const QList<Person>& people, const QList<QDate>& days, ExportType type,
                                              const BookedTest& booked, Branding& branding)
{
    if (days.isEmpty())
        return std::nullopt;
    PlanningImage picture(people, days, booked, branding);
    return encodeExportImage(picture.render(2), type, 95);
}
