#include "app/RootView.h"

#include "branding/Branding.h"
#include "branding/CompanyBrand.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "model/Store.h"
#include "platform/Dialogs.h"
#include "platform/MailService.h"
#include "platform/SymbolIcon.h"
#include "pay/RemunerationView.h"
#include "planning/PlanningView.h"
#include "team/ClientsView.h"
#include "team/TeamView.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The screen of a section, created afresh each time the section is selected;
// nothing for the branding section, which only the settings window shows.
QWidget* makeSectionScreen(Section section, Store& store, Branding& branding)
{
    switch (section) {
    case Section::planning:
        return new PlanningView(store, branding, MailService::instance());
    case Section::team:
        return new TeamView(store);
    case Section::clients:
        return new ClientsView(store);
    case Section::pay:
        // The yearly revenue, the pay blocks and the expenses stay off here.
        return new RemunerationView(store, false, false);
    case Section::branding:
        break;
    }
    return nullptr;
}

constexpr int sectionRole = Qt::UserRole + 1;
constexpr int symbolRole = Qt::UserRole + 2;
constexpr int symbolSize = 18;

// Sidebar rows: the section's symbol in the accent colour and its title; the
// selected row is filled with the accent.
class SidebarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // 8 points above and below the label.
        return {option.rect.width(), qMax(symbolSize, option.fontMetrics.height()) + 16};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        if (selected) {
            QPainterPath row;
            row.addRoundedRect(QRectF(option.rect).adjusted(0, 1, 0, -1), 7, 7);
            painter->fillPath(row, palette.color(QPalette::Highlight));
        } else if (option.state & QStyle::State_MouseOver) {
            QPainterPath row;
            row.addRoundedRect(QRectF(option.rect).adjusted(0, 1, 0, -1), 7, 7);
            painter->fillPath(row, QColor(255, 255, 255, 18));
        }
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
            // The row the arrow keys move from, while the sidebar has the keyboard.
            QPainterPath ring;
            ring.addRoundedRect(QRectF(option.rect).adjusted(1.5, 2.5, -1.5, -2.5), 6, 6);
            painter->setPen(QPen(selected ? QColor(255, 255, 255, 200) : palette.color(QPalette::Highlight), 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(ring);
        }
        const QColor ink = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText);
        const QColor symbolInk = selected ? ink : palette.color(QPalette::Highlight);
        const QRect symbolRect(option.rect.left() + 10, option.rect.center().y() - symbolSize / 2 + 1, symbolSize,
                               symbolSize);
        SymbolIcon::paint(*painter, symbolRect, index.data(symbolRole).toString(), symbolInk);
        painter->setPen(ink);
        painter->setFont(option.font);
        const QRect textRect = option.rect.adjusted(10 + symbolSize + 10, 0, -8, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

RootView::RootView(Store& store, Branding& branding, QWidget* parent)
    : QWidget(parent), m_store(store), m_branding(branding)
{
    // No navigation title: the split view carries no title of its own; the
    // window keeps the application's name for the desktop's task switcher.
    setWindowTitle(QString());

    auto* sidebarPanel = new QWidget(this);
    sidebarPanel->setObjectName(QStringLiteral("sidebar"));
    sidebarPanel->setFixedWidth(240);
    sidebarPanel->setAutoFillBackground(true);
    QPalette sidebarPalette = sidebarPanel->palette();
    sidebarPalette.setColor(QPalette::Window, KorTheme::windowBackground().darker(125));
    sidebarPalette.setColor(QPalette::Base, KorTheme::windowBackground().darker(125));
    sidebarPanel->setPalette(sidebarPalette);

    auto* sidebarColumn = new QVBoxLayout(sidebarPanel);
    sidebarColumn->setContentsMargins(14, 18, 14, 14);
    sidebarColumn->setSpacing(28);
    sidebarColumn->addWidget(new CompanyBrand(branding, 180, false, sidebarPanel), 0, Qt::AlignLeft);

    m_sidebar = new QListWidget(sidebarPanel);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setItemDelegate(new SidebarDelegate(m_sidebar));
    m_sidebar->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab reaches the sections and the arrow keys move between them.
    m_sidebar->setFocusPolicy(Qt::StrongFocus);
    m_sidebar->viewport()->installEventFilter(this);
    m_sidebar->setMouseTracking(true);
    m_sidebar->setFont(roundedFont(14, QFont::DemiBold));
    m_sidebar->viewport()->setAutoFillBackground(false);
    for (const Section section : sidebarSections()) {
        auto* item = new QListWidgetItem(sectionTitle(section), m_sidebar);
        item->setData(sectionRole, int(section));
        item->setData(symbolRole, sectionIcon(section));
    }
    m_sidebar->setCurrentRow(0);
    sidebarColumn->addWidget(m_sidebar, 1);
    connect(m_sidebar, &QListWidget::itemSelectionChanged, this, &RootView::selectionChanged);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::VLine);
    rule->setFixedWidth(1);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    rule->setPalette(rulePalette);

    auto* detailPanel = new QWidget(this);
    detailPanel->setObjectName(QStringLiteral("detail"));
    m_detail = new QVBoxLayout(detailPanel);
    m_detail->setContentsMargins(0, 0, 0, 0);

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    split->addWidget(sidebarPanel);
    split->addWidget(rule);
    split->addWidget(detailPanel, 1);

    showScreenFor(m_selection);
    // A message already set (a failed load) is raised when the window shows.
    connect(&m_store, &Store::errorChanged, this, &RootView::errorChanged);
}

QMessageBox* RootView::alert() const
{
    return m_alert;
}

void RootView::selectionChanged()
{
    const QList<QListWidgetItem*> selected = m_sidebar->selectedItems();
    m_selection = selected.isEmpty()
                      ? std::nullopt
                      : std::optional<Section>(Section(selected.first()->data(sectionRole).toInt()));
    showScreenFor(m_selection);
}

// No selection shows the planning screen; a screen already shown for the same
// section stays as it is.
void RootView::showScreenFor(std::optional<Section> section)
{
    const Section wanted = section.value_or(Section::planning);
    if (m_shown == wanted) {
        return;
    }
    if (m_screen) {
        m_detail->removeWidget(m_screen);
        delete m_screen;
    }
    m_shown = wanted;
    m_screen = makeSectionScreen(wanted, m_store, m_branding);
    if (m_screen) {
        m_detail->addWidget(m_screen);
    }
}

void RootView::errorChanged()
{
    const std::optional<QString>& error = m_store.error();
    if (!error) {
        if (m_alert) {
            m_alert->done(0);
        }
        return;
    }
    if (m_alert) {
        Dialogs::setAlertText(m_alert, *error);
        return;
    }
    // Raised once the window is on screen where the window manager put it
    // (see showEvent), centred on it.
    if (!isVisible() || !m_placed) {
        return;
    }
    m_alert = Dialogs::makeAlert(this, QStringLiteral("Sauvegarde"), *error);
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // "OK", Escape or closing the alert: every way out clears the message.
    connect(m_alert, &QMessageBox::finished, this, &RootView::alertFinished);
    m_alert->open();
    // The box takes its final size as it shows, after Qt placed it for
    // another: centre it again.
    const QRect over = window()->frameGeometry();
    m_alert->move(over.center() - QPoint(m_alert->width() / 2, m_alert->height() / 2));
}

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWindow* screenWindow = window()->windowHandle();
    if (!m_placed && screenWindow && !screenWindow->isExposed()) {
        // A window manager places the window after it is shown: an alert
        // raised now would be centred on where the window was not.
        screenWindow->installEventFilter(this);
        return;
    }
    m_placed = true;
    errorChanged();
}

bool RootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sidebar->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A click below the rows keeps the section the user is in.
        const auto* click = static_cast<QMouseEvent*>(event);
        if (!m_sidebar->indexAt(click->position().toPoint()).isValid()) {
            return true;
        }
    }
    auto* screenWindow = qobject_cast<QWindow*>(watched);
    if (screenWindow && event->type() == QEvent::Expose && screenWindow->isExposed() && !m_placed) {
        screenWindow->removeEventFilter(this);
        m_placed = true;
        QTimer::singleShot(0, this, &RootView::errorChanged);
    }
    return QWidget::eventFilter(watched, event);
}

void RootView::alertFinished()
{
    if (m_alert) {
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    m_store.clearError();
}
