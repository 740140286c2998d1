#include "branding/BrandingView.h"

#include "branding/AppLogo.h"
#include "branding/Branding.h"
#include "branding/CompanyBrand.h"
#include "ui/FormSection.h"
#include "ui/Labels.h"
#include "branding/LogoImage.h"
#include "ui/Typography.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The application logo in a 96-point box with rounded corners.
QLabel* makeLogoLabel(QWidget* parent)
{
    constexpr int side = 96;
    // At ratio 2 the bitmap is 192 × 192 pixels and still takes up 96 × 96 on screen.
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap rounded(QSize(side, side) * ratio);
    rounded.setDevicePixelRatio(ratio);
    rounded.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the pixmap is handed to the label.
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, side, side), 20, 20);
        // The clip must be set before the logo is drawn; outside it the transparent fill remains,
        // which gives the rounded corners.
        painter.setClipPath(clip);
        paintAppLogo(painter, QRectF(0, 0, side, side));
    }
    auto* label = new QLabel(parent);
    label->setPixmap(rounded);
    label->setFixedSize(side, side);
    return label;
}

} // namespace

BrandingView::BrandingView(Branding& branding, QString versionText, std::function<void()> openManual, QWidget* parent)
    : QWidget(parent), m_branding(branding)
{
    auto* content = new QWidget;
    // Tight enough that the form fits the settings window without a logo.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 8);
    column->setSpacing(10);

    // À propos
    auto* about = new FormSection(QStringLiteral("À propos"), content);
    about->setRowSpacing(6);
    auto* identityRow = new QWidget;
    auto* identityLayout = new QHBoxLayout(identityRow);
    identityLayout->setContentsMargins(0, 4, 0, 4);
    identityLayout->setSpacing(16);
    identityLayout->addWidget(makeLogoLabel(identityRow));
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* product = new QLabel(QStringLiteral("KorvanelCalendar"), identityRow);
    product->setFont(textStyleFont(TextStyle::headline));
    names->addStretch();
    names->addWidget(product);
    names->addWidget(secondaryLabel(versionText, identityRow, TextWrap::words));
    names->addStretch();
    identityLayout->addLayout(names, 1);
    about->addWidget(identityRow);
    auto* manual =
        new QPushButton(SymbolIcon::icon(QStringLiteral("book")), QStringLiteral("Notice d’utilisation (PDF)"));
    connect(manual, &QPushButton::clicked, this, [openManual] {
        if (openManual) {
            openManual();
        }
    });
    about->addWidget(manual, Qt::AlignLeft);
    column->addWidget(about);

    // Votre identité
    m_identity = new FormSection(QStringLiteral("Votre identité"), content);
    m_identity->setRowSpacing(6);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("brandName"));
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_branding.setName(text); });
    m_identity->addRow(QStringLiteral("Nom / société"), m_name);

    m_mailTo = new QLineEdit;
    m_mailTo->setObjectName(QStringLiteral("brandMailTo"));
    connect(m_mailTo, &QLineEdit::textEdited, this, [this](const QString& text) { m_branding.setMailTo(text); });
    m_identity->addRow(QStringLiteral("E-mail destinataire par défaut"), m_mailTo);

    m_accent = new QComboBox;
    m_accent->setObjectName(QStringLiteral("brandAccent"));
    m_accent->addItems(Branding::accentOptions());
    m_accent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_accent, &QComboBox::activated, this,
            [this](int index) { m_branding.setAccent(m_accent->itemText(index)); });
    m_identity->addRow(QStringLiteral("Couleur d’accent"), rightAligned(m_accent));

    auto* previewHolder = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewHolder);
    previewLayout->setContentsMargins(0, 4, 0, 4);
    m_preview = new CompanyBrand(m_branding, 220, false, previewHolder);
    previewLayout->addWidget(m_preview, 0, Qt::AlignLeft);
    m_identity->addWidget(previewHolder);

    m_logoProblem = secondaryLabel(QString(), nullptr, TextWrap::words);
    m_logoProblem->setObjectName(QStringLiteral("logoProblem"));
    m_logoProblem->setFont(textStyleFont(TextStyle::caption));
    m_identity->addWidget(m_logoProblem);

    auto* choose =
        new QPushButton(SymbolIcon::icon(QStringLiteral("photo")), QStringLiteral("Choisir un logo PNG ou JPEG"));
    choose->setObjectName(QStringLiteral("chooseLogo"));
    connect(choose, &QPushButton::clicked, this, &BrandingView::chooseLogo);
    m_identity->addWidget(choose, Qt::AlignLeft);

    auto* hint = secondaryLabel(
        QStringLiteral(
            "Pour un fond transparent, choisissez un PNG transparent. Le logo importé conserve ses couleurs."),
        nullptr, TextWrap::words);
    hint->setFont(textStyleFont(TextStyle::caption));
    m_identity->addWidget(hint);

    m_resetLogo = new QPushButton(QStringLiteral("Revenir au logo d’origine"));
    m_resetLogo->setObjectName(QStringLiteral("resetLogo"));
    connect(m_resetLogo, &QPushButton::clicked, this, [this] { m_branding.setLogo(std::nullopt); });
    m_identity->addWidget(m_resetLogo, Qt::AlignLeft);
    column->addWidget(m_identity);

    auto* footer = new FormSection(QString(), content);
    footer->addWidget(secondaryLabel(
        QStringLiteral(
            "Ces préférences sont enregistrées sur cet appareil et appliquées à l’interface ainsi qu’aux exports."),
        nullptr, TextWrap::words));
    column->addWidget(footer);
    column->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(&m_branding, &Branding::changed, this, &BrandingView::showBranding);
    connect(m_preview, &CompanyBrand::logoReloaded, this, &BrandingView::showLogoProblem);
    showBranding();
    showLogoProblem();
}

// Fields change in place, and only when they differ, so the one being typed
// in keeps its cursor.
void BrandingView::showBranding()
{
    // Typing "Ab" stores "Ab" and leads back here with equal texts, so setText, which would move
    // the cursor to the end, is skipped.
    if (m_name->text() != m_branding.name()) {
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_branding.name());
    }
    if (m_mailTo->text() != m_branding.mailTo()) {
        const QSignalBlocker blocker(m_mailTo);
        m_mailTo->setText(m_branding.mailTo());
    }
    {
        const QSignalBlocker blocker(m_accent);
        // "Vert" selects index 2. An accent outside the list gives -1, which leaves the combo box
        // without a selection, while accentColorFor still answers blue.
        m_accent->setCurrentIndex(int(Branding::accentOptions().indexOf(m_branding.accent())));
    }
    // Going back to the original logo is offered only while an imported one is stored.
    m_identity->setRowVisible(m_resetLogo, m_branding.logo().has_value());
}

// A stored logo the preview cannot draw says why instead of leaving an empty box.
void BrandingView::showLogoProblem()
{
    const QString& problem = m_preview->logoProblem();
    m_logoProblem->setText(
        problem.isEmpty() ? QString() : QStringLiteral("Le logo enregistré ne peut pas être affiché : ") + problem);
    m_identity->setRowVisible(m_logoProblem, !problem.isEmpty());
}

void BrandingView::chooseLogo()
{
    const QString path =
        Dialogs::instance().openFile(this, QStringLiteral("Choisir un logo"),
                                     {QStringLiteral("Images PNG ou JPEG (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)")});
    if (!path.isEmpty()) {
        importLogo(path);
    }
}

// Works from a path alone, so an import does not depend on the file dialog. On success setLogo
// stores the bytes and the form refreshes through changed(). On failure the current logo is kept,
// and the message ends with the text readLogoFile left in the error string.
void BrandingView::importLogo(const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = readLogoFile(path, &error);
    if (bytes) {
        m_branding.setLogo(*bytes);
        return;
    }
    Dialogs::instance().inform(this, QStringLiteral("Logo"),
                               QStringLiteral("Impossible de charger le logo (PNG/JPEG, 15 Mo maximum) : ") + error);
}
