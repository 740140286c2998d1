/*
 * Exercises the editor's button row through real clicks, directly emitted signals and key presses.
 * Each test builds its own Sheet, whose two callbacks only increment counters, so a count shows
 * which action ran and how often. Cancel has no counter and is judged by the dialog closing.
 */
#include "ui/EditorSheet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestEditorSheet : public QObject
{
    Q_OBJECT

private slots:
    void eachButtonRunsOnlyItsAction();
    void disabledButtonsRunNothing();
    void returnConfirmsAndNeverDestroys();
};

namespace {

struct Sheet
{
    // The callbacks capture this, so a Sheet must stay at one address; the QDialog member already
    // makes it non-copyable.
    QDialog dialog;
    EditorToolbar toolbar;
    int confirmed = 0;
    int destroyed = 0;

    Sheet()
    {
        toolbar = editorToolbar(&dialog, QStringLiteral("Appliquer"), [this] { ++confirmed; });
        addDestructiveButton(toolbar, QStringLiteral("Effacer cette période"), [this] { ++destroyed; });
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(toolbar.box);
    }
};

} // namespace

void TestEditorSheet::eachButtonRunsOnlyItsAction()
{
    Sheet sheet;
    QCOMPARE(sheet.toolbar.destructive->text(), QStringLiteral("Effacer cette période"));
    QCOMPARE(sheet.toolbar.box->buttonRole(sheet.toolbar.destructive), QDialogButtonBox::DestructiveRole);

    sheet.toolbar.destructive->click();
    QCOMPARE(sheet.destroyed, 1);
    QCOMPARE(sheet.confirmed, 0);
    // Rejected is also the initial result, so this shows that the destructive click did not accept
    // the dialog.
    QCOMPARE(sheet.dialog.result(), int(QDialog::Rejected));

    sheet.toolbar.confirm->click();
    QCOMPARE(sheet.confirmed, 1);
    QCOMPARE(sheet.destroyed, 1);

    // The dialog must be visible for its closing to be observed, and open() returns at once where
    // exec() would block.
    sheet.dialog.open();
    sheet.toolbar.cancel->click();
    QVERIFY(!sheet.dialog.isVisible());
    QCOMPARE(sheet.confirmed, 1);
    QCOMPARE(sheet.destroyed, 1);
}

void TestEditorSheet::disabledButtonsRunNothing()
{
    Sheet sheet;
    sheet.toolbar.confirm->setEnabled(false);
    sheet.toolbar.destructive->setEnabled(false);
    sheet.toolbar.confirm->click();
    sheet.toolbar.destructive->click();
    // A click signalled while disabled (as a queued press would be) is ignored too.
    emit sheet.toolbar.destructive->clicked();
    // Emitting clicked() bypasses the enabled check inside click(), so the handlers themselves
    // have to test the button's state.
    emit sheet.toolbar.confirm->clicked();
    QCOMPARE(sheet.confirmed, 0);
    QCOMPARE(sheet.destroyed, 0);
}

void TestEditorSheet::returnConfirmsAndNeverDestroys()
{
    Sheet sheet;
    sheet.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet.dialog));
    QVERIFY(!sheet.toolbar.destructive->isDefault());
    // An auto-default button becomes the default when it takes focus, and Return would then
    // trigger it.
    sheet.toolbar.destructive->setFocus();
    QTest::keyClick(&sheet.dialog, Qt::Key_Return);
    QCOMPARE(sheet.confirmed, 1);
    QCOMPARE(sheet.destroyed, 0);

    // With confirm disabled, Return must not fall through to another button, so both counts stay
    // at 1 and 0.
    sheet.toolbar.confirm->setEnabled(false);
    QTest::keyClick(&sheet.dialog, Qt::Key_Return);
    QCOMPARE(sheet.confirmed, 1);
    QCOMPARE(sheet.destroyed, 0);
}

QTEST_MAIN(TestEditorSheet)
#include "TestEditorSheet.moc"
