#pragma once

// The formula values of the printed periodic VAT return
// ("Kausiveroilmoitus.rpt"): the company's name, business id, contact
// person and telephone, and one value for each field of the record. The
// values are typed (text or number); the report command gets them as
// formula literals, so a quote in a name stays a quote.

#include "platform/db/database.h"
#include "platform/value.h"

#include <QList>
#include <QString>

namespace kx::filings::vat {

struct RptFormula {
    QString name;
    platform::Value value;  // a text or a Money
    bool operator==(const RptFormula&) const = default;
};

struct ReportCompany {
    QString name;
    QString businessId;
    QString contactPerson;
    QString telephone;
};

// The company record of the program kind: "KIRJA" the first row of
// Määrittelyt, "PALKA" that of Yhtio; nullopt for any other kind or no row.
std::optional<ReportCompany> reportCompany(platform::db::Database& db, const QString& programKind);

// The formulas (FillRptFormulas): the four company values (empty texts
// without a company), then, for the lines of a VSRALVKV record in order,
// A010, A050, A052, A053 and A056 as texts and A301 to A320 as numbers.
QList<RptFormula> FillRptFormulas(const std::optional<ReportCompany>& company,
                                  const QString& recordText);

// The formula as a "FORMULA=" value: name, "=" and the literal.
QString formulaLine(const RptFormula& formula);

}  // namespace kx::filings::vat
