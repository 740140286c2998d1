#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class SymbolLabel;

// The empty-state panel of a screen: an orange symbol, a bold title and a
// centred explanation, on the screen's own background.
class EmptyPanel : public QWidget
{
    Q_OBJECT

public:
    EmptyPanel(const QString& title, const QString& subtitle, const QString& icon, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QString icon() const;

private:
    SymbolLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_subtitle;
};
