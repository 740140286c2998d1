#include "TeamFixture.h"
#include "TeamLook.h"

#include "team/ClientCard.h"
#include "team/ClientsView.h"
#include "team/PersonCard.h"
#include "team/TeamView.h"
#include "ui/LazyCardGrid.h"
#include "ui/SearchCapsule.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

namespace {

// The lines of `name` as the card lays it out to draw it.
int drawnLines(const QString& name, qreal width)
{
    QTextLayout layout(name, ClientCard::nameFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines);
}

// A name of repeated `unit` whose advance is `share` of `width`.
QString nameOfWidth(const QString& unit, qreal width, qreal share)
{
    const QFontMetricsF metrics(ClientCard::nameFont());
    QString name = unit;
    while (metrics.horizontalAdvance(name + unit) <= width * share)
        name += unit;
    return name;
}

QList<Client> manyClients(int count)
{
    QList<Client> clients;
    for (int i = 0; i < count; ++i) {
        Client client = makeClient(QStringLiteral("Client %1").arg(count - i, 5, 10, QLatin1Char('0')),
                                   i % 2 ? QStringLiteral("c%1@studio.fr").arg(i) : QString(),
                                   i % 3 ? QString() : QStringLiteral("01 02 03 04 05"));
        if (i % 5 == 0)
            client.name += QStringLiteral(" — Direction des programmes et de la fiction");
        clients.append(client);
    }
    return clients;
}

QScrollBar* scrollBarOf(ClientsView& view)
{
    return view.findChild<QScrollArea*>()->verticalScrollBar();
}

} // namespace

// The clients grid of a long list: only the cards near the view are made, in
// the order of the filtered list, and their heights are those they draw.
class TestClientGrid : public QObject
{
    Q_OBJECT

private:
    TeamFixture m_fx;

    // The cards made show consecutive clients of `expected`, from `first`.
    static void checkSlice(const QList<ClientCard*>& cards, const QList<Client>& expected, int first)
    {
        QVERIFY(!cards.isEmpty());
        for (int i = 0; i < cards.size(); ++i) {
            QVERIFY(first + i < expected.size());
            QCOMPARE(cards[i]->client().id, expected[first + i].id);
        }
    }

    static int indexOf(const QList<Client>& clients, const Client& client)
    {
        for (int i = 0; i < clients.size(); ++i) {
            if (clients[i].id == client.id)
                return i;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        applyTeamLook();
    }
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }

    void nameLinesAreTheDrawnOnes_data()
    {
        QTest::addColumn<QString>("name");
        const qreal width = 196;
        QTest::newRow("short") << QStringLiteral("Acme");
        QTest::newRow("accented") << QStringLiteral("Studio Lumière Éclairage");
        QTest::newRow("long") << QStringLiteral("Canal Nord — Direction des programmes et de la fiction");
        QTest::newRow("one word, too long") << QString(40, QLatin1Char('W'));
        QTest::newRow("just under the width") << nameOfWidth(QStringLiteral("ab "), width, 0.99);
        QTest::newRow("just over the width") << nameOfWidth(QStringLiteral("ab "), width, 1.03) + QStringLiteral("ab");
        QTest::newRow("trailing spaces") << QStringLiteral("Acme") + QString(60, QLatin1Char(' '));
        QTest::newRow("combining accents") << QStringLiteral("Cafe\u0301 de la gare") + QString(30, QChar(0x0301));
        QTest::newRow("a line break") << QStringLiteral("Deux\u2028lignes");
        QTest::newRow("other scripts") << QStringLiteral("株式会社テレビ東京制作 ستوديو");
        QTest::newRow("empty") << QString();
    }

    void nameLinesAreTheDrawnOnes()
    {
        QFETCH(QString, name);
        for (const qreal width : {196.0, 246.0, 296.0})
            QCOMPARE(ClientCard::nameLineCount(name, width), drawnLines(name, width));
    }

    void aLongListMakesTheCardsInViewInOrder()
    {
        m_fx.store->setClients(manyClients(1500));
        ClientsView view(*m_fx.store);
        view.resize(1040, 680);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();

        const QList<Client> all = view.filteredClients();
        QCOMPARE(all.size(), 1500);
        checkSlice(view.cards(), all, 0);
        QVERIFY2(view.cards().size() < 100, qPrintable(QString::number(view.cards().size())));
        // The cards made are as tall as the cards say they are.
        for (ClientCard* card : view.cards())
            QCOMPARE(card->height(), card->heightForWidth(card->width()));

        // Scrolled to the end: the last clients, in order.
        QScrollBar* bar = scrollBarOf(view);
        for (int i = 0; i < 20 && bar->value() != bar->maximum(); ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const QList<ClientCard*> atEnd = view.cards();
        QCOMPARE(atEnd.last()->client().id, all.last().id);
        checkSlice(atEnd, all, indexOf(all, atEnd.first()->client()));

        // A search shows its first hits from the top of the grid, on the cards
        // already made.
        bar->setValue(0);
        QCoreApplication::processEvents();
        const QList<ClientCard*> before = view.cards();
        QTest::keyClicks(view.searchBar()->field(), QStringLiteral("programmes"));
        QCoreApplication::processEvents();
        const QList<Client> hits = view.filteredClients();
        QCOMPARE(hits.size(), 300);
        checkSlice(view.cards(), hits, 0);
        for (ClientCard* card : view.cards())
            QVERIFY(before.contains(card));
        QVERIFY(view.cards().first()->isVisible());
    }

    // The team grid is made the same way: the cards near the view, as tall as
    // they need, and reused by a search.
    void aLargeTeamMakesTheCardsInViewInOrder()
    {
        QList<Person> people;
        for (int i = 0; i < 400; ++i)
            people.append(makePerson(QStringLiteral("Personne %1").arg(i, 3, 10, QLatin1Char('0')),
                                     i % 4 ? QStringLiteral("Régie")
                                           : QStringLiteral("Cheffe opératrice et directrice de la photographie"),
                                     i % 2 ? QStringLiteral("p%1@studio.fr").arg(i) : QString(),
                                     i % 3 ? QString() : QStringLiteral("06 00 00 00 00")));
        m_fx.store->setPeople(people);
        TeamView view(*m_fx.store);
        view.resize(1040, 680);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const QList<Person> shown = view.shownPeople();
        const QList<PersonCard*> cards = view.cards();
        QVERIFY2(cards.size() < 100, qPrintable(QString::number(cards.size())));
        for (int i = 0; i < cards.size(); ++i) {
            QCOMPARE(cards[i]->person().id, shown[i].id);
            QCOMPARE(cards[i]->height(), cards[i]->heightForWidth(cards[i]->width()));
            QCOMPARE(bool(cards[i]->emailLabel()), !shown[i].email.isEmpty());
        }
        QTest::keyClicks(view.searchField(), QStringLiteral("Personne 39"));
        QCoreApplication::processEvents();
        const QList<PersonCard*> hits = view.cards();
        QCOMPARE(hits.size(), 10);
        for (int i = 0; i < hits.size(); ++i) {
            QCOMPARE(hits[i]->person().name, QStringLiteral("Personne 39%1").arg(i));
            QVERIFY(cards.contains(hits[i]));
            QCOMPARE(hits[i]->height(), hits[i]->heightForWidth(hits[i]->width()));
        }
    }

    // A card shown again for another client is that client's, at rest.
    void aReusedCardShowsItsNewClient()
    {
        const QList<Client> clients{makeClient(QStringLiteral("Alpha"), QStringLiteral("a@alpha.fr")),
                                    makeClient(QStringLiteral("Bravo"))};
        m_fx.store->setClients(clients);
        ClientsView view(*m_fx.store);
        view.resize(1040, 680);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ClientCard* card = view.cards().first();
        card->setHovering(true);
        QTest::keyClicks(view.searchBar()->field(), QStringLiteral("bravo"));
        QCoreApplication::processEvents();
        QCOMPARE(view.cards().size(), 1);
        ClientCard* again = view.cards().first();
        QCOMPARE(again->client().name, QStringLiteral("Bravo"));
        QVERIFY(!again->isHovering());
        QVERIFY(!again->showsEmail());
        QCOMPARE(again->height(), ClientCard::heightFor(clients[1], again->width()));
    }
};

QTEST_MAIN(TestClientGrid)
#include "TestClientGrid.moc"
