#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Answers the file choosers and alerts from queues, and records what was asked.
// Installed for the lifetime of the object.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Asked
    {
        QString title;
        QString text;
        QStringList buttons;
    };

    struct Save
    {
        QString title;
        QString suggestedName;
        QStringList filters;
        QString defaultSuffix;
    };

    ScriptedDialogs() { Dialogs::setInstance(this); }
    ~ScriptedDialogs() override { Dialogs::setInstance(nullptr); }

    QQueue<QString> files;     // answers of openFile ("" when empty: cancelled)
    QQueue<QString> savePaths; // answers of saveFile ("" when empty: cancelled), first type chosen
    QQueue<int> answers;       // answers of ask (-1 when empty: dismissed)
    QList<Asked> asked;        // every ask and inform, in order
    QList<QStringList> fileFilters;
    QList<Save> saves;         // every saveFile, in order

    QString openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        fileFilters.append(filters);
        return files.isEmpty() ? QString() : files.dequeue();
    }

    QString saveFile(QWidget*, const QString& title, const QString& suggestedName, const QStringList& filters,
                     const QString& defaultSuffix, int* chosenFilter) override
    {
        fileFilters.append(filters);
        saves.append({title, suggestedName, filters, defaultSuffix});
        if (chosenFilter)
            *chosenFilter = 0;
        return savePaths.isEmpty() ? QString() : savePaths.dequeue();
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
