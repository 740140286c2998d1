// Not a test: takes pictures of the remuneration screen at twice the resolution.
//   pay_screenshots <output folder>
// Run it with QT_QPA_PLATFORM=offscreen.

#include "model/DayKeys.h"
#include "model/Store.h"
#include "pay/PayClock.h"
#include "pay/RemunerationView.h"
#include "pay/RevenuePanel.h"
#include "platform/Dialogs.h"
#include "support/Clients.h"
#include "ui/AppStyle.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

namespace {

// Folder for the pictures, without a trailing slash. main() sets it and creates the folder before
// the first save().
QString out;

// Draws the widget as it stands, without showing or resizing it, so it also serves for an area
// inside a window that is already laid out. An existing picture of the same name is overwritten.
void save(QWidget* widget, const QString& name)
{
    // The image has twice the widget's pixels each way, and the ratio of 2 keeps the painting in
    // widget coordinates: 1040 x 720 gives a file of 2080 x 1440. Without the ratio the widget
    // would fill only the top left quarter.
    QImage image(widget->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn on it.
    image.fill(KorTheme::windowBackground());
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    image.save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The widget stays shown at this size afterwards, which lets main() save() its inner areas next.
void shoot(QWidget* widget, const QString& name, QSize size)
{
    widget->resize(size);
    widget->show();
    // Runs the event loop for 50 ms, so that pending layout and paint events are handled before
    // the picture is taken.
    QTest::qWait(50);
    save(widget, name);
}

// The real alerts, photographed instead of run; the file chooser answers one path.
class PhotographedDialogs final : public Dialogs
{
public:
    QString file;
    // Alerts raised before this changes share one file name, so it is set anew before each click
    // on the import button.
    QString shotName;
    int answer = 1;

    QString openFile(QWidget*, const QString&, const QStringList&) override { return file; }
    QString saveFile(QWidget*, const QString&, const QString&, const QStringList&, const QString&, int*) override
    {
        return {};
    }
    void inform(QWidget* parent, const QString& title, const QString& text) override
    {
        ask(parent, title, text, {Button{QStringLiteral("OK"), Button::Role::cancel}});
    }
    // Shows the box without waiting for a click: the caller gets `answer` right after the picture,
    // whatever the buttons are, and runs on unattended. inform() comes through here too and drops
    // the answer.
    int ask(QWidget* parent, const QString& title, const QString& text, const QList<Button>& buttons) override
    {
        QMessageBox* box = makeAlert(parent, title, text);
        for (const Button& button : buttons)
            box->addButton(button.text,
                           button.role == Button::Role::cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        box->show();
        QTest::qWait(50);
        save(box, shotName);
        delete box;
        return answer;
    }
};

// The five values passed in replace those of defaultDayDetails(), empty ones included: leaving out
// the amount stores no amount. The other fields keep the defaults for that date.
DayDetails workDay(const QDate& date, const QString& client, std::optional<double> amount = {},
                   std::optional<bool> intermittent = {}, std::optional<PayStatus> status = {},
                   const QString& place = QString())
{
    DayDetails d = defaultDayDetails(date);
    d.provider = client;
    d.location = place;
    d.amount = amount;
    d.intermittent = intermittent;
    d.payStatus = status;
    return d;
}

// The number doubles as the id, so it must differ between the invoices of one list.
TiimeInvoice invoice(const QString& number, const QDate& date, const QString& client, double ht)
{
    TiimeInvoice i;
    i.id = number;
    i.number = number;
    i.date = QDateTime(date, QTime(9, 0));
    i.client = client;
    i.title = QStringLiteral("Prestation");
    i.ht = ht;
    // An ht of 980 gives a ttc of 1176.
    i.ttc = ht * 1.2;
    return i;
}

// Fifteen days of May 2025 with every type and status, a long client name and places,
// and some days of earlier years.
Person alice()
{
    Person p;
    p.name = QStringLiteral("Alice Martin");
    QMap<QString, DayDetails> details;
    const QString longClient = QStringLiteral("Compagnie des Productions Audiovisuelles du Grand Ouest");
    // Clients and places are both picked by i % 5, so they stay paired: "Atelier Nord" goes with
    // "Paris 11e", and the day without a client with "Lyon".
    const QList<QString> clients{QStringLiteral("Atelier Nord"), longClient, QStringLiteral("Studio Été"),
                                 QStringLiteral("L'Œil du Sud"), QString()};
    const QList<QString> places{QStringLiteral("Paris 11e"), QString(), QStringLiteral("Studio B, Boulogne"), QString(),
                                QStringLiteral("Lyon")};
    // i = 0 is 2 May and i = 14 is 16 May, so the days run to one day past the date main() gives
    // the pay clock.
    for (int i = 0; i < 15; ++i) {
        const QDate date(2025, 5, 2 + i);
        std::optional<double> amount;
        if (i % 3 == 0)
            amount = 450 + 12.5 * i;
        // Comes second, so it wins when both rules match: i = 9 would get 562.5 and ends with 200.
        // Days that match neither rule, such as i = 1, keep no amount.
        if (i % 5 == 4)
            amount = 200;
        // The other days are left unset, which is not the same as false.
        const std::optional<bool> intermittent = i % 4 == 1 ? std::optional<bool>(true) : std::nullopt;
        std::optional<PayStatus> status;
        // Invoiced is tested first: i = 7 matches both rules and is invoiced, so only i = 2 and i
        // = 12 are paid.
        if (i % 3 == 1)
            status = PayStatus::invoiced;
        else if (i % 5 == 2)
            status = PayStatus::paid;
        details.insert(dateKey(date), workDay(date, clients[i % 5], amount, intermittent, status, places[i % 5]));
    }
    for (int i = 0; i < 6; ++i) {
        const QDate date(2023, 6, 5 + i);
        details.insert(dateKey(date), workDay(date, QStringLiteral("Atelier Nord")));
    }
    // The days the invoices of tests/import/data pay for.
    for (int i = 0; i < 3; ++i) {
        const QDate date(2024, 3, 12 + i);
        details.insert(dateKey(date), workDay(date, QStringLiteral("Atelier Nord")));
    }
    for (int i = 0; i < 2; ++i) {
        const QDate date(2024, 3, 20 + i);
        details.insert(dateKey(date), workDay(date, QStringLiteral("Studio Été")));
    }
    for (int i = 0; i < 3; ++i) {
        const QDate date(2024, 4, 3 + i);
        details.insert(dateKey(date), workDay(date, QStringLiteral("L'Œil du Sud"),
                                              i == 1 ? std::optional<double>(700) : std::nullopt));
    }
    // 10 and 11 March are invoiced, 12 and 13 March have no status.
    for (int i = 0; i < 4; ++i) {
        const QDate date(2025, 3, 10 + i);
        details.insert(dateKey(date), workDay(date, QStringLiteral("Studio Été"), {}, {},
                                              i < 2 ? std::optional<PayStatus>(PayStatus::invoiced) : std::nullopt));
    }
    // The map is keyed by date, so a second entry for a day would replace the first; the loops
    // above use separate dates.
    p.details = details;
    return p;
}

// The names are the four non-empty ones alice() uses and must stay spelled the same in both
// places.
void fillStore(Store& store)
{
    store.setClients(
        {makeClient(QStringLiteral("Atelier Nord"), {}, {}, {}, 520),
         makeClient(QStringLiteral("Compagnie des Productions Audiovisuelles du Grand Ouest"), {}, {}, {}, 610),
         makeClient(QStringLiteral("Studio Été"), {}, {}, {}, 480),
         makeClient(QStringLiteral("L'Œil du Sud"), {}, {}, {}, 700)});
    store.upsertPerson(alice());
}

void fillRevenue(Store& store)
{
    // The history covers 2022 and 2026, on either side of the 2024 and 2025 invoices below. Its
    // ttc keeps the factor of invoice(): 41250 gives 49500.
    YearRevenue past;
    past.year = 2022;
    past.ht = 41250;
    past.ttc = 49500;
    YearRevenue planned;
    planned.year = 2026;
    planned.ht = 60000;
    planned.ttc = 72000;
    store.setRevenueHistory({past, planned});
    store.setInvoices(
        {invoice(QStringLiteral("F-2024-011"), QDate(2024, 3, 15), QStringLiteral("Atelier Nord"), 1500.5),
         invoice(QStringLiteral("F-2024-018"), QDate(2024, 4, 20), QStringLiteral("Studio Été"), 980),
         invoice(QStringLiteral("F-2024-042"), QDate(2024, 10, 2), QStringLiteral("L'Œil du Sud"), 12400),
         invoice(QStringLiteral("F-2025-004"), QDate(2025, 2, 12), QStringLiteral("Atelier Nord"), 2080),
         invoice(QStringLiteral("F-2025-009"), QDate(2025, 4, 30), QStringLiteral("Studio Été"), 1920)});
    Expense phone;
    phone.name = QStringLiteral("Forfait mobile");
    phone.amount = 19.99;
    phone.kind = ExpenseKind::subscription;
    Expense software;
    software.name = QStringLiteral("Suite de montage");
    software.amount = 54.9;
    software.kind = ExpenseKind::subscription;
    Expense urssaf;
    urssaf.name = QStringLiteral("URSSAF");
    urssaf.amount = 1234.5;
    urssaf.kind = ExpenseKind::charge;
    store.setExpenses({phone, software, urssaf});
}

} // namespace

int main(int argc, char* argv[])
{
    // The zone is set before any date is built, since the QDateTime values here are in local time.
    qputenv("TZ", "Europe/Paris");
    tzset();
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    // QApplication takes ownership of the style.
    QApplication::setStyle(new AppStyle);
    loadRoundedFont();
    QApplication::setFont(textStyleFont(TextStyle::body));
    QApplication::setPalette(KorTheme::darkPalette(KorTheme::blue()));
    // Holds the pay clock inside the month alice() fills, whatever day the program is run.
    setPayClock([] { return QDateTime(QDate(2025, 5, 15), QTime(10, 0)); });
    out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/pay-shots");
    QDir().mkpath(out);

    {
        // Each block has its own folder and store, so the imports below cannot change later
        // pictures. The view, declared last, is destroyed before the store it refers to, and the
        // folder goes after both.
        QTemporaryDir dir;
        Store store(dir.path());
        fillStore(store);
        RemunerationView view(store, false, false);
        shoot(&view, QStringLiteral("section"), QSize(1040, 720));
        shoot(&view, QStringLiteral("section-long"), QSize(1040, 1500));
        // One month on from May 2025 is June 2025, where alice() has no days.
        view.shiftMonth(1);
        shoot(&view, QStringLiteral("empty-month"), QSize(1040, 720));
        view.showCurrentMonth();

        PhotographedDialogs dialogs;
        // `dialogs` must outlive its time as the instance, hence the reset to nullptr before the
        // block ends.
        Dialogs::setInstance(&dialogs);
        dialogs.file = QStringLiteral(KORVANEL_SOURCE_DIR "/tests/import/data/libreoffice-invoices.xlsx");
        dialogs.shotName = QStringLiteral("alert-confirmation");
        view.importButton()->click();
        dialogs.file = QStringLiteral(KORVANEL_SOURCE_DIR "/tests/import/data/openpyxl-clients.xlsx");
        dialogs.shotName = QStringLiteral("alert-message");
        view.importButton()->click();
        // The path is a folder: it exists but cannot be read as a file.
        dialogs.file = dir.path();
        dialogs.shotName = QStringLiteral("alert-unreadable");
        view.importButton()->click();
        Dialogs::setInstance(nullptr);
    }
    {
        QTemporaryDir dir;
        Store store(dir.path());
        // The store is left unfilled, so the view has no person to show.
        RemunerationView view(store, false, false);
        shoot(&view, QStringLiteral("no-collaborator"), QSize(1040, 720));
    }
    {
        QTemporaryDir dir;
        Store store(dir.path());
        fillStore(store);
        fillRevenue(store);
        RemunerationView view(store, true, true);
        // Clicked before the first picture, so the wide and the narrow pictures share the same
        // toggle state.
        view.revenuePanel()->historyToggle()->click();
        shoot(&view, QStringLiteral("switches-wide"), QSize(1200, 2600));
        // save() and not shoot(), which would resize the area and pull it out of the layout of its
        // view.
        save(view.revenueArea(), QStringLiteral("switches-wide-revenue"));
        save(view.expensesArea(), QStringLiteral("switches-wide-expenses"));
        // The same view at another width; the two areas saved after this have the narrow layout.
        shoot(&view, QStringLiteral("switches-narrow"), QSize(760, 3200));
        save(view.payBlocksArea(), QStringLiteral("switches-narrow-blocks"));
        save(view.expensesArea(), QStringLiteral("switches-narrow-expenses"));
    }
    return 0;
}
