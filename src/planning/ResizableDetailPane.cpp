/*
 * Gives a pane a height that the user changes by dragging the strip at its top, double-clicking it
 * or using accessibility actions. The strip only measures the pointer's travel; the pane turns
 * that into a height. User changes go through setHeightByUser, which announces them, while the
 * setters resize without a signal, so an owner can hand an announced height back without a loop.
 * The limits are applied again each time the widget is sized.
 */
#include "planning/ResizableDetailPane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The maximum is applied last, so it wins even when it is below the minimum: a height of 520 with
// a maximum of 400 gives 400.
double clampPaneHeight(double height, double maximumHeight)
{
    return qMin(qMax(height, ResizableDetailPane::minimumPaneHeight), maximumHeight);
}

namespace {

// The strip over the panel that resizes the pane. A drag is measured by the
// pointer's movement on the screen since the press: the strip itself moves
// with the pane's top edge, so its own coordinates would follow the drag.
class PaneHandle : public QWidget
{
    Q_OBJECT

public:
    explicit PaneHandle(ResizableDetailPane* pane) : QWidget(pane), m_pane(pane)
    {
        setFixedHeight(ResizableDetailPane::handleHeight);
        setCursor(Qt::SizeVerCursor);
        setToolTip(QStringLiteral("Tirez vers le haut ou le bas pour redimensionner · Double-clic pour réinitialiser"));
        setAccessibleName(QStringLiteral("Redimensionner le panneau de détails"));
        setAccessibleDescription(QStringLiteral("Glissez vers le haut ou le bas. Double-cliquez pour rétablir la hauteur."));
    }

    ResizableDetailPane* pane() const { return m_pane; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor::fromRgbF(0.1f, 0.1f, 0.1f));
        QPainterPath grip;
        // Centred in the strip: at a width of 400 the grip starts at x = 164.
        grip.addRoundedRect(QRectF((width() - 72) / 2.0, (height() - 4) / 2.0, 72, 4), 2, 2);
        painter.fillPath(grip, QColor::fromRgbF(0.55f, 0.55f, 0.55f));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A press alone is not yet a drag; the pane hears nothing until the pointer has moved far
        // enough.
        m_pressed = true;
        m_dragging = false;
        m_pressY = event->globalPosition().y();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressed)
            return;
        const double translation = event->globalPosition().y() - m_pressY;
        // A drag starts once the pointer has moved one point.
        if (!m_dragging && qAbs(translation) < 1)
            return;
        m_dragging = true;
        m_pane->dragMoved(translation);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A plain click never reached dragMoved, so there is no drag to end.
        if (m_dragging)
            m_pane->dragEnded();
        m_pressed = false;
        m_dragging = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Qt delivers this event in place of the second press, so the press state must be set here
        // as well. The release that ended the first click has already cleared any earlier drag, so
        // a drag from here starts at the reset height.
        m_pane->resetToDefault();
        // The second press of a double click may start a drag too.
        m_pressed = true;
        m_dragging = false;
        m_pressY = event->globalPosition().y();
    }

private:
    ResizableDetailPane* m_pane;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_pressY = 0;
};

// The handle as an adjustable grip: increase and decrease step the height.
class PaneHandleAccessible : public QAccessibleWidget
{
public:
    explicit PaneHandleAccessible(PaneHandle* handle) : QAccessibleWidget(handle, QAccessible::Grip) {}

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        // The cast holds because the constructor accepts only a PaneHandle.
        ResizableDetailPane* pane = static_cast<PaneHandle*>(widget())->pane();
        if (name == increaseAction())
            pane->increment();
        else if (name == decreaseAction())
            pane->decrement();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks each installed factory by class name. The match relies on Q_OBJECT in PaneHandle,
// without which the name reported would be that of QWidget; null leaves other widgets to the other
// factories.
QAccessibleInterface* paneHandleAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("PaneHandle") && object && object->isWidgetType())
        return new PaneHandleAccessible(static_cast<PaneHandle*>(object));
    return nullptr;
}

} // namespace

ResizableDetailPane::ResizableDetailPane(double height, double maximumHeight, QWidget* parent)
    : QWidget(parent), m_height(height), m_maximumHeight(maximumHeight)
{
    // Factories are global to the process, so the static initializer installs this one with the
    // first pane only.
    static const bool accessibleHandle = [] {
        QAccessible::installFactory(paneHandleAccessible);
        return true;
    }();
    Q_UNUSED(accessibleHandle);

    m_handle = new PaneHandle(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_handle);
    m_column->addStretch(1);
    applyHeight();
}

// The height is stored as asked and clamped only for display.
void ResizableDetailPane::setPaneHeight(double height)
{
    m_height = height;
    applyHeight();
}

// The asked height survives a smaller maximum: 300 shows as 250 under a maximum of 250, and comes
// back once the limits allow it.
void ResizableDetailPane::setMaximumPaneHeight(double maximumHeight)
{
    m_maximumHeight = maximumHeight;
    applyHeight();
}

// Takes ownership of the content and deletes the previous one, so a caller must not reuse a
// replaced widget. Null empties the pane.
void ResizableDetailPane::setContent(QWidget* content)
{
    // Without this check, setting the same widget again would schedule it for deletion while it is
    // still shown.
    if (content == m_content)
        return;
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        // Deferred, so that content replaced from one of its own signals can finish its handler
        // first.
        m_content->deleteLater();
    }
    m_content = content;
    // The handle, then the content over all the rest.
    if (QLayoutItem* stretch = m_column->itemAt(1); stretch && stretch->spacerItem())
        delete m_column->takeAt(1);
    if (m_content) {
        m_content->setParent(this);
        m_column->addWidget(m_content, 1);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_content->show();
    } else {
        // The stretch takes the content's place and keeps the handle at the top.
        m_column->addStretch(1);
    }
}

// The translation counts from the press, not from the previous move, so it is applied to the
// height at the start of the drag. From 300, moves of -40 then -50 give 340 then 350 within the
// limits; adding to the current height would give 390.
void ResizableDetailPane::dragMoved(double translation)
{
    if (!m_initialHeight)
        m_initialHeight = clampPaneHeight(m_height, m_maximumHeight);
    // Up (a negative translation) makes the pane taller.
    setHeightByUser(clampPaneHeight(*m_initialHeight - translation, m_maximumHeight));
}

void ResizableDetailPane::dragEnded()
{
    // The next drag must take a fresh starting height, or the pane would jump back to where this
    // one began.
    m_initialHeight.reset();
}

void ResizableDetailPane::resetToDefault()
{
    // No lower bound here: the screen's maximum is at least 180.
    setHeightByUser(qMin(resetHeight, m_maximumHeight));
}

void ResizableDetailPane::increment()
{
    setHeightByUser(clampPaneHeight(m_height + accessibilityStep, m_maximumHeight));
}

void ResizableDetailPane::decrement()
{
    setHeightByUser(clampPaneHeight(m_height - accessibilityStep, m_maximumHeight));
}

// The signal comes after the resize, and also when the height has not changed, as when dragging on
// past a limit.
void ResizableDetailPane::setHeightByUser(double height)
{
    m_height = height;
    applyHeight();
    emit paneHeightChanged(height);
}

void ResizableDetailPane::applyHeight()
{
    // Widget heights are whole pixels; rounding only here keeps the fraction in the stored height.
    setFixedHeight(qRound(clampPaneHeight(m_height, m_maximumHeight)));
}

void ResizableDetailPane::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

#include "ResizableDetailPane.moc"
