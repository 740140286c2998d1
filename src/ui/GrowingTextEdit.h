#pragma once

#include <QPlainTextEdit>

// A multi-line text field that grows with its text between a minimum and a
// maximum number of lines, then scrolls.
class GrowingTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightForLines(int lines) const;
    void fitHeight();

    int m_minimumLines;
    int m_maximumLines;
};
