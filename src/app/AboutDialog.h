#pragma once

#include <QDialog>

// "À propos de KorvanelCalendar": the application's logo, name and version.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
