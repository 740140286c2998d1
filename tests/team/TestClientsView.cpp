#include "TeamFixture.h"
#include "../import/ZipBuilder.h"
#include "TeamLook.h"

#include "ui/EmptyPanel.h"
#include "import/ImportableTypes.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "team/ClientBanner.h"
#include "team/ClientCard.h"
#include "team/ClientEditor.h"
#include "ui/AmountField.h"
#include "team/ClientImport.h"
#include "team/ClientsView.h"
#include "ui/ImagePickerRow.h"
#include "team/Monogram.h"
#include "ui/SearchCapsule.h"
#include "text/NameKey.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Keeps the order in which the view lists its cards, so a comparison with the result checks
// sorting as well as filtering.
QStringList names(const QList<ClientCard*>& cards)
{
    QStringList result;
    for (const ClientCard* card : cards)
        result << card->client().name;
    return result;
}

// A day of Anna's whose provider is the given text.
Person personWithProviders(const QStringList& providers)
{
    Person anna;
    anna.name = QStringLiteral("Anna");
    anna.role = QStringLiteral("Régie");
    QMap<QString, DayDetails> details;
    QDate day(2024, 3, 4);
    // Each provider gets its own day, counting up from 4 March 2024: the map holds one entry per
    // date key, so a repeated day would overwrite the provider before it.
    for (const QString& provider : providers) {
        DayDetails d = defaultDayDetails(day);
        d.provider = provider;
        details.insert(dateKey(day), d);
        day = day.addDays(1);
    }
    anna.details = details;
    return anna;
}

// Reads the days in the order of their keys, which gives back the order passed to
// personWithProviders. The store must already hold a person with details, since both are accessed
// without a check.
QStringList providers(const Store& store)
{
    QStringList result;
    for (const DayDetails& d : *store.people()[0].details)
        result << d.provider;
    return result;
}

} // namespace

// QTest finds the private slots by name: initTestCase runs once, init and cleanup run around each
// row, and a slot ending in _data supplies the rows of the slot without that ending. Renaming one
// of a pair without the other separates them.
class TestClientsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void subtitleCountsEveryClient();
    void clearButton();
    void deletion();
    void deletionAnswers_data();
    void deletionAnswers();

    void cardLines();
    void cardClickEditsButNotOverTheMenu();
    void cardHoverLook();

    void monogram_data();
    void monogram();
    void bannerContent();

    void editorEnableRuleAndTrim();
    void renameFollowsExactProvidersOnly_data();
    void renameFollowsExactProvidersOnly();
    void rateField_data();
    void rateField();
    void cardRateTexts_data();
    void cardRateTexts();
    void nonFiniteRatesRefused();
    void logoChosenThenCancelled();

    void summaryTexts();
    void importChoices_data();
    void importChoices();
    void importPrefixRename();
    void importMessages();
    void importOfFilesThatAreNoTable_data();
    void importOfFilesThatAreNoTable();
    void importOfRealClientLists_data();
    void importOfRealClientLists();
    void importCancelledDialog();

private:
    // Set up by init and torn down by cleanup. The tests keep their views, cards and editors as
    // locals, so these are gone before cleanup destroys the store they were built on.
    TeamFixture m_fx;
};

void TestClientsView::initTestCase()
{
    // Expected texts such as "650,50" depend on the default locale, so it is fixed here instead of
    // being taken from the machine. The same goes for the time zone; tzset makes the C library
    // read TZ again after the change.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    qputenv("TZ", "Europe/Paris");
    tzset();
    // Style, font and palette apply to the whole application, so once is enough. The tests that
    // measure card heights and compare pixels need them in place before the first widget is built.
    applyTeamLook();
}

void TestClientsView::init()
{
    m_fx.setUp();
}

void TestClientsView::cleanup()
{
    // Some rows switch the default locale to en_US. A failing QCOMPARE returns from the test at
    // once, so a reset at the end of the test itself could be skipped; cleanup runs either way.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_fx.tearDown();
}

void TestClientsView::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    const QString alpha = QStringLiteral("Alpha"), beta = QStringLiteral("beta"), eclair = QStringLiteral("éclair"),
                  fox = QStringLiteral("fox");
    // search() stores the clients as beta, fox, Alpha, éclair, so this order has to come from
    // sorting. Plain code order would put "éclair" after "fox", because é has a higher code than
    // f.
    QTest::newRow("empty: all, by name for the locale") << QString() << QStringList{alpha, beta, eclair, fox};
    QTest::newRow("a single space matches all") << QStringLiteral(" ") << QStringList{alpha, beta, eclair, fox};
    QTest::newRow("upper case finds lower case") << QStringLiteral("BETA") << QStringList{beta};
    QTest::newRow("accented upper case") << QStringLiteral("ÉCLAIR") << QStringList{eclair};
    // Search ignores case but not accents: "ÉCLAIR" finds "éclair", while "eclair" finds nothing.
    QTest::newRow("accents count") << QStringLiteral("eclair") << QStringList{};
    QTest::newRow("part of an e-mail") << QStringLiteral("studio.c") << QStringList{fox};
    QTest::newRow("notes") << QStringLiteral("lyon") << QStringList{alpha};
    // The client "beta" does have a phone number starting with 0612, so the empty result shows
    // that the phone is left out of the search.
    QTest::newRow("phone not searched") << QStringLiteral("0612") << QStringList{};
    QTest::newRow("across name and e-mail") << QStringLiteral("fox fox@") << QStringList{fox};
}

void TestClientsView::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    m_fx.store->setClients({makeClient(QStringLiteral("beta"), QString(), QStringLiteral("0612345678")),
                         makeClient(QStringLiteral("fox"), QStringLiteral("fox@studio.com")),
                         makeClient(QStringLiteral("Alpha"), QStringLiteral("contact@alpha.fr"), QString(),
                                    QStringLiteral("SIREN/SIRET 123 · Lyon")),
                         makeClient(QStringLiteral("éclair"), QString(), QString(), QStringLiteral("Paris"))});
    ClientsView view(*m_fx.store);
    typeText(view.searchBar()->field(), query);
    QCOMPARE(names(view.cards()), shown);
    // The empty panel stands for a store without clients, not for a search without hits: it stays
    // hidden even in the rows that expect no card.
    QVERIFY(view.emptyPanel()->isHidden());
}

void TestClientsView::subtitleCountsEveryClient()
{
    // Built while the store is still empty, so the later checks also show that an open view
    // follows changes to the store.
    ClientsView view(*m_fx.store);
    const QString rest = QStringLiteral(" prestataires et sociétés pour lesquels vous travaillez.");
    QCOMPARE(view.subtitleLabel()->text(), QStringLiteral("0") + rest);
    QVERIFY(!view.emptyPanel()->isHidden());
    QCOMPARE(view.emptyPanel()->title(), QStringLiteral("Aucun client pour le moment"));

    m_fx.store->setClients({makeClient(QStringLiteral("Acme"))});
    // Compared right after setClients, with no event processing in between, so the view has to
    // update within that call. The wording stays plural for a count of 1.
    QCOMPARE(view.subtitleLabel()->text(), QStringLiteral("1") + rest);
    QVERIFY(view.emptyPanel()->isHidden());

    QList<Client> five;
    for (const char* name : {"Acme", "Bravo", "Charlie", "Delta", "Echo"})
        five << makeClient(QString::fromLatin1(name));
    m_fx.store->setClients(five);
    // Only "Delta" contains "elt": one card is left while the subtitle still counts all five
    // clients.
    typeText(view.searchBar()->field(), QStringLiteral("elt"));
    QCOMPARE(view.subtitleLabel()->text(), QStringLiteral("5") + rest);
    QCOMPARE(names(view.cards()), QStringList{QStringLiteral("Delta")});
}

void TestClientsView::clearButton()
{
    m_fx.store->setClients({makeClient(QStringLiteral("Acme")), makeClient(QStringLiteral("Bravo"))});
    ClientsView view(*m_fx.store);
    SearchCapsule* bar = view.searchBar();
    // The view is never shown in this test, so isVisible would be false for everything inside it.
    // isHidden tells whether the button itself was hidden.
    QVERIFY(bar->clearButton()->isHidden());
    typeText(bar->field(), QStringLiteral("b"));
    QVERIFY(!bar->clearButton()->isHidden());
    QCOMPARE(view.cards().size(), 1);
    // One click has to reset both the field's text and the view's query; if either stayed behind,
    // the cards and the text shown would disagree.
    bar->clearButton()->click();
    QCOMPARE(view.query(), QString());
    QCOMPARE(bar->field()->text(), QString());
    QVERIFY(bar->clearButton()->isHidden());
    QCOMPARE(view.cards().size(), 2);
}

void TestClientsView::deletion()
{
    m_fx.store->setClients({makeClient(QStringLiteral("Acme")), makeClient(QStringLiteral("Bravo"))});
    m_fx.store->setPeople({personWithProviders({QStringLiteral("Acme")})});
    // Writes the planning file first, so that there are bytes to compare after a cancelled
    // deletion and a previous state to find in the backup after a confirmed one.
    QVERIFY(m_fx.store->save());
    const QByteArray before = fileBytes(m_fx.store->url());
    ClientsView view(*m_fx.store);
    // Looks up the first card anew on each call, so no pointer is kept across a change of the
    // cards. triggerMenuEntry processes events before it returns, so by then the question has been
    // asked and answered.
    const auto deleteFirst = [&view] { triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer")); };

    // Answers are positions in the button list checked below: 0 is "Annuler", 1 is "Supprimer".
    m_fx.dialogs->answers.enqueue(0);
    deleteFirst();
    QCOMPARE(m_fx.dialogs->asked.last().title, QStringLiteral("Supprimer ce client ?"));
    QCOMPARE(m_fx.dialogs->asked.last().text, QStringLiteral("Les dates déjà renseignées gardent le nom du client."));
    QCOMPARE(m_fx.dialogs->asked.last().buttons, (QStringList{QStringLiteral("Annuler"), QStringLiteral("Supprimer")}));
    QCOMPARE(m_fx.store->clients().size(), 2);
    // Cancelling must leave the file's content exactly as it was, not only keep both clients in
    // memory.
    QCOMPARE(fileBytes(m_fx.store->url()), before);

    m_fx.dialogs->answers.enqueue(1);
    deleteFirst();
    QCOMPARE(names(view.cards()), QStringList{QStringLiteral("Bravo")});
    // One save: the backup is the file as it was before the deletion.
    QCOMPARE(fileBytes(m_fx.store->backupPath()), before);
    // Opened on the same folder, so it sees only what the deletion wrote. Acme is gone from the
    // clients, but the day that named it as provider keeps the name.
    const Store reloaded(m_fx.dir->path());
    QCOMPARE(reloaded.clients().size(), 1);
    QCOMPARE(providers(reloaded), QStringList{QStringLiteral("Acme")});
}

void TestClientsView::cardLines()
{
    Client spaces = makeClient(QStringLiteral("Acme"), QStringLiteral("  "));
    // A rate of zero is a rate and is shown as "0,00"; the bare card further down has no rate and
    // its text is empty. In the same way an e-mail of two spaces still takes a line, while a
    // missing phone takes none.
    spaces.dailyRate = 0;
    const ClientCard zero(spaces);
    QVERIFY(zero.showsEmail());
    QVERIFY(!zero.showsPhone());
    QCOMPARE(zero.rateText(), QStringLiteral("0,00\u00A0€ HT / jour"));
    QCOMPARE(ClientCard::rateText(650.5), QStringLiteral("650,50\u00A0€ HT / jour"));
    // The separators are part of the expected text: a narrow no-break space (U+202F) between the
    // thousands and a no-break space (U+00A0) before the euro sign. Ordinary spaces would fail the
    // comparison.
    QCOMPARE(ClientCard::rateText(1250), QStringLiteral("1\u202F250,00\u00A0€ HT / jour"));

    // The information block keeps at least 58 points: a bare card is as tall as
    // one with an e-mail line.
    const ClientCard bare(makeClient(QStringLiteral("Acme")));
    const ClientCard withEmail(makeClient(QStringLiteral("Acme"), QStringLiteral("a@acme.fr")));
    QCOMPARE(bare.heightForWidth(300), withEmail.heightForWidth(300));
    QVERIFY(bare.rateText().isEmpty());
    // A long name takes two lines at most.
    const auto full = [](const QString& name) {
        // Fills the e-mail, phone and rate lines, so that a second line for the name adds to the
        // height instead of disappearing in the block's minimum.
        Client c = makeClient(name, QStringLiteral("a@acme.fr"), QStringLiteral("01 02"));
        c.dailyRate = 500;
        return c;
    };
    const ClientCard shortName(full(QStringLiteral("Acme")));
    // Two words of twenty W's are too wide for one line at width 300 and break at the space. The
    // next card's second word has 400 W's and would need many more lines, so equal heights show
    // that the name stops at two.
    const ClientCard longName(full(QString(20, QLatin1Char('W')) + QStringLiteral(" ") + QString(20, QLatin1Char('W'))));
    const ClientCard longerName(full(QString(20, QLatin1Char('W')) + QStringLiteral(" ") + QString(400, QLatin1Char('W'))));
    QVERIFY(longName.heightForWidth(300) > shortName.heightForWidth(300));
    QCOMPARE(longerName.heightForWidth(300), longName.heightForWidth(300));
}

void TestClientsView::cardClickEditsButNotOverTheMenu()
{
    m_fx.store->setClients({makeClient(QStringLiteral("Acme"))});
    ClientsView view(*m_fx.store);
    // Given a size and shown first, because the positions used below come from the layout and the
    // clicks have to land on the card as it is placed.
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ClientCard* card = view.cards()[0];
    // The menu circle lies over the banner's top-right corner and takes its own clicks.
    const QPoint menuCentre = card->menuButton()->geometry().center();
    QCOMPARE(card->childAt(menuCentre), card->menuButton());
    const QRectF cardRect = card->cardRect();
    QVERIFY(cardRect.contains(menuCentre));
    // QRect::right() is one less than the true edge, QRectF::right() is the edge itself. A button
    // at x 100 that is 20 wide reports 119 while it ends at 120, hence the extra 1. The button
    // thus ends 12 + 8 = 20 inside the card's right edge.
    QCOMPARE(cardRect.right() - 12 - card->menuButton()->geometry().right() - 1, 8.0);

    // Outside the card's rounded shape (in the shadow room) nothing happens.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!view.editor());
    // Empty padding at the bottom of the card counts.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(int(cardRect.center().x()), int(cardRect.bottom()) - 4));
    QVERIFY(view.editor());
    // The editor works on its own copy of the client; the id is what ties that copy to the stored
    // one.
    QCOMPARE(view.editor()->workingCopy().id, m_fx.store->clients()[0].id);
    view.editor()->reject();
    // Polls with the event loop running, so the test holds whether the editor goes away at once or
    // a little after reject.
    QTRY_VERIFY(!view.editor());
}

void TestClientsView::cardHoverLook()
{
    ClientCard card(makeClient(QStringLiteral("Acme")));
    card.resize(card.sizeHint());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Draws the card onto a transparent image without a window background. A pixel the card
    // doesn't paint keeps alpha 0, which is how the checks below tell whether there is a shadow.
    const auto grab = [&card] {
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // The outline on the card's left edge, the shadow room below it, the menu circle.
    const QRectF cardRect = card.cardRect();
    const QPoint outline(int(cardRect.left()), int(cardRect.center().y()));
    const QPoint belowCard(card.width() / 2, int(cardRect.bottom()) + 8);
    const QPoint menu = card.menuButton()->geometry().topLeft() + QPoint(13, 3);
    const QImage rest = grab();
    // At rest nothing is painted in the room below the card; the same point must have some alpha
    // once the mouse is over it.
    QCOMPARE(qAlpha(rest.pixel(belowCard)), 0);

    QTest::mouseMove(&card, cardRect.center().toPoint());
    QTRY_VERIFY(card.isHovering());
    // isHovering can already be true while the look is still changing, so the image is taken after
    // a pause. The same pause follows when the mouse leaves.
    QTest::qWait(250);
    const QImage hovered = grab();
    QVERIFY(qAlpha(hovered.pixel(belowCard)) > 0);
    // The enlarged card's outline lies a little further out: look around the edge.
    const auto bluest = [&outline](const QImage& image) {
        QColor found = image.pixelColor(outline);
        for (int dx = -4; dx <= 3; ++dx) {
            const QColor colour = image.pixelColor(outline + QPoint(dx, 0));
            if (colour.blue() - colour.red() > found.blue() - found.red())
                found = colour;
        }
        return found;
    };
    const QColor restOutline = bluest(rest);
    const QColor hoverOutline = bluest(hovered);
    // Below 10 the outline counts as neutral, above 40 as blue. The gap between the limits keeps
    // small rounding differences from deciding the test.
    QVERIFY(restOutline.blue() - restOutline.red() < 10);
    QVERIFY(hoverOutline.blue() - hoverOutline.red() > 40);
    // The menu circle (black at half opacity) is drawn more opaque: darker.
    QVERIFY(qGray(hovered.pixel(menu)) + 5 < qGray(rest.pixel(menu)));

    // Leaving the card (here: the shadow room outside it) ends the hover look.
    QTest::mouseMove(&card, QPoint(2, 2));
    QTRY_VERIFY(!card.isHovering());
    QTest::qWait(250);
    const QImage after = grab();
    // Compared for equality, not with a tolerance: once the mouse has left, the outline, the
    // shadow room and the menu circle must be back to exactly what they were.
    QCOMPARE(after.pixel(outline), rest.pixel(outline));
    QCOMPARE(after.pixel(belowCard), rest.pixel(belowCard));
    QCOMPARE(after.pixel(menu), rest.pixel(menu));
}

void TestClientsView::monogram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // A single word gives its first two characters, as here; two words give the first character of
    // each. Punctuation separates words but never becomes an initial, so "--" gives nothing and
    // "(a)" only "A".
    QTest::newRow("one word") << QStringLiteral("Acme") << QStringLiteral("AC");
    QTest::newRow("second word a digit") << QStringLiteral("Studio 5") << QStringLiteral("S5");
    QTest::newRow("hyphen separates") << QStringLiteral("jean-pierre") << QStringLiteral("JP");
    QTest::newRow("accent kept upper-cased") << QStringLiteral("éclair") << QStringLiteral("ÉC");
    QTest::newRow("punctuation first") << QStringLiteral("  (a)") << QStringLiteral("A");
    QTest::newRow("no letters") << QStringLiteral("--") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestClientsView::monogram()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(monogramInitials(name), initials);
    // Pins the hue for a given start value and key, so a change to the calculation, which would
    // recolour the monograms, shows up here. An empty key returns the start value, and "--"
    // behaves the same because its name key has nothing to add.
    QCOMPARE(monogramHue(7, QStringLiteral("abc")), 331);
    QCOMPARE(monogramHue(7, QString()), 7);
    QCOMPARE(monogramHue(7, nameKey(QStringLiteral("--"))), 7);
    // Case, accent, apostrophe, space and hyphen make no difference to the hue once both names
    // have gone through nameKey.
    QCOMPARE(monogramHue(7, nameKey(QStringLiteral("L'Éclair Prod"))),
             monogramHue(7, nameKey(QStringLiteral("leclair-prod"))));
}

void TestClientsView::bannerContent()
{
    Client withLogo = makeClient(QStringLiteral("Acme"));
    // These bytes can't be decoded as an image, yet the banner reports a stored logo: the choice
    // goes by whether a logo is present, not by whether it can be drawn.
    withLogo.logo = QByteArray("not an image");
    QCOMPARE(ClientBanner::contentFor(withLogo), ClientBanner::Content::storedLogo);
    QCOMPARE(ClientBanner::contentFor(makeClient(QStringLiteral("Acme"))), ClientBanner::Content::monogram);
    // The box is the largest one 2.5 times as wide as high, centred in the area. Width 130 gives
    // height 52 and a top of (100 - 52) / 2 = 24; in the next case height 40 gives width 100 and a
    // left of (300 - 100) / 2 = 100.
    QCOMPARE(ClientBanner::bannerBox(QRectF(0, 0, 130, 100)), QRectF(0, 24, 130, 52));
    QCOMPARE(ClientBanner::bannerBox(QRectF(0, 0, 300, 40)), QRectF(100, 0, 100, 40));
    // Two spellings of one name share the monogram's colours.
    const auto render = [](const QString& name) {
        QImage image(130, 52, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ClientBanner::paint(painter, QRectF(0, 0, 130, 52), makeClient(name));
        // Taken near the left edge at half height to compare the background: the initials
        // themselves differ between the two spellings, "ÉC" against "EC".
        return image.pixel(4, 26);
    };
    QCOMPARE(render(QStringLiteral("Éclair")), render(QStringLiteral("eclair!")));
    QVERIFY(render(QStringLiteral("Éclair")) != render(QStringLiteral("Acme")));
}

void TestClientsView::editorEnableRuleAndTrim()
{
    ClientsView view(*m_fx.store);
    QTest::mouseClick(view.newClientButton(), Qt::LeftButton);
    ClientEditor* editor = view.editor();
    QVERIFY(editor);
    QVERIFY(!editor->saveButton()->isEnabled());
    // White space alone doesn't make a name, so saving stays disabled. The next text is typed
    // behind this one, which leaves blanks on both sides of "Acme Prod" for the save to trim.
    typeText(editor->nameField(), QStringLiteral("  \t "));
    QVERIFY(!editor->saveButton()->isEnabled());
    typeText(editor->nameField(), QStringLiteral("Acme Prod "));
    QVERIFY(editor->saveButton()->isEnabled());
    typeText(editor->emailField(), QStringLiteral(" contact@acme.fr "));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    QCOMPARE(m_fx.store->clients().size(), 1);
    QCOMPARE(m_fx.store->clients()[0].name, QStringLiteral("Acme Prod"));
    // Only the name is trimmed; the e-mail is stored exactly as typed, blanks included.
    QCOMPARE(m_fx.store->clients()[0].email, QStringLiteral(" contact@acme.fr "));
    // A rate field left untouched stores no rate at all, not zero.
    QVERIFY(!m_fx.store->clients()[0].dailyRate);
    QCOMPARE(names(view.cards()), QStringList{QStringLiteral("Acme Prod")});

    // The provider field's callback gets the saved client, trimmed name included.
    std::optional<Client> handedBack;
    ClientEditor fromProviderField(*m_fx.store, ClientsView::newClientDraft(),
                                   [&handedBack](const Client& saved) { handedBack = saved; });
    typeText(fromProviderField.nameField(), QStringLiteral(" Bravo "));
    fromProviderField.saveButton()->click();
    QVERIFY(handedBack);
    QCOMPARE(handedBack->name, QStringLiteral("Bravo"));
    // The callback doesn't replace the save: the new client is in the store as well, next to the
    // first one.
    QCOMPARE(m_fx.store->clients().size(), 2);
}

void TestClientsView::renameFollowsExactProvidersOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    const QStringList before{QStringLiteral("Acme"), QStringLiteral("acme"), QStringLiteral("Acme "),
                             QStringLiteral("Bravo")};
    // Only the day whose provider is exactly "Acme" follows the rename. "acme" and "Acme " differ
    // by case or by a trailing blank and stay as they are.
    QTest::newRow("renamed") << QStringLiteral("  Acme Prod ")
                             << QStringList{QStringLiteral("Acme Prod"), QStringLiteral("acme"),
                                            QStringLiteral("Acme "), QStringLiteral("Bravo")};
    // Trimmed, this is the name the client already has, so no day may change.
    QTest::newRow("spaces around the same name") << QStringLiteral(" Acme ") << before;
}

void TestClientsView::renameFollowsExactProvidersOnly()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    Client acme = makeClient(QStringLiteral("Acme"));
    // Must survive a rename made by hand; importChoices expects a rename that comes from a file to
    // clear it.
    acme.tiimeName = QStringLiteral("ACME SAS");
    m_fx.store->setClients({acme});
    m_fx.store->setPeople({personWithProviders({QStringLiteral("Acme"), QStringLiteral("acme"),
                                             QStringLiteral("Acme "), QStringLiteral("Bravo")})});
    ClientsView view(*m_fx.store);
    view.openEditor(m_fx.store->clients()[0]);
    // Selects the old name so that the first key typed replaces it; otherwise the text would be
    // added to "Acme".
    view.editor()->nameField()->selectAll();
    typeText(view.editor()->nameField(), typed);
    QTest::mouseClick(view.editor()->saveButton(), Qt::LeftButton);
    QCOMPARE(m_fx.store->clients()[0].name, typed.trimmed());
    QCOMPARE(m_fx.store->clients()[0].tiimeName, std::optional<QString>(QStringLiteral("ACME SAS")));
    QCOMPARE(providers(*m_fx.store), after);
    // The test never calls save itself, so finding the renamed days in a reopened store shows that
    // the editor's button wrote them.
    QCOMPARE(providers(Store(m_fx.dir->path())), after);
}

void TestClientsView::rateField_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<std::optional<double>>("saved");
    // Equals the rate rateField() stores before typing. A row that expects it therefore says the
    // text was refused, which differs from the cleared field, where the rate is removed.
    const std::optional<double> kept = 400;
    const QString fortyDigits(40, QLatin1Char('7'));
    struct Row { const char* name; const char* locale; QString typed; bool keypad; std::optional<double> saved; };
    // In French both comma and point work as the decimal sign, so "1,234.5" has two and is
    // refused. In English the comma only groups thousands: "1,234.5" is read as 1234.5, but
    // "450,50" is refused because its last group has two digits. Negative rates are accepted in
    // both.
    const Row rows[] = {
        {"fr whole", "fr_FR", QStringLiteral("650"), false, 650},
        {"fr decimal comma", "fr_FR", QStringLiteral("450,50"), false, 450.5},
        {"fr decimal point", "fr_FR", QStringLiteral("450.50"), false, 450.5},
        {"fr keypad decimal", "fr_FR", QStringLiteral("450.50"), true, 450.5},
        {"fr typed thousands space", "fr_FR", QStringLiteral("1 234,5"), false, 1234.5},
        {"fr English grouping keeps the rate", "fr_FR", QStringLiteral("1,234.5"), false, kept},
        {"fr letters keep the rate", "fr_FR", QStringLiteral("abc"), false, kept},
        {"fr negative", "fr_FR", QStringLiteral("-5"), false, -5},
        {"fr too large keeps the rate", "fr_FR", QStringLiteral("1e999"), false, kept},
        {"fr forty digits keep the rate", "fr_FR", fortyDigits, false, kept},
        {"fr a lone comma keeps the rate", "fr_FR", QStringLiteral(","), false, kept},
        {"fr cleared", "fr_FR", QString(), false, std::nullopt},
        {"en decimal comma keeps the rate", "en_US", QStringLiteral("450,50"), false, kept},
        {"en decimal point", "en_US", QStringLiteral("450.50"), false, 450.5},
        {"en keypad decimal", "en_US", QStringLiteral("450.50"), true, 450.5},
        {"en French grouping keeps the rate", "en_US", QStringLiteral("1 234,5"), false, kept},
        {"en grouping", "en_US", QStringLiteral("1,234.5"), false, 1234.5},
        {"en letters keep the rate", "en_US", QStringLiteral("abc"), false, kept},
        {"en negative", "en_US", QStringLiteral("-5"), false, -5},
        {"en too large keeps the rate", "en_US", QStringLiteral("1e999"), false, kept},
        {"en forty digits keep the rate", "en_US", fortyDigits, false, kept},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.locale) << row.typed << row.keypad << row.saved;
}

// Typed into the real editor, saved, and read back from the planning file.
void TestClientsView::rateField()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, keypad);
    QFETCH(std::optional<double>, saved);
    // Set before the editor is built, so that its field reads and writes numbers by this row's
    // locale from the start.
    QLocale::setDefault(QLocale(locale));
    Client acme = makeClient(QStringLiteral("Acme"));
    acme.dailyRate = 400;
    m_fx.store->setClients({acme});
    ClientEditor editor(*m_fx.store, acme);
    // The field shows a whole rate without decimals, unlike the card, which always writes two.
    QCOMPARE(editor.rateField()->text(), QStringLiteral("400"));
    editor.rateField()->clear();
    for (const QChar character : typed) {
        // The keypad's decimal key sends a point, whatever the layout.
        const bool fromKeypad = keypad && character == QLatin1Char('.');
        // Only the point in a keypad row is sent as a real keypad key; the other characters go out
        // with an unknown key code, and the text of the event carries them.
        QTest::sendKeyEvent(QTest::Click, editor.rateField(), fromKeypad ? Qt::Key_Period : Qt::Key_unknown,
                            QString(character), fromKeypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Every key typed stays in the field; what can't be read is shown refused.
    QCOMPARE(editor.rateField()->text(), typed);
    // (No row types the old rate again: a kept rate means a refused text.)
    QCOMPARE(editor.rateField()->isRefused(), saved == std::optional<double>(400));
    // Saved without pressing Return in the field first.
    editor.saveButton()->click();
    QCOMPARE(m_fx.store->clients()[0].dailyRate, saved);
    const QByteArray json = fileBytes(m_fx.store->url());
    // A removed rate leaves no "dailyRate" entry in the file. With a single client stored, looking
    // for the word in the whole file is enough.
    QCOMPARE(json.contains("dailyRate"), saved.has_value());
    // Reads the number back from the file, so a value such as 1234.5 must survive writing and
    // reading whatever decimal sign the locale uses.
    QCOMPARE(Store(m_fx.dir->path()).clients()[0].dailyRate, saved);
}

void TestClientsView::cardRateTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("shown");
    const QString nnbsp = QStringLiteral("\u202F");
    const QString euro = QStringLiteral("\u00A0€ HT / jour");
    QTest::newRow("fr negative") << "fr_FR" << -5.0 << QStringLiteral("-5,00") + euro;
    // -0.004 rounds to zero at two decimals and must then lose its minus sign: "0,00", not
    // "-0,00".
    QTest::newRow("fr rounds to zero") << "fr_FR" << -0.004 << QStringLiteral("0,00") + euro;
    QTest::newRow("fr grouped") << "fr_FR" << 1234.5 << QStringLiteral("1") + nnbsp + "234,50" + euro;
    QTest::newRow("fr cents") << "fr_FR" << 12345.67 << QStringLiteral("12") + nnbsp + "345,67" + euro;
    // In English the euro sign comes before the digits with no space, and the minus comes before
    // the sign. In French the amount comes first, followed by a no-break space and the sign.
    QTest::newRow("en negative") << "en_US" << -5.0 << QStringLiteral("-€5.00 HT / jour");
    QTest::newRow("en rounds to zero") << "en_US" << -0.004 << QStringLiteral("€0.00 HT / jour");
    QTest::newRow("en grouped") << "en_US" << 1234.5 << QStringLiteral("€1,234.50 HT / jour");
    QTest::newRow("en cents") << "en_US" << 12345.67 << QStringLiteral("€12,345.67 HT / jour");
}

void TestClientsView::cardRateTexts()
{
    QFETCH(QString, locale);
    QFETCH(double, rate);
    QFETCH(QString, shown);
    // Has to come before the card is built and its text read, since the text follows the default
    // locale.
    QLocale::setDefault(QLocale(locale));
    Client acme = makeClient(QStringLiteral("Acme"));
    acme.dailyRate = rate;
    const ClientCard card(acme);
    QCOMPARE(card.rateText(), shown);
}

void TestClientsView::nonFiniteRatesRefused()
{
    const std::optional<double> previous = 300;
    for (const QString& text : {QStringLiteral("inf"), QStringLiteral("1e999"), QStringLiteral("nan"),
                                QStringLiteral("-"), QStringLiteral("12,5,3")})
        QCOMPARE(ClientEditor::parseRate(text, previous), previous);
    QCOMPARE(ClientEditor::parseRate(QStringLiteral("1\u202F250,5"), previous), std::optional<double>(1250.5));
    QCOMPARE(ClientEditor::parseRate(QStringLiteral("  "), previous), std::optional<double>());
    QCOMPARE(ClientEditor::rateFieldText(1250.5), QStringLiteral("1\u202F250,50"));
}

void TestClientsView::logoChosenThenCancelled()
{
    QImage logo(60, 40, QImage::Format_RGB32);
    // A white margin around a red square that covers x 20 to 39 and y 10 to 29, so 20 by 20 pixels
    // in an image of 60 by 40. The margin is what the cleaning has to cut away.
    logo.fill(Qt::white);
    for (int x = 20; x < 40; ++x)
        for (int y = 10; y < 30; ++y)
            logo.setPixelColor(x, y, QColor(200, 20, 20));
    const QString path = m_fx.writeFile(QStringLiteral("logo.png"), encodedImage(logo));

    m_fx.store->setClients({makeClient(QStringLiteral("Acme"))});
    ClientsView view(*m_fx.store);
    view.openEditor(m_fx.store->clients()[0]);
    ClientEditor* editor = view.editor();
    QCOMPARE(ClientBanner::contentFor(editor->banner()->client()), ClientBanner::Content::monogram);
    m_fx.dialogs->files.enqueue(path);
    QTest::mouseClick(editor->logoRow()->chooseButton(), Qt::LeftButton);
    QVERIFY(editor->workingCopy().logo);
    // The banner follows at once, with the cleaned logo: cropped to the red square.
    QCOMPARE(ClientBanner::contentFor(editor->banner()->client()), ClientBanner::Content::storedLogo);
    // The cleaned logo is 28 by 28: the 20-pixel square plus 8 pixels of surround in each
    // direction.
    QCOMPARE(QImage::fromData(*editor->workingCopy().logo).size(), QSize(28, 28));
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    // The logo was set on the editor's working copy only, so cancelling leaves the stored client
    // without one.
    QVERIFY(!m_fx.store->clients()[0].logo);
}

void TestClientsView::summaryTexts()
{
    // No merge at all reads like a merge that changes nothing: each count is 0.
    QCOMPARE(mergeSummary(std::nullopt),
             QStringLiteral("0 nouveaux clients seront ajoutés. 0 clients existants seront mis à jour (nom comme dans "
                            "Tiime, e-mail, téléphone), dont 0 renommés : les dates qui les utilisent suivent le "
                            "nouveau nom. 0 restent inchangés. Aucun client n’est supprimé. « Renommer et compléter "
                            "seulement » n’ajoute aucun nouveau client."));
    ClientMerge merge;
    // Written as "1234", without the thousands separator that amounts get in the same locale.
    merge.added = 1234;
    merge.updated = 1;
    merge.unchanged = 7;
    // The number of renames is the length of this list. It isn't checked against updated: here 1
    // updated client and 2 renames appear side by side.
    merge.renames = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    QVERIFY(mergeSummary(merge).startsWith(QStringLiteral("1234 nouveaux clients seront ajoutés. 1 clients existants")));
    QVERIFY(mergeSummary(merge).contains(QStringLiteral("dont 2 renommés : ")));
    QVERIFY(mergeSummary(merge).contains(QStringLiteral("nouveau nom. 7 restent inchangés.")));
}

void TestClientsView::importChoices_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QString>("provider");
    // The answer is the position of the button: 0 imports all, 1 leaves out the new clients, 2
    // cancels. The lists are in card order, by name, which is why the renamed client comes last.
    QTest::newRow("Tout importer") << 0
                                   << QStringList{QStringLiteral("Bravo"), QStringLiteral("Nouveau Client"),
                                                  QStringLiteral("studio lumiere")}
                                   << QStringLiteral("studio lumiere");
    QTest::newRow("Renommer et compléter seulement")
        << 1 << QStringList{QStringLiteral("Bravo"), QStringLiteral("studio lumiere")} << QStringLiteral("studio lumiere");
    QTest::newRow("Annuler") << 2 << QStringList{QStringLiteral("Bravo"), QStringLiteral("Studio Lumière")}
                             << QStringLiteral("Studio Lumière");
}

void TestClientsView::importChoices()
{
    QFETCH(int, answer);
    QFETCH(QStringList, clients);
    QFETCH(QString, provider);
    // The file spells this client "studio lumiere", without accent or capitals. It must still be
    // recognised as the same one, and take over the file's spelling.
    Client lumiere = makeClient(QStringLiteral("Studio Lumière"));
    lumiere.dailyRate = 500;
    lumiere.tiimeName = QStringLiteral("LUMIERE");
    // Bravo already has an e-mail, and the file offers another one. An import fills in missing
    // contact details but doesn't replace existing ones, so Bravo counts as unchanged.
    m_fx.store->setClients({lumiere, makeClient(QStringLiteral("Bravo"), QStringLiteral("b@bravo.fr"))});
    m_fx.store->setPeople({personWithProviders({QStringLiteral("Studio Lumière")})});
    QVERIFY(m_fx.store->save());
    const QByteArray before = fileBytes(m_fx.store->url());
    // The accents of "Téléphone" are written as UTF-8 bytes, so they don't depend on the encoding
    // of this source. The three rows give one update with a rename, one new client and one
    // unchanged client, as the question's text must say.
    const QString path = m_fx.writeFile(QStringLiteral("clients.csv"),
                                   "Raison sociale;E-mail;T\xc3\xa9l\xc3\xa9phone\n"
                                   "studio lumiere;contact@lumiere.fr;01 02\n"
                                   "Nouveau Client;;\n"
                                   "Bravo;autre@bravo.fr;\n");

    ClientsView view(*m_fx.store);
    // Both replies are queued first, because choosing the file, asking the question and merging
    // all happen within the click below.
    m_fx.dialogs->files.enqueue(path);
    m_fx.dialogs->answers.enqueue(answer);
    QTest::mouseClick(view.importButton(), Qt::LeftButton);

    QCOMPARE(m_fx.dialogs->fileFilters.size(), 1);
    QCOMPARE(m_fx.dialogs->fileFilters[0], importableTypes() + QStringList{QStringLiteral("Texte brut (*.txt)")});
    QCOMPARE(m_fx.dialogs->asked.size(), 1);
    QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Importer ces clients ?"));
    QVERIFY(m_fx.dialogs->asked[0].text.startsWith(
        QStringLiteral("1 nouveaux clients seront ajoutés. 1 clients existants seront mis à jour")));
    QVERIFY(m_fx.dialogs->asked[0].text.contains(QStringLiteral("dont 1 renommés")));
    QVERIFY(m_fx.dialogs->asked[0].text.contains(QStringLiteral(" 1 restent inchangés.")));
    QCOMPARE(m_fx.dialogs->asked[0].buttons,
             (QStringList{QStringLiteral("Tout importer"), QStringLiteral("Renommer et compléter seulement"),
                          QStringLiteral("Annuler")}));
    // The pending merge is cleared after every answer, "Annuler" included, while the three clients
    // read from the file stay available.
    QVERIFY(!view.pendingMerge());
    QCOMPARE(view.pendingIncoming().size(), 3);

    QCOMPARE(names(view.cards()), clients);
    QCOMPARE(providers(*m_fx.store), QStringList{provider});
    if (answer == 2) {
        QCOMPARE(fileBytes(m_fx.store->url()), before);
        return;
    }
    const Store reloaded(m_fx.dir->path());
    QCOMPARE(reloaded.clients().size(), clients.size());
    // The store keeps the order in which the clients were set, so the renamed client is still
    // first here although its card comes last.
    const Client& renamed = reloaded.clients()[0];
    // The same id shows that the client was updated in place, not removed and added again; the
    // rate, which the file doesn't mention, is kept too.
    QCOMPARE(renamed.id, lumiere.id);
    QCOMPARE(renamed.name, QStringLiteral("studio lumiere"));
    QCOMPARE(renamed.email, QStringLiteral("contact@lumiere.fr"));
    QCOMPARE(renamed.phone, QStringLiteral("01 02"));
    QCOMPARE(renamed.dailyRate, std::optional<double>(500));
    // Cleared by the rename from the file, unlike after a rename in the editor.
    QVERIFY(!renamed.tiimeName);
    QCOMPARE(reloaded.clients()[1].email, QStringLiteral("b@bravo.fr"));
    QCOMPARE(providers(reloaded), QStringList{provider});
}

void TestClientsView::importPrefixRename()
{
    // The store is empty, so the first row adds "Acme". The second row, whose name extends it, is
    // then taken as the same client under a fuller name: one added, one renamed, and a single
    // client at the end.
    const QString path = m_fx.writeFile(QStringLiteral("clients.csv"), "Nom\nAcme\nAcme Production\n");
    ClientsView view(*m_fx.store);
    m_fx.dialogs->files.enqueue(path);
    m_fx.dialogs->answers.enqueue(0);
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    // The count of existing clients includes the one added earlier in the same import.
    QCOMPARE(m_fx.dialogs->asked[0].text,
             QStringLiteral("1 nouveaux clients seront ajoutés. 1 clients existants seront mis à jour (nom comme dans "
                            "Tiime, e-mail, téléphone), dont 1 renommés : les dates qui les utilisent suivent le "
                            "nouveau nom. 0 restent inchangés. Aucun client n’est supprimé. « Renommer et compléter "
                            "seulement » n’ajoute aucun nouveau client."));
    QCOMPARE(names(view.cards()), QStringList{QStringLiteral("Acme Production")});
}

void TestClientsView::importOfFilesThatAreNoTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage noise(256, 256, QImage::Format_RGB32);
    QRandomGenerator pixels(13);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, pixels.generate());
    QTest::newRow("PNG") << encodedImage(noise);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Nom;E-mail\nAcme;contact@acme.fr"));
    }
    QTest::newRow("PDF") << pdf;
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator bytes(14);
    for (char& byte : random)
        byte = char(bytes.bounded(256));
    QTest::newRow("random bytes") << random;
    // Names as shared strings that inflate past the entry cap: read without them,
    // the names would be the numbers "0", "1"…
    const QByteArray before = "<sst><si><t>Acme</t></si><si><t>", after = "</t></si></sst>";
    QTest::newRow("workbook whose shared strings are too large")
        << buildZip({{QStringLiteral("xl/worksheets/sheet1.xml"),
                      "<worksheet><sheetData><row><c r=\"A1\"><v>Nom</v></c></row><row><c r=\"A2\" t=\"s\"><v>0"
                      "</v></c></row><row><c r=\"A3\" t=\"s\"><v>1</v></c></row></sheetData></worksheet>"},
                     {QStringLiteral("xl/sharedStrings.xml"),
                      {},
                      true,
                      quint32(before.size() + (65 << 20) + after.size()),
                      bombStream(before, 'x', 65, after)}});
}

// Neither a readable workbook nor text: the screen says the file holds no client.
void TestClientsView::importOfFilesThatAreNoTable()
{
    QFETCH(QByteArray, bytes);
    ClientsView view(*m_fx.store);
    // Each file gets the name clients.csv, so the extension promises a table and only the content
    // can show that there is none.
    m_fx.dialogs->files.enqueue(m_fx.writeFile(QStringLiteral("clients.csv"), bytes));
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    QCOMPARE(m_fx.dialogs->asked.size(), 1);
    QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Import des clients"));
    QVERIFY(m_fx.dialogs->asked[0].text.startsWith(QStringLiteral("Aucun client trouvé dans ce fichier.")));
    QVERIFY(view.pendingIncoming().isEmpty());
    QVERIFY(m_fx.store->clients().isEmpty());
}

void TestClientsView::importOfRealClientLists_data()
{
    QTest::addColumn<QString>("path");
    // The macro must be a string literal, since it is joined to the text next to it at compile
    // time; cleanPath then resolves the "..".
    const QDir data(QDir::cleanPath(QStringLiteral(KORVANEL_TEST_DATA "/../../import/data")));
    const QStringList lists = data.entryList({QStringLiteral("*-clients*.csv"), QStringLiteral("*-clients.xlsx")});
    // A missing or empty folder gives an empty list. This makes that a failure instead of a test
    // without rows.
    QVERIFY(!lists.isEmpty());
    for (const QString& name : lists) {
        // The first pattern also matches the files with the expected results, which are no client
        // lists, so they are left out here.
        if (!name.endsWith(QStringLiteral(".expected.csv")))
            QTest::newRow(qPrintable(name)) << data.filePath(name);
    }
}

// The exports of the usual spreadsheet programs still offer their clients.
void TestClientsView::importOfRealClientLists()
{
    QFETCH(QString, path);
    ClientsView view(*m_fx.store);
    m_fx.dialogs->files.enqueue(path);
    m_fx.dialogs->answers.enqueue(0);
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    // A single question and nothing else: no message that the file could not be read or holds no
    // client.
    QCOMPARE(m_fx.dialogs->asked.size(), 1);
    QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Importer ces clients ?"));
    QVERIFY(!m_fx.store->clients().isEmpty());
}

void TestClientsView::importMessages()
{
    ClientsView view(*m_fx.store);
    // A first good file leaves its incoming clients behind.
    m_fx.dialogs->files.enqueue(m_fx.writeFile(QStringLiteral("one.csv"), "Nom\nAcme\n"));
    // 2 is "Annuler": nothing is stored, but the client that was read stays in pendingIncoming,
    // where the failing imports below must leave it.
    m_fx.dialogs->answers.enqueue(2);
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    QCOMPARE(view.pendingIncoming().size(), 1);

    // One name made of blanks and one that is empty; neither row counts as a client although both
    // have a town.
    m_fx.dialogs->files.enqueue(m_fx.writeFile(QStringLiteral("blank.csv"), "Nom;Ville\n  ;Lyon\n;Paris\n"));
    // A folder in place of a file, followed by a path that doesn't exist: two ways for reading to
    // fail.
    m_fx.dialogs->files.enqueue(m_fx.dir->path());
    m_fx.dialogs->files.enqueue(m_fx.dir->filePath(QStringLiteral("absent.csv")));
    // Each click takes the next path from the queue, so the messages come in the order blank,
    // folder, absent.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(view.importButton(), Qt::LeftButton);

    QCOMPARE(m_fx.dialogs->asked.size(), 4);
    // Entry 0 is the question about the first file, so the three messages are entries 1 to 3.
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(m_fx.dialogs->asked[i].title, QStringLiteral("Import des clients"));
        QCOMPARE(m_fx.dialogs->asked[i].buttons, QStringList{QStringLiteral("OK")});
    }
    QCOMPARE(m_fx.dialogs->asked[1].text, QStringLiteral("Aucun client trouvé dans ce fichier. Vérifiez qu’il contient "
                                                      "une colonne « Nom » ou « Raison sociale »."));
    QVERIFY(m_fx.dialogs->asked[2].text.startsWith(QStringLiteral("Impossible de lire le fichier : ")));
    QVERIFY(m_fx.dialogs->asked[3].text.startsWith(QStringLiteral("Impossible de lire le fichier : ")));
    // No message is left pending once it has been shown.
    QVERIFY(!view.importMessage());
    // The failed imports haven't replaced the client read from the first file.
    QCOMPARE(view.pendingIncoming().size(), 1);
    QVERIFY(m_fx.store->clients().isEmpty());
    // The planning file doesn't exist yet: neither opening the store nor a cancelled or failed
    // import writes it.
    QVERIFY(!QFile::exists(m_fx.store->url()));
}

void TestClientsView::importCancelledDialog()
{
    ClientsView view(*m_fx.store);
    // No file is queued, which stands for a chooser closed without a choice. The chooser must have
    // opened once, and no alert may follow.
    QTest::mouseClick(view.importButton(), Qt::LeftButton);
    QCOMPARE(m_fx.dialogs->fileFilters.size(), 1);
    QVERIFY(m_fx.dialogs->asked.isEmpty());
    QVERIFY(!view.pendingMerge());
    QVERIFY(view.pendingIncoming().isEmpty());
}

void TestClientsView::deletionAnswers_data()
{
    addDeletionAnswerRows();
}

void TestClientsView::deletionAnswers()
{
    QFETCH(AlertAnswer, answer);
    QFETCH(bool, deletes);
    m_fx.store->setClients({makeClient(QStringLiteral("Acme")), makeClient(QStringLiteral("Bravo"))});
    // The helper detects a write by comparing the file's inode before and after, so the file has
    // to exist beforehand.
    QVERIFY(m_fx.store->save());
    ClientsView view(*m_fx.store);
    // The helper drops the scripted dialogs so that the real alert appears, and returns nothing if
    // the answer could not be given. Comparing with a filled optional therefore fails in that case
    // too, even in rows that expect no deletion. cleanup then resets an empty pointer, which does
    // nothing.
    QCOMPARE(deleteFirstCardAnswering(m_fx, view, answer), std::optional<bool>(deletes));
    // The reopened store confirms the result: one client is left after a deletion, two otherwise.
    QCOMPARE(Store(m_fx.dir->path()).clients().size(), deletes ? 1 : 2);
}

// Creates the application object and runs the slots. The class with Q_OBJECT is defined in this
// source, so its moc output has to be included here, after the class.
QTEST_MAIN(TestClientsView)
#include "TestClientsView.moc"
