#pragma once

// Batch invoice generation and batch deletion of the two contract batch
// windows. The window hands over its grid's rows and its boxes as values;
// the procedures ask their questions through the prompt service, write in
// one transaction that holds the database's write lock, and return what the
// window shows afterwards.

#include "core/viite.h"
#include "invoicing/contracts/batch_parameters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing {

// One grid row as the run reads it: the customer number on the first row of
// a customer's block (empty on its further rows); in the billing-data window
// the billing row's ID (0 when the row has none); in the batch invoicing
// window the product code and the tick of "Maksulaji laskutetaan".
struct InvoiceGridLine {
    QString customer;
    qint64 id = 0;
    QString tuotekoodi;
    bool ticked = true;
};

struct BatchRun {
    BatchWindow window = BatchWindow::Laskutustiedot;
    QList<InvoiceGridLine> rows;  // grid rows 1.. as indexes 0..
    int valittuRivi = 0;          // 0 every customer; else the grid row of one customer's block
    BatchBoxes boxes;
    QString asiakasryhma;  // the customer group shown in the confirmation
    QString valittuja;     // the batch invoicing window's selection label
    core::ReferenceSettings reference;
    bool rfViite = false;  // references in the RF form
};

struct BatchOutcome {
    bool started = false;            // the walk ran (a question or a misfit may stop it before)
    bool completed = false;          // it was committed
    int invoices = 0;                // written (and committed when completed)
    std::optional<long> nextNumber;  // for the next-number box after a completed run
    QStringList zeroTotal;           // customers left without an invoice of 0,00
};

BatchOutcome MuodostaLaskut(platform::db::Database& db, const BatchRun& run);

struct DeletionOutcome {
    bool deleted = false;
    int invoices = 0;
    qint64 rows = 0;
    std::optional<long> nextNumber;
};

// Deletes the invoices whose batch marker is marker, with their rows.
DeletionOutcome LaskujenPoisto(platform::db::Database& db, const QString& marker);

// The end of a committed batch deletion: tells what went and reads the next
// invoice number for the window.
DeletionOutcome deletionDone(platform::db::Database& db, qint64 invoices, qint64 rows);

// The reference settings of the current company record (the prefix, suffix
// and width of its references); the defaults when it cannot be read.
core::ReferenceSettings companyReferenceSettings(platform::db::Database& db);

}  // namespace kx::invoicing
