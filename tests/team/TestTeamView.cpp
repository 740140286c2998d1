/*
 * Drives the team screen, the person editor, the image picker and the avatar as a user would,
 * through typed text, clicks and menu entries, and then compares the cards, the store in memory
 * and the file on disk. Most tests fill the store, build a TeamView on it, act, and check that the
 * view followed the store. Dialogs are scripted by the fixture: a test queues an answer or a file
 * path before the click that needs it, and afterwards reads in "asked" what was put to the user.
 * Opening a second Store on the same folder shows what was really saved.
 */
#include "TeamFixture.h"
#include "TeamLook.h"
#include "support/ImageFixtures.h"

#include "ui/EmptyPanel.h"
#include "model/DayKeys.h"
#include "model/Store.h"
#include "platform/ChosenFile.h"
#include "ui/ImagePickerRow.h"
#include "team/ImageTools.h"
#include "ui/PersonAvatar.h"
#include "team/PersonCard.h"
#include "team/PersonEditor.h"
#include "team/TeamView.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Keeps the order of the cards, so comparing the result with a list checks sorting as well as
// filtering.
QStringList names(const QList<PersonCard*>& cards)
{
    QStringList result;
    for (const PersonCard* card : cards)
        result << card->person().name;
    return result;
}

// One flat colour is enough here, since the tests look at the size and format of a picture and not
// at what it shows.
QByteArray imageBytes(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 200));
    return encodedImage(image, format);
}

} // namespace

class TestTeamView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void plainNameOrder();
    void emptyTeamShowsPanel();
    void cardShowsContactLinesWhenNotEmpty();
    void longTextsWrapInsideTheCard();
    void deletionEmptiesCrewsAndSavesOnce();
    void deletionCancelled();
    void headerButtonKeepsItsPlace();
    void deletionAnswers_data();
    void deletionAnswers();

    void editorEnableRule_data();
    void editorEnableRule();
    void newPersonTrimmedAndAppended();
    void addThenCancelLeavesNoTrace();
    void editorKeepsDaysChangedMeanwhile();
    void photoChosenReducedCancelledRemoved();

    void pickerAcceptsOrSaysWhy_data();
    void pickerAcceptsOrSaysWhy();
    void pickerRefusesNonImage();
    void avatarWithoutUsablePhoto();

private:
    // Shared by all the tests of this object; init() and cleanup() renew it around each of them.
    TeamFixture m_fx;
};

void TestTeamView::initTestCase()
{
    applyTeamLook();
}

// Qt Test calls this before each test function and also before each row of a data-driven one. That
// is why a row can expect exactly one recorded question or one stored person, whatever the rows
// before it did.
void TestTeamView::init()
{
    m_fx.setUp();
}

// Runs after a failed test too, so a failure does not leave its store behind for the next test.
void TestTeamView::cleanup()
{
    m_fx.tearDown();
}

// The searched text is the name, a space and the trade, compared without regard to case. "martin
// chef" is thus found inside "Élodie Martin Cheffe opératrice", and "Zoé " with its final space
// matches a person without a trade, which also shows that neither side is trimmed.
void TestTeamView::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    const QString elodie = QStringLiteral("Élodie Martin");
    const QString eric = QStringLiteral("eric dupont");
    const QString zoe = QStringLiteral("Zoé");
    const QString anna = QStringLiteral("Anna");
    QTest::newRow("empty: everyone") << QString() << QStringList{anna, zoe, eric, elodie};
    QTest::newRow("case ignored") << QStringLiteral("ERIC") << QStringList{eric};
    QTest::newRow("accented capital by lower case") << QStringLiteral("élodie") << QStringList{elodie};
    QTest::newRow("accents count") << QStringLiteral("elodie") << QStringList{};
    QTest::newRow("trade searched") << QStringLiteral("son") << QStringList{eric};
    QTest::newRow("across the joining space") << QStringLiteral("martin chef") << QStringList{elodie};
    QTest::newRow("name and space, empty trade") << QStringLiteral("Zoé ") << QStringList{zoe};
    // "zoe@" occurs only in Anna's e-mail address, and "0612" in the next row only in Zoé's phone
    // number, so an empty result shows that these two fields are left out.
    QTest::newRow("e-mail not searched") << QStringLiteral("zoe@") << QStringList{};
    QTest::newRow("phone not searched") << QStringLiteral("0612") << QStringList{};
    // Typed as a plain e followed by a combining accent, the name must still match the stored
    // single character é. This differs from "elodie" above, where the accent is missing
    // altogether.
    QTest::newRow("decomposed accent") << QStringLiteral("Zoe\u0301") << QStringList{zoe};
}

void TestTeamView::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    m_fx.store->setPeople({makePerson(QStringLiteral("Élodie Martin"), QStringLiteral("Cheffe opératrice")),
                        makePerson(QStringLiteral("eric dupont"), QStringLiteral("Ingénieur son")),
                        makePerson(QStringLiteral("Zoé"), QString(), QString(), QStringLiteral("0612")),
                        makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"), QStringLiteral("zoe@atelier.fr"))});
    // The view is never shown in this test. isHidden below still works, since it reads the panel's
    // own flag, whereas isVisible would be false for any child of an unshown window.
    TeamView view(*m_fx.store);
    view.resize(900, 700);
    typeText(view.searchField(), query);
    QCOMPARE(names(view.cards()), shown);
    // No hit is an empty grid, not the empty panel.
    QVERIFY(view.emptyPanel()->isHidden());
}

// Names compare by character code and not by the rules of a language: A is U+0041, Z is U+005A, b
// is U+0062 and É is U+00C9, hence Anna, Zed, bruno, Émile.
void TestTeamView::plainNameOrder()
{
    Person first = makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"));
    Person second = makePerson(QStringLiteral("Anna"), QStringLiteral("Son"));
    m_fx.store->setPeople({makePerson(QStringLiteral("bruno"), QStringLiteral("x")), first,
                        makePerson(QStringLiteral("Zed"), QStringLiteral("x")), second,
                        makePerson(QStringLiteral("Émile"), QStringLiteral("x"))});
    TeamView view(*m_fx.store);
    // Capitals A–Z before lower case, accented capitals after both; equal names in store order.
    QCOMPARE(names(view.cards()), (QStringList{QStringLiteral("Anna"), QStringLiteral("Anna"), QStringLiteral("Zed"),
                                               QStringLiteral("bruno"), QStringLiteral("Émile")}));
    // Both cards read "Anna", so only the ids can tell whether the two kept their store order.
    QCOMPARE(view.cards()[0]->person().id, first.id);
    QCOMPARE(view.cards()[1]->person().id, second.id);
}

// The panel depends on the store having no people, not on the grid having no cards. A search typed
// into an empty team therefore leaves it in place.
void TestTeamView::emptyTeamShowsPanel()
{
    TeamView view(*m_fx.store);
    view.resize(900, 700);
    view.show();
    QVERIFY(view.emptyPanel()->isVisible());
    QCOMPARE(view.emptyPanel()->title(), QStringLiteral("Rencontrez votre prochaine équipe"));
    typeText(view.searchField(), QStringLiteral("x"));
    QVERIFY(view.emptyPanel()->isVisible());
    QVERIFY(view.cards().isEmpty());
    // The search still holds "x", which matches neither "Anna" nor "Régie". The panel goes away
    // all the same, because the team is no longer empty. The view learns of the change from the
    // store, without being told by the test.
    m_fx.store->upsertPerson(makePerson(QStringLiteral("Anna"), QStringLiteral("Régie")));
    QVERIFY(view.emptyPanel()->isHidden());
}

// A label is created for any text that is not empty, without trimming: Bob's phone is a single
// space and still gets its line. For an empty field there is no label at all, so the accessor
// returns null and must be checked before use.
void TestTeamView::cardShowsContactLinesWhenNotEmpty()
{
    m_fx.store->setPeople({makePerson(QStringLiteral("Anna"), QStringLiteral("Régie")),
                        makePerson(QStringLiteral("Bob"), QStringLiteral("Son"), QStringLiteral("bob@son.fr"),
                               QStringLiteral(" "))});
    TeamView view(*m_fx.store);
    const QList<PersonCard*> cards = view.cards();
    QVERIFY(!cards[0]->emailLabel());
    QVERIFY(!cards[0]->phoneLabel());
    QCOMPARE(cards[1]->emailLabel()->text(), QStringLiteral("bob@son.fr"));
    QCOMPARE(cards[1]->phoneLabel()->text(), QStringLiteral(" "));
    // Selectable text lets the user copy the address from the card.
    QVERIFY(cards[1]->emailLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestTeamView::longTextsWrapInsideTheCard()
{
    m_fx.store->setPeople({makePerson(QStringLiteral("Marie-Christine de La Rochefoucauld-Liancourt"),
                                      QStringLiteral("Monteuse truquiste et étalonneuse de films"),
                                      QStringLiteral("marie-christine.rochefoucauld@production.fr"))});
    TeamView view(*m_fx.store);
    view.resize(340, 700); // one column, narrower than the texts
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    PersonCard* card = view.cards()[0];
    // 20 is the card's padding on the right, which no label may enter.
    const int inner = card->width() - 20;
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        // Within the card's padding, and given the room its whole text needs.
        QVERIFY2(label->geometry().right() < inner, qPrintable(label->text()));
        // The minimum hint of a wrapping label follows from its longest unbreakable piece. If it
        // were wider than the label, a long word or the e-mail address would be cut off.
        QVERIFY2(label->minimumSizeHint().width() <= label->width(), qPrintable(label->text()));
        // heightForWidth gives the height of the text once wrapped at the present width; a lower
        // label would lose its last lines.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
}

// Three missions cover the cases: Anna listed twice beside Bob, Anna alone, and Bob alone. They
// must end as {Bob}, an empty crew that keeps its mission, and {Bob} untouched.
void TestTeamView::deletionEmptiesCrewsAndSavesOnce()
{
    const Person leaving = makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"));
    const Person staying = makePerson(QStringLiteral("Bob"), QStringLiteral("Son"));
    Mission both;
    both.title = QStringLiteral("Tournage");
    both.start = both.end = QDateTime(QDate(2024, 3, 4), QTime(9, 0));
    both.crew = {staying.id, leaving.id, leaving.id};
    Mission alone = both;
    // A copied mission carries the id of its source, so each copy needs a new one to count as a
    // separate mission.
    alone.id = QUuid::createUuid();
    alone.crew = {leaving.id};
    Mission other = both;
    other.id = QUuid::createUuid();
    other.crew = {staying.id};
    m_fx.store->setPeople({leaving, staying});
    m_fx.store->setMissions({both, alone, other});
    QVERIFY(m_fx.store->save());
    // Read after the first save and before the deletion, to be compared with the backup later on.
    const QByteArray before = fileBytes(m_fx.store->url());

    TeamView view(*m_fx.store);
    // The answer is the index of a button: 0 is "Annuler" and 1 is "Supprimer". It has to be
    // queued first, because the question is put and answered while the menu entry runs.
    m_fx.dialogs->answers.enqueue(1);
    triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer"));

    QCOMPARE(m_fx.dialogs->asked.size(), 1);
    QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Supprimer ce contact ?"));
    QCOMPARE(m_fx.dialogs->asked[0].text, QStringLiteral("Le contact sera aussi retiré des équipes de mission."));
    QCOMPARE(m_fx.dialogs->asked[0].buttons, (QStringList{QStringLiteral("Annuler"), QStringLiteral("Supprimer")}));
    QCOMPARE(m_fx.store->people().size(), 1);
    QCOMPARE(m_fx.store->people()[0].id, staying.id);
    QCOMPARE(m_fx.store->missions().size(), 3);
    QCOMPARE(m_fx.store->missions()[0].crew, QList<QUuid>{staying.id});
    QVERIFY(m_fx.store->missions()[1].crew.isEmpty());
    QCOMPARE(m_fx.store->missions()[2].crew, QList<QUuid>{staying.id});
    // One save: the backup is the file as it was before the deletion.
    QCOMPARE(fileBytes(m_fx.store->backupPath()), before);
    const Store reloaded(m_fx.dir->path());
    QCOMPARE(reloaded.people().size(), 1);
    QVERIFY(reloaded.missions()[1].crew.isEmpty());
    QCOMPARE(names(view.cards()), QStringList{QStringLiteral("Bob")});
}

// Pressing "Annuler" and closing the alert must have the same effect. After both, the person is
// still stored and the file has not changed by a single byte.
void TestTeamView::deletionCancelled()
{
    m_fx.store->setPeople({makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"))});
    QVERIFY(m_fx.store->save());
    const QByteArray before = fileBytes(m_fx.store->url());
    TeamView view(*m_fx.store);
    m_fx.dialogs->answers.enqueue(0); // "Annuler"
    triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer"));
    m_fx.dialogs->answers.enqueue(-1); // dismissed
    triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer"));
    QCOMPARE(m_fx.dialogs->asked.size(), 2);
    QCOMPARE(m_fx.store->people().size(), 1);
    QCOMPARE(fileBytes(m_fx.store->url()), before);
}

// Both fields need something other than white space: "  \t " counts as an empty name, while " Anna
// " is accepted with its spaces.
void TestTeamView::editorEnableRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("name of spaces and a tab") << QStringLiteral("  \t ") << QStringLiteral("Son") << false;
    QTest::newRow("role of spaces") << QStringLiteral("Anna") << QStringLiteral("   ") << false;
    QTest::newRow("both given") << QStringLiteral("Anna") << QStringLiteral("Son") << true;
    QTest::newRow("with spaces around") << QStringLiteral(" Anna ") << QStringLiteral(" Son ") << true;
}

void TestTeamView::editorEnableRule()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    QFETCH(bool, enabled);
    TeamView view(*m_fx.store);
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    PersonEditor* editor = view.editor();
    QVERIFY(editor);
    // A new person starts without name and trade, so saving must be impossible before anything is
    // typed.
    QVERIFY(!editor->saveButton()->isEnabled());
    typeText(editor->nameField(), name);
    typeText(editor->roleField(), role);
    QCOMPARE(editor->saveButton()->isEnabled(), enabled);
    // Return presses the default button only when it is enabled.
    QTest::keyClick(editor->roleField(), Qt::Key_Return);
    // The store starts empty, so the count tells whether Return saved: 1 when the rule allows it,
    // 0 when the button is disabled.
    QCOMPARE(m_fx.store->people().size(), enabled ? 1 : 0);
}

// Only the name is trimmed on saving; trade and e-mail keep the spaces as typed. The new person
// goes to the end of the store, at index 1 after Zed, although the sorted view shows Anna first.
void TestTeamView::newPersonTrimmedAndAppended()
{
    m_fx.store->setPeople({makePerson(QStringLiteral("Zed"), QStringLiteral("Son"))});
    TeamView view(*m_fx.store);
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    PersonEditor* editor = view.editor();
    typeText(editor->nameField(), QStringLiteral("  Anna Lemoine "));
    typeText(editor->roleField(), QStringLiteral(" Régie "));
    typeText(editor->emailField(), QStringLiteral(" anna@regie.fr"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // The editor may outlive the click until pending events have run, so the test waits for it to
    // go. The pointer taken above must not be used after this.
    QTRY_VERIFY(!view.editor());
    QCOMPARE(m_fx.store->people().size(), 2);
    const Person& saved = m_fx.store->people()[1];
    QCOMPARE(saved.name, QStringLiteral("Anna Lemoine"));
    QCOMPARE(saved.role, QStringLiteral(" Régie "));
    QCOMPARE(saved.email, QStringLiteral(" anna@regie.fr"));
    QCOMPARE(Store(m_fx.dir->path()).people().size(), 2);
    QCOMPARE(names(view.cards()), (QStringList{QStringLiteral("Anna Lemoine"), QStringLiteral("Zed")}));
}

// A person being added exists only in the editor until it is saved. Cancelling leaves the store
// empty and, as nothing has been saved in this test, does not even create the file.
void TestTeamView::addThenCancelLeavesNoTrace()
{
    TeamView view(*m_fx.store);
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    typeText(view.editor()->nameField(), QStringLiteral("Anna"));
    typeText(view.editor()->roleField(), QStringLiteral("Son"));
    QTest::mouseClick(view.editor()->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    QVERIFY(m_fx.store->people().isEmpty());
    QVERIFY(!QFile::exists(m_fx.store->url()));
}

// The editor works on a copy taken when it opens, so that copy knows one day. Writing it back
// whole would drop the day and the details added meanwhile; saving must carry over the form's
// fields and leave the rest of the stored person alone.
void TestTeamView::editorKeepsDaysChangedMeanwhile()
{
    Person anna = makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"));
    anna.days.insert(QStringLiteral("2024-03-04"), Availability::available);
    m_fx.store->setPeople({makePerson(QStringLiteral("Bob"), QStringLiteral("Son")), anna});
    TeamView view(*m_fx.store);
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Anna is second in the store but first on screen, so card 0 has to open people()[1]. The id
    // check below makes sure of it.
    QTest::mouseClick(view.cards()[0]->editButton(), Qt::LeftButton);
    PersonEditor* editor = view.editor();
    QVERIFY(editor);
    QCOMPARE(editor->workingCopy().id, anna.id);

    // A synchronisation writes days while the sheet is open.
    m_fx.store->editPerson(anna.id, [](Person& stored) {
        stored.days.insert(QStringLiteral("2024-03-05"), Availability::unavailable);
        DayDetails details = defaultDayDetails(QDate(2024, 3, 5));
        details.provider = QStringLiteral("Acme");
        stored.details = QMap<QString, DayDetails>{{QStringLiteral("2024-03-05"), details}};
    });

    // typeText adds to what is there, so the old name is selected first and replaced by the
    // typing.
    editor->nameField()->selectAll();
    typeText(editor->nameField(), QStringLiteral("Anna Lemoine"));
    typeText(editor->phoneField(), QStringLiteral("06 12"));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

    QCOMPARE(m_fx.store->people().size(), 2);
    const Person& saved = m_fx.store->people()[1]; // still in its place
    QCOMPARE(saved.id, anna.id);
    QCOMPARE(saved.name, QStringLiteral("Anna Lemoine"));
    QCOMPARE(saved.phone, QStringLiteral("06 12"));
    // 4 March from the start and 5 March from the synchronisation; a count of 1 would mean that
    // the editor's older copy had won.
    QCOMPARE(saved.days.size(), 2);
    QCOMPARE(saved.days.value(QStringLiteral("2024-03-05")), Availability::unavailable);
    QVERIFY(saved.details);
    QCOMPARE(saved.details->value(QStringLiteral("2024-03-05")).provider, QStringLiteral("Acme"));
    QCOMPARE(Store(m_fx.dir->path()).people()[1].days.size(), 2);
}

void TestTeamView::photoChosenReducedCancelledRemoved()
{
    const QString photoPath = m_fx.dir->filePath(QStringLiteral("portrait.jpg"));
    QFile photoFile(photoPath);
    QVERIFY(photoFile.open(QIODevice::WriteOnly));
    photoFile.write(imageBytes(QSize(1000, 600), "jpeg"));
    photoFile.close();
    m_fx.store->setPeople({makePerson(QStringLiteral("Anna"), QStringLiteral("Régie"))});
    TeamView view(*m_fx.store);

    // Chosen, then cancelled: nothing stored.
    view.openEditor(m_fx.store->people()[0]);
    // The picker takes its path from this queue when the button is clicked, so each choice needs
    // its own entry beforehand.
    m_fx.dialogs->files.enqueue(photoPath);
    QTest::mouseClick(view.editor()->photoRow()->chooseButton(), Qt::LeftButton);
    // The picture reaches the working copy at once, before saving. The store must not have it yet,
    // and after the cancel it must still have none.
    QVERIFY(view.editor()->workingCopy().photo);
    QTest::mouseClick(view.editor()->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    QVERIFY(!m_fx.store->people()[0].photo);

    // Chosen and saved: a PNG of at most 256 pixels.
    view.openEditor(m_fx.store->people()[0]);
    m_fx.dialogs->files.enqueue(photoPath);
    QTest::mouseClick(view.editor()->photoRow()->chooseButton(), Qt::LeftButton);
    QTest::mouseClick(view.editor()->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!view.editor());
    QVERIFY(m_fx.store->people()[0].photo);
    // The source was a JPEG; the PNG signature shows that the stored picture was converted and not
    // just copied.
    QVERIFY(m_fx.store->people()[0].photo->startsWith("\x89PNG"));
    // The longer side goes from 1000 to 256, and the shorter one follows: 600 × 256 / 1000 =
    // 153.6, rounded to 154.
    QCOMPARE(QImage::fromData(*m_fx.store->people()[0].photo).size(), QSize(256, 154));

    // "Retirer" then "Enregistrer": no photo.
    view.openEditor(m_fx.store->people()[0]);
    // isVisibleTo asks whether the button would show if the editor did, so the answer holds even
    // if the editor itself is not on screen.
    QVERIFY(view.editor()->photoRow()->removeButton()->isVisibleTo(view.editor()));
    QTest::mouseClick(view.editor()->photoRow()->removeButton(), Qt::LeftButton);
    QVERIFY(!view.editor()->photoRow()->removeButton()->isVisibleTo(view.editor()));
    QTest::mouseClick(view.editor()->saveButton(), Qt::LeftButton);
    QVERIFY(!m_fx.store->people()[0].photo);
    // Three rounds of choosing, saving and removing must not have raised an alert.
    QVERIFY(m_fx.dialogs->asked.isEmpty());
}

// "processes" tells whether the bytes get as far as the row's conversion function. Files that are
// too heavy or declare too many pixels are refused before it; broken content is found out only by
// it.
void TestTeamView::pickerAcceptsOrSaysWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("processes");
    QTest::addColumn<QString>("reason"); // empty when accepted
    // "size" is the total length wanted and must be at least that of the small PNG, since the
    // difference becomes the padding.
    const auto padded = [](qint64 size) {
        // A real PNG padded with bytes the decoder ignores after its end.
        QByteArray bytes = imageBytes(QSize(40, 30), "png");
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        return bytes;
    };
    const QString corrupt = QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");
    // The limit is inclusive: exactly 20,000,000 bytes pass, one more is refused.
    QTest::newRow("20,000,000 bytes") << padded(20'000'000) << true << QString();
    QTest::newRow("20,000,001 bytes")
        << padded(20'000'001) << false
        << QStringLiteral("Le fichier dépasse la taille acceptée (20\u202F000\u202F000 octets au plus).");
    // 10,000 × 10,001 makes 100,010,000 pixels, just over the limit. The size is read from what
    // the file declares, so no such picture has to be decoded.
    QTest::newRow("100 million pixels declared")
        << pngDeclaring(QSize(10'000, 10'001)) << false
        << QStringLiteral("L’image est trop grande (100 millions de pixels au plus).");
    // Small enough to pass both limits, but with no pixels behind the declared 40 × 30, so it
    // fails during conversion.
    QTest::newRow("pixels missing") << pngDeclaring(QSize(40, 30)) << true << corrupt;
    QTest::newRow("words") << QByteArray("Ceci n'est pas une image.") << true << corrupt;
}

void TestTeamView::pickerAcceptsOrSaysWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, processes);
    QFETCH(QString, reason);
    const QString path = m_fx.writeFile(QStringLiteral("picture.png"), bytes);
    // Declared before the row, whose function keeps a reference to it and counts how often a file
    // gets through the checks.
    int processed = 0;
    const QByteArray previous("previous picture");
    ImagePickerRow row(QStringLiteral("Choisir une image"), previous, [&processed](const QByteArray& data) {
        ++processed;
        return thumbnailPNG(data, photoMaxPixelSize);
    });
    m_fx.dialogs->files.enqueue(path);
    QTest::mouseClick(row.chooseButton(), Qt::LeftButton);
    QCOMPARE(processed, processes ? 1 : 0);
    if (reason.isEmpty()) {
        QVERIFY(m_fx.dialogs->asked.isEmpty());
        QCOMPARE(QImage::fromData(*row.data()).size(), QSize(40, 30));
    } else {
        QCOMPARE(m_fx.dialogs->asked.size(), 1);
        QCOMPARE(m_fx.dialogs->asked[0].title, QStringLiteral("Image"));
        QCOMPARE(m_fx.dialogs->asked[0].text, QStringLiteral("Impossible de charger cette image (PNG, JPEG…) : ") + reason);
        // A refused file leaves the earlier picture in the row, whether it was turned away by the
        // limits or by the conversion.
        QCOMPARE(row.data(), std::optional<QByteArray>(previous));
    }
}

// Calls importImage directly, so no file dialog is involved and no path is queued. A text file
// named .png and a folder must each give an alert, and the row, which began without a picture,
// must stay without one.
void TestTeamView::pickerRefusesNonImage()
{
    const QString path = m_fx.dir->filePath(QStringLiteral("notes.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Ceci n'est pas une image.");
    file.close();
    ImagePickerRow row(QStringLiteral("Choisir un logo"), std::nullopt, cleanLogoImage);
    row.importImage(path);
    row.importImage(m_fx.dir->path()); // a folder
    QCOMPARE(m_fx.dialogs->asked.size(), 2);
    QVERIFY(m_fx.dialogs->asked[0].text.startsWith(QStringLiteral("Impossible de charger cette image (PNG, JPEG…) : ")));
    QVERIFY(!row.data());
    // With no picture held there is nothing to remove.
    QVERIFY(row.removeButton()->isHidden());
}

void TestTeamView::avatarWithoutUsablePhoto()
{
    const auto render = [](const Person& p) {
        PersonAvatar avatar(p);
        QImage image(avatar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // image and hide the places where the avatar paints nothing.
        avatar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // A photo is present but cannot be decoded. The avatar then stays fully transparent and does
    // not fall back to the tint or the initials, although the name would give some.
    Person broken = makePerson(QStringLiteral("Anna Lemoine"), QStringLiteral("Régie"));
    broken.photo = QByteArray("not a picture");
    const QImage empty = render(broken);
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
    // No photo: the orange tint, with the initials only when there are some.
    const QImage noName = render(makePerson(QString(), QString()));
    const QImage initials = render(makePerson(QStringLiteral("Anna Lemoine"), QString()));
    // This point near the top edge lies on the tint but outside the letters, so it has the same
    // colour with and without initials, while the two images as a whole differ.
    QVERIFY(qAlpha(noName.pixel(24, 2)) > 0);
    QVERIFY(noName != initials);
    QCOMPARE(noName.pixel(24, 2), initials.pixel(24, 2));
}

// While a search shows more or fewer people, the scroll bar comes and goes;
// the header's button stays where it is.
void TestTeamView::headerButtonKeepsItsPlace()
{
    QList<Person> people;
    // Thirty people overflow a window 600 high and bring up the scroll bar. None of them contains
    // "Bob", so the search leaves a single card and the bar goes.
    for (int i = 0; i < 30; ++i)
        people << makePerson(QStringLiteral("Anna %1").arg(i), QStringLiteral("Son"));
    people << makePerson(QStringLiteral("Bob"), QStringLiteral("Régie"));
    m_fx.store->setPeople(people);
    TeamView view(*m_fx.store);
    view.resize(960, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* bar = view.findChild<QScrollArea*>()->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    // Gives the button's right edge in the view's coordinates, one past its last pixel, so that
    // subtracting it from the view's width yields the free space exactly.
    const auto buttonRight = [&view] {
        return view.addButton()->mapTo(&view, QPoint(view.addButton()->width(), 0)).x();
    };
    const int withBar = buttonRight();
    QTest::keyClicks(view.searchField(), QStringLiteral("Bob"));
    // The bar disappears once the grid has been laid out again, which may take a few events; the
    // position is compared after that.
    QTRY_VERIFY(!bar->isVisible());
    QTRY_COMPARE(buttonRight(), withBar);
    // And the column keeps its padding to the window's edge without the bar.
    QCOMPARE(view.width() - buttonRight(), 24);
}

// The rows and their columns, "answer" and "deletes", come from a shared helper.
void TestTeamView::deletionAnswers_data()
{
    addDeletionAnswerRows();
}

void TestTeamView::deletionAnswers()
{
    QFETCH(AlertAnswer, answer);
    QFETCH(bool, deletes);
    m_fx.store->setPeople({makePerson(QStringLiteral("Anna"), QStringLiteral("Régie")),
                           makePerson(QStringLiteral("Bob"), QStringLiteral("Son"))});
    // Puts both people on disk first, so that in the rows where nothing is deleted the reloaded
    // store has a file with two people to read.
    QVERIFY(m_fx.store->save());
    TeamView view(*m_fx.store);
    // Compared as an optional, so a helper that returns no result fails the test instead of
    // passing for "not deleted".
    QCOMPARE(deleteFirstCardAnswering(m_fx, view, answer), std::optional<bool>(deletes));
    // Read from a new store on the same folder: the answer must have reached the file, not just
    // the list in memory.
    QCOMPARE(Store(m_fx.dir->path()).people().size(), deletes ? 1 : 2);
}

// Defines main(), so this test is built as a program of its own and cannot be linked together with
// another file that does the same.
QTEST_MAIN(TestTeamView)
#include "TestTeamView.moc"
