#include "admin/structure/admin_openers.h"

#include "admin/server/server_windows.h"
#include "admin/structure/code_rows.h"
#include "admin/structure/compact_form.h"
#include "admin/structure/files_check.h"
#include "admin/structure/repair_copy.h"
#include "admin/structure/structure_update.h"
#include "core/database_checks.h"
#include "dispatch/command_table.h"
#include "dispatch/company_files.h"
#include "dispatch/openers.h"
#include "dispatch/permissions.h"
#include "shell/shell_hooks.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace {

dispatch::Opener routine(std::function<void(const dispatch::OpenRequest&)> run) {
    return {[run = std::move(run)](const dispatch::OpenRequest& request) {
                run(request);
                return dispatch::OpenResult{};
            },
            {}};
}

}  // namespace

void installDatabaseServices() {
    core::setStructureUpdate(
        [](QString& file, const std::optional<QString>& option) {
            return PaivitaTietokanta(file, option);
        });
    core::setStructureLack([](const QString& file) {
        const QString reference = dispatch::referenceDatabase();
        if (reference.isEmpty() || !FileExists(reference) || !FileExists(file)) return false;
        return lacksReferenceStructure(file, reference);
    });
    dispatch::registerOpener(u"PaivitaPaattymisSyyt"_s,
                             routine([](const dispatch::OpenRequest&) { PaivitaPaattymisSyyt(); }));
    dispatch::registerOpener(u"KorjaaTietokanta"_s, routine([](const dispatch::OpenRequest& r) {
                                 if (dispatch::refuseForCurrentUser(dispatch::Command::DbRepair))
                                     return;
                                 KorjaaTietokanta(r.argument);
                             }));
    // One maintenance window at a time: loaded by the start procedure and
    // unloaded by the command when it returns.
    static std::unique_ptr<CompactForm> compactForm;
    dispatch::registerOpener(
        u"CompactForm"_s,
        {[](const dispatch::OpenRequest& r) {
             if (!compactForm) compactForm = std::make_unique<CompactForm>();
             if (r.procedure == u"CompactStart") compactForm->CompactStart();
             else if (r.show == dispatch::ShowKind::Modal) compactForm->exec();
             else compactForm->show();
             return dispatch::OpenResult{};
         },
         [] { compactForm.reset(); }});
    installCompactProgress();
    server::registerServerWindows();
    dispatch::registerOpener(u"TarkistaKirjoitussuojaus"_s,
                             routine([](const dispatch::OpenRequest& r) {
                                 TarkistaKirjoitussuojaus(r.argument);
                             }));
    // The termination reasons are the last step of the payroll kind's start.
    shell::shellHooks().payrollCodeTables = [] { PaivitaPaattymisSyyt(); };
}

}  // namespace kx::admin
