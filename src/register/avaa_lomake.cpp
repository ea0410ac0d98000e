#include "register/avaa_lomake.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/server_sql.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/fields/decimals.h"
#include "register/register_window.h"
#include "runtime/controls.h"
#include "shell/MDIForm1.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace {

QPointer<RegisterWindow> g_last;

// Ends the modal show when the twin hides itself or is gone.
class HideWatcher : public QObject {
  public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_->quit();
        return false;
    }

  private:
    QEventLoop* loop_;
};

bool keyFieldEmpty(RegisterWindow* w) {
    QLineEdit* key = w->text1(0);
    return key && runtime::tagOf(key).contains(u"KeyField"_s, Qt::CaseInsensitive) &&
           key->text().isEmpty();
}

void findByCriterion(RegisterWindow* w, const QString& criterion) {
    auto& rs = w->Data1.recordset();
    if (!rs.isOpen()) return;
    try {
        if (core::TietokantaTyyppi == 1) {
            // The server window holds one record: it is narrowed to the
            // first record that meets the criterion instead, when there is one.
            const QString before = w->Data1.recordSource();
            const QString main = w->label(u"lblMainSelect"_s)->text();
            w->Data1.setRecordSource(core::selectBase(main) + u"WHERE "_s + criterion);
            w->Data1.refresh();
            if (w->Data1.recordset().recordCount() == 0) {
                w->Data1.setRecordSource(before);
                w->Data1.refresh();
            }
            w->Data1.showRecord();
            w->Data1_Reposition();
            return;
        }
        if (rs.findFirst(criterion)) {
            w->Data1.showRecord();
            w->Data1_Reposition();
        }
    } catch (const platform::Error&) {
    }
}

// A window on an empty list shows a new record with its table's first free
// key (1001 in an empty table); it is written only when the user saves it or
// leaves it, and a window closed with nothing typed into it writes nothing.
// True when the record was made.
bool startFirstRecord(RegisterWindow* w) {
    if (core::TietokantaTyyppi >= 2 || !w->Data1.recordset().isOpen()) return false;
    if (w->Data1.recordset().recordCount() >= 1) return false;
    w->Data1.addNew();
    if (QLineEdit* key = w->text1(0)) {
        key->setText(w->nextKeyForNewRecord());
        platform::DataControl::setDataChanged(key, true);
    }
    w->showStartingValues();
    if (const DefinitionActions& actions = definitionActions(w->definitionName());
        actions.firstRecord)
        actions.firstRecord(*w);
    return true;
}

// A modeless window lives in the main window's area from before its load,
// so that the load restores the place and state of the child window the user
// sees (a maximised window opens maximised, not as a bare title bar).
QMdiSubWindow* embedInMainWindow(QWidget* w) {
    auto* main = shell::MDIForm1::instance();
    if (!main || !main->mdiArea) return nullptr;
    QMdiSubWindow* sub = main->mdiArea->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

// A window whose load failed goes with the child window around it.
void discard(QWidget* w, QMdiSubWindow* sub) {
    if (sub)
        delete sub;
    else
        delete w;
}

// A new window comes to the front of the main window's area, also in front
// of a maximised one, and gets the focus.
void showInMainWindow(QWidget* w, QMdiSubWindow* sub) {
    if (sub) {
        const Qt::WindowStates restored = sub->windowState();
        if (restored.testFlag(Qt::WindowMaximized))
            sub->showMaximized();
        else if (restored.testFlag(Qt::WindowMinimized))
            sub->showMinimized();
        else
            sub->show();
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->raise();
    }
    w->show();
}

}  // namespace

RegisterWindow* lastOpenedRegisterWindow() { return g_last; }

void AvaaLomake(std::optional<int> modal, std::optional<QString> criterion) {
    using dispatch::LatausKeskeytetty;
    g_last = nullptr;
    if (!modal || *modal == 0) {
        auto* w = new Main_sub();
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = embedInMainWindow(w);
        w->Form_Load();
        if (LatausKeskeytetty) {
            discard(w, sub);
            return;
        }
        if (modal && criterion) findByCriterion(w, *criterion);
        bool made = false;
        if (!modal) {
            QLineEdit* key = w->text1(0);
            if (key && key->text().isEmpty()) {
                if (keyFieldEmpty(w) && w->windowTitle() == u"Toimitusten tallennus") {
                    discard(w, sub);
                    LatausKeskeytetty = true;
                    platform::ui::MsgBox(u"Toimittamattomia tilauksia ei löydy."_s,
                                         platform::ui::style::Information,
                                         u"Toimitusten tallennus"_s);
                    return;
                }
                made = startFirstRecord(w);
            }
            Desimaalit(w);
        }
        g_last = w;
        showInMainWindow(w, sub);
        if (made) w->rememberUntouchedNewRecord();
        return;
    }
    auto* w = new Main_sub2();
    registerOpenedTwin(w);
    w->Form_Load();
    if (LatausKeskeytetty) {
        delete w;
        return;
    }
    const bool asNew = criterion && criterion->compare(u"uusi"_s, Qt::CaseInsensitive) == 0;
    if (criterion && core::TietokantaTyyppi < 2) {
        if (asNew)
            w->DataNavigate(u"uusi"_s);
        else
            findByCriterion(w, *criterion);
    }
    // On an empty table the modal window, too, starts a new record to type
    // into: a key shown on no record left nothing to save at the close.
    bool made = false;
    if (keyFieldEmpty(w)) {
        if (!asNew) made = startFirstRecord(w);
        if (!made) w->text1(0)->setText(w->nextKeyForNewRecord());
    }
    g_last = w;
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    w->installEventFilter(&watcher);
    QPointer<RegisterWindow> guard(w);
    w->show();
    if (made) w->rememberUntouchedNewRecord();
    if (w->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

namespace {

// Bound fields show and take numbers and dates in the user's formats.
void installFieldFormats() {
    platform::DataControl::setValueFormatter(
        [](const platform::Value& v, platform::db::FieldType t) {
            using platform::db::FieldType;
            const QLocale locale = core::userLocale();
            switch (t) {
                case FieldType::Date: {
                    const QDateTime d = v.toDateTime();
                    if (!d.isValid()) return v.toText();
                    QString text = locale.toString(d.date(), core::GetShortDateFormat());
                    if (d.time() != QTime(0, 0)) text += u' ' + d.time().toString(u"HH:mm:ss"_s);
                    return text;
                }
                case FieldType::Currency:
                case FieldType::Single:
                case FieldType::Double:
                    return v.toText().replace(u'.', locale.decimalPoint());
                default:
                    return v.toText();
            }
        });
    platform::DataControl::setTextConverter([](const QString& text, platform::db::FieldType t) {
        using platform::db::FieldType;
        const QLocale locale = core::userLocale();
        switch (t) {
            case FieldType::Date: {
                const QDate d = core::parseDateText(text);
                return d.isValid() ? platform::Value(d) : platform::Value(text);
            }
            case FieldType::Boolean:
            case FieldType::Byte:
            case FieldType::Integer:
            case FieldType::Long:
            case FieldType::Currency:
            case FieldType::Single:
            case FieldType::Double: {
                QString plain = text.trimmed();
                plain.remove(locale.groupSeparator());
                plain.remove(u' ');
                plain.remove(QChar(0xA0));
                plain.replace(locale.decimalPoint(), u"."_s);
                return platform::Value(plain);
            }
            default:
                return platform::Value(text);
        }
    });
}

}  // namespace

void installRegisterWindows() {
    installFieldFormats();
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        AvaaLomake(request.modal, request.criterion);
        dispatch::OpenResult r;
        r.latausKeskeytetty = dispatch::LatausKeskeytetty;
        return r;
    };
    dispatch::registerOpener(u"AvaaLomake"_s, opener);
}

}  // namespace kx::reg
