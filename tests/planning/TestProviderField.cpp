#include "DayPanelFixture.h"

#include "planning/ProviderField.h"
#include "team/ClientEditor.h"

#include "support/ShownText.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

Client client(const QString& name)
{
    Client c;
    c.name = name;
    return c;
}

// The menu as the user sees it when it opens.
QStringList openedMenu(ProviderField& field)
{
    emit field.menu()->aboutToShow();
    return shownMenuTexts(field.menu());
}

QAction* menuAction(ProviderField& field, const QString& text)
{
    const qsizetype shown = openedMenu(field).indexOf(text);
    return shown < 0 ? nullptr : field.menu()->actions().value(shown);
}

} // namespace

// The fields are local to each test, so they are destroyed before cleanup() tears down the store
// they refer to.
class TestProviderField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePlanningSettings(); }
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }

    void look();
    void menuOrder_data();
    void menuOrder();
    void menuFollowsTheStore();
    void choosingReplacesTheText();
    void newClient_data();
    void newClient();

private:
    DayPanelFixture m_fx;
};

void TestProviderField::look()
{
    ProviderField field(*m_fx.store);
    QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("Nom du prestataire"));
    QCOMPARE(field.menuButton()->toolTip(), QStringLiteral("Choisir un client"));
    QVERIFY(field.menuButton()->autoRaise());
    QVERIFY(!field.newClient());
}

void TestProviderField::menuOrder_data()
{
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("no client") << QStringList{} << QStringList{"—", "Nouveau client…"};
    QTest::newRow("ampersands") << QStringList{"Durand & Fils", "B&B", "&"}
                                << QStringList{"&", "B&B", "Durand & Fils", "—", "Nouveau client…"};
    QTest::newRow("case and accents") << QStringList{"beta", "Alpha", "éclair"}
                                      << QStringList{"Alpha", "beta", "éclair", "—", "Nouveau client…"};
    QTest::newRow("equal names keep their order")
        << QStringList{"Émile", "Bravo", "alpha", "Alpha"}
        << QStringList{"alpha", "Alpha", "Bravo", "Émile", "—", "Nouveau client…"};
    QTest::newRow("capital letters count for nothing")
        << QStringList{"Alpha", "alpha", "Émile", "Bravo", "eve"}
        << QStringList{"Alpha", "alpha", "Bravo", "Émile", "eve", "—", "Nouveau client…"};
}

void TestProviderField::menuOrder()
{
    QFETCH(QStringList, clients);
    QFETCH(QStringList, menu);
    QList<Client> records;
    for (const QString& name : clients)
        records << client(name);
    m_fx.store->setClients(records);
    ProviderField field(*m_fx.store);
    QCOMPARE(openedMenu(field), menu);
}

void TestProviderField::menuFollowsTheStore()
{
    // The field is created before the client exists, so its menu cannot be a list taken once at
    // construction.
    ProviderField field(*m_fx.store);
    QCOMPARE(openedMenu(field), (QStringList{"—", "Nouveau client…"}));
    m_fx.store->upsertClient(client(QStringLiteral("Canal Prod")));
    QCOMPARE(openedMenu(field), (QStringList{"Canal Prod", "—", "Nouveau client…"}));
}

void TestProviderField::choosingReplacesTheText()
{
    m_fx.store->setClients({client(QStringLiteral("Durand & Fils"))});
    const QByteArray before = m_fx.planning();
    ProviderField field(*m_fx.store);
    QSignalSpy edits(&field, &ProviderField::textEdited);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("Dur"));
    QCOMPARE(edits.count(), 3);
    menuAction(field, QStringLiteral("Durand & Fils"))->trigger();
    QCOMPARE(field.text(), QStringLiteral("Durand & Fils"));
    QCOMPARE(edits.count(), 4);
    QCOMPARE(edits.last().at(0).toString(), QStringLiteral("Durand & Fils"));
    // The field only edits its text: nothing is saved by it.
    QCOMPARE(m_fx.planning(), before);

    field.setText(QStringLiteral("Autre"));
    QCOMPARE(edits.count(), 4);
}

void TestProviderField::newClient_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void TestProviderField::newClient()
{
    QFETCH(bool, save);
    QWidget window;
    // The window owns the field and deletes it. It also gives the window-modal editor a window to
    // block.
    auto* field = new ProviderField(*m_fx.store, &window);
    window.show();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("Bra"));
    // Created after the typing, so the count covers only what the editor causes.
    QSignalSpy edits(field, &ProviderField::textEdited);
    const QByteArray before = m_fx.planning();

    menuAction(*field, QStringLiteral("Nouveau client…"))->trigger();
    ClientEditor* editor = field->clientEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowModality(), Qt::WindowModal);
    QVERIFY(field->newClient());
    // The typed text is not copied into the new client.
    QCOMPARE(editor->nameField()->text(), QString());
    QCOMPARE(field->newClient()->name, QString());

    if (save) {
        // The surrounding spaces must be removed both in the stored client and in the field, and
        // the whole operation must save once.
        QTest::keyClicks(editor->nameField(), QStringLiteral("  Bravo Films  "));
        editor->saveButton()->click();
        QCOMPARE(field->text(), QStringLiteral("Bravo Films"));
        QCOMPARE(edits.count(), 1);
        QCOMPARE(m_fx.store->clients().size(), 1);
        QCOMPARE(m_fx.store->clients().first().name, QStringLiteral("Bravo Films"));
        QVERIFY(m_fx.savedOnceSince(before));
        QCOMPARE(openedMenu(*field), (QStringList{"Bravo Films", "—", "Nouveau client…"}));
    } else {
        QTest::keyClicks(editor->nameField(), QStringLiteral("Jamais"));
        editor->cancelButton()->click();
        // Cancelling leaves what was typed before the editor opened, sends no signal and writes
        // nothing.
        QCOMPARE(field->text(), QStringLiteral("Bra"));
        QCOMPARE(edits.count(), 0);
        QVERIFY(m_fx.store->clients().isEmpty());
        QCOMPARE(m_fx.planning(), before);
    }
    QVERIFY(!field->newClient());
    // The new client is dropped as soon as the editor closes, but the editor may be destroyed
    // later, so this check keeps the event loop running until it is gone.
    QTRY_VERIFY(!field->clientEditor());
}

QTEST_MAIN(TestProviderField)
#include "TestProviderField.moc"
