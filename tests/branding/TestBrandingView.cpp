#include "support/ImageFixtures.h"
#include "support/ScriptedDialogs.h"
#include "branding/Branding.h"
#include "branding/BrandingView.h"
#include "branding/CompanyBrand.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The start of each import failure message; the reason is appended directly, so the trailing space
// belongs to it.
const QString failurePrefix = QStringLiteral("Impossible de charger le logo (PNG/JPEG, 15 Mo maximum) : ");

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// carries on. The file is closed on return, so what follows reads the full content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

// The branding form: the logo import and its checks, and fields that write
// straight into the preferences.
class TestBrandingView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Branding> m_branding;
    std::unique_ptr<BrandingView> m_view;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    // Opens a new QSettings for each call, separate from the one Branding holds. QSettings can't
    // be copied; returning it by value works because the object is built directly in the caller's
    // place.
    QSettings stored() const { return QSettings(m_folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat); }

    QPushButton* resetButton() const { return m_view->findChild<QPushButton*>(QStringLiteral("resetLogo")); }

private slots:
    void init()
    {
        // Branding must find no earlier values, otherwise a logo or name from the previous test
        // would show up in the form.
        QFile::remove(m_folder.filePath(QStringLiteral("prefs.ini")));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_branding = std::make_unique<Branding>(
            new QSettings(m_folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat));
        m_view = std::make_unique<BrandingView>(*m_branding);
        // isVisible is false for a child of a hidden window, so the reset button checks need the
        // form on screen.
        m_view->show();
    }

    void cleanup()
    {
        // The view was built on a reference to the branding, so it goes first; the dialogs outlive
        // both.
        m_view.reset();
        m_branding.reset();
        m_dialogs.reset();
    }

    void logoImport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty when accepted
        const QString corrupt = QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");
        // The limit is inclusive: exactly 15,000,000 bytes pass, and the next row, one byte
        // longer, is refused for its size. Both are padded PNG files, so only the length differs.
        QTest::newRow("15,000,000 bytes that decode") << paddedPng(15'000'000) << QString();
        QTest::newRow("15,000,001 bytes")
            << paddedPng(15'000'001)
            << QStringLiteral("Le fichier dépasse la taille acceptée (15\u202F000\u202F000 octets au plus).");
        QTest::newRow("text named .png") << QByteArray("not a picture, only words\n") << corrupt;
        QTest::newRow("empty file") << QByteArray() << corrupt;
        // A PNG starts with an 8 byte signature, then the header chunk with 4 bytes of length, 4
        // of type and 13 of data, 29 in all. Cutting at 30 leaves one byte of the header's
        // checksum.
        QTest::newRow("truncated PNG header") << pngBytes(QSize(8, 8), Qt::blue).left(30) << corrupt;
        // 40 × 40 is only 1600 pixels, so the expected refusal is the one for a wrong format and
        // not one for too large an image.
        QTest::newRow("pixels missing") << pngDeclaring(QSize(40, 40)) << corrupt;
    }

    void logoImport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // A logo is in place beforehand, so a refused file can be shown to leave it untouched.
        const QByteArray previous = pngBytes(QSize(4, 4), Qt::green);
        m_branding->setLogo(previous);

        const QString path = m_folder.filePath(QStringLiteral("logo.png"));
        writeFile(path, bytes);
        // Queued before chooseLogo, which takes this path as the user's choice.
        m_dialogs->files.enqueue(path);
        m_view->chooseLogo();

        if (reason.isEmpty()) {
            QVERIFY(m_dialogs->asked.isEmpty());
            // Kept exactly as read, and written through.
            QCOMPARE(m_branding->logo(), std::optional<QByteArray>(bytes));
            // The preferences are compared by length; the line above has already compared the
            // bytes held by Branding.
            QCOMPARE(stored().value(QStringLiteral("brand.logo")).toByteArray().size(), bytes.size());
        } else {
            // Exactly one message per refused file, with the reason following the common prefix.
            QCOMPARE(m_dialogs->asked.size(), 1);
            QCOMPARE(m_dialogs->asked.first().title, QStringLiteral("Logo"));
            QCOMPARE(m_dialogs->asked.first().text, failurePrefix + reason);
            QCOMPARE(m_branding->logo(), std::optional<QByteArray>(previous));
        }
    }

    void missingOrSpecialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("nowhere.png");
        QTest::newRow("folder") << QStringLiteral("folder.png");
    }

    void missingOrSpecialFilesAreRefused()
    {
        QFETCH(QString, name);
        // Made for each row, though only the folder row uses it. On the second row the folder
        // already exists and mkdir's result is ignored.
        QDir(m_folder.path()).mkdir(QStringLiteral("folder.png"));
        // Calls the import directly, since a missing file or a folder is not something to pick
        // through the chooser here.
        m_view->importLogo(m_folder.filePath(name));
        QCOMPARE(m_dialogs->asked.size(), 1);
        QVERIFY(m_dialogs->asked.first().text.startsWith(failurePrefix));
        QVERIFY(!m_branding->logo().has_value());
    }

    void storedLogoThatCannotBeDrawnSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("logo");
        QTest::addColumn<QString>("reason"); // empty when drawn
        QTest::newRow("a small PNG") << pngBytes(QSize(60, 30), Qt::white) << QString();
        QTest::newRow("40 million pixels") << largePng(QSize(8000, 5000), Qt::white) << QString();
        QTest::newRow("81 million pixels")
            << pngDeclaring(QSize(9000, 9000))
            << QStringLiteral("L’image est trop grande (64 millions de pixels au plus).");
        QTest::newRow("not an image") << QByteArray("plus un logo")
                                      << QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas "
                                                        "correct.");
    }

    // A logo already in the preferences that the preview cannot draw says why.
    void storedLogoThatCannotBeDrawnSaysWhy()
    {
        QFETCH(QByteArray, logo);
        QFETCH(QString, reason);
        auto* problem = m_view->findChild<QLabel*>(QStringLiteral("logoProblem"));
        QVERIFY(problem);
        QVERIFY(!problem->isVisible());
        m_branding->setLogo(logo);
        // Also when the form is opened on it.
        BrandingView reopened(*m_branding);
        reopened.show();
        for (BrandingView* view : {m_view.get(), &reopened}) {
            auto* label = view->findChild<QLabel*>(QStringLiteral("logoProblem"));
            QCOMPARE(label->isVisible(), !reason.isEmpty());
            if (!reason.isEmpty())
                QCOMPARE(label->text(), QStringLiteral("Le logo enregistré ne peut pas être affiché : ") + reason);
            QCOMPARE(view->findChild<CompanyBrand*>()->showsCompanyLogo(), reason.isEmpty());
        }
        m_branding->setLogo(std::nullopt);
        QVERIFY(!problem->isVisible());
    }

    void cancellingTheChooserDoesNothing()
    {
        // With no path queued the chooser answers as if it had been cancelled, which must neither
        // show a message nor set a logo.
        m_dialogs->files.clear();
        m_view->chooseLogo();
        QVERIFY(m_dialogs->asked.isEmpty());
        QVERIFY(!m_branding->logo().has_value());
        // value(0) gives an empty list when no filter was recorded, so the check fails cleanly and
        // doesn't read past the end.
        QVERIFY(m_dialogs->fileFilters.value(0).join(QString()).contains(QStringLiteral("*.png")));
        QVERIFY(m_dialogs->fileFilters.value(0).join(QString()).contains(QStringLiteral("*.jpg")));
    }

    void resetButtonFollowsTheStoredLogo()
    {
        auto* preview = m_view->findChild<CompanyBrand*>();
        QVERIFY(preview);
        QVERIFY(!resetButton()->isVisible());
        QVERIFY(preview->showsAppLogo());

        const QString path = m_folder.filePath(QStringLiteral("good.png"));
        writeFile(path, pngBytes(QSize(60, 30), Qt::white));
        // Importing updates the form at once: the checks that follow don't run the event loop
        // first.
        m_view->importLogo(path);
        QVERIFY(resetButton()->isVisible());
        QVERIFY(preview->showsCompanyLogo());

        QTest::mouseClick(resetButton(), Qt::LeftButton);
        QVERIFY(!m_branding->logo().has_value());
        // Reset removes the key and doesn't store an empty logo, so the next start finds none
        // either.
        QVERIFY(!stored().contains(QStringLiteral("brand.logo")));
        QVERIFY(!resetButton()->isVisible());
        QVERIFY(preview->showsAppLogo());
    }

    void typingWritesAtOnce()
    {
        auto* name = m_view->findChild<QLineEdit*>(QStringLiteral("brandName"));
        auto* mailTo = m_view->findChild<QLineEdit*>(QStringLiteral("brandMailTo"));
        QCOMPARE(name->text(), QStringLiteral("Ma société"));
        // With the whole text selected, the first key typed replaces "Ma société" and the others
        // are added to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Élan"));
        QCOMPARE(stored().value(QStringLiteral("brand.name")).toString(), QStringLiteral("Élan"));
        QTest::keyClicks(mailTo, QStringLiteral("a@b.fr"));
        QCOMPARE(m_branding->mailTo(), QStringLiteral("a@b.fr"));

        name->selectAll();
        // Backspace deletes the selection and leaves the field empty. The key must remain with an
        // empty value, since a missing key would bring the default name back.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(stored().value(QStringLiteral("brand.name")).toString(), QString());
        QVERIFY(stored().contains(QStringLiteral("brand.name")));
    }

    void openingTheFormWritesNothing()
    {
        // init has already created and shown the form, so filling its fields with defaults must
        // not count as an edit.
        QVERIFY(!stored().contains(QStringLiteral("brand.name")));
        QVERIFY(!stored().contains(QStringLiteral("brand.accent")));
        QVERIFY(!stored().contains(QStringLiteral("brand.mailTo")));
    }

    void accentPicker()
    {
        auto* accent = m_view->findChild<QComboBox*>(QStringLiteral("brandAccent"));
        QCOMPARE(accent->currentText(), QStringLiteral("Bleu"));
        accent->setFocus();
        // Down moves from the first option to the second, Bleu to Orange, and is written through
        // like typed text.
        QTest::keyClick(accent, Qt::Key_Down);
        QCOMPARE(m_branding->accent(), QStringLiteral("Orange"));
        QCOMPARE(stored().value(QStringLiteral("brand.accent")).toString(), QStringLiteral("Orange"));

        // An accent that is none of the four matches no option.
        m_branding->setAccent(QStringLiteral("Violet"));
        // Index -1 is a combo box without a selection. The next assignment shows that the picker
        // recovers from it as soon as a known accent is set.
        QCOMPARE(accent->currentIndex(), -1);
        m_branding->setAccent(QStringLiteral("Cyan"));
        QCOMPARE(accent->currentText(), QStringLiteral("Cyan"));
    }
};

QTEST_MAIN(TestBrandingView)
#include "TestBrandingView.moc"
