#include "platform/ui/asking_window.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace kx::platform::ui {

namespace {

// A window a question can belong to: not a menu, a tool tip or another
// passing popup.
bool canAsk(const QWidget* window) {
    if (!window || !window->isWindow() || qobject_cast<const QMenu*>(window)) return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop && type != Qt::Drawer;
}

bool onScreen(const QWidget* window) {
    return window && window->isVisible() && !window->isMinimized() &&
           !window->testAttribute(Qt::WA_DontShowOnScreen);
}

// The windows in the order they were last shown or activated, the latest
// at the end.
class WindowOrder : public QObject {
  public:
    explicit WindowOrder(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (canAsk(window)) cameForward(window);
        }
        return false;
    }

    QWidget* latest() {
        order_.removeIf([](const QPointer<QWidget>& w) { return !w; });
        for (auto it = order_.crbegin(); it != order_.crend(); ++it)
            if (onScreen(*it)) return *it;
        return nullptr;
    }

  private:
    void cameForward(QWidget* window) {
        order_.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
        order_.append(window);
        // The closed ones are dropped above; the list stays short.
        constexpr qsizetype kKept = 64;
        if (order_.size() > kKept) order_.remove(0, order_.size() - kKept);
    }

    QList<QPointer<QWidget>> order_;
};

QPointer<WindowOrder> g_order;

void followWindows() {
    // A program without windows (a command-line tool) has nothing to follow.
    QCoreApplication* application = QCoreApplication::instance();
    if (g_order || !application || !application->inherits("QApplication")) return;
    g_order = new WindowOrder(application);
    application->installEventFilter(g_order);
}

}  // namespace

// Followed from the application's start, so that the order is known before
// the first question.
Q_COREAPP_STARTUP_FUNCTION(followWindows)

QWidget* askingWindow() {
    followWindows();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && onScreen(modal)) return modal;
    QWidget* latest = g_order ? g_order->latest() : nullptr;
    if (latest) return latest;
    return QApplication::activeWindow();
}

}  // namespace kx::platform::ui
