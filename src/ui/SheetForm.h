#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

// The grouped form of an editor sheet: the sheet's title, then sections of
// labelled rows on rounded panels (scrolling when they do not fit), then the
// toolbar at the foot.
class SheetForm
{
public:
    SheetForm(QDialog* sheet, const QString& title);

    // Starts a new panel, headed by `header` when it is not empty. Rows added
    // before any section go to a first panel without header.
    void addSection(const QString& header);
    void addRow(const QString& label, QWidget* field);
    void addRow(const QString& label, QLayout* field);
    // A row spanning the panel's width.
    void addRow(QWidget* wide);
    void addRow(QLayout* wide);
    void finish(QDialogButtonBox* toolbar);

private:
    QFormLayout* currentForm();

    QDialog* m_sheet;
    QVBoxLayout* m_sections;
    QVBoxLayout* m_outer;
    QFormLayout* m_form = nullptr;
};
