#pragma once

// What the billing tests share: made-up words of the same lengths as the
// vendor's for the annual-fee line texts (so that the 100-character
// fall-backs fall at the same codes), and rows of a query as texts.

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "tools/billing/billing_settings.h"

#include "common/test_support.h"

#include <QFile>
#include <QStringList>
#include <string>

namespace kx::test {

inline tools::billing::BillingSettings billingTestWords() {
    using namespace Qt::Literals::StringLiterals;
    tools::billing::BillingSettings s = tools::billing::defaultBillingSettings();
    s.programsWord = u"Mabrinto ohjelmis"_s;
    s.annualFeeWord = u"vuosihinta"_s;
    s.groupVerto = u"RYHMA-A"_s;
    s.groupsKr = {u"RYHMA-B"_s, u"RYHMA-C"_s};
    s.monthlyGroups = {u"RYHMA-A"_s, u"RYHMA-B"_s, u"RYHMA-A-3 KK"_s};
    s.monthlyText = u"Testiohjelmien käyttöoikeus 1-3 käyttäjää"_s;
    s.starterGroup = u"ALOITUSRYHMA"_s;
    s.starterWord = u"ALOITUS"_s;
    s.editionP = u"ALFA-MAXI-painos"_s;
    s.editionQ = u"BETAS-painos"_s;
    s.editionT = u"Toimistopaino"_s;
    s.modules = {{u'K', u"Tilinpitoa"_s}, {u'L', u"Myyntiää"_s},       {u'P', u"Palkka"_s},
                 {u'O', u"Hanki"_s},      {u'V', u"Hyllyjä"_s},        {u'W', u"Vesilaskutus"_s},
                 {u'J', u"Jäsenluettelot"_s}, {u'S', u"Sopimuslaskenta"_s}};
    return s;
}

// A contract-billing database of the program's own structure, made as a
// copy of the shipped template under the given file name.
inline platform::db::Database billingDatabaseCopy(const QString& file) {
    QFile::copy(dataPath(QStringLiteral("templates/SOPIM.mdb")), file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return platform::db::Database::open(file);
}

// Each row's values as texts joined by "|".
inline QStringList queryRows(platform::db::Database& d, const QString& sql) {
    QStringList out;
    platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.value(i).toText();
        out << cells.join(u'|');
    }
    return out;
}

// Texts compared as UTF-8, so that a failure prints them readably.
inline std::string u8(const QString& text) { return text.toStdString(); }
inline std::string u8(const QStringList& list) { return list.join(u'\n').toStdString(); }

}  // namespace kx::test
