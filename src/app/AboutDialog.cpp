/*
 * Builds a fixed-size dialog as one centred column: the logo when there is one, the name, the
 * version line and an OK button that closes it. All of it happens in the constructor, and the
 * widgets belong to the dialog through their parent.
 */
#include "app/AboutDialog.h"

#include "branding/AppLogo.h"
#include "ui/KorTheme.h"
#include "ui/Typography.h"
#include "app/Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("À propos de KorvanelCalendar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(36, 28, 36, 20);
    column->setSpacing(8);

    // Without the logo resource the dialog shows no icon.
    if (hasAppLogo()) {
        auto* logo = new QLabel(this);
        logo->setObjectName(QStringLiteral("aboutLogo"));
        // The pixel ratio is passed along so that the logo stays sharp on high-density screens.
        logo->setPixmap(appLogoPixmap(96, devicePixelRatioF()));
        column->addWidget(logo, 0, Qt::AlignHCenter);
        column->addSpacing(6);
    }

    auto* name = new QLabel(QStringLiteral("KorvanelCalendar"), this);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setFont(roundedFont(17, QFont::Bold));
    column->addWidget(name, 0, Qt::AlignHCenter);

    auto* versionLabel = new QLabel(versionLine(), this);
    versionLabel->setObjectName(QStringLiteral("aboutVersion"));
    KorTheme::useSecondaryText(versionLabel);
    column->addWidget(versionLabel, 0, Qt::AlignHCenter);

    column->addSpacing(12);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    // Comes last: the size hint counts only the widgets already in the column.
    setFixedSize(sizeHint());
}
