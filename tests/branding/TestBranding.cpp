/*
 * Exercises Branding on an INI file that each test function starts without. open creates a
 * Branding on that file, so calling it again after the first object is gone stands for a restart,
 * while stored and hasKey look at the same path through a QSettings of their own. The tests cover
 * defaults, stored values, removed keys and change signals, then the mapping from accent names to
 * theme colours. Key presence is checked apart from the value, because an absent key and a stored
 * empty text read differently.
 */
#include "branding/Branding.h"
#include "ui/KorTheme.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Branding against a real preferences file: what creation reads and writes back,
// and that every assignment lands in the file at once.
class TestBranding : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_path;

    // Each call gives a separate Branding on the current m_path, so init must have set the path.
    // The caller owns the result, and letting go of it ends that session.
    std::unique_ptr<Branding> open() const
    {
        return std::make_unique<Branding>(new QSettings(m_path, QSettings::IniFormat));
    }

    // What another reader of the file sees now.
    QVariant stored(const QString& key) const { return QSettings(m_path, QSettings::IniFormat).value(key); }
    // Needed beside stored: a missing key gives an invalid QVariant whose toString is empty, just
    // like a stored empty text.
    bool hasKey(const QString& key) const { return QSettings(m_path, QSettings::IniFormat).contains(key); }

private slots:
    void init()
    {
        // Named after the test function, for example accentColour.ini. The rows of a data-driven
        // test share that name, so the file is removed before each row as well.
        m_path = m_folder.filePath(QStringLiteral("%1.ini").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
    }

    void firstLaunchGivesDefaultsAndWritesNothing()
    {
        auto branding = open();
        QCOMPARE(branding->name(), QStringLiteral("Ma société"));
        QCOMPARE(branding->accent(), QStringLiteral("Bleu"));
        QCOMPARE(branding->mailTo(), QString());
        QVERIFY(!branding->logo().has_value());
        QCOMPARE(branding->accentColor(), KorTheme::blue());
        // The keys are checked after the getters have run, so neither creation nor reading may
        // save a default.
        for (const char* key : {"brand.name", "brand.accent", "brand.mailTo", "brand.logo"}) {
            QVERIFY2(!hasKey(QLatin1String(key)), key);
        }
    }

    void everyAssignmentIsWrittenAndSurvivesARestart()
    {
        // The length is given explicitly: 0x89 is one byte and 20 ASCII characters follow, 21 in
        // all. 0x89 can't begin a UTF-8 character, so a detour through text would damage the logo.
        const QByteArray logo("\x89PNG any bytes at all", 21);
        {
            auto branding = open();
            branding->setName(QStringLiteral("Studio Élan"));
            branding->setAccent(QStringLiteral("Vert"));
            branding->setMailTo(QStringLiteral("prod@example.fr"));
            branding->setLogo(logo);
            // Written through, before the object goes away.
            QCOMPARE(stored(QStringLiteral("brand.name")).toString(), QStringLiteral("Studio Élan"));
            QCOMPARE(stored(QStringLiteral("brand.accent")).toString(), QStringLiteral("Vert"));
            QCOMPARE(stored(QStringLiteral("brand.mailTo")).toString(), QStringLiteral("prod@example.fr"));
            QCOMPARE(stored(QStringLiteral("brand.logo")).toByteArray(), logo);
        }
        // The first object is gone by now, so these values come from the settings and not from its
        // members.
        auto reopened = open();
        QCOMPARE(reopened->name(), QStringLiteral("Studio Élan"));
        QCOMPARE(reopened->accent(), QStringLiteral("Vert"));
        QCOMPARE(reopened->mailTo(), QStringLiteral("prod@example.fr"));
        QCOMPARE(reopened->logo(), std::optional<QByteArray>(logo));
    }

    void emptyTextsAreStoredNotRemoved()
    {
        {
            auto branding = open();
            // A null text must be stored as an empty one. If the key were removed, the reopened
            // object would show the default name again.
            branding->setName(QString());
            branding->setMailTo(QString());
            QVERIFY(hasKey(QStringLiteral("brand.name")));
            QVERIFY(hasKey(QStringLiteral("brand.mailTo")));
        }
        auto reopened = open();
        QCOMPARE(reopened->name(), QString());
        QCOMPARE(reopened->mailTo(), QString());
    }

    void assigningTheSameValueStillWritesAndNotifies()
    {
        auto branding = open();
        // The spies are attached after creation, so they count only what the assignment below
        // emits.
        QSignalSpy names(branding.get(), &Branding::nameChanged);
        QSignalSpy any(branding.get(), &Branding::changed);
        // The name is still the default and has no key yet. Assigning it must save it and emit
        // both signals once, so a shortcut for equal values would break this test.
        branding->setName(branding->name());
        QCOMPARE(names.count(), 1);
        QCOMPARE(any.count(), 1);
        QCOMPARE(stored(QStringLiteral("brand.name")).toString(), QStringLiteral("Ma société"));
    }

    void logoNoneRemovesTheKey()
    {
        {
            auto branding = open();
            branding->setLogo(QByteArray("logo"));
            QVERIFY(hasKey(QStringLiteral("brand.logo")));
            // Unlike an empty name, no logo means no key at all: nullopt removes it, and a new
            // object then reports no logo.
            branding->setLogo(std::nullopt);
            QVERIFY(!hasKey(QStringLiteral("brand.logo")));
        }
        QVERIFY(!open()->logo().has_value());
    }

    void creationWritesTheStoredLogoBack()
    {
        const QByteArray logo("stored bytes");
        // The temporary QSettings is destroyed at the end of this statement, which writes the
        // value out before Branding opens the file.
        QSettings(m_path, QSettings::IniFormat).setValue(QStringLiteral("brand.logo"), logo);
        auto branding = open();
        QCOMPARE(branding->logo(), std::optional<QByteArray>(logo));
        QCOMPARE(stored(QStringLiteral("brand.logo")).toByteArray(), logo);
    }

    // Values of another kind read as the default; only the logo key is
    // rewritten (here: removed) by creation.
    void valuesOfAnotherKindReadAsDefaults()
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each key gets the other's kind: the logo is plain text and the name is a byte array,
        // which QSettings marks with @ByteArray. Keys in the General section are read without a
        // group prefix, so brand.logo is found under that name.
        file.write("[General]\nbrand.logo=just some text\nbrand.name=@ByteArray(bytes)\n");
        // Closed at once, so the content is flushed before the settings are read.
        file.close();

        auto branding = open();
        QVERIFY(!branding->logo().has_value());
        QVERIFY(!hasKey(QStringLiteral("brand.logo")));
        QCOMPARE(branding->name(), QStringLiteral("Ma société"));
        // The name reads as the default, yet its entry stays in the file; only the logo entry has
        // been removed.
        QVERIFY(hasKey(QStringLiteral("brand.name")));
    }

    void accentColour_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Bleu") << QStringLiteral("Bleu") << KorTheme::blue();
        QTest::newRow("Orange") << QStringLiteral("Orange") << KorTheme::orange();
        QTest::newRow("Vert") << QStringLiteral("Vert") << KorTheme::green();
        QTest::newRow("Cyan") << QStringLiteral("Cyan") << KorTheme::cyan();
        // From here on the rows hold texts that are not exact option names. Matching respects case
        // and spaces, so "vert" and " Orange" both give blue, as unknown and empty texts do.
        QTest::newRow("lower-case vert") << QStringLiteral("vert") << KorTheme::blue();
        QTest::newRow("unknown") << QStringLiteral("Violet") << KorTheme::blue();
        QTest::newRow("empty") << QString() << KorTheme::blue();
        QTest::newRow("padded") << QStringLiteral(" Orange") << KorTheme::blue();
    }

    void accentColour()
    {
        QFETCH(QString, accent);
        QFETCH(QColor, colour);
        auto branding = open();
        branding->setAccent(accent);
        // The fallback concerns the colour alone: for "Violet" the colour is blue, while the
        // stored accent stays "Violet".
        QCOMPARE(branding->accentColor(), colour);
        // Any text is kept as given.
        QCOMPARE(stored(QStringLiteral("brand.accent")).toString(), accent);
    }

    void accentOptionsInOrder()
    {
        // The order counts as well as the content: the test of the form presses Down once on Bleu
        // and expects Orange.
        QCOMPARE(Branding::accentOptions(),
                 QStringList({QStringLiteral("Bleu"), QStringLiteral("Orange"), QStringLiteral("Vert"),
                              QStringLiteral("Cyan")}));
    }

    void themeColoursAreTheFixedSrgbValues()
    {
        QCOMPARE(KorTheme::blue().name(), QStringLiteral("#1f94ff"));
        QCOMPARE(KorTheme::cyan().name(), QStringLiteral("#29d1f5"));
        QCOMPARE(KorTheme::green().name(), QStringLiteral("#33d185"));
        QCOMPARE(KorTheme::orange().name(), QStringLiteral("#ff9e2e"));
        QCOMPARE(KorTheme::red().name(), QStringLiteral("#ff4752"));
        // Comparing addresses shows that blue returns a reference to one lasting object, not a new
        // colour for each call.
        QCOMPARE(&KorTheme::blue(), &KorTheme::blue());
        // Cards must stand out from the window background.
        QVERIFY(qAbs(KorTheme::controlBackground().lightnessF() - KorTheme::windowBackground().lightnessF()) > 0.03);
    }
};

// QColor and the settings need no window system, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBranding)
#include "TestBranding.moc"
