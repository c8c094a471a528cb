#include "platform/ui/windowmanager.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Waits on a window for its first exposure, then hands the action to the event loop and goes.
class ExposureWatch : public QObject
{
public:
    ExposureWatch(QWidget &widget, QWindow &window, std::function<void()> action)
        : QObject(&widget), m_widget(widget), m_action(std::move(action))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, &m_widget, std::move(m_action));
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_widget;
    std::function<void()> m_action;
};

} // namespace

void showMaximisedOnScreen(QWidget &window)
{
    // Setting the geometry before a window manager maximises the window would make it the
    // geometry to restore to: the whole screen, with the title bar above its top edge.
    if (!windowManagerMaximises()) {
        if (const QScreen *screen = window.screen())
            window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
}

void whenOnScreen(QWidget &window, std::function<void()> action)
{
    QWindow *handle = window.windowHandle();
    if (handle && !handle->isExposed())
        new ExposureWatch(window, *handle, std::move(action));
    else
        QTimer::singleShot(0, &window, std::move(action));
}
