#include "TeamFixture.h"
#include "TeamLook.h"

#include "model/DayKeys.h"
#include "ui/AdaptiveGridLayout.h"
#include "team/ClientCard.h"
#include "team/ClientEditor.h"
#include "team/ClientsView.h"
#include "team/ImageTools.h"
#include "team/MissionCard.h"
#include "team/MissionEditor.h"
#include "team/MissionsView.h"
#include "team/PersonCard.h"
#include "team/PersonEditor.h"
#include "ui/SearchCapsule.h"
#include "team/TeamView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QApplication>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

// Draws a head and shoulders on a vertical gradient. The ellipse spans x 110 to 290 and y 80 to
// 300; the body starts at y 330 and is 200 high, so it runs past the bottom edge at 500 and its
// lower rounded corners are cut off.
QImage portrait(const QColor& top, const QColor& bottom)
{
    QImage image(400, 500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 500);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    // Covers the whole image, which has to happen before anything else is drawn: a QImage made
    // from a size and a format starts with uninitialised pixels.
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(240, 210, 180));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(200, 190), 90, 110);
    painter.drawRoundedRect(QRectF(70, 330, 260, 200), 100, 100);
    return image;
}

// A logo as a user would have it: dark letters on white paper.
QImage paperLogo(const QString& word, const QColor& ink)
{
    QImage image(600, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = roundedFont(110, QFont::Bold);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(image.rect(), Qt::AlignCenter, word);
    return image;
}

// Has to return void, because QVERIFY leaves the function with a plain return. A window that is
// not exposed in time therefore marks the test as failed, but ends this helper and not the calling
// test.
void showAt(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Lets pending layout and resize events run, so that callers read final geometry.
    QCoreApplication::processEvents();
}

} // namespace

// Renders the screens and sheets with the application's look, checks how they
// are laid out, and saves the pictures under $KORVANEL_SHOTS when it is set.
class TestTeamScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test uses one TestTeamScreens object for all the slots, so the fixture is set up before
    // each test and torn down after it; otherwise people and clients stored by one test would show
    // up in the next.
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }

    void teamScreen();
    void clientsScreen();
    void screensStartAtTheSameLeft_data();
    void screensStartAtTheSameLeft();
    void editors();
    void editorsTabFromFieldToField();
    void importSummary();
    void missionsScreen();

private:
    void fillTeam();
    void fillClients();
    TeamFixture m_fx;
};

void TestTeamScreens::initTestCase()
{
    // Affects QLocale objects constructed from now on, so it comes before any widget is built.
    // With the fixed time zone below, it keeps dates and numbers in the pictures the same from one
    // machine to another.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    qputenv("TZ", "Europe/Paris");
    // Makes the C library read the TZ variable just set; without it a zone cached earlier could
    // stay in use.
    tzset();
    applyTeamLook();
}

void TestTeamScreens::fillTeam()
{
    Person anna = makePerson(QStringLiteral("Anna Lemoine"), QStringLiteral("Cheffe opératrice"),
                             QStringLiteral("anna.lemoine@studio.fr"), QStringLiteral("06 12 34 56 78"));
    anna.photo = thumbnailPNG(encodedImage(portrait(QColor(40, 90, 160), QColor(20, 30, 60)), "jpeg"), 256);
    Person bruno = makePerson(QStringLiteral("Bruno Carré"), QStringLiteral("Ingénieur du son"),
                              QStringLiteral("bruno@son.fr"), QString());
    Person eloise = makePerson(QStringLiteral("Éloïse Martin"), QStringLiteral("Régisseuse"), QString(),
                               QStringLiteral("07 98 76 54 32"));
    eloise.photo = thumbnailPNG(encodedImage(portrait(QColor(160, 80, 60), QColor(60, 20, 30))), 256);
    Person karim = makePerson(QStringLiteral("Karim Haddad"), QStringLiteral("Monteur"), QString(), QString());
    Person zoe = makePerson(QStringLiteral("Zoé Perrin"), QStringLiteral("Maquilleuse"),
                            QStringLiteral("zoe@perrin.fr"), QStringLiteral("06 00 00 00 01"));
    m_fx.store->setPeople({karim, anna, zoe, bruno, eloise});
}

// Mixes full and sparse entries: two logos, one amount with a decimal part (480.5), a client with
// nothing but a name, and one whose name is long enough to strain a card's width. Acme comes first
// because editors() opens clients()[0].
void TestTeamScreens::fillClients()
{
    Client acme = makeClient(QStringLiteral("Acme Productions"), QStringLiteral("contact@acme.fr"),
                             QStringLiteral("01 23 45 67 89"), QString(), 650);
    acme.logo = cleanLogoImage(encodedImage(paperLogo(QStringLiteral("ACME"), Qt::black)));
    Client lumiere = makeClient(QStringLiteral("Studio Lumière"), QStringLiteral("bonjour@lumiere.studio"));
    lumiere.logo = cleanLogoImage(encodedImage(paperLogo(QStringLiteral("Lumière"), QColor(220, 120, 20))));
    m_fx.store->setClients(
        {acme, lumiere,
         makeClient(QStringLiteral("Boréal Films"), QString(), QStringLiteral("04 78 00 00 00"), QString(), 480.5),
         makeClient(QStringLiteral("jean-pierre & associés")),
         makeClient(QStringLiteral("Canal Nord — Direction des programmes et de la fiction"),
                    QStringLiteral("programmes@canalnord.tv"), QString(), QString(), 1200)});
}

void TestTeamScreens::teamScreen()
{
    fillTeam();
    TeamView view(*m_fx.store);
    showAt(view, QSize(1000, 720));
    const QList<PersonCard*> cards = view.cards();
    QCOMPARE(cards.size(), 5);
    // Columns of at least 260 points sharing the width: three at this width.
    const int y0 = cards[0]->geometry().y();
    QCOMPARE(cards[1]->geometry().y(), y0);
    QCOMPARE(cards[2]->geometry().y(), y0);
    QVERIFY(cards[3]->geometry().y() > y0);
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a card from 0 to
    // 299 followed by one at 316 gives 316 - 299 - 1 = 16.
    QCOMPARE(cards[1]->geometry().left() - cards[0]->geometry().right() - 1, 16);
    QVERIFY(cards[0]->width() >= 260);
    grabShot(&view, QStringLiteral("team"));

    // Two columns would take 2 × 260 + 16 = 536 points, and the padding leaves less than that of
    // the 560. The cards are asked for again after the resize instead of reusing the earlier list.
    view.resize(560, 720);
    QCoreApplication::processEvents();
    QCOMPARE(view.cards()[1]->geometry().x(), view.cards()[0]->geometry().x()); // one column
    grabShot(&view, QStringLiteral("team-narrow"));

    // A second store in its own folder gives a view without people while the filled one stays as
    // it is. It is declared before the view that uses it, so it is destroyed after it.
    Store emptyStore(m_fx.dir->filePath(QStringLiteral("empty")));
    TeamView empty(emptyStore);
    showAt(empty, QSize(1000, 600));
    grabShot(&empty, QStringLiteral("team-empty"));
}

void TestTeamScreens::clientsScreen()
{
    fillClients();
    ClientsView view(*m_fx.store);
    showAt(view, QSize(1180, 760));
    const QList<ClientCard*> cards = view.cards();
    QCOMPARE(cards.size(), 5);
    // Columns between 220 and 320 points: four here, each card at most 320 wide,
    // the grid centred.
    const QMargins out = ClientCard::outset();
    const int cardWidth = cards[0]->width() - out.left() - out.right();
    QVERIFY(cardWidth <= 320 && cardWidth >= 220);
    QCOMPARE(cards[3]->geometry().y(), cards[0]->geometry().y());
    QVERIFY(cards[4]->geometry().y() > cards[0]->geometry().y());
    const QRect gridArea = cards[0]->parentWidget()->rect().marginsRemoved(out);
    const int left = cards[0]->geometry().left() + out.left();
    const int right = cards[3]->geometry().right() - out.right();
    // The space left over may be odd, and then cannot be split evenly: 7 points give 3 on one side
    // and 4 on the other. A difference of 1 is therefore accepted.
    QVERIFY(qAbs((left - gridArea.left()) - (gridArea.right() - right)) <= 1);
    // The cards line up with the search bar; their shadow room lies over the padding.
    const int searchLeft = view.searchBar()->mapTo(&view, QPoint(0, 0)).x();
    QVERIFY(qAbs(cards[0]->mapTo(&view, QPoint(out.left(), 0)).x() - searchLeft) <= 1);
    QVERIFY(cards[0]->geometry().top() >= 0 && cards[0]->geometry().left() >= 0);
    // Sets the hover state directly, without depending on the real mouse position; the wait gives
    // the card time to repaint before the picture.
    cards[1]->setHovering(true);
    QTest::qWait(250);
    grabShot(&view, QStringLiteral("clients"));

    view.resize(760, 760);
    QCoreApplication::processEvents();
    grabShot(&view, QStringLiteral("clients-narrow"));

    Store emptyStore(m_fx.dir->filePath(QStringLiteral("empty")));
    ClientsView empty(emptyStore);
    showAt(empty, QSize(1000, 600));
    grabShot(&empty, QStringLiteral("clients-empty"));
}

void TestTeamScreens::screensStartAtTheSameLeft_data()
{
    QTest::addColumn<int>("clientCount");
    QTest::newRow("nothing to scroll") << 2;
    QTest::newRow("a list that scrolls") << 60;
}

// Switching sections leaves the title where it was: the clients screen's grid
// reaches into the padding for its shadows, its other rows do not.
void TestTeamScreens::screensStartAtTheSameLeft()
{
    QFETCH(int, clientCount);
    QList<Client> clients;
    for (int i = 0; i < clientCount; ++i)
        clients.append(makeClient(QStringLiteral("Client %1").arg(i)));
    m_fx.store->setClients(clients);
    fillTeam();
    const auto leftOf = [](QWidget& view, const QString& text) {
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text() == text)
                return label->mapTo(&view, QPoint(0, 0)).x();
        }
        return -1;
    };
    TeamView team(*m_fx.store);
    showAt(team, QSize(1040, 600));
    ClientsView clientsView(*m_fx.store);
    showAt(clientsView, QSize(1040, 600));
    const int teamLeft = leftOf(team, QStringLiteral("Votre équipe"));
    QCOMPARE(teamLeft, 24);
    QCOMPARE(leftOf(clientsView, QStringLiteral("Vos clients")), teamLeft);
    QCOMPARE(clientsView.searchBar()->mapTo(&clientsView, QPoint(0, 0)).x(), teamLeft);
    const QMargins out = ClientCard::outset();
    // The grid is centred: a rounding leftover may put its first card one point further.
    QVERIFY(qAbs(clientsView.cards().first()->mapTo(&clientsView, QPoint(out.left(), 0)).x() - teamLeft) <= 1);
}

void TestTeamScreens::editors()
{
    fillTeam();
    fillClients();
    PersonEditor person(*m_fx.store, m_fx.store->people()[1]);
    showAt(person, person.size());
    QCOMPARE(person.size(), QSize(460, 400));
    grabShot(&person, QStringLiteral("person-editor"));

    ClientEditor client(*m_fx.store, m_fx.store->clients()[0]);
    showAt(client, client.size());
    QCOMPARE(client.size(), QSize(460, 450));
    grabShot(&client, QStringLiteral("client-editor"));

    ClientEditor blank(*m_fx.store, ClientsView::newClientDraft());
    showAt(blank, blank.size());
    typeText(blank.nameField(), QStringLiteral("Nouveau Studio"));
    grabShot(&blank, QStringLiteral("client-editor-new"));

    // Zoé becomes unavailable on 5 March, inside the mission that runs from 4 to 6 March and has
    // her in its crew. This is what makes the conflict row appear; Karim, the other crew member,
    // has no such day.
    m_fx.store->editPerson(m_fx.store->people()[2].id,
                           [](Person& p) { p.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable); });
    Mission mission;
    mission.title = QStringLiteral("Tournage clip");
    mission.location = QStringLiteral("Lyon, studio 3");
    mission.start = QDateTime(QDate(2024, 3, 4), QTime(9, 0));
    mission.end = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    mission.crew = {m_fx.store->people()[0].id, m_fx.store->people()[2].id};
    MissionEditor missionEditor(*m_fx.store, mission);
    showAt(missionEditor, missionEditor.size());
    QCOMPARE(missionEditor.size(), QSize(560, 600));
    // isHidden reads the row's own flag, so the check does not depend on whether the row is
    // scrolled into view.
    QVERIFY(!missionEditor.conflictRow()->isHidden());
    grabShot(&missionEditor, QStringLiteral("mission-editor"));
}

// Tab visits the fields and buttons of each editor, never the form's scroll
// area, where typed keys would go nowhere.
void TestTeamScreens::editorsTabFromFieldToField()
{
    fillTeam();
    fillClients();
    PersonEditor person(*m_fx.store, m_fx.store->people()[1]);
    ClientEditor client(*m_fx.store, m_fx.store->clients()[0]);
    MissionEditor mission(*m_fx.store, Mission());
    for (QDialog* editor : std::initializer_list<QDialog*>{&person, &client, &mission}) {
        showAt(*editor, editor->size());
        // Qt has a focus widget only while one of its windows is active, and activation may arrive
        // later from the window system, hence the retrying checks.
        QApplication::setActiveWindow(editor);
        QTRY_VERIFY(editor->isActiveWindow());
        auto* first = editor->findChild<QLineEdit*>();
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList visited;
        // The limit of 40 steps ends the loop if Tab never comes back to the first field; the
        // comparison after the loop then fails instead of the test hanging.
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QVERIFY2(!qobject_cast<QScrollArea*>(focused), qPrintable(editor->windowTitle()));
            // className() gives the exact class, so the later search for "QPushButton" is not met
            // by a subclass that has its own Q_OBJECT.
            visited << QString::fromLatin1(focused->metaObject()->className());
            if (focused == first)
                break;
        }
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(visited.contains(QStringLiteral("QPushButton")));
        editor->close();
    }
}

void TestTeamScreens::importSummary()
{
    // The real alert of the dialogs, shown by the screen, grabbed and answered.
    class ShotDialogs final : public Dialogs
    {
    public:
        explicit ShotDialogs(Dialogs& real, QString file) : m_real(real), m_file(std::move(file)) {}
        QString openFile(QWidget*, const QString&, const QStringList&) override { return m_file; }
        QString saveFile(QWidget*, const QString&, const QString&, const QStringList&, const QString&, int*) override
        {
            return {};
        }
        void inform(QWidget* parent, const QString& title, const QString& text) override
        {
            m_real.inform(parent, title, text);
        }
        int ask(QWidget* parent, const QString& title, const QString& text, const QList<Button>& buttons) override
        {
            QTimer::singleShot(300, [this] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                shot = grabShot(box, QStringLiteral("import-summary"));
                box->reject();
            });
            return m_real.ask(parent, title, text, buttons);
        }
        QImage shot;

    private:
        Dialogs& m_real;
        QString m_file;
    };

    fillClients();
    m_fx.dialogs.reset(); // back to the real dialogs
    const QString path =
        m_fx.writeFile(QStringLiteral("tiime.csv"), "Raison sociale;E-mail\nacme productions;\nNouveau Client;n@c.fr\n"
                                                    "Boreal Films;films@boreal.fr\n");
    ShotDialogs dialogs(Dialogs::instance(), path);
    Dialogs::setInstance(&dialogs);
    ClientsView view(*m_fx.store);
    showAt(view, QSize(1000, 700));
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    Dialogs::setInstance(nullptr);
    QVERIFY(!dialogs.shot.isNull());
    QCOMPARE(m_fx.store->clients().size(), 5); // the alert was dismissed: nothing imported
}

void TestTeamScreens::missionsScreen()
{
    fillTeam();
    Mission clip;
    clip.title = QStringLiteral("Tournage clip");
    clip.location = QStringLiteral("Lyon, studio 3");
    clip.start = QDateTime(QDate(2024, 3, 4), QTime(9, 0));
    clip.end = QDateTime(QDate(2024, 3, 6), QTime(9, 0));
    clip.crew = {m_fx.store->people()[0].id, m_fx.store->people()[1].id};
    clip.notes = QStringLiteral("Prévoir le camion régie la veille.");
    Mission pub;
    pub.title = QStringLiteral("Publicité");
    pub.start = pub.end = QDateTime(QDate(2024, 2, 20), QTime(8, 0));
    // The February mission is stored second but expected first, which shows that the view orders
    // by date and not by store order. It also has no place, crew or notes, so its card is drawn
    // with those parts missing.
    m_fx.store->setMissions({clip, pub});
    MissionsView view(*m_fx.store);
    showAt(view, QSize(900, 700));
    QCOMPARE(view.cards()[0]->mission().title, QStringLiteral("Publicité"));
    grabShot(&view, QStringLiteral("missions"));
}

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// after it; without that the slots could not be found or linked.
QTEST_MAIN(TestTeamScreens)
#include "TestTeamScreens.moc"
