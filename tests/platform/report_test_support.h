#pragma once

// Helpers of the report-engine tests: a definition written to a file and
// opened, run against a database, and the statements the engine logged.

#include "common/test_support.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>
#include <memory>

namespace kx::test {

inline platform::report::Report openDefinition(const TempFolder& folder, const QString& name,
                                               const QString& text) {
    writeFileBytes(folder.file(name), text.toUtf8());
    return platform::report::Report::open(folder.file(name));
}

inline platform::report::RunContext contextFor(const platform::db::Database& db) {
    platform::report::RunContext c;
    c.db = db;
    c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    c.printDate = QDate(2025, 3, 14);
    return c;
}

// The printed texts of each band row, in print order, cells joined with "|".
inline QStringList bandTexts(const platform::report::Document& document) {
    QStringList out;
    for (const platform::report::TabularRow& row : document.rows()) {
        QStringList cells;
        for (const platform::report::TabularCell& cell : row.cells) cells << cell.text;
        out << cells.join(u'|');
    }
    return out;
}

// The standard output of a checking tool (qpdf, pdftotext, zbarimg, ...).
inline QString tool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The statements the engine logs while the object lives.
class StatementLog {
  public:
    StatementLog() {
        instance() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("kx.report.debug=true"));
        previous_ = qInstallMessageHandler(&StatementLog::handle);
    }
    ~StatementLog() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QStringLiteral("kx.report.debug=false"));
        instance() = nullptr;
    }
    const QStringList& statements() const { return statements_; }

  private:
    static StatementLog*& instance() {
        static StatementLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (instance() && QLatin1String(context.category) == QLatin1String("kx.report"))
            instance()->statements_ << message;
    }
    QStringList statements_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace kx::test
