#include "shell/window_services.h"

#include "core/context.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

bool isProgramWindow(QWidget* w, const QWidget* main) {
    if (!w || w == main || !w->isWindow()) return false;
    if (qobject_cast<QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        type == Qt::Desktop || type == Qt::SubWindow)
        return false;
    const QString name = w->objectName();
    return name != u"frmApplication" && name != u"appMenu";
}

void closeWindow(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        sub->close();
    else
        w->close();
}

bool anyVisible() {
    for (QWidget* w : programWindows())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

QList<QWidget*> programWindows() {
    QList<QWidget*> windows;
    MDIForm1* main = MDIForm1::instance();
    if (main && main->mdiArea)
        for (QMdiSubWindow* sub : main->mdiArea->subWindowList()) windows << sub;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isProgramWindow(w, main)) windows << w;
    return windows;
}

bool NaytaAvoinLomake(const QString& caption) {
    for (QWidget* w : programWindows()) {
        if (w->windowTitle().compare(caption, Qt::CaseInsensitive) != 0) continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (sub->isMinimized()) sub->showNormal();
            sub->hide();
            sub->show();
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        } else {
            w->hide();
            w->show();
            w->raise();
            w->activateWindow();
        }
        return true;
    }
    return false;
}

// A closed window is deleted later, from the event loop, and holds its
// database connection until then. The command that follows works on the
// database alone, so the deletions happen before it starts: the step
// returns when the closed windows' connections are closed.
static bool deleteClosedWindows(bool closed) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

bool SuljeTietoikkunat() {
    try {
        for (QWidget* w : programWindows())
            if (!w->isVisible()) closeWindow(w);
        if (!anyVisible()) return deleteClosedWindows(true);
        const QString prompt =
            core::englishEdition()
                ? core::TranslText(u"This action closes all active data editing windows!"_s) +
                      u"\n\n"_s + core::TranslText(u"Continue?"_s)
                : u"Tämä toiminta sulkee ensin avoinna olevat tietojen ylläpitoikkunat!"_s +
                      u"\n\n"_s + u"Jatketaanko?"_s;
        const int pressed = platform::ui::MsgBox(
            prompt, platform::ui::style::OkCancel + platform::ui::style::Information);
        if (pressed != platform::ui::answer::Ok) return false;
        return deleteClosedWindows(closeProgramWindows());
    } catch (...) {
        return false;
    }
}

bool closeProgramWindows() {
    for (QWidget* w : programWindows()) closeWindow(w);
    return !anyVisible();
}

}  // namespace kx::shell
