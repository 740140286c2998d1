#include "app/ApplicationSettings.h"

#include "app/UserManual.h"
#include "app/Version.h"

#include "branding/BrandingView.h"
#include "ui/KorTheme.h"
#include "calsync/GoogleCalendarSettings.h"
#include "platform/SymbolIcon.h"

#include <QEvent>
#include <QTabBar>

namespace {

// Shared by the constructor, which sets the property, and tintTabs, which reads it; a page without
// it would give an empty symbol name.
const char* const symbolProperty = "korvanelSymbol";

} // namespace

ApplicationSettings::ApplicationSettings(Store& store, Branding& branding, GoogleCalendarConnection& calendars,
                                         QWidget* parent)
    : QTabWidget(parent)
{
    setDocumentMode(true);
    setIconSize(QSize(18, 18));
    tabBar()->setExpanding(false);
    tabBar()->setDrawBase(true);

    auto* brandingPage = new BrandingView(branding, versionLine(), [this] { openUserManual(window()); });
    addTab(brandingPage, QStringLiteral("Personnalisation"));
    brandingPage->setProperty(symbolProperty, QStringLiteral("paintpalette"));

    QWidget* calendarPage = new GoogleCalendarSettings(store, calendars);
    addTab(calendarPage, QStringLiteral("Google Agenda"));
    calendarPage->setProperty(symbolProperty, QStringLiteral("calendar.badge.clock"));

    connect(this, &QTabWidget::currentChanged, this, &ApplicationSettings::tintTabs);
    tintTabs();
}

void ApplicationSettings::changeEvent(QEvent* event)
{
    QTabWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        tintTabs();
    }
}

// The accent comes from the palette, so a new accent retints the tabs too.
void ApplicationSettings::tintTabs()
{
    const QColor accent = palette().color(QPalette::Highlight);
    for (int i = 0; i < count(); ++i) {
        const QColor ink = i == currentIndex() ? accent : KorTheme::secondaryText();
        setTabIcon(i, SymbolIcon::icon(widget(i)->property(symbolProperty).toString(), ink));
        tabBar()->setTabTextColor(i, ink);
    }
}
