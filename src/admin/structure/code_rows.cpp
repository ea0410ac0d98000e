#include "admin/structure/code_rows.h"

#include "core/context.h"
#include "core/database.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
using platform::Value;

namespace {

constexpr int kText = 10;

QString textOf(const db::Recordset& rs, const QString& field) {
    return core::KentanArvo(rs, field, kText).toText();
}

QString textOf(const db::Recordset& rs, int index) {
    return core::KentanArvo(rs, index, kText).toText();
}

struct CodeTable {
    QString table;
    QString key;
    QString text;  // empty: the translation rows, every column by position
};

std::optional<CodeTable> codeTableOf(const QString& kind) {
    if (kind == u"PALKA") return CodeTable{u"Koodit"_s, u"KoodiNimi"_s, u"KoodiTeksti"_s};
    if (kind == u"INVOI") return CodeTable{u"dictionary"_s, u"language_code"_s, {}};
    if (kind == u"BOOKK") return CodeTable{u"codes"_s, u"code_name"_s, u"code_text"_s};
    return std::nullopt;
}

// The column positions of a translation row that are copied: all but the
// row's own key and the language.
QList<int> copiedColumns(const db::Recordset& rs) {
    QList<int> out;
    const QStringList names = rs.fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString lower = names.at(i).toLower();
        if (lower != u"id" && lower != u"language_code") out << i;
    }
    return out;
}

void mergeRow(db::Database& company, const CodeTable& t, const db::Recordset& ref,
              const QList<int>& columns) {
    const QString key = textOf(ref, t.key);
    db::Recordset own = company.openRecordset(u"SELECT * FROM ["_s + t.table + u"] WHERE ["_s +
                                                  t.key + u"] = ?"_s,
                                              db::RecordsetType::Dynaset, {Value(key)});
    if (!t.text.isEmpty()) {
        if (own.eof()) {
            own.addNew();
            own.setValue(t.key, Value(key));
            own.setValue(t.text, ref.value(t.text));
            own.update();
        } else if (textOf(own, t.text).isEmpty()) {
            own.edit();
            own.setValue(t.text, ref.value(t.text));
            own.update();
        }
        own.close();
        return;
    }
    // Translation columns pair by position: the company's table has the
    // reference's columns in the reference's order.
    const bool adding = own.eof();
    if (adding) {
        own.addNew();
        own.setValue(t.key, Value(key));
    } else {
        own.edit();
    }
    for (int i : columns) {
        if (i >= own.fieldCount()) break;
        if (adding || textOf(own, i).isEmpty()) own.setValue(i, ref.value(i));
    }
    own.update();
    own.close();
}

}  // namespace

void mergeCodeRows(db::Database& company, const db::Database& reference, const QString& kind) {
    const std::optional<CodeTable> t = codeTableOf(kind);
    if (!t) return;
    db::Database source = reference;
    db::Recordset ref = source.openRecordset(u"SELECT * FROM ["_s + t->table + u']',
                                             db::RecordsetType::Snapshot);
    const QList<int> columns = copiedColumns(ref);
    for (; !ref.eof(); ref.moveNext()) {
        if (textOf(ref, t->key).isEmpty()) continue;
        mergeRow(company, *t, ref, columns);
    }
    ref.close();
}

QString terminationReasonList() {
    static const QStringList reasons = {
        u"1 Oma irtisanoutuminen"_s,
        u"2 Muu syy"_s,
        u"3 Henkilöstä riippuva syy"_s,
        u"4 Tuotannolliset ja taloudelliset syyt"_s,
        u"5 Työsuhteen päättyminen yhteisestä sopimuksesta"_s,
        u"6 Eläkkeelle siirtyminen"_s,
        u"7 Määräaikaisen palvelussuhteen päättyminen"_s,
    };
    return u"\r\n"_s + reasons.join(u"\r\n"_s);
}

bool terminationReasonsDiffer(const QString& companyText) {
    return !companyText.contains(core::SiistiTeksti(terminationReasonList()), Qt::CaseSensitive);
}

QString terminationReasonQuestion(const QString& companyText) {
    return u"Yhtiön koodistossa palvelussuhteen päättymisen syykoodit ovat nyt: "_s + u"\r\n"_s +
           core::SiistiTeksti(companyText) + u"\r\n\r\n"_s + u"Tulorekisterin koodisto on:"_s +
           terminationReasonList() + u"\r\n\r\n"_s + u"Päivitetäänkö koodit tälle yhtiölle?"_s;
}

void PaivitaPaattymisSyyt() {
    namespace style = platform::ui::style;
    try {
        db::Database database;
        if (core::TietokantaTyyppi == 0)
            database = db::Database::open(core::TietokantaPolku);
        else if (!core::AvaaTietokanta(database))
            return;
        db::Recordset rs = database.openRecordset(
            u"SELECT Kooditeksti FROM Koodit WHERE Koodinimi = 'PAATTYMISSYY'"_s);
        if (rs.eof()) return;
        const QString text = textOf(rs, u"Kooditeksti"_s);
        if (!terminationReasonsDiffer(text)) return;
        if (platform::ui::MsgBox(terminationReasonQuestion(text),
                                 style::YesNo + style::Information) != platform::ui::answer::Yes)
            return;
        rs.edit();
        rs.setValue(u"Kooditeksti"_s, Value(terminationReasonList()));
        rs.update();
        rs.close();
        database.close();
    } catch (...) {
        // The payroll windows work with the list the company has.
    }
}

}  // namespace kx::admin
