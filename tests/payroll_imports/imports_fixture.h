#pragma once

// A payroll company for the pay import tests, with one-value queries.

#include "payroll/payroll_fixture.h"

namespace kx::test {

class ImportCompany : public PayrollCompany {
  protected:
    // The first value of a query as text; "<none>" without a row.
    QString text(const QString& sql) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
    }
    int count(const QString& sql) { return text(sql).toInt(); }
    // The first column of every row of a query, as texts.
    QStringList texts(const QString& sql) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) out << rs.text(0);
        return out;
    }
};

}  // namespace kx::test
