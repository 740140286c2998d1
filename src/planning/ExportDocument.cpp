/*
 * Turns a planning into bytes and files: a widget is rendered to an image, the image is encoded,
 * and the bytes are written through ExportDocument. The steps are independent, and each reports
 * failure through its result: a null image, an empty optional, or an error text where an empty
 * optional means success. The type functions give the save dialog its filter and suffix for each
 * kind.
 */
#include "planning/ExportDocument.h"

#include "platform/ChosenFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <QSaveFile>

#include <cmath>

QString exportFilter(ExportType type)
{
    switch (type) {
    case ExportType::csv:
        return QStringLiteral("Tableur CSV (*.csv)");
    case ExportType::jpeg:
        return QStringLiteral("Image JPEG (*.jpg *.jpeg)");
    // PNG leaves the switch and takes the return below, which also gives the function a result for
    // a value outside the enumeration.
    case ExportType::png:
        break;
    }
    return QStringLiteral("Image PNG (*.png)");
}

QString exportSuffix(ExportType type)
{
    switch (type) {
    case ExportType::csv:
        return QStringLiteral("csv");
    case ExportType::jpeg:
        return QStringLiteral("jpg");
    case ExportType::png:
        break;
    }
    return QStringLiteral("png");
}

QString exportWriteErrorText()
{
    return QStringLiteral("Le fichier n’a pas pu être enregistré.");
}

std::optional<QString> ExportDocument::write(const QString& path) const
{
    // QSaveFile collects the data in a temporary file and puts it in place of `path` on commit.
    // Leaving before that, by whichever return, keeps an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write counts as a failure too. The error text is taken before cancelling, so that it
    // describes the write.
    if (file.write(m_data) != m_data.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

ExportDocument ExportDocument::read(const QString& path, qint64 cap)
{
    // A failed read and an empty file look the same to the caller: both give empty data.
    return ExportDocument(readChosenFile(path, cap).bytes.value_or(QByteArray()));
}

std::optional<QByteArray> encodeExportImage(const QImage& image, ExportType type, int jpegQuality)
{
    if (image.isNull() || type == ExportType::csv)
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, type == ExportType::png ? "png" : "jpeg");
    bool written = false;
    if (type == ExportType::jpeg) {
        writer.setQuality(jpegQuality);
        // JPEG has no transparency, so the pixels are brought to a format without alpha before
        // encoding.
        written = writer.write(image.convertToFormat(QImage::Format_RGB32));
    } else {
        written = writer.write(image);
    }
    if (!written)
        return std::nullopt;
    return bytes;
}

QImage renderWidgetImage(QWidget& widget, qreal scale, const QColor& background)
{
    // Child layouts take their geometry only once the widget is shown.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    // Showing must come after the attribute above, otherwise a window would appear on the screen.
    widget.show();
    const int width = widget.width();
    // With wrapped text the height depends on the width, so the width is settled first and the
    // height is asked for it; other widgets give their preferred height.
    const int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
    widget.resize(width, height);
    if (QLayout* layout = widget.layout())
        layout->activate();

    // Sizes round to the nearest pixel, halves upwards: 800 by 601 points at scale 0.5 gives 400
    // by 301 pixels.
    QImage image(int(std::lround(width * scale)), int(std::lround(height * scale)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    // A device pixel ratio below 1 would draw 1:1 and crop; the painter scales instead.
    painter.scale(scale, scale);
    // Only the children are drawn. The widget's own window background is left out, so the fill
    // above stays visible behind them.
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    widget.hide();
    return image;
}
