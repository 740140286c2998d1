#include "planning/ExportMonthPicker.h"

#include "planning/CalendarCells.h"
#include "planning/TabOrder.h"
#include "ui/EditorSheet.h"
#include "ui/Labels.h"
#include "ui/Mnemonics.h"
#include "ui/RowOrColumnLayout.h"
#include "ui/SheetForm.h"
#include "ui/Typography.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ExportMonthPicker::ExportMonthPicker(const QList<QDate>& months, bool isCSV, bool isMail,
                                     std::function<void(const QList<QDate>&)> onExport, QWidget* parent)
    : QDialog(parent), m_months(months), m_selected(months.size(), true), m_onExport(std::move(onExport))
{
    const QString title = isMail ? QStringLiteral("Envoyer le planning") : QStringLiteral("Exporter le planning");
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(460, 380);

    SheetForm form(this, title);
    form.addSection(isMail ? QStringLiteral("Mois à envoyer") : QStringLiteral("Mois à exporter"));
    // The months side by side when they fit: stacked, they push the count,
    // the one sign of what is chosen, out of the fixed sheet.
    auto* toggles = new QWidget(this);
    auto* togglesLayout = new RowOrColumnLayout(18, 10, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft, toggles);
    for (qsizetype i = 0; i < m_months.size(); ++i) {
        auto* toggle = new QCheckBox(escapeMnemonics(monthTitle(m_months[i])), toggles);
        toggle->setChecked(true);
        connect(toggle, &QCheckBox::toggled, this, [this, i](bool on) {
            m_selected[i] = on;
            refresh();
        });
        m_toggles.append(toggle);
        togglesLayout->addWidget(toggle);
    }
    form.addRow(toggles);
    m_selectAll = new QPushButton(QStringLiteral("Tout sélectionner"), this);
    m_selectAll->setAutoDefault(false);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* toggle : std::as_const(m_toggles))
            toggle->setChecked(true);
    });
    auto* selectAllRow = new QHBoxLayout;
    selectAllRow->addWidget(m_selectAll);
    selectAllRow->addStretch(1);
    form.addRow(selectAllRow);
    QLabel* hint =
        secondaryLabel(QStringLiteral("Choisissez un mois ou plusieurs mois parmi ceux affichés dans le planning."),
                       this, TextWrap::words);
    hint->setFont(textStyleFont(TextStyle::caption));
    form.addRow(hint);

    form.addSection(QString());
    m_content = new QLabel(isCSV ? QStringLiteral("Le CSV inclut toute l’équipe sur les mois choisis.")
                                 : QStringLiteral("L’image inclut le collaborateur sélectionné et ses coordonnées "
                                                  "sur les mois choisis."),
                           this);
    m_content->setFont(roundedFont(12));
    m_content->setWordWrap(true);
    form.addRow(m_content);
    m_count = secondaryLabel(QString(), this);
    form.addRow(m_count);

    const EditorToolbar toolbar =
        editorToolbar(this, isMail ? QStringLiteral("Envoyer") : QStringLiteral("Exporter"), [this] {
            if (m_onExport)
                m_onExport(selectedMonths());
            accept();
        });
    m_confirm = toolbar.confirm;
    m_cancel = toolbar.cancel;
    form.finish(toolbar.box);
    tabThroughButtonsInRowOrder(m_selectAll, toolbar.box);
    refresh();
}

QList<QDate> ExportMonthPicker::selectedMonths() const
{
    QList<QDate> chosen;
    // Walks the months in their given order, so the order of ticking has no influence on the
    // result.
    for (qsizetype i = 0; i < m_months.size(); ++i) {
        if (m_selected[i])
            chosen.append(m_months[i]);
    }
    return chosen;
}

void ExportMonthPicker::refresh()
{
    const qsizetype count = selectedMonths().size();
    // "mois" does not change in the plural, only the participle does: 0 and 1 give "sélectionné",
    // 2 gives "sélectionnés".
    m_count->setText(QString::number(count) + QStringLiteral(" mois sélectionné")
                     + (count >= 2 ? QStringLiteral("s") : QString()));
    // With nothing ticked the button is disabled, so an empty list is not handed over from it.
    m_confirm->setEnabled(count > 0);
}
