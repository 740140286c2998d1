#include "PlanningFixture.h"

#include "support/NoPrivateTempFolder.h"
#include "support/ScriptedDialogs.h"

#include "planning/CalendarExport.h"
#include "planning/ExportMonthPicker.h"
#include "planning/MailHandOff.h"
#include "planning/PlanningView.h"
#include "platform/MailService.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

Q_DECLARE_METATYPE(MailOutcome)

namespace {

// Records the hand-offs instead of starting a mail client; the completion is
// kept for the test to run.
class RecordingMail : public MailService
{
public:
    struct Compose
    {
        QStringList recipients;
        QString subject;
        QString body;
        QString file;
        QByteArray bytes;
    };

    void compose(const QStringList& recipients, const QString& subject, const QString& body, const QString& file,
                 std::function<void(const MailOutcome&)> done) override
    {
        // The attachment is read during the call, so later checks on its bytes do not depend on
        // the file still being there.
        composed.append({recipients, subject, body, file, fileBytes(file)});
        // Kept at the same index as its Compose and not run, so a test decides when, or whether,
        // the mail client answers.
        completions.append(std::move(done));
    }

    void composeWithoutAttachment(const QStringList& recipients, const QString&, const QString&) override
    {
        fallbacks.append(recipients);
    }

    QList<Compose> composed;
    QList<std::function<void(const MailOutcome&)>> completions;
    QList<QStringList> fallbacks;
};

// The first three values double as indices into the view's export actions, so their order must
// follow that list. mail has its own button and comes last.
enum class Entry { png, jpeg, csv, mail };
enum class Close { confirmAll, confirmFirstAndThird, cancel, escape };

const QList<Availability> states{Availability::available, Availability::tentative, Availability::unavailable};

} // namespace

class TestExportRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entriesNeedACollaborator();
    void road_data();
    void road();
    void csvOfMarchAndApril();
    void cancelAfterAnExportExportsNothing();
    void cancelledPickersLeaveNoTrace();
    void dayChangedWhilePickerOpenIsExported();
    void failedSaveReportsTheDescriptionAlone();
    void unwritableMailFileReported();
    void completionAfterTheScreenIsGone();
    void mailButtonWaitsForTheAnswer_data();
    void mailButtonWaitsForTheAnswer();

private:
    PlanningView& makeView();
    void openFrom(Entry entry);
    // Asked from the view each time, as the picker lives only while it is open; null once it is
    // closed. Needs makeView first.
    ExportMonthPicker* picker() const { return m_view->exportPicker(); }
    void close(Close how);

    PlanningFixture m_fx;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingMail> m_mail;
    std::unique_ptr<PlanningView> m_view;
    Person m_anna;
    Person m_bruno;
};

void TestExportRoad::initTestCase()
{
    usePlanningSettings();
}

void TestExportRoad::init()
{
    m_fx.setUp();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_mail = std::make_unique<RecordingMail>();
    m_fx.branding->setName(QStringLiteral("Ma société"));
    m_fx.branding->setMailTo(QStringLiteral(" dest@atelier.fr "));
    m_anna = makePerson(QStringLiteral("Anna Lefèvre"));
    m_anna.id = QUuid::createUuid();
    m_anna.email = QStringLiteral("anna@atelier.fr");
    m_bruno = makePerson(QStringLiteral("Bruno"), QStringLiteral("Son"));
    m_bruno.id = QUuid::createUuid();
    // csvOfMarchAndApril reads this day back as the second day column of Bruno's row.
    m_bruno.days.insert(dateKey(QDate(2026, 3, 2)), Availability::unavailable);
    const QDate first = QDate::currentDate();
    // Forty days in a row from today, going round the three states: i = 0 is available, 1
    // tentative, 2 unavailable, 3 available again.
    for (int i = 0; i < 40; ++i)
        m_anna.days.insert(dateKey(first.addDays(i)), states[i % 3]);
    // Bruno sorts after Anna: Anna is shown.
    m_fx.store->setPeople({m_bruno, m_anna});
}

void TestExportRoad::cleanup()
{
    // The view goes first, since it was built on the mail service, the store and the branding that
    // are released after it.
    m_view.reset();
    m_mail.reset();
    m_dialogs.reset();
    m_fx.tearDown();
}

PlanningView& TestExportRoad::makeView()
{
    m_view = std::make_unique<PlanningView>(*m_fx.store, *m_fx.branding, *m_mail);
    m_view->resize(1200, 800);
    m_view->show();
    // QVERIFY leaves its function with a plain return, which a function returning a reference
    // can't contain, hence the lambda. A failure is recorded but only leaves the lambda; the view
    // is still returned.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_view.get())); }();
    return *m_view;
}

void TestExportRoad::openFrom(Entry entry)
{
    if (entry == Entry::mail)
        QTest::mouseClick(m_view->mailButton(), Qt::LeftButton);
    else
        m_view->exportActions().at(int(entry))->trigger();
}

void TestExportRoad::close(Close how)
{
    ExportMonthPicker* sheet = picker();
    switch (how) {
    case Close::confirmAll:
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        break;
    case Close::confirmFirstAndThird:
        // Every month starts ticked, so one click on the second leaves the first and the third.
        sheet->toggles().at(1)->click();
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        break;
    case Close::cancel:
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        break;
    case Close::escape:
        QTest::keyClick(sheet, Qt::Key_Escape);
        break;
    }
    // Carries out deletions queued with deleteLater now, without waiting for an event loop.
    // Callers can then ask picker() whether the dialog is gone, and sheet must no longer be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The same view is kept while the store goes from nobody to one person, so the buttons must follow
// the store and not just its state at construction.
void TestExportRoad::entriesNeedACollaborator()
{
    m_fx.store->setPeople({});
    PlanningView& view = makeView();
    QVERIFY(!view.exportButton()->isEnabled());
    QVERIFY(!view.mailButton()->isEnabled());
    m_fx.store->setPeople({m_anna});
    QVERIFY(view.exportButton()->isEnabled());
    QVERIFY(view.mailButton()->isEnabled());
    QStringList entries;
    for (const QAction* action : view.exportActions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{QStringLiteral("Image PNG"), QStringLiteral("Image JPEG"),
                                   QStringLiteral("Tableur CSV · toute l’équipe")}));
}

void TestExportRoad::road_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("closing");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("monthCount");

    const QString png = QStringLiteral("Image PNG (*.png)");
    const QString jpeg = QStringLiteral("Image JPEG (*.jpg *.jpeg)");
    const QString csv = QStringLiteral("Tableur CSV (*.csv)");
    const QString base = QStringLiteral("Disponibilité_Anna_Lefèvre_Masociété");
    QTest::newRow("PNG, all months") << int(Entry::png) << int(Close::confirmAll) << base + QStringLiteral(".png")
                                     << png << 3;
    QTest::newRow("PNG, first and third")
        << int(Entry::png) << int(Close::confirmFirstAndThird) << base + QStringLiteral(".png") << png << 2;
    QTest::newRow("JPEG") << int(Entry::jpeg) << int(Close::confirmAll) << base + QStringLiteral(".jpg") << jpeg << 3;
    QTest::newRow("CSV named after the shown one")
        << int(Entry::csv) << int(Close::confirmFirstAndThird) << base + QStringLiteral(".csv") << csv << 2;
    QTest::newRow("mail") << int(Entry::mail) << int(Close::confirmFirstAndThird) << QString() << QString() << 2;
    QTest::newRow("PNG cancelled") << int(Entry::png) << int(Close::cancel) << QString() << QString() << 0;
    QTest::newRow("CSV dismissed") << int(Entry::csv) << int(Close::escape) << QString() << QString() << 0;
    QTest::newRow("mail cancelled") << int(Entry::mail) << int(Close::cancel) << QString() << QString() << 0;
}

void TestExportRoad::road()
{
    QFETCH(int, entry);
    QFETCH(int, closing);
    QFETCH(QString, suggested);
    QFETCH(QString, filter);
    QFETCH(int, monthCount);
    PlanningView& view = makeView();
    const QString target = m_fx.dir->filePath(QStringLiteral("export.out"));
    m_dialogs->savePaths.enqueue(target);

    openFrom(Entry(entry));
    QVERIFY(picker());
    QCOMPARE(picker()->confirmButton()->text(),
             entry == int(Entry::mail) ? QStringLiteral("Envoyer") : QStringLiteral("Exporter"));
    QCOMPARE(picker()->contentLabel()->text().startsWith(QStringLiteral("Le CSV")), entry == int(Entry::csv));
    QCOMPARE(picker()->toggles().size(), 3);
    QCOMPARE(view.mailing(), entry == int(Entry::mail));
    QVERIFY(view.pendingExportMonths().isEmpty());
    close(Close(closing));
    QVERIFY(!picker());
    QVERIFY(view.pendingExportMonths().isEmpty());

    const bool exported = monthCount > 0;
    const bool mailed = exported && entry == int(Entry::mail);
    // Cleared by the hand-off only; a cancelled mail picker leaves it for the next entry to set.
    QCOMPARE(view.mailing(), entry == int(Entry::mail) && !exported);
    QCOMPARE(m_dialogs->saves.size(), exported && !mailed ? 1 : 0);
    QCOMPARE(m_mail->composed.size(), mailed ? 1 : 0);
    QCOMPARE(m_fx.store->error(), std::nullopt);
    // No export saves the planning.
    QVERIFY(!QFile::exists(m_fx.store->url()));
    QCOMPARE(view.mailDraft().has_value(), false);
    if (!exported) {
        QVERIFY(view.exportData().isEmpty());
        return;
    }
    if (mailed) {
        const RecordingMail::Compose& compose = m_mail->composed.constFirst();
        QCOMPARE(compose.bytes, view.exportData());
        QCOMPARE(compose.recipients, QStringList{QStringLiteral("dest@atelier.fr")});
        QCOMPARE(compose.subject, QStringLiteral("UPDATE - Disponibilité Anna Lefèvre"));
        QCOMPARE(QFileInfo(compose.file).fileName(), QStringLiteral("Disponibilité_Anna_Lefèvre_Masociété.png"));
        QCOMPARE(QImage::fromData(view.exportData(), "PNG").width(), CalendarExport::widthFor(monthCount) * 3 / 4);
        return;
    }
    const ScriptedDialogs::Save& save = m_dialogs->saves.constFirst();
    QCOMPARE(save.title, QStringLiteral("Exporter le planning"));
    QCOMPARE(save.suggestedName, suggested);
    QCOMPARE(save.filters, QStringList{filter});
    QCOMPARE(save.defaultSuffix, suggested.section(QLatin1Char('.'), -1));
    QCOMPARE(fileBytes(target), view.exportData());
    if (entry == int(Entry::csv)) {
        // The first and the third month, one after the other.
        const QList<QDate> shown = view.displayedMonths();
        const QStringList header =
            QString::fromUtf8(view.exportData()).section(QStringLiteral("\r\n"), 0, 0).split(u';');
        QCOMPARE(header.size(), 2 + daysOfMonth(shown[0]).size() + daysOfMonth(shown[2]).size());
        QCOMPARE(header[2], u'"' + dateKey(shown[0]) + u'"');
        QCOMPARE(header.last(), u'"' + dateKey(daysOfMonth(shown[2]).last()) + u'"');
    } else {
        const QImage image = QImage::fromData(view.exportData(), entry == int(Entry::png) ? "PNG" : "JPEG");
        QCOMPARE(image.width(), CalendarExport::widthFor(monthCount) * 3 / 4);
    }
}

void TestExportRoad::csvOfMarchAndApril()
{
    PlanningView& view = makeView();
    view.stepMonth(0);
    // Walks one month at a time towards March 2026 from either side, so the test does not depend
    // on the current date.
    while (view.displayedMonths().constFirst() != QDate(2026, 3, 1))
        view.stepMonth(view.displayedMonths().constFirst() < QDate(2026, 3, 1) ? 1 : -1);
    const QString target = m_fx.dir->filePath(QStringLiteral("planning.csv"));
    m_dialogs->savePaths.enqueue(target);
    openFrom(Entry::csv);
    // Without May, March and April remain: 31 + 30 = 61 day columns after the two of the person.
    picker()->toggles().at(2)->click();
    close(Close::confirmAll);
    const QStringList rows = QString::fromUtf8(fileBytes(target)).split(QStringLiteral("\r\n"));
    // The header and two people; a line break after the last row would add a fourth, empty entry.
    QCOMPARE(rows.size(), 3);
    const QStringList header = rows[0].split(QLatin1Char(';'));
    QCOMPARE(header.size(), 2 + 61);
    QCOMPARE(header[2], QStringLiteral("\"2026-03-01\""));
    QCOMPARE(header.last(), QStringLiteral("\"2026-04-30\""));
    // Every collaborator in the store's order, whoever is shown.
    QVERIFY(rows[1].startsWith(QStringLiteral("\"Bruno\";\"Son\";\"Non renseigné\";\"Indisponible\"")));
    QVERIFY(rows[2].startsWith(QStringLiteral("\"Anna Lefèvre\"")));
    // Checked on the raw bytes: the UTF-8 byte order mark, then é as the two bytes C3 A9.
    QVERIFY(fileBytes(target).startsWith("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\""));
    QCOMPARE(m_dialogs->saves.constFirst().suggestedName, QStringLiteral("Disponibilité_Anna_Lefèvre_Masociété.csv"));
}

void TestExportRoad::cancelAfterAnExportExportsNothing()
{
    PlanningView& view = makeView();
    m_dialogs->savePaths.enqueue(m_fx.dir->filePath(QStringLiteral("first.png")));
    openFrom(Entry::png);
    close(Close::confirmAll);
    const QByteArray first = view.exportData();
    QVERIFY(!first.isEmpty());
    // Opening the picker already switches the type to JPEG; cancelling leaves that, while the data
    // of the first export stays.
    openFrom(Entry::jpeg);
    close(Close::cancel);
    QCOMPARE(m_dialogs->saves.size(), 1);
    QCOMPARE(view.exportType(), ExportType::jpeg);
    QCOMPARE(view.exportData(), first);
    QVERIFY(m_mail->composed.isEmpty());
}

void TestExportRoad::cancelledPickersLeaveNoTrace()
{
    PlanningView& view = makeView();
    openFrom(Entry::png);
    close(Close::cancel);
    openFrom(Entry::mail);
    close(Close::escape);
    QVERIFY(m_dialogs->saves.isEmpty());
    QVERIFY(m_mail->composed.isEmpty());
    QVERIFY(view.exportData().isEmpty());
    QCOMPARE(m_fx.store->error(), std::nullopt);
    // A later picker starts with every month ticked again.
    openFrom(Entry::png);
    QCOMPARE(picker()->selectedMonths(), view.displayedMonths());
    close(Close::cancel);
}

void TestExportRoad::dayChangedWhilePickerOpenIsExported()
{
    PlanningView& view = makeView();
    m_dialogs->savePaths.enqueue(m_fx.dir->filePath(QStringLiteral("out.png")));
    openFrom(Entry::png);
    const QDate day = view.displayedMonths().constFirst().addDays(20);
    m_fx.store->editPerson(m_anna.id, [&](Person& person) { person.days.remove(dateKey(day)); });
    close(Close::confirmAll);
    const Person changed = *m_fx.store->person(m_anna.id);
    QCOMPARE(view.exportData(),
             *renderCalendarExport(changed, view.displayedMonths(), ExportType::png, *m_fx.branding));
    QVERIFY(view.exportData()
            != *renderCalendarExport(m_anna, view.displayedMonths(), ExportType::png, *m_fx.branding));
}

void TestExportRoad::failedSaveReportsTheDescriptionAlone()
{
    makeView();
    const QString folder = m_fx.dir->filePath(QStringLiteral("a-folder.png"));
    // A folder standing at the chosen path makes writing the file fail.
    QVERIFY(QDir().mkpath(folder));
    m_dialogs->savePaths.enqueue(folder);
    openFrom(Entry::png);
    close(Close::confirmAll);
    QVERIFY(m_fx.store->error().has_value());
    // Writing anything to the same path by hand yields the text to expect. The store must hold
    // just that, without the introduction that a mail file failure gets in
    // unwritableMailFileReported.
    const QString expected = *ExportDocument("x").write(folder);
    QCOMPARE(*m_fx.store->error(), expected);
    QVERIFY(QFileInfo(folder).isDir());
}

void TestExportRoad::unwritableMailFileReported()
{
    makeView();
    {
        // The guard covers only this block: it must be alive when the picker is confirmed, and is
        // undone before the checks.
        const NoPrivateTempFolder noFolder(m_fx.dir->filePath(QStringLiteral("file")));
        openFrom(Entry::mail);
        close(Close::confirmAll);
    }
    QVERIFY(m_fx.store->error().has_value());
    QVERIFY2(m_fx.store->error()->startsWith(QStringLiteral("Impossible de créer l’export : ")),
             qPrintable(*m_fx.store->error()));
    QVERIFY(m_mail->composed.isEmpty());
    QVERIFY(m_dialogs->saves.isEmpty());
}

void TestExportRoad::completionAfterTheScreenIsGone()
{
    makeView();
    openFrom(Entry::mail);
    close(Close::confirmAll);
    QCOMPARE(m_mail->composed.size(), 1);
    const QString file = m_mail->composed.constFirst().file;
    // The section changes: the screen goes before the mail client answers.
    m_view.reset();
    // Runs the kept completion by hand after the view is destroyed. It may rely only on what
    // outlives the view: the error goes to the store, and the mail service is asked again for a
    // message without attachment to the same recipient.
    m_mail->completions.constFirst()(MailOutcome{MailOutcome::Kind::refused, 4});
    QCOMPARE(*m_fx.store->error(), mailFailureText(MailOutcome{MailOutcome::Kind::refused, 4}, file));
    QCOMPARE(m_mail->fallbacks, QList<QStringList>{QStringList{QStringLiteral("dest@atelier.fr")}});
}

void TestExportRoad::mailButtonWaitsForTheAnswer_data()
{
    QTest::addColumn<MailOutcome>("outcome");
    QTest::newRow("accepted") << MailOutcome{};
    QTest::newRow("refused") << MailOutcome{MailOutcome::Kind::refused, 3};
    QTest::newRow("not started") << MailOutcome{MailOutcome::Kind::notStarted, 0};
}

void TestExportRoad::mailButtonWaitsForTheAnswer()
{
    QFETCH(MailOutcome, outcome);
    PlanningView& view = makeView();
    QVERIFY(view.mailButton()->isEnabled());
    QVERIFY(view.mailStatus()->isHidden());
    openFrom(Entry::mail);
    close(Close::confirmAll);
    QCOMPARE(m_mail->composed.size(), 1);

    QVERIFY(view.handingOff());
    QVERIFY(!view.mailButton()->isEnabled());
    QVERIFY(view.mailStatus()->isVisible());
    QCOMPARE(view.mailStatus()->text(), QStringLiteral("Préparation du message dans la messagerie…"));
    // A second request while the first is under way sends nothing more.
    view.chooseExport(ExportType::png, true);
    QVERIFY(!picker());
    // The other exports stay available.
    QVERIFY(view.exportButton()->isEnabled());

    m_mail->completions.constFirst()(outcome);
    QVERIFY(!view.handingOff());
    QVERIFY(view.mailButton()->isEnabled());
    QVERIFY(view.mailStatus()->isHidden());
    QCOMPARE(m_fx.store->error().has_value(), !outcome.succeeded());
    openFrom(Entry::mail);
    close(Close::confirmAll);
    QCOMPARE(m_mail->composed.size(), 2);
}

QTEST_MAIN(TestExportRoad)
#include "TestExportRoad.moc"
