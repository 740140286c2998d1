#include "calsync/GoogleCalendarSettings.h"

#include "ui/DateField.h"
#include "ui/FormSection.h"
#include "ui/KorTheme.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"
#include "ui/Typography.h"
#include "calsync/GoogleCalendarConnection.h"
#include "ui/PersonPickerRow.h"
#include "calsync/SyncPreferences.h"
#include "model/Store.h"
#include "platform/SymbolIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// vdirsyncer's guide to keeping a Google account in step with a calendars folder.
// How a Google account joins the desktop's calendars (GNOME's Online Accounts).
const QString setupGuide = u"https://help.gnome.org/users/gnome-help/stable/accounts-add.html"_s;

QLabel* makeText(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(textStyleFont(style));
    return label;
}

// Made without a parent: the caller has to hand the label to a section, which shows it.
QLabel* makeCaption(const QString& text)
{
    QLabel* label = secondaryLabel(text, nullptr, TextWrap::words);
    label->setFont(textStyleFont(TextStyle::caption));
    return label;
}

// Changes one role in a copy of the widget's own palette, so its other colours stay. The colour is
// fixed at the time of the call.
void tint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// An empty symbol gives a button without an icon. The name becomes the object name, not visible
// text.
QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent, const QString& symbol = QString())
{
    auto* button = symbol.isEmpty() ? new QPushButton(text, parent)
                                    : new QPushButton(SymbolIcon::icon(symbol), text, parent);
    button->setObjectName(name);
    return button;
}

DateField* makeDateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new DateField(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"d MMM yyyy"_s);
    edit->setMinimumDate(QDate(1900, 1, 1));
    // Wide enough for the longest day and month names of the locale.
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = qMax(widest, edit->fontMetrics().horizontalAdvance(
                                  edit->locale().toString(QDate(2000, month, 28), edit->displayFormat())));
    edit->setMinimumWidth(widest + 48);
    return edit;
}

// With source "Bureau" and title "Équipe" the row reads "Bureau · Équipe"; without a source it is
// just "Équipe". fillCalendars() both writes and compares this text, so the same calendar has to
// give the same text each time.
QString calendarRowText(const CalendarInfo& calendar)
{
    if (calendar.sourceTitle.isEmpty())
        return calendar.title;
    return calendar.sourceTitle + u" · "_s + calendar.title;
}

// No names give an empty text; refresh() hides the row in that case.
QString sharedCalendarNote(const QStringList& names)
{
    if (names.isEmpty())
        return QString();
    return u"Cet agenda est aussi lié à "_s + quotedNames(names)
        + u" : la synchronisation est refusée tant que chaque collaborateur n’a pas son propre agenda."_s;
}

} // namespace

// Store and connection are held by reference and must outlive the panel's use of them. The order
// matters: sections first, then the connections, then one refresh() to fill the still empty
// widgets.
GoogleCalendarSettings::GoogleCalendarSettings(Store& store, GoogleCalendarConnection& connection, QWidget* parent)
    : QWidget(parent), m_store(store), m_connection(connection)
{
    const QDate today = QDate::currentDate();
    // The period starts as three whole calendar months: opened on 15 May, it runs from 1 May to 1
    // August less one day, 31 July.
    m_start = QDate(today.year(), today.month(), 1);
    m_end = m_start.addMonths(3).addDays(-1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(18);
    buildConnectionSection(content);
    column->addWidget(m_connectionSection);
    buildSyncSection(content);
    column->addWidget(m_syncSection);

    m_progress = new QProgressBar(content);
    m_progress->setObjectName(u"progress"_s);
    // An equal minimum and maximum of 0 make Qt show a busy indicator without a percentage.
    // refresh() shows the bar only while the connection is working.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    column->addWidget(m_progress);

    m_resultSection = new FormSection(u"Résultat"_s, content);
    m_result = makeText(QString(), TextStyle::body, nullptr);
    m_result->setObjectName(u"resultText"_s);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text keeps a message containing angle brackets from being read as markup.
    m_result->setTextFormat(Qt::PlainText);
    m_resultSection->addWidget(m_result);
    column->addWidget(m_resultSection);
    column->addStretch();

    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(content);
    // Lets the content follow the width of the viewport, so that the word-wrapped labels break
    // their lines instead of being cut off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    connect(&m_store, &Store::peopleChanged, this, &GoogleCalendarSettings::refresh);
    // The five signals have the same type, a member function without arguments, which is what lets
    // one list hold them. One operation may emit several, so refresh() has to bear being called
    // repeatedly.
    for (auto signal : {&GoogleCalendarConnection::calendarsChanged, &GoogleCalendarConnection::authorizedChanged,
                        &GoogleCalendarConnection::workingChanged, &GoogleCalendarConnection::messageChanged,
                        &GoogleCalendarConnection::linksChanged})
        connect(&m_connection, signal, this, &GoogleCalendarSettings::refresh);
    refresh();
}

void GoogleCalendarSettings::buildConnectionSection(QWidget* content)
{
    m_connectionSection = new FormSection(u"Connexion Google Agenda"_s, content);
    m_connectionSection->addWidget(makeText(
        u"Ajoutez votre compte Google aux comptes en ligne des paramètres de cet ordinateur (ou au dossier des "
        u"agendas avec vdirsyncer), puis autorisez KorvanelCalendar à y accéder."_s,
        TextStyle::body, nullptr));

    auto* guide = new QLabel(u"<a href=\"%1\">Configurer Google dans Comptes en ligne</a>"_s.arg(setupGuide));
    guide->setObjectName(u"setupGuide"_s);
    guide->setTextFormat(Qt::RichText);
    guide->setOpenExternalLinks(true);
    m_connectionSection->addWidget(guide);

    m_authorizedRow = new QWidget;
    auto* granted = new QHBoxLayout(m_authorizedRow);
    granted->setContentsMargins(0, 0, 0, 0);
    granted->setSpacing(6);
    granted->addWidget(new SymbolLabel(u"checkmark.circle"_s, 16, KorTheme::green(), m_authorizedRow));
    auto* grantedText = new QLabel(u"Accès aux calendriers autorisé"_s, m_authorizedRow);
    tint(grantedText, KorTheme::green());
    granted->addWidget(grantedText);
    granted->addStretch();
    m_connectionSection->addWidget(m_authorizedRow);

    m_refreshButton = makeButton(u"Actualiser la liste des agendas"_s, u"refreshButton"_s, nullptr);
    connect(m_refreshButton, &QPushButton::clicked, &m_connection, &GoogleCalendarConnection::refreshCalendars);
    m_connectionSection->addWidget(m_refreshButton, Qt::AlignLeft);

    m_accessButton = makeButton(u"Autoriser l’accès aux calendriers"_s, u"accessButton"_s, nullptr);
    connect(m_accessButton, &QPushButton::clicked, this, [this] {
        // The request may ask the user; it runs once this click has returned.
        QPointer<GoogleCalendarConnection> connection(&m_connection);
        QTimer::singleShot(0, &m_connection, [connection] {
            if (connection)
                connection->requestAccess();
        });
    });
    m_connectionSection->addWidget(m_accessButton, Qt::AlignLeft);
}

// Creates the rows and their handlers but fills in no state: pickers, dates and notes get their
// contents from refresh(). Each handler stores a choice or calls the connection, and looks the
// person up at the moment of the click.
void GoogleCalendarSettings::buildSyncSection(QWidget* content)
{
    m_syncSection = new FormSection(u"Synchronisation dans les deux sens"_s, content);
    // The first row is either the collaborator picker or, without collaborators, the
    // hint: one row of the card, so its rules stay right.
    auto* firstRow = new QWidget;
    auto* firstLayout = new QVBoxLayout(firstRow);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    m_noPeople = makeText(u"Ajoutez d’abord un contact dans Équipe."_s, TextStyle::body, firstRow);
    m_noPeople->setObjectName(u"noPeople"_s);
    firstLayout->addWidget(m_noPeople);

    m_personRow = new QWidget(firstRow);
    auto* personLayout = new QHBoxLayout(m_personRow);
    personLayout->setContentsMargins(0, 0, 0, 0);
    auto* personLabel = new QLabel(u"Collaborateur"_s, m_personRow);
    personLayout->addWidget(personLabel);
    personLayout->addStretch();
    m_personPicker = new QComboBox(m_personRow);
    m_personPicker->setObjectName(u"personPicker"_s);
    m_personPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    personLabel->setBuddy(m_personPicker);
    // The activated signal is emitted for a choice by the user, not for setCurrentIndex(). Until
    // the first such choice m_personID stays unset and selectedPerson() falls back to the first
    // person.
    connect(m_personPicker, &QComboBox::activated, this, [this](int index) {
        m_personID = pickedPersonID(*m_personPicker, index);
        refresh();
    });
    personLayout->addWidget(m_personPicker);
    firstLayout->addWidget(m_personRow);
    m_syncSection->addWidget(firstRow);

    m_calendarPicker = new QComboBox;
    m_calendarPicker->setObjectName(u"calendarPicker"_s);
    m_calendarPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The first row carries an empty identifier, so choosing it unlinks the person, just as the
    // unlink button does. The link is saved at once, without waiting for a synchronisation.
    connect(m_calendarPicker, &QComboBox::activated, this, [this](int index) {
        if (const Person* person = selectedPerson())
            m_connection.setLink(m_calendarPicker->itemData(index).toString(), person->id);
    });
    m_syncSection->addRow(u"Agenda Google"_s, rightAligned(m_calendarPicker));

    // A run refuses a calendar linked to two collaborators; say so before the user tries.
    m_sharedNote = makeText(QString(), TextStyle::caption, nullptr);
    m_sharedNote->setObjectName(u"sharedCalendarNote"_s);
    // The note contains names typed by people, shown literally rather than as markup.
    m_sharedNote->setTextFormat(Qt::PlainText);
    tint(m_sharedNote, KorTheme::orange());
    m_syncSection->addWidget(m_sharedNote);

    m_calendarHint = makeCaption(u"Choisissez l’agenda de votre compte Google. La liste peut aussi contenir les "
                                 u"autres comptes de cet appareil."_s);
    m_syncSection->addWidget(m_calendarHint);

    m_startEdit = makeDateEdit(u"startDate"_s, nullptr);
    connect(m_startEdit, &QDateEdit::dateChanged, this, &GoogleCalendarSettings::setStart);
    m_syncSection->addRow(u"Du"_s, rightAligned(m_startEdit));

    m_endEdit = makeDateEdit(u"endDate"_s, nullptr);
    // Needs no check against the start, since refresh() keeps the minimum of this field at
    // m_start.
    connect(m_endEdit, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        m_end = date;
        refresh();
    });
    m_syncSection->addRow(u"Au"_s, rightAligned(m_endEdit));

    m_preferGoogleToggle = new QCheckBox;
    m_preferGoogleToggle->setObjectName(u"preferGoogle"_s);
    m_preferGoogleToggle->setAccessibleName(u"Utiliser Google en cas de conflit"_s);
    connect(m_preferGoogleToggle, &QCheckBox::toggled, this, [this](bool on) {
        m_preferGoogle = on;
        refresh();
    });
    m_syncSection->addRow(u"Utiliser Google en cas de conflit"_s, rightAligned(m_preferGoogleToggle));

    m_conflictNote = makeText(u"Les dates en conflit seront remplacées localement par les informations de Google."_s,
                              TextStyle::caption, nullptr);
    m_conflictNote->setObjectName(u"conflictNote"_s);
    tint(m_conflictNote, KorTheme::orange());
    m_syncSection->addWidget(m_conflictNote);

    m_syncButton =
        makeButton(u"Synchroniser maintenant"_s, u"syncButton"_s, nullptr, u"arrow.triangle.2.circlepath"_s);
    connect(m_syncButton, &QPushButton::clicked, this, &GoogleCalendarSettings::synchronise);
    m_syncSection->addWidget(m_syncButton, Qt::AlignLeft);

    m_lastSync = makeCaption(QString());
    m_lastSync->setObjectName(u"lastSync"_s);
    m_syncSection->addWidget(m_lastSync);

    m_unlinkButton = makeButton(u"Dissocier cet agenda"_s, u"unlinkButton"_s, nullptr);
    connect(m_unlinkButton, &QPushButton::clicked, this, [this] {
        if (const Person* person = selectedPerson())
            m_connection.setLink(QString(), person->id);
    });
    m_syncSection->addWidget(m_unlinkButton, Qt::AlignLeft);

    m_syncSection->addWidget(makeCaption(
        u"La synchronisation est lancée avec ce bouton. Les événements Google occupés deviennent des "
        u"indisponibilités ; vos statuts et détails sont envoyés dans l’agenda choisi. Les conflits sont signalés "
        u"sans écrasement. Seuls les événements créés par KorvanelCalendar peuvent être modifiés ou supprimés par "
        u"l’application."_s));
}

// A chosen person who has been removed gives way to the first one, but m_personID is kept, so the
// choice returns if that person does. Null means that there are no people. Use the pointer at once
// and do not store it: it may point into the store's list, which can change.
const Person* GoogleCalendarSettings::selectedPerson() const
{
    if (m_personID) {
        if (const Person* chosen = m_store.person(*m_personID))
            return chosen;
    }
    return m_store.people().isEmpty() ? nullptr : &m_store.people().first();
}

// Reads access and calendars again on each show, so changes made outside the application while the
// panel was hidden are picked up. The result comes back through the connection's signals.
void GoogleCalendarSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_connection.refreshCalendars();
}

// Keeps the end from falling before the start. With 1 May to 31 July, a start of 10 August moves
// the end to 10 August, while a start of 1 February leaves it at 31 July.
void GoogleCalendarSettings::setStart(const QDate& start)
{
    m_start = start;
    if (m_end < m_start)
        m_end = m_start;
    refresh();
}

// The outcome is not returned here: it arrives in message(), whose signal leads to refresh(). The
// id is passed by value, so sync() does not depend on the person's entry staying in place while
// the store changes.
void GoogleCalendarSettings::synchronise()
{
    if (const Person* person = selectedPerson())
        m_connection.sync(person->id, m_store, m_start, m_end, m_preferGoogle);
}

// Rebuilds the list only if the number, order, names or ids of the people differ from its rows, so
// the many calls from refresh() normally leave it untouched. The selection is set in either case.
void GoogleCalendarSettings::fillPeople()
{
    const QList<Person>& people = m_store.people();
    bool same = m_personPicker->count() == people.size();
    for (qsizetype i = 0; same && i < people.size(); ++i)
        same = m_personPicker->itemText(int(i)) == people.at(i).name
            && pickedPersonID(*m_personPicker, int(i)) == people.at(i).id;
    const QSignalBlocker blocker(m_personPicker);
    if (!same) {
        m_personPicker->clear();
        for (const Person& person : people)
            addPickerRow(*m_personPicker, personPickerRow(person));
    }
    const Person* selected = selectedPerson();
    // Without a person the index is -1, which leaves the picker without a choice.
    m_personPicker->setCurrentIndex(selected ? m_personPicker->findData(QVariant::fromValue(selected->id)) : -1);
}

void GoogleCalendarSettings::fillCalendars(const Person* person)
{
    const QList<CalendarInfo>& calendars = m_connection.calendars();
    bool same = m_calendarPicker->count() == calendars.size() + 1;
    for (qsizetype i = 0; same && i < calendars.size(); ++i)
        same = m_calendarPicker->itemData(int(i + 1)).toString() == calendars.at(i).identifier
            && m_calendarPicker->itemText(int(i + 1)) == calendarRowText(calendars.at(i));
    const QSignalBlocker blocker(m_calendarPicker);
    if (!same) {
        m_calendarPicker->clear();
        m_calendarPicker->addItem(u"Choisir un agenda"_s, QString());
        for (const CalendarInfo& calendar : calendars)
            m_calendarPicker->addItem(calendarRowText(calendar), calendar.identifier);
    }
    const QString linked = person ? m_connection.calendarID(person->id) : QString();
    // A link to a calendar no longer listed matches no row: the picker shows no choice. A
    // link made through another name of a listed calendar shows that calendar.
    int row = linked.isEmpty() ? 0 : m_calendarPicker->findData(linked);
    if (row < 0)
        row = m_calendarPicker->findData(m_connection.eventStore().calendarIdentity(linked));
    m_calendarPicker->setCurrentIndex(row);
}

// Derives the whole panel from the members, the store and the connection, and changes none of
// them. That is why it can answer their signals without setting off another round.
void GoogleCalendarSettings::refresh()
{
    const bool authorized = m_connection.authorized();
    const bool working = m_connection.working();
    m_connectionSection->setRowVisible(m_authorizedRow, authorized);
    m_connectionSection->setRowVisible(m_refreshButton, authorized);
    m_connectionSection->setRowVisible(m_accessButton, !authorized);
    m_refreshButton->setEnabled(!working);
    m_accessButton->setEnabled(!working);

    const Person* person = selectedPerson();
    const bool hasPeople = person != nullptr;
    m_noPeople->setVisible(!hasPeople);
    m_personRow->setVisible(hasPeople);
    // Dates, calendar picker and toggle were added inside a wrapper, so their parent is the row to
    // hide; hiding the control alone would leave its label. The shared note, conflict note, last
    // run and unlink button are absent here because each has a further condition below.
    for (QWidget* row : {m_calendarPicker->parentWidget(),
                         static_cast<QWidget*>(m_calendarHint), m_startEdit->parentWidget(), m_endEdit->parentWidget(),
                         m_preferGoogleToggle->parentWidget(), static_cast<QWidget*>(m_syncButton)})
        m_syncSection->setRowVisible(row, hasPeople);

    fillPeople();
    fillCalendars(person);
    {
        // Unblocked, these assignments would emit dateChanged and call refresh() again from within
        // itself. Raising the minimum can also move the displayed end date, which would then be
        // written back to m_end.
        const QSignalBlocker startBlocker(m_startEdit);
        const QSignalBlocker endBlocker(m_endEdit);
        m_startEdit->setDate(m_start);
        m_endEdit->setMinimumDate(m_start);
        m_endEdit->setDate(m_end);
        const QSignalBlocker toggleBlocker(m_preferGoogleToggle);
        m_preferGoogleToggle->setChecked(m_preferGoogle);
    }
    m_syncSection->setRowVisible(m_conflictNote, hasPeople && m_preferGoogle);

    const QString linked = person ? m_connection.calendarID(person->id) : QString();
    const QStringList sharing = person ? m_connection.sharingCalendar(person->id, m_store.people()) : QStringList();
    m_sharedNote->setText(sharedCalendarNote(sharing));
    m_syncSection->setRowVisible(m_sharedNote, !sharing.isEmpty());
    // A calendar shared with others does not disable the button; the note warns and the run itself
    // refuses. The limit of 367 days is not tested here either.
    m_syncButton->setEnabled(authorized && !linked.isEmpty() && !working && m_end >= m_start);

    // Kept per person, so switching the collaborator changes or hides this row.
    const std::optional<QDateTime> last = person ? SyncPreferences::lastSync(person->id) : std::nullopt;
    if (last) {
        const QLocale locale;
        m_lastSync->setText(u"Dernière synchronisation : "_s + locale.toString(last->date(), u"d MMM yyyy"_s) + u' '
                            + locale.toString(last->time(), QLocale::ShortFormat));
    }
    m_syncSection->setRowVisible(m_lastSync, last.has_value());
    m_syncSection->setRowVisible(m_unlinkButton, hasPeople && !linked.isEmpty());

    m_progress->setVisible(working);
    const std::optional<QString>& message = m_connection.message();
    // Must be worked out before the text and visibility are overwritten below. The same text in a
    // section already shown is not new, so an unrelated refresh does not scroll the panel.
    // isVisibleTo() ignores whether the panel itself is on screen; isVisible() would make each
    // refresh of a hidden panel count as new.
    const bool newMessage = message && (!m_resultSection->isVisibleTo(this) || m_result->text() != *message);
    m_result->setText(message.value_or(QString()));
    m_resultSection->setVisible(message.has_value());
    if (newMessage) {
        // The result sits below the fold of the window: bring it into view once laid out.
        QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_resultSection, 0, 24); });
    }
}
