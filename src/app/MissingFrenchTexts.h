#pragma once

#include <QTranslator>

// The texts of Qt's file choosers that Debian's qtbase_fr lacks: the kinds of
// the entries ("Dossier", not "Folder"), whose context Qt 6 renamed.
class MissingFrenchTexts : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};
