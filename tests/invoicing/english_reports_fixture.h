#pragma once

// The English invoicing demo company for one test: its database copied into
// a fresh folder and made the current company of the English edition, and
// the shipped English report files run on it the way the report road runs
// them (the menu item's formula values and sort fields, no selection unless
// the test gives one).

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <memory>

namespace kx::test {

// A report item of the built-in English menu text.
struct EnglishMenuItem {
    QString caption;
    QString function;
    QString reportFile;
    QStringList formulas;  // "Name=value" of its FORMULA= lines
    QStringList sorts;     // "+Table.Field" of its SORTFIELD lines
};

// Every item of a menu text that names a report file, in menu order.
std::vector<EnglishMenuItem> englishReportItems(const QString& menuFile);

class EnglishDemo {
  public:
    EnglishDemo();
    ~EnglishDemo();

    // Opens the shipped file (its name looked up without regard to case),
    // gives it the item's formula values and sort fields and the selection,
    // and runs it.
    std::shared_ptr<const platform::report::Document> run(const EnglishMenuItem& item,
                                                          const QString& selection = {});
    std::shared_ptr<const platform::report::Document> run(const QString& file,
                                                          const QString& selection = {},
                                                          const QStringList& formulas = {});
    // The payment status as of a date ("d.m.yyyy"), as the unpaid-invoice
    // items compute it before their report runs.
    void paymentStatusAt(const QString& date);
    void execute(const QString& sql);

    TempFolder folder;
    QString path;
    platform::db::Database db;
};

}  // namespace kx::test
