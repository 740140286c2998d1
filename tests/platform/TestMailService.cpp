/*
 * Checks what MailService passes to the mail program and how it reports the result. FakeXdgEmail
 * plays the program: it records its arguments and can be told to sleep or to exit with a given
 * code. Most tests go through the compose() helper, which waits for the callback and returns how
 * often it came and with what outcome. The mailto URL is tested on its own, without starting a
 * program.
 */
#include "support/FakeXdgEmail.h"

#include "platform/MailService.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <optional>

namespace {

// What the callback reported. The outcome stays empty until the first call, and the count reveals
// a missing or a repeated one.
struct Run
{
    int calls = 0;
    std::optional<MailOutcome> outcome;
};

// Composes and waits for the outcome (or the timeout).
Run compose(MailService& mail, const QStringList& recipients, const QString& subject, const QString& body,
            const QString& file, int timeout = 5000)
{
    // Shared with the callback, which may still come after the wait has timed out and this
    // function has returned.
    auto run = std::make_shared<Run>();
    mail.compose(recipients, subject, body, file, [run](const MailOutcome& outcome) {
        ++run->calls;
        run->outcome = outcome;
    });
    // Never synchronous, whatever the outcome.
    if (run->calls != 0)
        return *run;
    (void)QTest::qWaitFor([&] { return run->calls > 0; }, timeout);
    // After a timeout this has 0 calls and no outcome, so tests compare the count before they read
    // the outcome.
    return *run;
}

} // namespace

class TestMailService : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void outcomes_data();
    void outcomes();
    void notFound();
    void stillRunningAtTheWindowIsAccepted();
    void mailtoUrlEncodesEveryField();
};

void TestMailService::arguments_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("recipients");
    QTest::addColumn<QStringList>("addressArguments");

    const QString plainFile = QStringLiteral("/tmp/k/Disponibilité_Jean_Dupont_MaSociété.png");
    QTest::newRow("no recipient") << QStringLiteral("UPDATE - Disponibilité Jean") << plainFile << QStringList{}
                                  << QStringList{};
    // An empty entry must not become a bare "mailto:" argument.
    QTest::newRow("empty recipient left out")
        << QStringLiteral("UPDATE - Disponibilité Jean") << plainFile << QStringList{QString()} << QStringList{};
    // Quoting characters must arrive unchanged, with no escaping added.
    QTest::newRow("quote, backslash, apostrophe")
        << QStringLiteral("UPDATE - Disponibilité J\"e\\a'n") << QStringLiteral("/tmp/k/J\"e\\a'n.png")
        << QStringList{QStringLiteral("a@b.fr")} << QStringList{QStringLiteral("mailto:a@b.fr")};
    QTest::newRow("line feed") << QStringLiteral("UPDATE - Disponibilité Jean\nDupont")
                               << QStringLiteral("/tmp/k/Jean\nDupont.png") << QStringList{} << QStringList{};
    // The "mailto:" prefix keeps an address with a leading dash from looking like an option. The
    // subject and the file need no prefix because each follows its own option.
    QTest::newRow("leading dash") << QStringLiteral("-Jean") << QStringLiteral("-x.png")
                                  << QStringList{QStringLiteral("-a@b.fr")}
                                  << QStringList{QStringLiteral("mailto:-a@b.fr")};
    // The comma and the space are encoded as %2C and %20, so one list entry cannot turn into two
    // recipients.
    QTest::newRow("two addresses stay one")
        << QStringLiteral("s") << plainFile << QStringList{QStringLiteral("a@b.fr, c@d.fr")}
        << QStringList{QStringLiteral("mailto:a@b.fr%2C%20c@d.fr")};
    // Encoding "?", "=" and "/" keeps the text inside the address, where it cannot add an
    // attachment of its own.
    QTest::newRow("no query through the address")
        << QStringLiteral("s") << plainFile << QStringList{QStringLiteral("x@y.fr?attach=/etc/hostname")}
        << QStringList{QStringLiteral("mailto:x@y.fr%3Fattach%3D%2Fetc%2Fhostname")};
    // Text without "@" is passed on too: the service does not judge whether an address is valid.
    QTest::newRow("no address form checked") << QStringLiteral("s") << plainFile
                                             << QStringList{QStringLiteral("contact")}
                                             << QStringList{QStringLiteral("mailto:contact")};
    // The accented letter is encoded as its two UTF-8 bytes, C3 A9.
    QTest::newRow("UTF-8 address") << QStringLiteral("s") << plainFile << QStringList{QStringLiteral("é@b.fr")}
                                   << QStringList{QStringLiteral("mailto:%C3%A9@b.fr")};
}

void TestMailService::arguments()
{
    QFETCH(QString, subject);
    QFETCH(QString, file);
    QFETCH(QStringList, recipients);
    QFETCH(QStringList, addressArguments);
    FakeXdgEmail fake;
    // A command substitution in a name reaches the program as text, never a shell.
    const QString marker = fake.folder() + QStringLiteral("/X");
    // If a shell ever interpreted the subject or the body, touch would create the marker file that
    // the last check looks for.
    const QString fullSubject = subject + QStringLiteral(" $(touch ") + marker + QStringLiteral(")");
    const QString body = QStringLiteral("Bonjour,\n\n`touch ") + marker + QStringLiteral("`\n");
    MailService mail(QStringLiteral("xdg-email"), 5000);
    const Run run = compose(mail, recipients, fullSubject, body, file);
    QCOMPARE(run.calls, 1);
    QVERIFY(run.outcome->succeeded());
    const QList<QStringList> calls = fake.calls();
    QCOMPARE(calls.size(), 1);
    // The whole argument list in order, with the recipients last. Each value is a single argument,
    // even with spaces or line feeds in it.
    const QStringList expected = QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), fullSubject,
                                             QStringLiteral("--body"), body, QStringLiteral("--attach"), file}
                                 + addressArguments;
    QCOMPARE(calls.constFirst(), expected);
    QCOMPARE(calls.constFirst().count(QStringLiteral("--attach")), 1);
    QVERIFY(!QFileInfo::exists(marker));
}

void TestMailService::outcomes_data()
{
    QTest::addColumn<int>("exitCode");
    // The kind is kept as an int, so the enum needs no registration with Qt's meta-type system.
    QTest::addColumn<int>("kind");
    QTest::newRow("0 accepted") << 0 << int(MailOutcome::Kind::accepted);
    QTest::newRow("1 refused") << 1 << int(MailOutcome::Kind::refused);
    QTest::newRow("3 refused") << 3 << int(MailOutcome::Kind::refused);
    QTest::newRow("4 refused") << 4 << int(MailOutcome::Kind::refused);
}

void TestMailService::outcomes()
{
    QFETCH(int, exitCode);
    QFETCH(int, kind);
    FakeXdgEmail fake;
    fake.setExit(exitCode);
    MailService mail(QStringLiteral("xdg-email"), 5000);
    const Run run = compose(mail, {}, QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("/tmp/f.png"));
    QCOMPARE(run.calls, 1);
    QCOMPARE(int(run.outcome->kind), kind);
    QCOMPARE(run.outcome->exitCode, exitCode);
    QCOMPARE(run.outcome->succeeded(), exitCode == 0);
}

void TestMailService::notFound()
{
    FakeXdgEmail fake;
    // The name matches no program, so the start itself fails. That too must be reported once and
    // through the later callback, not during the call.
    MailService mail(QStringLiteral("korvanel-no-such-mail-program"), 5000);
    const Run run = compose(mail, {}, QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("/tmp/f.png"));
    QCOMPARE(run.calls, 1);
    QCOMPARE(run.outcome->kind, MailOutcome::Kind::notStarted);
    QVERIFY(!run.outcome->succeeded());
    QVERIFY(fake.calls().isEmpty());
}

void TestMailService::stillRunningAtTheWindowIsAccepted()
{
    FakeXdgEmail fake;
    // The program runs for 1.5 s but the service waits only 300 ms, so the outcome is due about
    // 1.2 s before the exit code exists.
    fake.setSleep(1.5);
    fake.setExit(4); // the client's exit, reported when it quits: not about the message
    MailService mail(QStringLiteral("xdg-email"), 300);
    // On the heap because the callback could run after a failed check has already left this
    // function.
    auto calls = std::make_shared<int>(0);
    auto outcome = std::make_shared<MailOutcome>();
    QElapsedTimer clock;
    clock.start();
    mail.compose({}, QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("/tmp/f.png"),
                 [calls, outcome](const MailOutcome& reported) {
                     ++*calls;
                     *outcome = reported;
                 });
    QTRY_COMPARE_WITH_TIMEOUT(*calls, 1, 5000);
    QVERIFY(outcome->succeeded());
    // No exit yet, so the success came from the end of the waiting time and not from an exit code.
    QCOMPARE(fake.exited(), 0);
    // The late exit changes nothing.
    QTRY_COMPARE_WITH_TIMEOUT(fake.exited(), 1, 10000);
    // Leaves time for the service to notice that the process has ended. A second report would
    // raise the count to 2.
    QTest::qWait(200);
    QCOMPARE(*calls, 1);
    QVERIFY(outcome->succeeded());
}

void TestMailService::mailtoUrlEncodesEveryField()
{
    // The "?" of the address becomes %3F, so its cc stays part of the address. In the subject "&"
    // and "=" are encoded and cannot start another field, and each line feed of the body becomes
    // %0D%0A, the line break that mailto URLs use.
    const QUrl url = MailService::mailtoUrl({QStringLiteral("x@y.fr?cc=z@w.fr")},
                                            QStringLiteral("UPDATE - Disponibilité A&B=C"),
                                            QStringLiteral("Bonjour,\n\nà bientôt,\n"));
    QCOMPARE(url.toEncoded(),
             QByteArray("mailto:x@y.fr%3Fcc%3Dz@w.fr?subject=UPDATE%20-%20Disponibilit%C3%A9%20A%26B%3DC"
                        "&body=Bonjour%2C%0D%0A%0D%0A%C3%A0%20bient%C3%B4t%2C%0D%0A"));
    // Without a recipient and with a null body, both fields are still written.
    QCOMPARE(MailService::mailtoUrl({}, QStringLiteral("s"), QString()).toEncoded(),
             QByteArray("mailto:?subject=s&body="));
}

QTEST_GUILESS_MAIN(TestMailService)
#include "TestMailService.moc"
