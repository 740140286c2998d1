#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class Branding;
class CompanyBrand;
class FormSection;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Personnalisation" tab: the application's name, version and manual, and
// the branding preferences, each edit written straight into Branding.
class BrandingView : public QWidget
{
    Q_OBJECT

public:
    // The version line and the manual belong to the application shell, which
    // hands them in; without them the tab shows no version and the manual
    // button does nothing.
    explicit BrandingView(Branding& branding, QString versionText = {}, std::function<void()> openManual = {},
                          QWidget* parent = nullptr);

    // Asks for a PNG or JPEG file and takes it as the logo.
    void chooseLogo();
    // Takes the file as the logo when it is at most 15,000,000 bytes and
    // decodes; otherwise shows the alert "Logo" and keeps the stored logo.
    void importLogo(const QString& path);

private:
    void showBranding();
    void showLogoProblem();

    Branding& m_branding;
    QLineEdit* m_name;
    QLineEdit* m_mailTo;
    QComboBox* m_accent;
    CompanyBrand* m_preview;
    QPushButton* m_resetLogo;
    QLabel* m_logoProblem;
    FormSection* m_identity;
};
