#pragma once

// The structure update of a company database: the plan of structure_plan.h
// applied to the file, with the kind's code rows merged from the reference,
// all in one transaction, so that the file either has the reference's
// structure afterwards or is as it was.

#include "admin/structure/structure_plan.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kx::admin {

// A step of the update that the engine refused; the whole update has then
// been rolled back.
class StructureStepFailed : public std::runtime_error {
  public:
    StructureStepFailed(QString step, QString reason);
    const QString& step() const { return step_; }
    const QString& reason() const { return reason_; }

  private:
    QString step_;
    QString reason_;
};

// Called with the table and field in hand, for the progress window.
using StructureProgress = std::function<void(const QString& table, const QString& field)>;

// Applies the plan to the open company database inside the caller's
// transaction: tables, fields and indexes first (a differing index is
// dropped and made again), then the deferred statements. Throws
// StructureStepFailed naming the step that failed.
void applyStructurePlan(platform::db::Database& company, const StructurePlan& plan,
                        const StructureProgress& progress = {});

struct StructureUpdateResult {
    bool done = false;  // the update committed (also when nothing had to change)
    StructurePlan plan;
    QString failure;  // why not, when it did not
};

// Updates the company file to the reference file's structure and merges the
// kind's code rows, in one transaction; on any failure nothing of it stays.
// Shows nothing. The file is opened exclusively.
StructureUpdateResult updateDatabaseStructure(const QString& companyFile,
                                              const QString& referenceFile,
                                              const QString& ohjelmaKoodi,
                                              const StructureProgress& progress = {});

// True when the company file lacks a table or field that the reference file
// has: the program's windows need them, whatever version the file carries.
// Only reads.
bool lacksReferenceStructure(const QString& companyFile, const QString& referenceFile);

// FileExists: the file's length can be read, or reading it is refused.
bool FileExists(const QString& path);

// The structure update as the program runs it (installed as the core's
// PaivitaTietokanta): the reference of the current program kind, the
// progress window, the messages and summary in the edition's language, and
// the payroll kind's income-type upgrade after a run with changes.
bool PaivitaTietokanta(QString& path, const std::optional<QString>& option);

}  // namespace kx::admin
