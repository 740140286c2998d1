#include "ui/ImagePickerRow.h"

#include "ui/Buttons.h"
#include "platform/Dialogs.h"
#include "platform/SymbolIcon.h"
#include "platform/ChosenFile.h"
#include "platform/ImageDecoding.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>

namespace {

QString imageFilter()
{
    // Made from the formats Qt can read here: png and jpg would give "Images (*.png *.jpg)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

ImagePickerRow::ImagePickerRow(const QString& title, const std::optional<QByteArray>& data, Process process,
                               QWidget* parent)
    : QWidget(parent), m_title(title), m_data(data), m_process(std::move(process))
{
    m_choose = new QPushButton(SymbolIcon::icon(QStringLiteral("photo")), title, this);
    m_choose->setAutoDefault(false);
    m_remove = new QPushButton(QStringLiteral("Retirer"), this);
    m_remove->setAutoDefault(false);
    makeDestructive(m_remove);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_choose);
    row->addWidget(m_remove);
    row->addStretch(1);

    connect(m_choose, &QPushButton::clicked, this, &ImagePickerRow::choose);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // The data is cleared before the signal, so a slot that calls data() sees the new state.
        m_data.reset();
        updateRemove();
        emit dataEdited(m_data);
    });
    updateRemove();
}

void ImagePickerRow::setData(const std::optional<QByteArray>& data)
{
    m_data = data;
    updateRemove();
}

void ImagePickerRow::updateRemove()
{
    // The remove button shows only while there is a picture, so this follows every change of
    // m_data.
    m_remove->setVisible(m_data.has_value());
}

void ImagePickerRow::choose()
{
    const QString path = Dialogs::instance().openFile(this, m_title, {imageFilter()});
    // An empty path means that no file was chosen, which is no error.
    if (path.isEmpty())
        return;
    importImage(path);
}

void ImagePickerRow::importImage(const QString& path)
{
    QString reason;
    const std::optional<QByteArray> bytes = readChosenImage(path, userImageByteCap, maxDecodedPixels, &reason);
    if (!bytes) {
        fail(reason);
        return;
    }
    const std::optional<QByteArray> processed = m_process(*bytes);
    if (!processed) {
        fail(unreadableImageText());
        return;
    }
    m_data = processed;
    updateRemove();
    emit dataEdited(m_data);
}

void ImagePickerRow::fail(const QString& description)
{
    Dialogs::instance().inform(this, QStringLiteral("Image"),
                               QStringLiteral("Impossible de charger cette image (PNG, JPEG…) : ") + description);
}
