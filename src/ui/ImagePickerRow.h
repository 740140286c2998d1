#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The form row that chooses a picture file, turns it into the bytes to keep with
// `process`, and removes the picture. Errors are shown in the alert "Image";
// the picture then stays as it was.
class ImagePickerRow : public QWidget
{
    Q_OBJECT

public:
    using Process = std::function<std::optional<QByteArray>(const QByteArray&)>;

    ImagePickerRow(const QString& title, const std::optional<QByteArray>& data, Process process,
                   QWidget* parent = nullptr);

    const std::optional<QByteArray>& data() const { return m_data; }
    void setData(const std::optional<QByteArray>& data);

    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }

public slots:
    // Reads the file (regular files of at most 20,000,000 bytes) and processes it.
    void importImage(const QString& path);

signals:
    // The user chose an accepted file or removed the picture.
    void dataEdited(const std::optional<QByteArray>& data);

private:
    void choose();
    void fail(const QString& description);
    void updateRemove();

    QString m_title;
    std::optional<QByteArray> m_data;
    Process m_process;
    QPushButton* m_choose;
    QPushButton* m_remove;
};
