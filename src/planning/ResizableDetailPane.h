#pragma once

#include <QWidget>

#include <optional>

class QVBoxLayout;

// The pane height shown for a requested height: at least 160, then at most
// `maximumHeight` (which wins when it is below 160).
double clampPaneHeight(double height, double maximumHeight);

// The bottom pane of the planning screen: a grab handle over the day panel.
// Its height belongs to the screen, which sets it and hears of the user's
// changes (drag, double click on the handle, accessibility steps) through
// paneHeightChanged; the pane shows the height clamped, without rewriting it.
class ResizableDetailPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr double minimumPaneHeight = 160;
    static constexpr double resetHeight = 300;
    static constexpr double accessibilityStep = 40;
    static constexpr int handleHeight = 20;

    ResizableDetailPane(double height, double maximumHeight, QWidget* parent = nullptr);

    // The requested height, as bound to the screen's; QWidget::height() is the
    // clamped height shown.
    double paneHeight() const { return m_height; }
    void setPaneHeight(double height);
    double maximumPaneHeight() const { return m_maximumHeight; }
    void setMaximumPaneHeight(double maximumHeight);
    // The clamped height at the start of the drag in progress; none otherwise.
    std::optional<double> initialHeight() const { return m_initialHeight; }

    QWidget* handle() const { return m_handle; }
    QWidget* content() const { return m_content; }
    // Shows `content` under the handle; the previous content is discarded
    // with deleteLater (its signal may still be on the stack).
    void setContent(QWidget* content);

    // What the handle's gestures and accessibility actions do.
    void dragMoved(double translation);
    void dragEnded();
    void resetToDefault();
    void increment();
    void decrement();

signals:
    void paneHeightChanged(double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHeightByUser(double height);
    void applyHeight();

    double m_height;
    double m_maximumHeight;
    std::optional<double> m_initialHeight;
    QWidget* m_handle;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column;
};
