#include "platform/SymbolIcon.h"
#include "ui/AppStyle.h"
#include "ui/Buttons.h"
#include "ui/CardMenu.h"
#include "ui/KorTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

// Every button style of the application, each grabbed enabled and disabled
// over the dark window and over a light one. Set KORVANEL_GRABS to a folder to
// keep the grabs for a look.
class TestButtonStyles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void disabledLooksDisabled_data();
    void disabledLooksDisabled();
};

namespace {

using MakeButton = std::function<QWidget*(QWidget* parent)>;

QPushButton* textButton(QWidget* parent, const QString& text)
{
    return new QPushButton(text, parent);
}

QPalette lightPalette()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion->standardPalette();
    palette.setColor(QPalette::Highlight, KorTheme::blue());
    return palette;
}

// Share of the pixels whose colour moves by more than a faint shade.
double changedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int delta =
                qMax(qAbs(p.red() - q.red()), qMax(qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())));
            if (delta > 40)
                ++changed;
        }
    }
    return double(changed) / double(a.width() * a.height());
}

QImage grabOver(QWidget* button, const QColor& window)
{
    QImage image(button->size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(window);
    button->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

void TestButtonStyles::initTestCase()
{
    QApplication::setStyle(new AppStyle);
}

void TestButtonStyles::disabledLooksDisabled_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<MakeButton>("make");

    const QList<std::pair<const char*, MakeButton>> styles{
        {"plain", [](QWidget* p) { return textButton(p, QStringLiteral("Aujourd’hui")); }},
        {"symbol and text",
         [](QWidget* p) {
             return new QPushButton(SymbolIcon::icon(QStringLiteral("envelope")), QStringLiteral("Envoyer par mail"),
                                    p);
         }},
        {"prominent",
         [](QWidget* p) {
             QPushButton* b = textButton(p, QStringLiteral("Appliquer aux 3 dates"));
             makeProminent(b);
             return b;
         }},
        {"prominent with symbol",
         [](QWidget* p) {
             auto* b = new QPushButton(SymbolIcon::icon(QStringLiteral("plus"), Qt::white),
                                       QStringLiteral("Ajouter un contact"), p);
             makeProminent(b);
             return b;
         }},
        {"bordered",
         [](QWidget* p) {
             QPushButton* b = textButton(p, QStringLiteral("Modifier une période"));
             makeBordered(b);
             return b;
         }},
        {"destructive",
         [](QWidget* p) {
             QPushButton* b = textButton(p, QStringLiteral("Retirer"));
             makeDestructive(b);
             return b;
         }},
        {"default",
         [](QWidget* p) {
             QPushButton* b = textButton(p, QStringLiteral("Enregistrer"));
             b->setDefault(true);
             return b;
         }},
        {"symbol only",
         [](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setIcon(SymbolIcon::icon(QStringLiteral("chevron.left")));
             b->setIconSize(QSize(18, 18));
             b->setAutoRaise(true);
             return b;
         }},
        {"tinted symbol only",
         [](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setIcon(SymbolIcon::icon(QStringLiteral("xmark.circle.fill"), KorTheme::secondaryText()));
             b->setAutoRaise(true);
             return b;
         }},
        {"menu with symbol and text",
         [](QWidget* p) {
             auto* b = new QToolButton(p);
             b->setText(QStringLiteral("Exporter"));
             b->setIcon(SymbolIcon::icon(QStringLiteral("square.and.arrow.up")));
             b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
             b->setPopupMode(QToolButton::InstantPopup);
             return b;
         }},
        {"card menu",
         [](QWidget* p) {
             return cardMenuButton(
                 p, [] {}, [] {});
         }},
        {"toggle",
         [](QWidget* p) {
             auto* b = new QCheckBox(QStringLiteral("Renseigner les horaires"), p);
             b->setChecked(true);
             return b;
         }},
    };
    for (const char* scheme : {"dark", "light"}) {
        for (const auto& [name, make] : styles)
            QTest::addRow("%s, %s", name, scheme) << QString::fromLatin1(scheme) << make;
    }
}

void TestButtonStyles::disabledLooksDisabled()
{
    QFETCH(QString, scheme);
    QFETCH(MakeButton, make);
    const bool dark = scheme == QLatin1String("dark");
    const QPalette palette = dark ? KorTheme::darkPalette(KorTheme::blue()) : lightPalette();
    QApplication::setPalette(palette);
    const QColor window = palette.color(QPalette::Window);

    QWidget container;
    container.setPalette(palette);
    auto* row = new QHBoxLayout(&container);
    QWidget* enabled = make(&container);
    QWidget* disabled = make(&container);
    disabled->setEnabled(false);
    row->addWidget(enabled);
    row->addWidget(disabled);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    const QImage on = grabOver(enabled, window);
    const QImage off = grabOver(disabled, window);
    if (const QString folder = qEnvironmentVariable("KORVANEL_GRABS"); !folder.isEmpty()) {
        QImage pair(on.width() * 2 + 8, on.height(), QImage::Format_RGB32);
        pair.fill(window);
        {
            QPainter painter(&pair);
            painter.drawImage(0, 0, on);
            painter.drawImage(on.width() + 8, 0, off);
        }
        QString name = QString::fromLatin1(QTest::currentDataTag());
        name.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        pair.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // A few shaded pixels are not enough: the text, the symbol or the fill
    // must change for the eye.
    QVERIFY2(changedShare(on, off) > 0.04,
             qPrintable(QStringLiteral("%1 of the pixels differ").arg(changedShare(on, off))));
}

QTEST_MAIN(TestButtonStyles)
#include "TestButtonStyles.moc"
