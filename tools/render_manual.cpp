// Renders the user manual, kept as Markdown in resources/manual, to the PDF that
// the application carries as its "Notice" resource. Runs at build time.
//
//   render_manual <Notice.md> <AppLogo.svg> <output.pdf>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <cstdio>

namespace {

// Rasterises the SVG into a square of side pixels; the drawing is stretched to fill it, so a
// non-square one would be distorted.
QImage renderLogo(const QString& path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG paints nothing.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Markdown gives no way to size an image: the logo is drawn at a fixed width.
void sizeImages(QTextDocument& document, qreal width)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            // Starts from the fragment's own format because setCharFormat() below replaces
            // everything, including the image name that links to the resource.
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            format.setWidth(width);
            format.setHeight(width);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            // The first setPosition() drops the anchor at the fragment's start; KeepAnchor extends
            // the selection to its end.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Headings in the blue of the application.
void colourHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Level 0 marks a block that is not a heading.
        if (level == 0) {
            continue;
        }
        QTextCharFormat format;
        // Level 1 gets the darker 0x12365C, deeper levels 0x1565B8. QColor ignores the missing
        // alpha byte and makes both opaque.
        format.setForeground(QColor(level == 1 ? 0x12365C : 0x1565B8));
        QTextCursor cursor(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        // Merging changes the foreground alone, so the size and weight that Markdown gave the
        // heading survive.
        cursor.mergeCharFormat(format);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Lets the tool run on a build machine without a display. It must precede QGuiApplication,
    // which loads the platform plugin in its constructor; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Program name plus three paths. Tested after QGuiApplication has removed the options it
    // handles itself, such as -platform. Wrong usage exits with 2, file failures with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_manual <Notice.md> <AppLogo.svg> <output.pdf>\n");
        return 2;
    }

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "render_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QString family = QStringLiteral("sans-serif");
    // Both weights are registered so that bold text has its own face. A file that cannot be loaded
    // gives id -1 and is passed over; if neither loads, the family stays sans-serif.
    for (const char* file : {"Quicksand-Medium.ttf", "Quicksand-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/quicksand/")
                                                         + QLatin1String(file));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            family = QFontDatabase::applicationFontFamilies(id).first();
        }
    }

    QTextDocument document;
    QFont font(family);
    font.setPointSizeF(10.5);
    font.setWeight(QFont::Medium);
    document.setDefaultFont(font);
    document.setMarkdown(markdown);
    // After setMarkdown(), which drops earlier resources.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("applogo.png")),
                         renderLogo(QString::fromLocal8Bit(argv[2]), 512));
    // Both passes walk existing blocks, so they come after setMarkdown(). The 512-pixel logo is
    // scaled down to 72 units.
    sizeImages(document, 72);
    colourHeadings(document);

    QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setTitle(QStringLiteral("Notice d’utilisation de KorvanelCalendar"));
    writer.setCreator(QStringLiteral("KorvanelCalendar"));
    // Margins of 18 mm on each side leave 174 by 261 mm of the 210 by 297 mm page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Millimeter));
    writer.setResolution(300);
    // The document has no page size of its own, so print() paginates a copy of it to fit the
    // writer's page.
    document.print(&writer);
    // print() returns nothing, so the presence of the output file decides the exit code the build
    // sees.
    if (!QFile::exists(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "render_manual: nothing written to %s\n", argv[3]);
        return 1;
    }
    return 0;
}
