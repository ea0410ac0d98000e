#include "bookkeeping/companies/company_openers.h"

#include "bookkeeping/companies/KPitoYhtiot.h"
#include "bookkeeping/companies/balance_check.h"
#include "bookkeeping/companies/report_values.h"
#include "bookkeeping/companies/year_opening.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database_checks.h"
#include "dispatch/openers.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"
#include "runtime/handover.h"
#include "runtime/slct_filter.h"
#include "runtime/wait_form1.h"
#include "shell/MDIForm1.h"
#include "shell/window_services.h"

#include <QListWidget>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

using dispatch::OpenRequest;
using dispatch::OpenResult;

void refreshStatusBar() {
    if (shell::MDIForm1* main = shell::MDIForm1::instance()) core::PaivitaTilarivi(main);
}

// The shared progress window for a long run; its abort button stops it.
struct Progress {
    explicit Progress(const QString& caption) {
        window = std::make_unique<runtime::WaitForm1>();
        window->setWindowTitle(caption);
        window->show();
    }
    std::function<bool()> stop() const {
        runtime::WaitForm1* w = window.get();
        return [w] { return w->abortRequested(); };
    }
    std::unique_ptr<runtime::WaitForm1> window;
};

void registerRun(const QString& target, std::function<OpenResult(const OpenRequest&)> run) {
    dispatch::Opener opener;
    opener.open = std::move(run);
    dispatch::registerOpener(target, opener);
}

// A report value of the current database.
void registerValue(const QString& target,
                   QString (*value)(platform::db::Database&, bool)) {
    registerRun(target, [value](const OpenRequest&) {
        platform::db::Database db =
            platform::db::Database::open(core::TietokantaPolku, {.readOnly = true});
        OpenResult r;
        r.answer = value(db, core::englishEdition());
        return r;
    });
}

int chooseInList(const QList<PeriodEntry>& list, int current, bool english) {
    runtime::SlctFilter dialog;
    for (const PeriodEntry& e : list) dialog.List1->addItem(e.text);
    if (current >= 0) dialog.List1->setCurrentRow(current);
    dialog.setWindowTitle(english ? u"Accounting period"_s : u"Tilikauden vaihto"_s);
    runtime::ValintaTulos.clear();
    dialog.exec();
    // Escape leaves the choice empty: it cancels.
    if (runtime::ValintaTulos.isEmpty()) return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].text == runtime::ValintaTulos && dialog.List1->currentRow() == i) return i;
    return -1;
}

}  // namespace

bool IkkunatJaivatAuki() { return !shell::SuljeTietoikkunat(); }

void registerCompanyOpeners() {
    registerRun(u"Saldotarkistus"_s, [](const OpenRequest&) {
        if (IkkunatJaivatAuki()) return OpenResult{};
        SaldotarkistusNykyinen(false);
        return OpenResult{};
    });
    registerRun(u"SiirtoEdVuodelta"_s, [](const OpenRequest&) {
        if (IkkunatJaivatAuki()) return OpenResult{};
        Progress p(core::englishEdition() ? u"Copying the Chart of Accounts"_s
                                          : u"Taseen ja tuloslaskelman siirto"_s);
        SiirtoEdVuodelta(core::TietokantaPolku, p.stop());
        return OpenResult{};
    });
    registerRun(u"SeuraavanVuodenAvaus"_s, [](const OpenRequest&) {
        if (IkkunatJaivatAuki()) return OpenResult{};
        const YearOpening r = SeuraavanVuodenAvaus(core::TietokantaPolku);
        OpenResult out;
        if (r.done) {
            core::TietokantaPolku = r.newPath;
            core::TarkistaTietokantaversio();
            refreshStatusBar();
            out.accepted = true;
        }
        return out;
    });
    registerRun(u"TilikaudenVaihto"_s, [](const OpenRequest&) {
        const bool english = core::englishEdition();
        if (IkkunatJaivatAuki()) return OpenResult{};
        const PeriodChange c = TilikaudenVaihto(
            core::TietokantaPolku, english, core::IniTiedosto, core::TilikausiTeksti,
            [english](const QList<PeriodEntry>& list, int current) {
                return chooseInList(list, current, english);
            });
        OpenResult out;
        out.accepted = c.changed;
        if (c.path != core::TietokantaPolku && !currentAccess().allows(c.path)) {
            platform::ui::MsgBox(u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty "
                                 "oikeuksia yhtiöihin."_s,
                                 platform::ui::style::Exclamation);
            out.accepted = false;
            return out;
        }
        if (c.path != core::TietokantaPolku) {
            core::TietokantaPolku = c.path;
            core::TarkistaTietokantaversio();
        }
        return out;
    });
    registerRun(u"IkkunatJaivatAuki"_s, [](const OpenRequest&) {
        OpenResult out;
        out.accepted = IkkunatJaivatAuki();
        return out;
    });
    registerValue(u"MaxTilinumero"_s, &MaxTilinumero);
    registerValue(u"TilivuodenAlkuPvm"_s, &TilivuodenAlkuPvm);
    registerValue(u"ViimeinenTositePvm"_s, &ViimeinenTositePvm);
    registerValue(u"YlinTiliryhmaNimi"_s, &YlinTiliryhmaNimi);
}

}  // namespace kx::bookkeeping
