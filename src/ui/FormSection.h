#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

// One section of a grouped settings form: an optional header above a rounded
// card whose rows are a label and its field, or one full-width widget, with
// thin rules between rows.
class FormSection : public QWidget
{
    Q_OBJECT

public:
    explicit FormSection(const QString& header = QString(), QWidget* parent = nullptr);

    // A labelled row; the label is returned so that callers can reach it.
    QLabel* addRow(const QString& label, QWidget* field);
    void addWidget(QWidget* widget, Qt::Alignment alignment = {});
    // Shows or hides a row added with addWidget() or addRow(), with its rule.
    void setRowVisible(QWidget* widget, bool visible);
    // The room above and below each rule between rows (8 unless set).
    void setRowSpacing(int spacing);

private:
    class Card;
    void addRule();

    Card* m_card;
    QGridLayout* m_rows;
    int m_rowCount = 0;
};

// A field pushed to the right of its row, at its natural width.
QWidget* rightAligned(QWidget* field);
