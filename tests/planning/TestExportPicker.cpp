#include "PlanningFixture.h"

#include "planning/ExportMonthPicker.h"
#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

const QList<QDate> shownMonths{QDate(2026, 3, 1), QDate(2026, 4, 1), QDate(2026, 5, 1)};

QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

struct Opened
{
    // One entry per confirmation, so the size tells how often the callback ran and an empty list
    // means never.
    QList<QList<QDate>> exported;
    std::unique_ptr<ExportMonthPicker> picker;
};

Opened open(bool isCSV, bool isMail, const QList<QDate>& months = shownMonths)
{
    Opened opened;
    auto* exported = &opened.exported;
    opened.picker = std::make_unique<ExportMonthPicker>(
        months, isCSV, isMail, [exported](const QList<QDate>& months) { exported->append(months); });
    opened.picker->show();
    return opened;
}

} // namespace

class TestExportPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void countAndConfirm_data();
    void countAndConfirm();
    void confirmKeepsDisplayOrder();
    void selectAllOnlyTicks();
    void cancellingNeverExports_data();
    void cancellingNeverExports();
    void formFitsWithoutScrolling_data();
    void formFitsWithoutScrolling();
};

void TestExportPicker::initTestCase()
{
    usePlanningSettings();
}

// Only the CSV changes the content sentence, and only mail changes the title, the header and the
// confirm button.
void TestExportPicker::texts_data()
{
    QTest::addColumn<bool>("isCSV");
    QTest::addColumn<bool>("isMail");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("confirm");
    const QString image =
        QStringLiteral("L’image inclut le collaborateur sélectionné et ses coordonnées sur les mois choisis.");
    QTest::newRow("image") << false << false << QStringLiteral("Exporter le planning")
                           << QStringLiteral("Mois à exporter") << image << QStringLiteral("Exporter");
    QTest::newRow("csv") << true << false << QStringLiteral("Exporter le planning") << QStringLiteral("Mois à exporter")
                         << QStringLiteral("Le CSV inclut toute l’équipe sur les mois choisis.")
                         << QStringLiteral("Exporter");
    QTest::newRow("mail") << false << true << QStringLiteral("Envoyer le planning") << QStringLiteral("Mois à envoyer")
                          << image << QStringLiteral("Envoyer");
}

void TestExportPicker::texts()
{
    QFETCH(bool, isCSV);
    QFETCH(bool, isMail);
    QFETCH(QString, title);
    QFETCH(QString, header);
    QFETCH(QString, content);
    QFETCH(QString, confirm);
    const Opened opened = open(isCSV, isMail);
    ExportMonthPicker& picker = *opened.picker;
    QCOMPARE(picker.size(), QSize(460, 380));
    const QStringList texts = labelTexts(picker);
    QVERIFY(texts.contains(title));
    QVERIFY(texts.contains(header));
    QCOMPARE(picker.contentLabel()->text(), content);
    QVERIFY(
        texts.contains(QStringLiteral("Choisissez un mois ou plusieurs mois parmi ceux affichés dans le planning.")));
    QCOMPARE(picker.confirmButton()->text(), confirm);
    QCOMPARE(picker.cancelButton()->text(), QStringLiteral("Annuler"));
    QCOMPARE(picker.selectAllButton()->text(), QStringLiteral("Tout sélectionner"));
    QStringList toggles;
    for (const QCheckBox* toggle : picker.toggles()) {
        toggles << toggle->text();
        QVERIFY(toggle->isChecked());
    }
    QCOMPARE(toggles,
             (QStringList{QStringLiteral("Mars 2026"), QStringLiteral("Avril 2026"), QStringLiteral("Mai 2026")}));
    QCOMPARE(picker.countLabel()->text(), QStringLiteral("3 mois sélectionnés"));
    QVERIFY(picker.confirmButton()->isEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    keepShot(renderWidget(&picker, 2), QStringLiteral("export-picker-") + QString::fromLatin1(QTest::currentDataTag()));
}

// The participle takes its plural s from two upwards: zero and one share the singular form.
void TestExportPicker::countAndConfirm_data()
{
    QTest::addColumn<QList<int>>("untick");
    QTest::addColumn<QString>("count");
    QTest::newRow("none left") << QList<int>{0, 1, 2} << QStringLiteral("0 mois sélectionné");
    QTest::newRow("one") << QList<int>{0, 2} << QStringLiteral("1 mois sélectionné");
    QTest::newRow("two") << QList<int>{1} << QStringLiteral("2 mois sélectionnés");
}

void TestExportPicker::countAndConfirm()
{
    QFETCH(QList<int>, untick);
    QFETCH(QString, count);
    Opened opened = open(false, false);
    ExportMonthPicker& picker = *opened.picker;
    // The click position below uses the toggle's height, which is read once the window is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    for (int index : untick) {
        QCheckBox* toggle = picker.toggles()[index];
        // On the box itself: the row is wider than its text.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    }
    QCOMPARE(picker.countLabel()->text(), count);
    // Three months are shown, so anything fewer unticked leaves at least one to export.
    const bool any = untick.size() < 3;
    QCOMPARE(picker.confirmButton()->isEnabled(), any);
    // Return presses the default button only while it is enabled.
    QTest::keyClick(&picker, Qt::Key_Return);
    // With nothing ticked, Return must neither export nor close the dialog.
    QCOMPARE(opened.exported.size(), any ? 1 : 0);
    QCOMPARE(picker.isVisible(), !any);
}

void TestExportPicker::confirmKeepsDisplayOrder()
{
    Opened opened = open(false, true);
    ExportMonthPicker& picker = *opened.picker;
    // All toggles start ticked, so one click on each clears the lot. The third is then ticked
    // before the first, yet the export must list March before May.
    for (QCheckBox* toggle : picker.toggles())
        toggle->click();
    picker.toggles()[2]->click();
    picker.toggles()[0]->click();
    QTest::mouseClick(picker.confirmButton(), Qt::LeftButton);
    QCOMPARE(opened.exported, (QList<QList<QDate>>{{shownMonths[0], shownMonths[2]}}));
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QVERIFY(!picker.isVisible());
}

void TestExportPicker::selectAllOnlyTicks()
{
    Opened opened = open(true, false);
    ExportMonthPicker& picker = *opened.picker;
    // Everything is ticked already, so this click would clear the boxes if the button worked as a
    // switch.
    QTest::mouseClick(picker.selectAllButton(), Qt::LeftButton);
    QCOMPARE(picker.selectedMonths(), shownMonths);
    picker.toggles()[0]->click();
    picker.toggles()[2]->click();
    // Only April is left ticked here; the button must add the two others without exporting or
    // closing.
    QTest::mouseClick(picker.selectAllButton(), Qt::LeftButton);
    QCOMPARE(picker.selectedMonths(), shownMonths);
    QCOMPARE(picker.countLabel()->text(), QStringLiteral("3 mois sélectionnés"));
    QVERIFY(opened.exported.isEmpty());
    QVERIFY(picker.isVisible());
}

void TestExportPicker::cancellingNeverExports_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Annuler") << false;
    QTest::newRow("Escape") << true;
}

// All three months are ticked when the dialog is dismissed, so an empty record shows that closing
// alone does not pass them on.
void TestExportPicker::cancellingNeverExports()
{
    QFETCH(bool, escape);
    Opened opened = open(false, false);
    ExportMonthPicker& picker = *opened.picker;
    if (escape)
        QTest::keyClick(&picker, Qt::Key_Escape);
    else
        QTest::mouseClick(picker.cancelButton(), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(opened.exported.isEmpty());
}

void TestExportPicker::formFitsWithoutScrolling_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("isCSV");
    QTest::addColumn<bool>("isMail");
    QTest::addColumn<QList<QDate>>("months");
    // The longest month names of the year.
    const QList<QDate> autumn{QDate(2026, 9, 1), QDate(2026, 10, 1), QDate(2026, 11, 1)};
    for (const char* style : {"fusion", "application"}) {
        QTest::addRow("image, %s", style) << QString::fromLatin1(style) << false << false << shownMonths;
        QTest::addRow("csv, %s", style) << QString::fromLatin1(style) << true << false << shownMonths;
        QTest::addRow("mail, %s", style) << QString::fromLatin1(style) << false << true << shownMonths;
        QTest::addRow("mail in autumn, %s", style) << QString::fromLatin1(style) << false << true << autumn;
    }
}

void TestExportPicker::formFitsWithoutScrolling()
{
    QFETCH(QString, style);
    QFETCH(bool, isCSV);
    QFETCH(bool, isMail);
    QFETCH(QList<QDate>, months);
    if (style == QLatin1String("application"))
        QApplication::setStyle(new AppStyle);
    Opened opened = open(isCSV, isMail, months);
    QVERIFY(QTest::qWaitForWindowExposed(opened.picker.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto* scroll = opened.picker->findChild<QScrollArea*>();
    QVERIFY(scroll);
    const QWidget* form = scroll->widget();
    QVERIFY2(
        form->minimumSizeHint().height() <= scroll->viewport()->height(),
        qPrintable(QStringLiteral("%1 > %2").arg(form->minimumSizeHint().height()).arg(scroll->viewport()->height())));
    keepShot(opened.picker->grab().toImage(), QStringLiteral("picker-") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(!scroll->verticalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(form->heightForWidth(scroll->viewport()->width()))
                            .arg(scroll->viewport()->height())));
    // The count, the last line, shows whole inside the sheet.
    for (const QLabel* label : opened.picker->findChildren<QLabel*>()) {
        if (!label->text().endsWith(QStringLiteral("sélectionnés")))
            continue;
        const QRect area(label->mapTo(opened.picker.get(), QPoint()), label->size());
        QVERIFY(scroll->geometry().contains(area));
        QVERIFY(opened.picker->rect().contains(area));
    }
    usePlanningSettings();
}

// The moc file is included after the class since Q_OBJECT stands in a .cpp file and the generated
// code needs the full class definition.
QTEST_MAIN(TestExportPicker)
#include "TestExportPicker.moc"
