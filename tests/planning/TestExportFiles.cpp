/*
 * Checks the way an exported image or table gets its file name, is written to disk and is handed
 * to the mail program. Naming and failure texts are compared as plain strings, and documents are
 * written to and read from a temporary folder made anew for each test. The mail tests call
 * sendMail() with a fake xdg-email that keeps its arguments, and a service that records the
 * fallback message. Failures come back in two ways: sendMail() returns those met before the
 * program is started, while a refusal arrives later through the store's error. Tests of the second
 * kind therefore have to wait.
 */
#include "support/FileBytes.h"
#include "support/FakeXdgEmail.h"
#include "support/NoPrivateTempFolder.h"

#include "branding/Branding.h"
#include "model/Person.h"
#include "model/Store.h"
#include "planning/ExportDocument.h"
#include "planning/ExportFileName.h"
#include "planning/MailHandOff.h"
#include "platform/MailService.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The real service against the fake program, recording the fallback instead of
// opening a link.
class RecordingMail : public MailService
{
public:
    RecordingMail() : MailService(QStringLiteral("xdg-email"), 5000) {}

    // One entry per call, holding recipients, subject and body in that order. Recipients are
    // joined with a bar, so two separate addresses would look different from one text that
    // contains a comma.
    void composeWithoutAttachment(const QStringList& recipients, const QString& subject, const QString& body) override
    {
        fallbacks.append(QStringList{recipients.join(QLatin1Char('|')), subject, body});
    }

    QList<QStringList> fallbacks;
};

// The value after "--attach".
QString attachedFile(const QStringList& arguments)
{
    return arguments.value(arguments.indexOf(QStringLiteral("--attach")) + 1);
}

} // namespace

class TestExportFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportFileName_data();
    void exportFileName();
    void attachmentName_data();
    void attachmentName();

    void documentWritesExactlyItsData_data();
    void documentWritesExactlyItsData();
    void documentWriteFailureKeepsTheFile();
    void documentReadsRegularFilesOnly();

    void failureTexts_data();
    void failureTexts();

    void handOffRecipients_data();
    void handOffRecipients();
    void eachHandOffHasItsOwnFile();
    void refusalOpensLinkAndExplains();
    void unwritableTemporaryFolderHandsNothing();

private:
    // Declared first so that it is destroyed last: the store and the settings live inside this
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Branding> m_branding;
};

// Runs before every test and every data row, so no name, address or error set by one can reach the
// next. The settings go to a file in the temporary folder, which keeps the user's own preferences
// out of the tests.
void TestExportFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<Store>(m_dir->path());
    m_branding = std::make_unique<Branding>(new QSettings(m_dir->filePath(QStringLiteral("prefs.ini")),
                                                          QSettings::IniFormat));
}

// The users of the folder are released before the folder itself is removed.
void TestExportFiles::cleanup()
{
    m_branding.reset();
    m_store.reset();
    m_dir.reset();
}

// The person's words are joined by single underscores, whereas spaces in the company are dropped:
// "Ma société" becomes "Masociété". Characters not allowed in file names are removed without
// leaving a separator, so "Dupont/Martin" becomes "DupontMartin".
void TestExportFiles::exportFileName_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runs of spaces, glued company") << QStringLiteral("Jean  Dupont") << QStringLiteral("Ma société")
                                                   << QStringLiteral("Disponibilité_Jean_Dupont_Masociété");
    QTest::newRow("empty names") << QString() << QString() << QStringLiteral("Disponibilité_Équipe_Korvanel");
    // The fallback words are chosen after cleaning, not before, so a name made up of nothing but
    // removed characters counts as empty.
    QTest::newRow("only forbidden and spaces")
        << QStringLiteral(" /\\:*?\"<>| ") << QStringLiteral("\t|\n") << QStringLiteral("Disponibilité_Équipe_Korvanel");
    QTest::newRow("line feed, tab and no-break space separate")
        << QStringLiteral("Jean\nPaul\tDupont\u00A0Martin") << QStringLiteral(" L'Atelier ")
        << QStringLiteral("Disponibilité_Jean_Paul_Dupont_Martin_L'Atelier");
    QTest::newRow("forbidden joins the halves") << QStringLiteral("Dupont/Martin") << QStringLiteral("A:B")
                                                << QStringLiteral("Disponibilité_DupontMartin_AB");
    // Just the slash goes and the combining mark stays, now attached to the A. Compare the row
    // below where a space takes its combining mark away with it.
    QTest::newRow("slash before a combining mark")
        << QStringLiteral("A/\u0301B") << QStringLiteral("X") << QStringLiteral("Disponibilité_A\u0301B_X");
    // U+0085 counts as white space and becomes an underscore, while the other control characters
    // vanish. The literal keeps its full length, so the text after the NUL is tested too.
    QTest::newRow("NUL and other controls") << QStringLiteral("Jean\u0000Du\u001Bpo\u0085nt\u007F\u009F")
                                            << QStringLiteral("K") << QStringLiteral("Disponibilité_JeanDupo_nt_K");
    QTest::newRow("space with a combining mark is a space")
        << QStringLiteral("Jean \u0301Dupont") << QStringLiteral("K") << QStringLiteral("Disponibilité_Jean_Dupont_K");
    QTest::newRow("ideographic and thin spaces") << QStringLiteral("山田\u3000太郎\u2009x") << QStringLiteral("K")
                                                 << QStringLiteral("Disponibilité_山田_太郎_x_K");
    QTest::newRow("commas stay in saved names") << QStringLiteral("Dupont, Jean") << QStringLiteral("A, B")
                                                << QStringLiteral("Disponibilité_Dupont,_Jean_A,B");
}

void TestExportFiles::exportFileName()
{
    QFETCH(QString, person);
    QFETCH(QString, company);
    QFETCH(QString, expected);
    // The leading colons are needed: inside this class the plain name means the test slot, which
    // hides the free function.
    QCOMPARE(::exportFileName(person, company), expected);
}

// Attachment names follow the same rules but lose their commas too, and end in ".png". "Dupont,
// Jean" still gives "Dupont_Jean" because the space remains, while "A,B" closes up to "AB". Commas
// are removed before the fallback is chosen, so a name of commas alone counts as empty.
void TestExportFiles::attachmentName_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma between words") << QStringLiteral("Dupont, Jean") << QStringLiteral("L'Atelier")
                                         << QStringLiteral("Disponibilité_Dupont_Jean_L'Atelier.png");
    QTest::newRow("comma inside a word") << QStringLiteral("A,B") << QStringLiteral("X, Y, Z")
                                         << QStringLiteral("Disponibilité_AB_XYZ.png");
    QTest::newRow("only commas") << QStringLiteral(",,") << QStringLiteral(",")
                                 << QStringLiteral("Disponibilité_Équipe_Korvanel.png");
}

void TestExportFiles::attachmentName()
{
    QFETCH(QString, person);
    QFETCH(QString, company);
    QFETCH(QString, expected);
    QCOMPARE(mailAttachmentName(person, company), expected);
}

void TestExportFiles::documentWritesExactlyItsData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    // The length is given explicitly because a conversion from a C string would stop at the NUL.
    QTest::newRow("CSV with BOM and NUL") << QByteArray("\xEF\xBB\xBF\"Nom\";\"M\xC3\xA9tier\"\r\n\"a\0b\"", 24);
}

// The file already there is longer than either data row. A write that did not replace it
// completely would leave its tail behind, and an empty document must still produce an empty file.
void TestExportFiles::documentWritesExactlyItsData()
{
    QFETCH(QByteArray, data);
    const QString path = m_dir->filePath(QStringLiteral("out.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older, longer export that must not remain");
    old.close();
    QCOMPARE(ExportDocument(data).write(path), std::nullopt);
    QCOMPARE(fileBytes(path), data);
    QCOMPARE(QFileInfo(path).size(), data.size());
}

// A failed write returns a non-empty message to show, where a successful one returns nullopt. The
// missing parent folder is an error: write() does not create it.
void TestExportFiles::documentWriteFailureKeepsTheFile()
{
    const std::optional<QString> missing =
        ExportDocument("x").write(m_dir->filePath(QStringLiteral("no-such-folder/out.png")));
    QVERIFY(missing.has_value());
    QVERIFY(!missing->isEmpty());

    // A folder where the file should go: an error, and the folder untouched.
    const QString folder = m_dir->filePath(QStringLiteral("taken.png"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(ExportDocument("x").write(folder).has_value());
    QVERIFY(QFileInfo(folder).isDir());
}

void TestExportFiles::documentReadsRegularFilesOnly()
{
    const QString path = m_dir->filePath(QStringLiteral("in.png"));
    QVERIFY(ExportDocument("\x89PNG bytes").write(path) == std::nullopt);
    QCOMPARE(ExportDocument::read(path).data(), QByteArray("\x89PNG bytes"));
    // A folder reads as empty data, without an error to handle.
    QCOMPARE(ExportDocument::read(m_dir->path()).data(), QByteArray());
    // The second argument is a size limit, and a file above it is not cut short: these 10 bytes
    // with a limit of 4 give nothing at all, not the first 4.
    QCOMPARE(ExportDocument::read(path, 4).data(), QByteArray());
    QCOMPARE(ExportDocument::contentTypes(), (QList<ExportType>{ExportType::csv, ExportType::png, ExportType::jpeg}));
}

// Exit codes 2 and 5 share one text, and an unlisted code such as 127 gets the general one. The
// crash row carries code 4 to prove that the code is ignored when the program crashed. Otherwise
// the text for 4 would appear.
void TestExportFiles::failureTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");
    using Kind = MailOutcome::Kind;
    QTest::newRow("not started") << int(Kind::notStarted) << 0
                                 << QStringLiteral("xdg-email est introuvable (paquet xdg-utils)");
    QTest::newRow("1") << int(Kind::refused) << 1 << QStringLiteral("arguments refusés");
    QTest::newRow("2") << int(Kind::refused) << 2 << QStringLiteral("image illisible");
    QTest::newRow("3") << int(Kind::refused) << 3 << QStringLiteral("aucune messagerie par défaut");
    QTest::newRow("4") << int(Kind::refused) << 4 << QStringLiteral("la messagerie n’a pas pu s’ouvrir");
    QTest::newRow("5") << int(Kind::refused) << 5 << QStringLiteral("image illisible");
    QTest::newRow("other code") << int(Kind::refused) << 127 << QStringLiteral("erreur inconnue");
    QTest::newRow("crash") << int(Kind::crashed) << 4 << QStringLiteral("erreur inconnue");
}

void TestExportFiles::failureTexts()
{
    QFETCH(int, kind);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    // Kinds travel through the table as int and are turned back into the enum here.
    const MailOutcome outcome{MailOutcome::Kind(kind), exitCode};
    QCOMPARE(mailFailureReason(outcome), reason);
    // The reason goes in brackets in the middle of a fixed sentence, and the path appears as it
    // is, space included, so that the user can find the file.
    QCOMPARE(mailFailureText(outcome, QStringLiteral("/tmp/a b.png")),
             QStringLiteral("La messagerie n’a pas accepté le placement de l’image dans le message (") + reason
                 + QStringLiteral("). Elle n’est pas jointe au message : joignez-y le fichier « /tmp/a b.png »."));
}

// The address setting is trimmed, and nothing is passed if that leaves it empty. Otherwise it
// becomes a single mailto argument with its special characters percent-encoded, even when it holds
// two addresses: the comma turns into %2C and the space into %20.
void TestExportFiles::handOffRecipients_data()
{
    QTest::addColumn<QString>("mailTo");
    QTest::addColumn<QStringList>("addressArguments");
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("spaces") << QStringLiteral("  ") << QStringList{};
    QTest::newRow("trimmed") << QStringLiteral(" a@b.fr\n") << QStringList{QStringLiteral("mailto:a@b.fr")};
    QTest::newRow("two addresses as one text")
        << QStringLiteral("a@b.fr, c@d.fr") << QStringList{QStringLiteral("mailto:a@b.fr%2C%20c@d.fr")};
    // With "?" encoded as %3F, the rest stays part of the address and cannot add a field of its
    // own, such as an attachment, to the message.
    QTest::newRow("query") << QStringLiteral("x@y.fr?attach=/etc/hostname")
                           << QStringList{QStringLiteral("mailto:x@y.fr%3Fattach%3D%2Fetc%2Fhostname")};
    // The mailto: prefix keeps an address that begins with a dash from being read as an option.
    // The text is not checked for being a real address, as the next row shows.
    QTest::newRow("leading dash") << QStringLiteral("-a@b.fr") << QStringList{QStringLiteral("mailto:-a@b.fr")};
    QTest::newRow("not an address") << QStringLiteral("contact") << QStringList{QStringLiteral("mailto:contact")};
}

void TestExportFiles::handOffRecipients()
{
    QFETCH(QString, mailTo);
    QFETCH(QStringList, addressArguments);
    FakeXdgEmail fake;
    RecordingMail mail;
    m_branding->setMailTo(mailTo);
    m_branding->setName(QStringLiteral("L'Atelier"));
    Person person;
    person.name = QStringLiteral("Dupont, \"Jean\"");
    // A null result means only that the hand-off was started. The program runs on its own, so its
    // arguments have to be waited for.
    QCOMPARE(sendMail(*m_store, mail, *m_branding, person, "png"), std::nullopt);
    QTRY_COMPARE(fake.calls().size(), 1);
    const QStringList arguments = fake.calls().constFirst();
    const QString file = attachedFile(arguments);
    // The whole list is compared, so order counts: options first, then the address if there is
    // one. The subject keeps the comma and quotes of the name, while the file name below loses
    // them.
    QCOMPARE(arguments, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                     QStringLiteral("UPDATE - Disponibilité Dupont, \"Jean\""), QStringLiteral("--body"),
                                     QStringLiteral("Bonjour,\n\nVoici mes prochaines disponibilités.\n\n\nà bientôt,\n"),
                                     QStringLiteral("--attach"), file}
                             + addressArguments));
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Disponibilité_Dupont_Jean_L'Atelier.png"));
    // A fallback would come only after the program has ended, so a short wait gives a wrong one
    // time to appear before its absence is checked.
    QTest::qWait(50);
    QVERIFY(mail.fallbacks.isEmpty());
    QCOMPARE(m_store->error(), std::nullopt);
}

// The second image is sent without waiting for the first. If both used one path, the second could
// overwrite the file the first program is still to read.
void TestExportFiles::eachHandOffHasItsOwnFile()
{
    FakeXdgEmail fake;
    RecordingMail mail;
    Person person;
    person.name = QStringLiteral("Jean");
    QVERIFY(sendMail(*m_store, mail, *m_branding, person, "first image") == std::nullopt);
    QVERIFY(sendMail(*m_store, mail, *m_branding, person, "second image") == std::nullopt);
    QTRY_COMPARE(fake.calls().size(), 2);
    // The two programs may report in either order, so paths and contents are sorted before they
    // are compared.
    QStringList files{attachedFile(fake.calls()[0]), attachedFile(fake.calls()[1])};
    files.sort();
    QVERIFY(files[0] != files[1]);
    // Equal names on different paths mean that each file sits in a folder of its own, and the
    // recipient still sees the plain name.
    QCOMPARE(QFileInfo(files[0]).fileName(), QFileInfo(files[1]).fileName());
    QByteArrayList contents{fileBytes(files[0]), fileBytes(files[1])};
    std::sort(contents.begin(), contents.end());
    QCOMPARE(contents, (QByteArrayList{"first image", "second image"}));
    for (const QString& file : files) {
        // In folders only this user can enter.
        const QFileInfo folder(QFileInfo(file).path());
        QCOMPARE(folder.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup),
                 QFile::Permissions());
    }
}

void TestExportFiles::refusalOpensLinkAndExplains()
{
    FakeXdgEmail fake;
    // Code 3 is the refusal for having no default mail program.
    fake.setExit(3);
    auto mail = std::make_unique<RecordingMail>();
    m_branding->setMailTo(QStringLiteral("a@b.fr"));
    Person person;
    person.name = QStringLiteral("Jean");
    QVERIFY(sendMail(*m_store, *mail, *m_branding, person, "png") == std::nullopt);
    // sendMail() has already returned without an error, so the refusal can be seen only in the
    // store, once the program has ended.
    QTRY_VERIFY(m_store->error().has_value());
    const QString file = attachedFile(fake.calls().constFirst());
    QCOMPARE(*m_store->error(), mailFailureText(MailOutcome{MailOutcome::Kind::refused, 3}, file));
    // The fallback gets the bare address, without mailto: or encoding, and the same subject and
    // body as the first attempt. It has no attachment, which is why the error text names the file.
    QCOMPARE(mail->fallbacks,
             (QList<QStringList>{{QStringLiteral("a@b.fr"), QStringLiteral("UPDATE - Disponibilité Jean"),
                                  QStringLiteral("Bonjour,\n\nVoici mes prochaines disponibilités.\n\n\nà bientôt,\n")}}));
    // The file stays for the user to attach.
    QCOMPARE(fileBytes(file), QByteArray("png"));
}

void TestExportFiles::unwritableTemporaryFolderHandsNothing()
{
    FakeXdgEmail fake;
    RecordingMail mail;
    Person person;
    std::optional<QString> error;
    {
        // The guard covers the send alone and is gone before the checks start. That is why the
        // result is declared outside the block.
        const NoPrivateTempFolder noFolder(m_dir->filePath(QStringLiteral("file")));
        error = sendMail(*m_store, mail, *m_branding, person, "png");
    }
    // The image could not be saved, so the error is returned directly. Neither the program nor the
    // fallback may run, and the store stays without an error, or the user would be told twice.
    QVERIFY(error.has_value());
    QVERIFY(!error->isEmpty());
    QTest::qWait(50);
    QVERIFY(fake.calls().isEmpty());
    QVERIFY(mail.fallbacks.isEmpty());
    QCOMPARE(m_store->error(), std::nullopt);
}

// No window is opened here, so a core application is enough, and the tests can run without a
// display.
QTEST_GUILESS_MAIN(TestExportFiles)
#include "TestExportFiles.moc"
