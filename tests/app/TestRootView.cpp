#include "app/AboutDialog.h"
#include "app/ApplicationSettings.h"
#include "branding/Branding.h"
#include "planning/PlanningView.h"
#include "ui/KorTheme.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/Section.h"
#include "app/SettingsWindow.h"
#include "app/TessaroApp.h"
#include "ui/Typography.h"
#include "model/Store.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives null both when there is no alert and when one exists but is hidden, so one check covers
// the two cases.
QMessageBox* visibleAlert(RootView* root)
{
    QMessageBox* alert = root->alert();
    return alert && alert->isVisible() ? alert : nullptr;
}

// Searches the window's children at every depth, so it also finds a box that root->alert() does
// not report. That is how the tests notice a second alert stacked on the first.
int visibleMessageBoxes(QWidget* window)
{
    int count = 0;
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        count += box->isVisible() ? 1 : 0;
    }
    return count;
}

// Looks the button up by its exact text, then lets pending events run so that the effects of the
// click are in place on return. The alert may be gone afterwards, so callers should not use a
// plain pointer to it again.
void pressOK(QMessageBox* alert)
{
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == QStringLiteral("OK")) {
            ok = button;
        }
    }
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    // visualItemRect is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden and system entries are included, so a dot file or a lock file left behind counts as a
    // write too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    return files;
}

// Whether `colour` appears (within a small tolerance) in the area.
bool containsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect's bottom() and right() are the last pixels inside the area, hence <=. The area is in
    // image pixels and has to lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            // Each channel may differ by 3: a wanted red of 100 accepts 97 to 103. This absorbs
            // small rounding differences in the painting.
            if (qAbs(pixel.red() - colour.red()) <= 3 && qAbs(pixel.green() - colour.green()) <= 3
                && qAbs(pixel.blue() - colour.blue()) <= 3) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The main window and its sections, the alert "Sauvegarde", and the look both
// windows share.
class TestRootView : public QObject
{
    Q_OBJECT

private:
    // The user's folders for the whole run: the settings window's calendar
    // page and the default store must not reach the real ~/.config or
    // ~/.local/share.
    QTemporaryDir m_home;
    // Replaced before each test; destroying it deletes the folder with the test's planning and
    // preferences.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Branding> m_branding;

    // The store works in the current test's folder, so a planning file meant for it has to be
    // written before this call.
    std::unique_ptr<Store> openStore() { return std::make_unique<Store>(m_folder->path()); }

private slots:
    // Runs once, before the tests. The variables must be set before anything asks Qt for a
    // standard location or opens default settings.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            // Each variable gets a folder of its own name, so XDG_DATA_HOME points to
            // "XDG_DATA_HOME" below the temporary home.
            const QString path = m_home.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(path));
            qputenv(name, QFile::encodeName(path));
        }
        // Proves that the redirection took effect. A failure here stops the run before a test can
        // reach the user's own files.
        QVERIFY(QSettings().fileName().startsWith(m_home.path()));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(m_home.path()));
    }

    // Runs before each test function, and before each data row of one, so no accent or planning
    // carries over from one to the next.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_branding = std::make_unique<Branding>(
            new QSettings(m_folder->filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
    }

    void cleanup()
    {
        // The preferences file lies inside the folder, so its user is released before the folder
        // is deleted.
        m_branding.reset();
        m_folder.reset();
    }

    void unreadablePlanningRaisesTheAlertAndOKClearsIt()
    {
        // The JSON is cut off on purpose. It is written before the store opens, so the error
        // exists before there is a window to show it.
        writeFile(m_folder->filePath(QStringLiteral("planning.json")), "{ \"people\": [ unreadable");
        auto store = openStore();
        QVERIFY(store->error().has_value());
        const QString message = *store->error();

        MainWindow window(*store, *m_branding);
        // A position away from the screen's corner makes the centring check below mean something.
        window.move(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(visibleAlert(window.rootView()));
        QMessageBox* alert = visibleAlert(window.rootView());
        // Over the middle of the window, where it is now.
        QVERIFY((alert->frameGeometry().center() - window.frameGeometry().center()).manhattanLength() < 40);
        QCOMPARE(alert->text(), QStringLiteral("Sauvegarde"));
        QCOMPARE(alert->informativeText(), message);

        pressOK(alert);
        QVERIFY(!store->error().has_value());
        // The box may go away a little after the click, so this polls instead of checking once.
        QTRY_VERIFY(!window.rootView()->alert());
        QCOMPARE(visibleMessageBoxes(&window), 0);
    }

    // The real start-up path: the default data folder and preferences store.
    void startingWithoutAPlanningWritesNothing()
    {
        // Taken before the application exists; the comparison at the end then shows any file added
        // or removed by starting, showing or closing it.
        const QStringList before = filesBelow(m_home.path());
        {
            TessaroApp app;
            app.showMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
            QVERIFY(app.store().people().isEmpty());
            QVERIFY(!app.store().error().has_value());
            QVERIFY(!app.mainWindow()->rootView()->alert());
            QCoreApplication::processEvents();
        }
        QCOMPARE(filesBelow(m_home.path()), before);
        // The listing covers this already, but the explicit path names the file that matters most.
        QVERIFY(!QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/KorvanelCalendar/planning.json")));
    }

    void twoFailuresGiveOneAlertWithTheLatestText()
    {
        auto store = openStore();
        MainWindow window(*store, *m_branding);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.rootView()->alert());

        store->setError(QStringLiteral("La sauvegarde a échoué : premier"));
        // Checked without waiting: the alert has to be visible as soon as setError returns. The
        // QPointer turns null if the box is deleted, so the comparison below cannot match a stale
        // address.
        QPointer<QMessageBox> first = visibleAlert(window.rootView());
        QVERIFY(first);
        store->setError(QStringLiteral("La sauvegarde a échoué : second"));
        // The second failure must change the text of the open box and not raise another one.
        QCOMPARE(visibleAlert(window.rootView()), first.data());
        QCOMPARE(first->informativeText(), QStringLiteral("La sauvegarde a échoué : second"));
        QCOMPARE(visibleMessageBoxes(&window), 1);

        pressOK(first);
        QVERIFY(!store->error().has_value());
        // Leaves a moment for a wrongly queued second alert to appear before the count is taken.
        QTest::qWait(20);
        QCOMPARE(visibleMessageBoxes(&window), 0);
        QVERIFY(!window.rootView()->alert());
    }

    void anyDismissalClearsTheMessage()
    {
        auto store = openStore();
        MainWindow window(*store, *m_branding);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The tags would vanish from the displayed text if the label treated the message as rich
        // text.
        store->setError(QStringLiteral("Impossible de créer l’export : <b>disque</b>"));
        QMessageBox* alert = visibleAlert(window.rootView());
        QVERIFY(alert);
        // Shown as it is, never read as markup.
        auto* label = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);

        // Escape dismisses the box without pressing OK, and the store's message must be cleared
        // all the same.
        QTest::keyClick(alert, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!store->error().has_value());
    }

    void aSuccessfulSaveLeavesTheMessage()
    {
        auto store = openStore();
        MainWindow window(*store, *m_branding);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        store->setError(QStringLiteral("La sauvegarde a échoué : plus tard"));
        // The save succeeds but must not clear an error the user has not yet dismissed; both the
        // message and its alert stay.
        QVERIFY(store->save());
        QVERIFY(store->error().has_value());
        QVERIFY(visibleAlert(window.rootView()));
    }

    void sidebarListsTheFourSectionsAndStartsOnThePlanning()
    {
        auto store = openStore();
        RootView root(*store, *m_branding);
        root.show();
        QListWidget* sidebar = root.sidebar();
        QStringList rows;
        // Reads the labels in display order, so the comparison fixes the order of the rows as well
        // as their names.
        for (int i = 0; i < sidebar->count(); ++i) {
            rows << sidebar->item(i)->text();
        }
        QCOMPARE(rows, QStringList({QStringLiteral("Disponibilités"), QStringLiteral("Équipe"),
                                    QStringLiteral("Clients"), QStringLiteral("Rémunération")}));
        // selection() is what the list has selected, shownSection() what is on screen. They agree
        // here but differ once nothing is selected.
        QCOMPARE(root.selection(), std::optional<Section>(Section::planning));
        QCOMPARE(root.shownSection(), std::optional<Section>(Section::planning));
        QVERIFY(qobject_cast<PlanningView*>(root.screen()));
        QCOMPARE(sidebar->currentRow(), 0);
        QCOMPARE(root.findChild<QWidget*>(QStringLiteral("sidebar"))->width(), 240);
    }

    void switchingSectionsRecreatesTheScreen()
    {
        auto store = openStore();
        RootView root(*store, *m_branding);
        root.resize(1280, 680);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Becomes null when the screen is deleted, which is how the test tells a destroyed screen
        // from a hidden one.
        QPointer<QWidget> firstPlanning = root.screen();

        clickRow(root.sidebar(), 1);
        QCOMPARE(root.selection(), std::optional<Section>(Section::team));
        QCOMPARE(root.shownSection(), std::optional<Section>(Section::team));
        QPointer<QWidget> team = root.screen();
        QVERIFY(team);
        // The old screen must already be gone when the click returns, not merely be covered by the
        // new one.
        QVERIFY(!firstPlanning);

        clickRow(root.sidebar(), 0);
        QCOMPARE(root.shownSection(), std::optional<Section>(Section::planning));
        QVERIFY(!team);
        QVERIFY(root.screen());

        // Clicking the selected row again keeps its screen.
        QPointer<QWidget> planning = root.screen();
        clickRow(root.sidebar(), 0);
        // The same address, held by a live QPointer, shows that the screen was kept and not
        // rebuilt.
        QCOMPARE(root.screen(), planning.data());
    }

    void noSelectionStillShowsThePlanning()
    {
        auto store = openStore();
        RootView root(*store, *m_branding);
        root.resize(1280, 680);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QPointer<QWidget> planning = root.screen();
        // Ctrl-click on the selected row removes the selection, leaving the list with none.
        clickRow(root.sidebar(), 0, Qt::ControlModifier);
        QVERIFY(root.sidebar()->selectedItems().isEmpty());
        QCOMPARE(root.selection(), std::nullopt);
        QCOMPARE(root.shownSection(), std::optional<Section>(Section::planning));
        // Falling back to the planning while it is already shown must not rebuild its screen.
        QCOMPARE(root.screen(), planning.data());

        // Starting from the last row shows that the fallback is the planning itself and not simply
        // the section shown last.
        clickRow(root.sidebar(), 3);
        clickRow(root.sidebar(), 3, Qt::ControlModifier);
        QCOMPARE(root.shownSection(), std::optional<Section>(Section::planning));
    }

    void sidebarKeysAndClicksBelowTheRows()
    {
        auto store = openStore();
        MainWindow window(*store, *m_branding);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RootView* root = window.rootView();
        QListWidget* sidebar = root->sidebar();
        QVERIFY(sidebar->focusPolicy() & Qt::TabFocus);
        // Key focus needs an active window, so the test waits for the activation before it focuses
        // the sidebar.
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());
        sidebar->setFocus(Qt::TabFocusReason);
        // The keys walk the four rows from row 0: Down gives 1 (team), End gives 3 (pay), Up gives
        // 2 (clients).
        QTest::keyClick(sidebar, Qt::Key_Down);
        QCOMPARE(root->selection(), std::optional<Section>(Section::team));
        QCOMPARE(root->shownSection(), std::optional<Section>(Section::team));
        QTest::keyClick(sidebar, Qt::Key_End);
        QCOMPARE(root->shownSection(), std::optional<Section>(Section::pay));
        QTest::keyClick(sidebar, Qt::Key_Up);
        QCOMPARE(root->shownSection(), std::optional<Section>(Section::clients));

        // Tab goes round the screen's controls and back to the sidebar, never
        // stopping where nothing shows the focus.
        QTRY_VERIFY(root->screen()->isVisible());
        QWidget* focused = sidebar;
        int stops = 0;
        // The limit of 60 ends the loop when Tab never returns to the sidebar. The break skips the
        // increment, so stops counts only the controls in between: a return on the fourth Tab
        // gives 3.
        for (int step = 0; step < 60; ++step, ++stops) {
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            QVERIFY(focused);
            // A scroll area that takes the focus would be a stop without any visible sign of it.
            QVERIFY(!qobject_cast<QScrollArea*>(focused));
            if (focused == sidebar)
                break;
        }
        // Tells a completed round from a loop that ran into its limit.
        QCOMPARE(QApplication::focusWidget(), sidebar);
        QVERIFY(stops >= 3); // the search field and the two buttons at least

        // A click below the rows keeps the section and its screen.
        QPointer<QWidget> screen = root->screen();
        const QRect last = sidebar->visualItemRect(sidebar->item(sidebar->count() - 1));
        // Four pixels above the viewport's lower edge. The next check makes sure that this is
        // really empty space and not the last row, which would make the clicks prove nothing.
        const QPoint below(last.center().x(), sidebar->viewport()->height() - 4);
        QVERIFY(below.y() > last.bottom());
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(sidebar->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(root->selection(), std::optional<Section>(Section::clients));
        QCOMPARE(root->screen(), screen.data());
    }

    // Supplies the rows for sections(), which runs once for each. The section travels as an int,
    // so the enum needs no registration as a meta type.
    void sections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("planning") << int(Section::planning) << QStringLiteral("Disponibilités")
                                  << QStringLiteral("calendar");
        QTest::newRow("team") << int(Section::team) << QStringLiteral("Équipe") << QStringLiteral("person.2");
        QTest::newRow("clients") << int(Section::clients) << QStringLiteral("Clients") << QStringLiteral("building.2");
        QTest::newRow("pay") << int(Section::pay) << QStringLiteral("Rémunération")
                             << QStringLiteral("eurosign.circle");
        QTest::newRow("branding") << int(Section::branding) << QStringLiteral("Personnalisation")
                                  << QStringLiteral("paintpalette");
    }

    void sections()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QCOMPARE(sectionTitle(Section(section)), title);
        QCOMPARE(sectionIcon(Section(section)), icon);
        QCOMPARE(sectionFromText(title), std::optional<Section>(Section(section)));
        // The same text in decomposed form is the same text.
        QCOMPARE(sectionFromText(title.normalized(QString::NormalizationForm_D)),
                 std::optional<Section>(Section(section)));
        // Text that matches no title gives no section, not a default one.
        QCOMPARE(sectionFromText(title.toLower() + QStringLiteral("x")), std::nullopt);
    }

    void sectionLists()
    {
        QCOMPARE(allSections().size(), 5);
        QCOMPARE(sidebarSections(), QList<Section>({Section::planning, Section::team, Section::clients, Section::pay}));
        QCOMPARE(sectionFromText(QStringLiteral("clients")), std::nullopt);
    }

    void windowsAndMenus()
    {
        // This constructor takes the test's folder and branding, unlike the default one used by
        // the start-up test.
        TessaroApp app(m_folder->path(), *m_branding);
        MainWindow* main = app.mainWindow();
        QCOMPARE(main->windowTitle(), QStringLiteral("KorvanelCalendar"));
        QCOMPARE(main->minimumSize(), QSize(1280, 680));
        QCOMPARE(main->locale(), QLocale(QLocale::French, QLocale::France));

        QStringList items;
        QAction* settings = nullptr;
        // The search goes through all depths, so entries of the menus are found without knowing
        // which menu holds them.
        for (QAction* action : main->findChildren<QAction*>()) {
            items << action->text();
            // Found by object name, so that its displayed text can change without breaking the
            // test.
            if (action->objectName() == QStringLiteral("settingsAction")) {
                settings = action;
            }
        }
        QVERIFY(items.contains(QStringLiteral("Notice d’utilisation (PDF)")));
        QVERIFY(items.contains(QStringLiteral("À propos de KorvanelCalendar")));
        QVERIFY(settings);
        QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));

        // The settings window is created on demand: null until the action is triggered.
        QVERIFY(!app.settingsWindow());
        settings->trigger();
        SettingsWindow* window = app.settingsWindow();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(700, 650));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        ApplicationSettings* tabs = window->settings();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Personnalisation"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Google Agenda"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(window->windowTitle(), QStringLiteral("Personnalisation"));
        tabs->setCurrentIndex(1);
        // The window's title follows the current tab.
        QCOMPARE(window->windowTitle(), QStringLiteral("Google Agenda"));
    }

    void sharedLook()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        // French standard buttons, the rounded font, the dark palette.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Enregistrer"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Quicksand Medium"));
        QCOMPARE(QFontInfo(textStyleFont(TextStyle::title2)).family(), QStringLiteral("Quicksand"));
        QVERIFY(QFontInfo(textStyleFont(TextStyle::title2)).bold());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightnessF() < 0.2);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight).rgb(), KorTheme::blue().rgb());
    }

    void aboutDialogNamesTheApplication()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.3"));
        AboutDialog about;
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("aboutName"))->text(), QStringLiteral("KorvanelCalendar"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("Version 2.3"));
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("aboutLogo"))->pixmap().isNull());
        QCoreApplication::setApplicationVersion(QString());
        AboutDialog unversioned;
        QCOMPARE(unversioned.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("Version 1.0"));
    }

    void accentChangeRetintsBothWindows()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        app.showMainWindow();
        app.showSettings();
        MainWindow* main = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QListWidget* sidebar = main->rootView()->sidebar();
        ApplicationSettings* tabs = app.settingsWindow()->settings();

        // Grabs the viewport anew on each call, so that the polling checks see the current
        // painting.
        const auto sidebarPixel = [&] {
            const QRect row = sidebar->visualItemRect(sidebar->item(0));
            // Inside the selected row, right of its text.
            return QColor(sidebar->viewport()->grab().toImage().pixel(row.right() - 12, row.center().y()));
        };
        // The whole tab is searched because the accent may colour only part of it, unlike the row,
        // which is filled.
        const auto tabShows = [&](const QColor& colour) {
            const QImage picture = tabs->tabBar()->grab().toImage();
            return containsColour(picture, tabs->tabBar()->tabRect(0), colour);
        };

        // A screen's button filled from a style sheet follows the accent too.
        auto* prominent = new QPushButton(QStringLiteral("Nouveau"), main->rootView()->screen());
        // palette(highlight) is resolved from the button's palette, so the check fails if a
        // palette change does not reach widgets that have a style sheet.
        prominent->setStyleSheet(QStringLiteral("QPushButton { background-color: palette(highlight); border: none; }"));
        prominent->resize(80, 30);
        prominent->show();
        // The button is 80 by 30 without a border, so (4, 4) is plain fill, clear of the centred
        // text.
        const auto prominentPixel = [&] { return QColor(prominent->grab().toImage().pixel(4, 4)); };

        // Checks the starting colour first; without it the later comparisons would not prove a
        // change.
        QTRY_COMPARE(sidebarPixel().rgb(), KorTheme::blue().rgb());
        QTRY_VERIFY(tabShows(KorTheme::blue()));
        QCOMPARE(prominentPixel().rgb(), KorTheme::blue().rgb());
        m_branding->setAccent(QStringLiteral("Vert"));
        QTRY_COMPARE(sidebarPixel().rgb(), KorTheme::green().rgb());
        QTRY_VERIFY(tabShows(KorTheme::green()));
        QTRY_COMPARE(prominentPixel().rgb(), KorTheme::green().rgb());
        // Checked after the wait for green, when the tab has been repainted, so any blue left
        // would be a remnant.
        QVERIFY(!tabShows(KorTheme::blue()));
        // A second change shows that the windows keep following the accent and do not react just
        // once.
        m_branding->setAccent(QStringLiteral("Orange"));
        QTRY_COMPARE(sidebarPixel().rgb(), KorTheme::orange().rgb());
        QTRY_VERIFY(tabShows(KorTheme::orange()));
    }

    void aFailureWhileInTheSettingsRaisesTheMainAlert()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        app.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.showSettings();
        // The settings were shown last, yet the message must appear on the main window, without
        // delay.
        app.store().setError(QStringLiteral("La sauvegarde a échoué : synchronisation"));
        QVERIFY(visibleAlert(app.mainWindow()->rootView()));
    }

    void settingsCloseFromTheKeyboard_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("inATextField");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W) << false;
        QTest::newRow("Escape while typing") << QKeySequence(Qt::Key_Escape) << true;
        QTest::newRow("Ctrl+W while typing") << QKeySequence(Qt::CTRL | Qt::Key_W) << true;
    }

    void settingsCloseFromTheKeyboard()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, inATextField);
        TessaroApp app(m_folder->path(), *m_branding);
        app.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.showSettings();
        SettingsWindow* window = app.settingsWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* target = window;
        if (inATextField) {
            auto* field = window->findChild<QLineEdit*>();
            QVERIFY(field);
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            target = field;
        }
        QTest::keySequence(target, keys);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(app.mainWindow()->isVisible());
        // It opens again as it was.
        app.showSettings();
        QVERIFY(QTest::qWaitForWindowExposed(app.settingsWindow()));
    }

    void settingsOpenCentredOnTheMainWindow()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        // Moved before it is shown, so a settings window placed by default is unlikely to pass as
        // centred.
        app.mainWindow()->move(120, 60);
        app.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.showSettings();
        QVERIFY(QTest::qWaitForWindowExposed(app.settingsWindow()));
        const QPoint offset =
            app.settingsWindow()->frameGeometry().center() - app.mainWindow()->frameGeometry().center();
        // The distance is |x| + |y|: an offset of 15 and 20 gives 35 and passes. The slack leaves
        // room for window frames and rounding; a failure prints both offsets.
        QVERIFY2(offset.manhattanLength() < 40, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void personnalisationFitsWithoutALogo()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        // The preferences file is new, so no logo is set and the page has its shortest form.
        app.showSettings();
        QVERIFY(QTest::qWaitForWindowExposed(app.settingsWindow()));
        auto* scroll = app.settingsWindow()->settings()->widget(0)->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // Polled, since the layout may settle only after the window is exposed.
        QTRY_COMPARE(scroll->widget()->height(), scroll->viewport()->height());
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // An empty scroll range alone could hide squeezed contents; this checks that the page's
        // minimum height fits too, and prints both heights if not.
        QVERIFY2(scroll->widget()->minimumSizeHint().height() <= scroll->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(scroll->widget()->minimumSizeHint().height())
                                .arg(scroll->viewport()->height())));
    }

    void fileChoosersSpeakFrench()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        QFileDialog dialog(nullptr, QStringLiteral("Choisir un logo"), m_folder->path());
        // Qt's own dialog has child labels that can be read and are translated by Qt; a native one
        // offers neither.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto label = [&dialog](const char* name) {
            auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            // A label that is not found gives an empty text, so the comparison fails with a
            // message instead of the test crashing.
            return found ? found->text() : QString();
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("Voir dans :"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("&Nom de fichier :"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("Fichiers de type :"));
        // The columns of the file list, and the kind of a folder in it.
        QFileSystemModel model;
        // Column 0 of the model is the name and column 3 the modification date.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nom"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Dernière modification"));
        QCOMPARE(QFileIconProvider().type(QFileInfo(m_folder->path())), QStringLiteral("Dossier"));
    }

    void closingTheMainWindowEndsTheApplication()
    {
        TessaroApp app(m_folder->path(), *m_branding);
        app.showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));
        app.showSettings();
        QVERIFY(app.settingsWindow()->isVisible());
        // Queued now but run only once exec() has started, so the close happens inside a running
        // event loop.
        QTimer::singleShot(0, app.mainWindow(), [&app] { app.mainWindow()->close(); });
        // Without the ending, the settings window would keep the run going.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the loop is still running after five seconds it ends with code 1, so the comparison
        // below fails and the run does not hang.
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The settings window was visible before, so ending the application must have closed it
        // too.
        QVERIFY(!app.settingsWindow()->isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestRootView)
#include "TestRootView.moc"
