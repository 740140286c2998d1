#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Answers the screens' file choosers and alerts from queues, and records what
// was asked. Installed for the lifetime of the object.
class FakeDialogs final : public Dialogs
{
public:
    struct Asked
    {
        QString title;
        QString text;
        QStringList buttons;
    };

    FakeDialogs() { Dialogs::setInstance(this); }
    ~FakeDialogs() override { Dialogs::setInstance(nullptr); }

    QQueue<QString> files;   // answers of openFile ("" when empty: cancelled)
    QQueue<int> answers;     // answers of ask (-1 when empty: dismissed)
    QList<Asked> asked;      // every ask and inform, in order
    QList<QStringList> fileFilters;

    QString openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        fileFilters.append(filters);
        return files.isEmpty() ? QString() : files.dequeue();
    }

    QString saveFile(QWidget*, const QString&, const QString&, const QStringList&, const QString&, int*) override
    {
        return QString();
    }

    void inform(QWidget*, const QString& title, const QString& text) override
    {
        asked.append({title, text, {QStringLiteral("OK")}});
    }

    int ask(QWidget*, const QString& title, const QString& text, const QList<Button>& buttons) override
    {
        QStringList texts;
        for (const Button& button : buttons)
            texts << button.text;
        asked.append({title, text, texts});
        return answers.isEmpty() ? -1 : answers.dequeue();
    }
};
