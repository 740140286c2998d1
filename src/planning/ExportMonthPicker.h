#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The sheet that chooses which of the shown months go into an export: the
// collaborator's image, the team's CSV, or the image handed to the mail client.
// Every month starts ticked; the confirming button hands the ticked months over
// in display order and closes the sheet, "Annuler" only closes it.
class ExportMonthPicker : public QDialog
{
    Q_OBJECT

public:
    ExportMonthPicker(const QList<QDate>& months, bool isCSV, bool isMail,
                      std::function<void(const QList<QDate>&)> onExport, QWidget* parent = nullptr);

    const QList<QCheckBox*>& toggles() const { return m_toggles; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* countLabel() const { return m_count; }
    QLabel* contentLabel() const { return m_content; }
    QList<QDate> selectedMonths() const;

private:
    void refresh();

    QList<QDate> m_months;
    QList<bool> m_selected;
    std::function<void(const QList<QDate>&)> m_onExport;
    QList<QCheckBox*> m_toggles;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_content = nullptr;
};
