#include "filings/vat/vat_formulas.h"

#include "platform/db/recordset.h"
#include "platform/report/report.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
using platform::Money;

namespace {

QString textOf(const db::Recordset& rs, const QString& field) {
    const platform::Value v = rs.value(field);
    return v.isNull() ? QString() : v.toText();
}

}  // namespace

std::optional<ReportCompany> reportCompany(db::Database& database, const QString& programKind) {
    QString sql, nameField, idField;
    if (programKind == u"KIRJA") {
        sql = u"SELECT * FROM [Määrittelyt] ORDER BY [ID]"_s;
        nameField = u"Yhtiön nimi"_s;
        idField = u"YTunnus"_s;
    } else if (programKind == u"PALKA") {
        sql = u"SELECT * FROM Yhtio"_s;
        nameField = u"Nimi"_s;
        idField = u"LYTunnus"_s;
    } else {
        return std::nullopt;
    }
    db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot);
    if (rs.eof()) return std::nullopt;
    return ReportCompany{textOf(rs, nameField), textOf(rs, idField), textOf(rs, u"Yhteyshenkilo"_s),
                         textOf(rs, u"Puhelin"_s)};
}

QList<RptFormula> FillRptFormulas(const std::optional<ReportCompany>& company,
                                  const QString& recordText) {
    const ReportCompany c = company.value_or(ReportCompany{});
    QList<RptFormula> formulas = {
        {u"Yhtionimi"_s, c.name},
        {u"Ytunnus"_s, c.businessId},
        {u"Yhteyshenkilo"_s, c.contactPerson},
        {u"Puhelin"_s, c.telephone},
    };
    bool inRecord = false;
    for (const QString& line : recordText.split(u"\r\n"_s)) {
        const QStringList parts = line.split(u':');
        const QString code = parts.value(0);
        const QString value = parts.value(1);
        if (code == u"000") {
            inRecord = value == u"VSRALVKV";
            continue;
        }
        if (code == u"999") {
            inRecord = false;
            continue;
        }
        if (!inRecord) continue;
        if (code == u"010" || code == u"050" || code == u"052" || code == u"053" || code == u"056")
            formulas << RptFormula{u"A"_s + code, value};
        else if (code >= u"301" && code <= u"320" && code.size() == 3)
            formulas << RptFormula{u"A"_s + code, Money::parse(value.trimmed()).value_or(Money())};
    }
    return formulas;
}

QString formulaLine(const RptFormula& formula) {
    const bool number = formula.value.kind() == platform::Value::Kind::Money;
    return formula.name + u'=' +
           (number ? platform::report::formulaNumber(formula.value.toMoney())
                   : platform::report::formulaText(formula.value.toText()));
}

}  // namespace kx::filings::vat
