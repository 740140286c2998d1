#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

// Answers the choosers and alerts from a script and records what was shown.
class ScriptedDialogs : public Dialogs
{
public:
    struct Alert
    {
        QString title;
        QString text;
    };

    ScriptedDialogs() { Dialogs::setInstance(this); }
    ~ScriptedDialogs() override { Dialogs::setInstance(nullptr); }

    QString openFile(QWidget*, const QString&, const QStringList& filters) override
    {
        offeredFilters = filters;
        return nextOpenPath;
    }

    QString saveFile(QWidget*, const QString&, const QString&, const QStringList&, const QString&,
                     int* chosenFilter) override
    {
        if (chosenFilter) {
            *chosenFilter = 0;
        }
        return nextSavePath;
    }

    void inform(QWidget*, const QString& title, const QString& text) override { alerts.append({title, text}); }

    int ask(QWidget*, const QString& title, const QString& text, const QList<Button>&) override
    {
        alerts.append({title, text});
        return nextAnswer;
    }

    QString nextOpenPath;
    QString nextSavePath;
    int nextAnswer = -1;
    QStringList offeredFilters;
    QList<Alert> alerts;
};
