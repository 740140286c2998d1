#pragma once

#include "support/AlertKeys.h"
#include "support/Clients.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"

#include "model/Client.h"
#include "model/Person.h"
#include "model/Store.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <optional>

// A real Store in a fresh temporary folder, and dialogs answered by the test.
struct TeamFixture
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<ScriptedDialogs> dialogs;

    void setUp()
    {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_unique<Store>(dir->path());
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    void tearDown()
    {
        dialogs.reset();
        store.reset();
        dir.reset();
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    }
};

inline QByteArray encodedImage(const QImage& image, const char* format = "png")
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return out;
}

// Chooses an entry of a card's menu; the entries run once the menu is done.
inline void triggerMenuEntry(QToolButton* button, const QString& text)
{
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == text)
            action->trigger();
    }
    QCoreApplication::processEvents();
}

// Deletes the first card of `view` through the real confirmation, answered as
// given: whether the planning file was written, or nothing when the answer
// could not be given.
template <typename View>
std::optional<bool> deleteFirstCardAnswering(TeamFixture& fx, View& view, const AlertAnswer& answer)
{
    const ino_t before = fileInode(fx.store->url());
    fx.dialogs.reset();
    const std::shared_ptr<bool> answered = answerNextAlert(answer);
    triggerMenuEntry(view.cards()[0]->menuButton(), QStringLiteral("Supprimer"));
    if (!*answered)
        return std::nullopt;
    return fileInode(fx.store->url()) != before;
}

inline Person makePerson(const QString& name, const QString& role, const QString& email = QString(),
                         const QString& phone = QString())
{
    Person p;
    p.name = name;
    p.role = role;
    p.email = email;
    p.phone = phone;
    return p;
}

