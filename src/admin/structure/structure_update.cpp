#include "admin/structure/structure_update.h"

#include "admin/structure/code_rows.h"
#include "admin/structure/paid_pays_take_in.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/company_files.h"
#include "dispatch/openers.h"
#include "platform/db/catalogue.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
namespace style = platform::ui::style;

StructureStepFailed::StructureStepFailed(QString step, QString reason)
    : std::runtime_error((step + u": "_s + reason).toStdString()),
      step_(std::move(step)),
      reason_(std::move(reason)) {}

namespace {

// Runs one step; an engine error becomes the failure of that step.
template <typename F>
void step(const QString& text, F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        throw StructureStepFailed(text, e.text());
    }
}

QString indexText(const IndexChange& c) {
    return u"CREATE "_s + (c.index.unique ? u"UNIQUE "_s : QString()) + u"INDEX ["_s +
           c.index.name + u"] ON ["_s + c.table + u"] ("_s + c.index.fields.join(u", "_s) + u')';
}

bool makesTable(const StructurePlan& plan, const QString& table) {
    for (const db::TableDef& t : plan.newTables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A record that the update makes new starts with what the file's data
// already tells of it, so that nothing the earlier program did is lost.
void takeInNewRecords(db::Database& company, const QString& companyFile,
                      const StructurePlan& plan) {
    if (!makesTable(plan, u"Palkkamaksut"_s) || !db::hasTable(company, u"Palkat"_s)) return;
    // The salary file window's settings are the current company's.
    const bool current =
        !core::TietokantaPolku.isEmpty() && QFileInfo(companyFile).absoluteFilePath() ==
                                                QFileInfo(core::TietokantaPolku).absoluteFilePath();
    takeInPaidPays(company, current ? knownSalaryFiles() : QStringList(), QDate::currentDate());
}

}  // namespace

void applyStructurePlan(db::Database& company, const StructurePlan& plan,
                        const StructureProgress& progress) {
    const auto show = [&](const QString& table, const QString& field) {
        if (progress) progress(table, field);
    };
    for (const db::TableDef& t : plan.newTables) {
        show(t.name, {});
        step(u"CREATE TABLE ["_s + t.name + u']', [&] { db::createTable(company, t); });
    }
    for (const NewField& f : plan.newFields) {
        show(f.table, f.field.name);
        step(u"ALTER TABLE ["_s + f.table + u"] ADD ["_s + f.field.name + u']',
             [&] { db::addField(company, f.table, f.field); });
    }
    for (const IndexChange& c : plan.indexChanges) {
        show(c.table, {});
        // The replaced index goes in the same transaction as its successor
        // comes: a failure to make the new one brings the old one back.
        if (!c.replaced.isEmpty()) {
            const QString drop = u"DROP INDEX ["_s + c.replaced + u"] ON ["_s + c.table + u']';
            step(drop, [&] { company.execute(drop); });
        }
        step(indexText(c), [&] { db::createIndex(company, c.table, c.index); });
    }
    for (const QString& statement : plan.deferred) {
        show({}, {});
        step(statement, [&] { company.execute(statement); });
    }
}

StructureUpdateResult updateDatabaseStructure(const QString& companyFile,
                                              const QString& referenceFile,
                                              const QString& ohjelmaKoodi,
                                              const StructureProgress& progress) {
    StructureUpdateResult result;
    try {
        db::Database reference = db::Database::open(referenceFile, {false, true});
        db::Database company = db::Database::open(companyFile, {true, false});
        result.plan = planStructureUpdate(readCatalogue(reference), readCatalogue(company));
        {
            db::Transaction transaction;
            applyStructurePlan(company, result.plan, progress);
            step(u"Palkkamaksut"_s, [&] { takeInNewRecords(company, companyFile, result.plan); });
            step(u"Koodit"_s, [&] { mergeCodeRows(company, reference, ohjelmaKoodi); });
            transaction.commit();
        }
        company.close();
        reference.close();
        result.done = true;
    } catch (const StructureStepFailed& e) {
        result.failure = e.step() + u"\n"_s + e.reason();
    } catch (const platform::Error& e) {
        result.failure = e.text();
    }
    return result;
}

bool lacksReferenceStructure(const QString& companyFile, const QString& referenceFile) {
    db::Database reference = db::Database::open(referenceFile, {.readOnly = true});
    db::Database company = db::Database::open(companyFile, {.readOnly = true});
    const StructurePlan plan =
        planStructureUpdate(readCatalogue(reference), readCatalogue(company));
    return !plan.newTables.isEmpty() || !plan.newFields.isEmpty();
}

bool FileExists(const QString& path) {
    const QFileInfo info(path);
    // A file whose length cannot be read for want of rights still exists.
    return info.exists() && !info.isDir();
}

namespace {

bool english() { return core::KieliKoodi == u"UK"; }

std::unique_ptr<runtime::WaitForm1> progressWindow() {
    auto window = std::make_unique<runtime::WaitForm1>();
    if (english()) {
        window->setWindowTitle(core::TranslText(u"Database Update"_s));
        window->Label1->setText(core::TranslText(u"Updating Database. Wait"_s));
        window->Panel3D1->setText(core::TranslText(u"Table name"_s));
        window->Panel3D2->setText(core::TranslText(u"Field name"_s));
    } else {
        window->setWindowTitle(u"Tietokannan päivitys"_s);
        window->Label1->setText(u"Tietokannan päivitys. Odota"_s);
        window->Panel3D1->setText(u"Taulun nimi"_s);
        window->Panel3D2->setText(u"Kentän nimi"_s);
    }
    // The run does not look at the abort button: the update is one
    // transaction that is not stopped half-way.
    window->Command1->setEnabled(false);
    return window;
}

QString expectedReference() {
    const QString kind = core::OhjelmaKoodi.isEmpty() ? QString() : core::OhjelmaKoodi + u'/';
    return core::shippedDataFolder() + u"templates/"_s + kind + u"Update.mdb"_s;
}

void tellMissing(const QString& finnish, const QString& shown) {
    if (english())
        core::TranslMsgBox(u"File not found. Operation cancelled."_s + u" ("_s + shown + u')',
                           style::Critical);
    else
        platform::ui::MsgBox(finnish, style::Critical);
}

void tellFailure(const QString& failure) {
    if (english())
        platform::ui::MsgBox(core::TranslText(u"The database update failed and nothing of it was "
                                              "saved. The failing step:"_s) +
                                 u"\n\n"_s + failure,
                             style::Critical, core::TranslText(u"Database Update"_s));
    else
        platform::ui::MsgBox(u"Tietokannan päivitys epäonnistui, eikä siitä tallennettu mitään. "
                             "Epäonnistunut vaihe:"_s +
                                 u"\n\n"_s + failure,
                             style::Critical, u"Tietokannan päivitys"_s);
}

void runIncomeTypeUpgrade() {
    const dispatch::Opener* opener = dispatch::findOpener(u"PaivitaTulolajit"_s);
    if (!opener) return;
    dispatch::OpenRequest request;
    request.target = u"PaivitaTulolajit"_s;
    request.show = dispatch::ShowKind::Run;
    opener->open(request);
}

}  // namespace

bool PaivitaTietokanta(QString& path, const std::optional<QString>& option) {
    core::TarkistaVirtualStore();
    if (path.isEmpty()) return false;
    const QString reference = dispatch::referenceDatabase();
    if (reference.isEmpty() || !FileExists(reference)) {
        const QString shown = reference.isEmpty() ? expectedReference() : reference;
        tellMissing(u"Päivityksessä tarvittavaa tietokantaa '"_s + shown +
                        u"' ei löydy.  Keskeytys!"_s,
                    shown);
        return false;
    }
    if (!FileExists(path)) {
        tellMissing(u"Tietokantaa "_s + path.toUpper() + u" ei löydy.  Keskeytys!"_s, path);
        return false;
    }

    dispatch::showWaitPointer();
    StructureUpdateResult result;
    {
        const std::unique_ptr<runtime::WaitForm1> window = progressWindow();
        window->show();
        result = updateDatabaseStructure(path, reference, core::OhjelmaKoodi,
                                         [&](const QString& table, const QString& field) {
                                             if (!table.isEmpty()) window->Panel3D3->setText(table);
                                             window->Panel3D4->setText(field);
                                             QCoreApplication::processEvents();
                                         });
    }
    dispatch::restoreDefaultPointer();
    if (!result.done) {
        tellFailure(result.failure);
        return false;
    }

    const QString summary = english() ? structureSummaryEnglish(result.plan)
                                      : structureSummaryFinnish(result.plan);
    if (summary.isEmpty()) return true;
    if (english()) {
        QString shown = summary;
        shown.replace(u"New fields added to the Database."_s,
                      core::TranslText(u"New fields added to the Database."_s));
        shown.replace(u"Fields of the Database verified."_s,
                      core::TranslText(u"Fields of the Database verified."_s));
        platform::ui::MsgBox(shown, style::Exclamation, core::TranslText(u"Database Update"_s));
    } else if (option) {
        platform::ui::MsgBox(summary, style::Information, u"Tietokannan päivitys"_s);
    }
    if (core::OhjelmaKoodi == u"PALKA") runIncomeTypeUpgrade();
    return true;
}

}  // namespace kx::admin
