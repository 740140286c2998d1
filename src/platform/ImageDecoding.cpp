#include "platform/ImageDecoding.h"

#include "platform/ChosenFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>
#include <cmath>

QSize reducedSize(const QSize& size, int maxPixelSize)
{
    const int longer = qMax(size.width(), size.height());
    // A limit of 0 or less means no reduction.
    if (maxPixelSize <= 0 || longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / double(longer);
    const auto side = [scale, maxPixelSize](int length) {
        // 4000 x 3000 limited to 1000 has a scale of 0.25 and gives 1000 x 750. A thin 5000 x 2
        // limited to 100 would round its short side from 0.04 to 0, hence the lower bound of 1.
        return qBound(1, int(std::lround(length * scale)), maxPixelSize);
    };
    return QSize(side(size.width()), side(size.height()));
}

namespace {

QByteArray formatOf(const QByteArray& bytes)
{
    QByteArray data = bytes; // shared, not copied; QBuffer needs a non-const array
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QByteArray();
    return QImageReader::imageFormat(&buffer);
}

bool isSvgFormat(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

// A reference to something outside the picture: anything but "#id" and data
// that is itself no SVG (which could refer further).
bool isExternalReference(QStringView value)
{
    const QStringView target = value.trimmed();
    if (target.startsWith(u'#'))
        return false;
    if (!target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return true;
    const qsizetype comma = target.indexOf(u',');
    if (comma < 0)
        return true;
    const QStringView header = target.left(comma);
    const QByteArray payload = target.mid(comma + 1).toLatin1();
    const QByteArray data = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                                ? QByteArray::fromBase64(payload)
                                : QByteArray::fromPercentEncoding(payload);
    const QByteArray format = formatOf(data);
    return format.isEmpty() || isSvgFormat(format);
}

// CSS that names another file: url(…) other than url(#id), or an import.
bool namesExternalFile(QStringView css)
{
    static const QRegularExpression externalUrl(QStringLiteral("url\\s*\\(\\s*['\"]?\\s*(?!#)|@import"),
                                                QRegularExpression::CaseInsensitiveOption);
    return externalUrl.match(css).hasMatch();
}

// The SVG again, without what would make the renderer open other files: the
// DTD (and its entities), processing instructions such as style sheets,
// references to images, fonts or documents elsewhere, and CSS naming files.
// Nothing when the XML is not well formed.
std::optional<QByteArray> svgWithoutExternalReferences(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int styleDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            // Names are copied as written, prefixes and all.
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
                const QString name = declaration.prefix().isEmpty()
                                         ? QStringLiteral("xmlns")
                                         : QStringLiteral("xmlns:") + declaration.prefix().toString();
                writer.writeAttribute(name, declaration.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() == QLatin1String("href") && isExternalReference(attribute.value()))
                    continue;
                if (namesExternalFile(attribute.value()))
                    continue;
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            if (reader.name() == QLatin1String("style") || styleDepth > 0)
                ++styleDepth;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            if (styleDepth > 0)
                --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0 && namesExternalFile(reader.text()))
                break;
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            // DTD, entity references, processing instructions, comments.
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

// The bytes the decoder may be given: an SVG only without its references to
// other files; a compressed SVG, which cannot be checked, not at all.
std::optional<QByteArray> decodableBytes(const QByteArray& bytes)
{
    const QByteArray format = formatOf(bytes);
    if (format == "svgz")
        return std::nullopt;
    if (format == "svg")
        return svgWithoutExternalReferences(bytes);
    return bytes;
}

QSize declaredSize(const QByteArray& original)
{
    const std::optional<QByteArray> bytes = decodableBytes(original);
    if (!bytes)
        return QSize();
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QSize();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

// The kept photos and logos are small: 16 bits a channel would double their
// bytes for nothing the screens can show.
QImage withEightBitChannels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        // Formats without alpha, such as RGBX64, become RGB32, so no alpha channel is added to the
        // PNG.
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    default:
        return image;
    }
}

} // namespace

bool declaresMorePixelsThan(const QByteArray& bytes, qint64 pixelLimit)
{
    const QSize size = bytes.isEmpty() ? QSize() : declaredSize(bytes);
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    return size.isValid() && qint64(size.width()) * qint64(size.height()) > pixelLimit;
}

QString unreadableImageText()
{
    return QStringLiteral("Le fichier n’a pas pu être ouvert, car son format n’est pas correct.");
}

QString tooManyPixelsText(qint64 pixelLimit)
{
    // Whole millions, rounded down: a limit of 2500000 reads as 2.
    return QStringLiteral("L’image est trop grande (%1 millions de pixels au plus).")
        .arg(QLocale(QLocale::French).toString(pixelLimit / 1'000'000));
}

std::optional<QImage> decodeImage(const QByteArray& original, int maxPixelSize, qint64 pixelLimit)
{
    if (original.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = decodableBytes(original);
    if (!bytes)
        return std::nullopt;
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return std::nullopt;
    if (qint64(declared.width()) * qint64(declared.height()) > pixelLimit)
        return std::nullopt;
    // The decoder's own limit (128 MB by default) would refuse pictures under
    // the pixel cap: it is made to fit the cap, at 8 bytes a pixel for the
    // 16-bit formats.
    reader.setAllocationLimit(int(qMin<qint64>((pixelLimit * 8 + (1 << 20) - 1) >> 20, INT_MAX)));
    const QSize target = reducedSize(declared, maxPixelSize);
    if (target != declared)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

std::optional<QByteArray> readChosenImage(const QString& path, qint64 byteCap, qint64 pixelLimit, QString* reason)
{
    ChosenFileRead read = readChosenFile(path, byteCap);
    if (!read.bytes) {
        *reason = read.description;
        return std::nullopt;
    }
    if (declaresMorePixelsThan(*read.bytes, pixelLimit)) {
        *reason = tooManyPixelsText(pixelLimit);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

std::optional<QByteArray> encodePNG(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(withEightBitChannels(image)))
        return std::nullopt;
    return out;
}
