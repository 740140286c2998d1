/*
 * Checks the option lists behind the day pickers and how a combo box is filled from them and set
 * by tag. The lists give the rows' texts, order and tags; the fill and select helpers then act on
 * a real QComboBox. The tests compare the exact French labels, so rewording or reordering a row
 * fails here.
 */
#include "ui/DayFieldPickers.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

class TestDayFieldPickers : public QObject
{
    Q_OBJECT

private slots:
    void rowsReadInOrder()
    {
        QStringList texts;
        for (const PickerRow& row : availabilityOptions())
            texts << row.text;
        QCOMPARE(texts, (QStringList{"Disponible", "Option", "Indisponible"}));
        texts.clear();
        for (const PickerRow& row : payStatusOptions())
            texts << row.text;
        QCOMPARE(texts, (QStringList{"À facturer", "Facturé", "Payé"}));
        const QList<PickerRow> kinds = payKindOptions();
        // QCOMPARE leaves the test on failure, so a shorter list never reaches the indexing below.
        QCOMPARE(kinds.size(), 2);
        QCOMPARE(kinds[0].text, QStringLiteral("Facture"));
        QCOMPARE(kinds[0].tag, QVariant(false));
        QCOMPARE(kinds[1].text, QStringLiteral("Intermittent"));
        QCOMPARE(kinds[1].tag, QVariant(true));
    }

    // A tentative day read from an old file as "À confirmer" shows "Option".
    void tentativeShowsOption()
    {
        const auto tentative = availabilityFromJson(QJsonValue(QStringLiteral("À confirmer")));
        QVERIFY(tentative.has_value());
        QCOMPARE(availabilityPickerRow(*tentative).text, QStringLiteral("Option"));
    }

    void fillingAndSelectingSignalNothing()
    {
        QComboBox picker;
        // Attached before filling, because adding the first item to an empty combo box normally
        // moves its index from -1 to 0 and signals.
        QSignalSpy changed(&picker, &QComboBox::currentIndexChanged);
        fillPicker(&picker, payStatusOptions());
        selectPickerTag(&picker, QVariant::fromValue(PayStatus::paid));
        QCOMPARE(picker.currentText(), QStringLiteral("Payé"));
        QCOMPARE(picker.currentData().value<PayStatus>(), PayStatus::paid);
        selectPickerTag(&picker, QVariant::fromValue(PayStatus::invoiced));
        QCOMPARE(picker.currentIndex(), 1);
        // An invalid QVariant clears the selection instead of keeping row 1.
        selectPickerTag(&picker, QVariant());
        QCOMPARE(picker.currentIndex(), -1);
        QCOMPARE(changed.count(), 0);
    }
};

QTEST_MAIN(TestDayFieldPickers)
#include "TestDayFieldPickers.moc"
