#include "payroll/window/payroll_openers.h"

#include "core/database.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "payroll/upgrades.h"
#include "payroll/window/code_pickers.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/window/payroll_report_openers.h"
#include "platform/db/database.h"
#include "shell/MDIForm1.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

QPointer<Palkkaformi> g_window;

// The upgrades work on the current company database.
template <typename F>
dispatch::OpenResult onCurrentDatabase(F upgrade) {
    dispatch::OpenResult result;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) || !db.isOpen()) {
        result.flag = -1;
        return result;
    }
    result.accepted = upgrade(db);
    return result;
}

dispatch::OpenResult openPaySlip(const dispatch::OpenRequest&) {
    dispatch::OpenResult result;
    // One window: while it is open the command opens no second one.
    if (g_window) return result;
    auto* w = new Palkkaformi;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = nullptr;
    if (auto* main = shell::MDIForm1::instance(); main && main->mdiArea) {
        sub = main->mdiArea->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window = w;
    if (!w->open()) {
        result.latausKeskeytetty = true;
        if (sub)
            delete sub;
        else
            delete w;
        return result;
    }
    if (sub) {
        // The child's activation and deactivation within the main window's
        // area are the window's own: the first one displays the last pay.
        auto active = std::make_shared<bool>(false);
        QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, w,
                         [w, sub, active](QMdiSubWindow* now) {
                             if (now == sub && !*active) {
                                 *active = true;
                                 w->Form_Activate();
                             } else if (now != sub && *active) {
                                 *active = false;
                                 w->Form_Deactivate();
                             }
                         });
        sub->show();
        w->show();
        sub->mdiArea()->setActiveSubWindow(sub);
        if (!*active) {
            *active = true;
            w->Form_Activate();
        }
    } else {
        w->show();
        w->Form_Activate();
    }
    return result;
}

}  // namespace

Palkkaformi* palkkaformiWindow() { return g_window; }

void registerPayrollOpeners() {
    registerPayrollReportOpeners();
    registerPayrollColumnBehaviours();
    dispatch::registerOpener(u"Palkkaformi"_s, {&openPaySlip, [] {
                                                    if (g_window) g_window->close();
                                                }});
    dispatch::registerOpener(u"PaivitaPalkkakaudet"_s,
                             {[](const dispatch::OpenRequest&) {
                                  return onCurrentDatabase([](platform::db::Database& db) {
                                      PaivitaPalkkakaudet(db);
                                      return true;
                                  });
                              },
                              {}});
    dispatch::registerOpener(u"PaivitaTulolajit"_s,
                             {[](const dispatch::OpenRequest&) {
                                  return onCurrentDatabase([](platform::db::Database& db) {
                                      return PaivitaTulolajit(db);
                                  });
                              },
                              {}});
}

}  // namespace kx::payroll
