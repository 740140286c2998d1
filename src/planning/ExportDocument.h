#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QColor;
class QImage;
class QWidget;

// The kinds of export, in the order the documents list them.
enum class ExportType { csv, png, jpeg };

// "Tableur CSV (*.csv)", "Image PNG (*.png)", "Image JPEG (*.jpg *.jpeg)".
QString exportFilter(ExportType type);
// The extension the save dialog adds: "csv", "png", "jpg".
QString exportSuffix(ExportType type);

// The description of a failed encoding or write of an export.
QString exportWriteErrorText();

// An encoded image or CSV text, as the save dialog writes it.
class ExportDocument
{
public:
    explicit ExportDocument(QByteArray data = QByteArray()) : m_data(std::move(data)) {}

    // The types it is written and read as, in this order.
    static QList<ExportType> contentTypes() { return {ExportType::csv, ExportType::png, ExportType::jpeg}; }

    const QByteArray& data() const { return m_data; }

    // Writes exactly the data to `path`, replacing the file only once all of it
    // is written; the error's description on failure.
    std::optional<QString> write(const QString& path) const;

    // The contents of a regular file; empty data for anything else (a folder, a
    // file above the cap). Never fails.
    static ExportDocument read(const QString& path, qint64 cap = 64 * 1024 * 1024);

private:
    QByteArray m_data;
};

// The image as PNG (no quality set: Qt reads PNG quality 100 as no
// compression) or as JPEG of the given quality from its RGB pixels; nothing for
// CSV or when encoding fails.
std::optional<QByteArray> encodeExportImage(const QImage& image, ExportType type, int jpegQuality);

// The widget laid out off screen (never shown to the user) at its fixed width
// and the height of its content, drawn on `background` at `scale` pixels per
// point.
QImage renderWidgetImage(QWidget& widget, qreal scale, const QColor& background);
