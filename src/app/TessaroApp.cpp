#include "app/TessaroApp.h"

#include "app/AboutDialog.h"
#include "ui/AppStyle.h"
#include "branding/Branding.h"
#include "ui/KorTheme.h"
#include "app/MainWindow.h"
#include "app/MissingFrenchTexts.h"
#include "app/SettingsWindow.h"
#include "ui/Typography.h"
#include "calsync/GoogleCalendarConnection.h"
#include "model/Store.h"
#include "platform/Dialogs.h"
#include "platform/MailService.h"
#include "platform/CompositeCalendarStore.h"
#include "platform/VdirCalendarStore.h"
#include "platform/SymbolIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>
#include <QWidget>

namespace {

bool askForCalendarAccess(const QString& question)
{
    const QList<Dialogs::Button> buttons{{QStringLiteral("Ne pas autoriser"), Dialogs::Button::Role::cancel},
                                         {QStringLiteral("Autoriser"), Dialogs::Button::Role::normal}};
    // 1 is the position of "Autoriser" in the list above, counted from 0, so the order of the
    // buttons matters here. Any other result counts as a refusal.
    return Dialogs::instance().ask(nullptr, QStringLiteral("Accès aux agendas"), question, buttons) == 1;
}

// Where a window of `size` goes to be centred on `over`.
QPoint centredOn(const QRect& over, const QSize& size)
{
    // Gives the top-left corner: a 700 × 650 window over a centre of (960, 540) goes to (610,
    // 215).
    return over.center() - QPoint(size.width() / 2, size.height() / 2);
}

} // namespace

void TessaroApp::setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KorvanelCalendar"));
    QCoreApplication::setApplicationName(QStringLiteral("KorvanelCalendar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANEL_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KorvanelCalendar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("korvanelcalendar"));
}

TessaroApp::TessaroApp()
    : TessaroApp(QString(), Branding::shared())
{
}

TessaroApp::TessaroApp(const QString& dataFolder, Branding& branding, QObject* parent)
    : QObject(parent), m_store(std::make_unique<Store>(dataFolder)), m_branding(branding),
      m_mail(std::make_unique<MailService>())
{
    MailService::setInstance(m_mail.get());
    // The look is in place before the first window is built, so its widgets start out with the
    // final style, font and palette.
    installLook();
    connect(&m_branding, &Branding::accentChanged, this, &TessaroApp::applyAccent);
    m_mainWindow = std::make_unique<MainWindow>(*m_store, m_branding);
    connect(m_mainWindow.get(), &MainWindow::settingsRequested, this, &TessaroApp::showSettings);
    connect(m_mainWindow.get(), &MainWindow::aboutRequested, this, &TessaroApp::showAbout);
    // The settings window alone would leave no way back to the planning.
    connect(m_mainWindow.get(), &MainWindow::closed, this, [this] {
        if (m_settingsWindow) {
            m_settingsWindow->close();
        }
        QCoreApplication::quit();
    });
}

TessaroApp::~TessaroApp()
{
    // Runs before the members are destroyed, so the registered instance is withdrawn while m_mail
    // still exists.
    MailService::setInstance(nullptr);
}

void TessaroApp::installLook()
{
    // The same look whatever the desktop's theme.
    QApplication::setStyle(new AppStyle);
    // The result can be ignored: without the font files, textStyleFont falls back to sans-serif.
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    applyAccent();

    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(m_translator.get());
    }
    m_missingTexts = std::make_unique<MissingFrenchTexts>();
    // Qt asks the translators from the last installed to the first, so this one is consulted
    // before qtbase_fr.
    QCoreApplication::installTranslator(m_missingTexts.get());
}

// One palette for the whole application: both windows retint together.
void TessaroApp::applyAccent()
{
    // The new palette has to be set first, because the polishing below reads its highlight colour.
    QApplication::setPalette(KorTheme::darkPalette(m_branding.accentColor()));
    // Style sheets resolve palette(highlight) when a widget is polished, so
    // the widgets that use one are polished again with the new accent.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->styleSheet().isEmpty()) {
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
            widget->update();
        }
    }
}

void TessaroApp::showMainWindow()
{
    m_mainWindow->show();
}

void TessaroApp::showSettings()
{
    if (!m_calendarConnection) {
        // The desktop's calendars beside the folders that vdirsyncer and khal use.
        m_calendarStore = std::make_unique<CompositeCalendarStore>(std::make_unique<VdirCalendarStore>(),
                                                                   std::make_unique<EdsCalendarStore>());
        m_calendarStore->setAccessQuestion(askForCalendarAccess);
        m_calendarConnection = std::make_unique<GoogleCalendarConnection>(*m_calendarStore);
    }
    if (!m_settingsWindow) {
        m_settingsWindow = std::make_unique<SettingsWindow>(*m_store, m_branding, *m_calendarConnection);
    }
    if (!m_settingsWindow->isVisible()) {
        m_settingsWindow->move(centredOn(m_mainWindow->geometry(), m_settingsWindow->size()));
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void TessaroApp::showAbout()
{
    // exec() returns once the dialog is closed, so a local object lives long enough.
    AboutDialog about(m_mainWindow.get());
    about.exec();
}
