// Template invoices per customer or biller.

#include "register/actions/invoice_templates.h"

#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <cmath>

namespace kx::reg {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using kx::platform::Money;
using kx::platform::Value;

namespace {

const QString kSaveTitle = QStringLiteral("Laskun tallennus vakiolaskuksi");

QString bracket(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

bool numericType(db::FieldType t) {
    return t == db::FieldType::Integer || t == db::FieldType::Long ||
           t == db::FieldType::Currency || t == db::FieldType::Single || t == db::FieldType::Double;
}

// A number typed in the user's locale, as the column keeps it.
std::optional<Value> numberValue(db::FieldType type, const QString& text) {
    bool ok = false;
    const Money m = core::TekstiRahaksi(text, &ok);
    if (!ok) return std::nullopt;
    if (type == db::FieldType::Currency) return Value(m);
    if (type == db::FieldType::Integer || type == db::FieldType::Long)
        return Value(static_cast<std::int64_t>(std::nearbyint(m.toDouble())));
    return Value(m.toDouble());
}

// What a header field writes into the template; nullopt: the column is not
// written at all.
struct Prepared {
    QString column;
    Value value;
};

std::optional<std::int64_t> existingTemplate(db::Database& database, const TemplateTables& t,
                                             std::int64_t owner) {
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(bracket(t.keyColumn), bracket(t.headerTable), bracket(t.ownerColumn)),
        db::RecordsetType::Snapshot, {Value(owner)});
    if (rs.eof()) return std::nullopt;
    return rs.field(0).value().toInt();
}

// A grid cell as its row template column keeps it.
Value cellValue(const std::optional<db::FieldDef>& def, const QString& text) {
    if (!def) return Value(text);  // the insert names the missing column
    if (numericType(def->type)) {
        if (std::optional<Value> v = numberValue(def->type, text)) return *v;
        throw platform::Error(platform::errc::TypeMismatch,
                              QStringLiteral("Numerotieto '%1' on virheellinen.").arg(text));
    }
    if (def->type == db::FieldType::Date) {
        const QDate d = core::parseDateText(text);
        if (!d.isValid())
            throw platform::Error(platform::errc::TypeMismatch,
                                  QStringLiteral("Päiväys %1 virheellinen.").arg(text));
        return Value(d);
    }
    return Value(text);
}

void writeTemplate(db::Database& database, const TemplateSave& save, std::int64_t number,
                   bool replace, const QList<Prepared>& header) {
    const TemplateTables& t = save.tables;
    QStringList names;
    QList<Value> values;
    for (const Prepared& p : header) {
        names << bracket(p.column);
        values << p.value;
    }
    if (replace) {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names) sets << n + QStringLiteral(" = ?");
            values << Value(number);
            database.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                 .arg(bracket(t.headerTable), sets.join(QStringLiteral(", ")),
                                      bracket(t.keyColumn)),
                             values);
        }
    } else {
        names.prepend(bracket(t.keyColumn));
        values.prepend(Value(number));
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(bracket(t.headerTable), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))),
                         values);
    }

    database.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(bracket(t.rowTable), bracket(t.linkColumn)),
                     {Value(number)});
    QList<std::optional<db::FieldDef>> defs;
    for (const QString& c : save.grid.columns)
        defs << (c.isEmpty() ? std::nullopt : db::fieldDef(database, t.rowTable, c));
    for (const QStringList& row : save.grid.rows) {
        QStringList rowNames{bracket(t.linkColumn)};
        QList<Value> rowValues{Value(number)};
        for (qsizetype c = 0; c < row.size() && c < save.grid.columns.size(); ++c) {
            const QString& name = save.grid.columns[c];
            if (name.isEmpty() || row[c].isEmpty()) continue;
            // The link column is the template's own, whatever the grid shows.
            if (name.compare(t.linkColumn, Qt::CaseInsensitive) == 0) continue;
            rowNames << bracket(name);
            rowValues << cellValue(defs[c], row[c]);
        }
        QStringList marks;
        for (qsizetype i = 0; i < rowNames.size(); ++i) marks << QStringLiteral("?");
        database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(bracket(t.rowTable), rowNames.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))),
                         rowValues);
    }
}

}  // namespace

// A copied reference would let a payment of the new invoice be booked to the
// old one; copied payments would show the new invoice paid.
TemplateTables salesTemplateTables() {
    return {
        QStringLiteral("Laskut"),
        QStringLiteral("LASKUT_MALLI"),
        QStringLiteral("Laskunro"),
        QStringLiteral("As_nro"),
        QStringLiteral("AJORIVIT_MALLI"),
        QStringLiteral("Lasku_nro"),
        {QStringLiteral("Laskunro"), QStringLiteral("Pankkiviite"), QStringLiteral("Viivakoodi"),
         QStringLiteral("Maksut_mk"), QStringLiteral("Maksamatta"), QStringLiteral("MAKSUTILANNE"),
         QStringLiteral("Laskun tila")}};
}

TemplateTables purchaseTemplateTables() {
    return {QStringLiteral("OSTOLASK"),
            QStringLiteral("OSTOLASK_MALLI"),
            QStringLiteral("NRO"),
            QStringLiteral("AS_NRO_HAK"),
            QStringLiteral("ORIVIT_MALLI"),
            QStringLiteral("LASKU_NRO"),
            {QStringLiteral("NRO"), QStringLiteral("LASKUNRO"), QStringLiteral("VIITENRO"),
             QStringLiteral("MAKSUT_MK"), QStringLiteral("MAKSAMATTA"),
             QStringLiteral("MAKSUTILANNE"), QStringLiteral("TOSITE"), QStringLiteral("Tiedosto")}};
}

TemplateSaveResult TallennaVakiolasku(db::Database& database, const TemplateSave& save) {
    TemplateSaveResult result;
    const TemplateTables& t = save.tables;
    bool ownerOk = false;
    const std::int64_t owner = save.ownerText.trimmed().toLongLong(&ownerOk);
    if (!ownerOk) {
        // Without an owner the template could never be found again.
        platform::ui::MsgBox(QStringLiteral("Merkitse laskulle ensin asiakas."), style::Information,
                             kSaveTitle);
        return result;
    }
    try {
        // The checks and questions come before the write lock is taken.
        const std::optional<std::int64_t> found = existingTemplate(database, t, owner);
        if (found) {
            if (platform::ui::MsgBox(QStringLiteral("Asiakkaalle on jo tallennettu vakiolasku.\n\n"
                                                    "Korvataanko vakiolaskun tiedot?"),
                                     style::YesNo | style::Exclamation,
                                     kSaveTitle) != platform::ui::answer::Yes)
                return result;
        } else {
            const QString question =
                save.customerFieldFilled
                    ? QStringLiteral("Tallennetaanko laskun tiedot asiakkaan vakiolaskuksi?")
                    : QStringLiteral("Tallennetaanko laskun tiedot vakiolaskuksi?");
            if (platform::ui::MsgBox(question, style::YesNo | style::Exclamation, kSaveTitle) !=
                platform::ui::answer::Yes)
                return result;
        }

        QList<Prepared> header;
        const db::TableDef main = db::tableDef(database, t.mainTable);
        for (const TemplateField& f : save.fields) {
            const db::FieldDef* def = main.field(f.column);
            if (!def) continue;
            if (t.ownColumn(f.column)) {
                // Written empty, so a template kept before holds it no more.
                if (db::fieldDef(database, t.headerTable, f.column))
                    header << Prepared{f.column, Value()};
                continue;
            }
            if (numericType(def->type)) {
                if (f.text.isEmpty()) {
                    header << Prepared{f.column, Value()};
                } else if (std::optional<Value> v = numberValue(def->type, f.text)) {
                    header << Prepared{f.column, *v};
                } else {
                    platform::ui::MsgBox(QStringLiteral("Numerotieto '") + f.title +
                                             QStringLiteral("' on virheellinen."),
                                         style::Exclamation);
                    result.refusedField = f.index;
                    return result;
                }
            } else if (def->type == db::FieldType::Date) {
                header << Prepared{f.column, Value()};
            } else if (def->type == db::FieldType::Text) {
                const int size = def->size > 0 ? def->size : 255;
                header << Prepared{f.column, Value(f.text.left(size))};
            }
        }

        for (;;) {
            try {
                db::WriteTransaction transaction(database);
                std::int64_t number = 0;
                if (found) {
                    number = *found;
                } else {
                    db::Recordset last = database.openRecordset(
                        QStringLiteral("SELECT MAX(%1) FROM %2")
                            .arg(bracket(t.keyColumn), bracket(t.headerTable)),
                        db::RecordsetType::Snapshot);
                    const Value max = last.eof() ? Value() : last.field(0).value();
                    number = max.isNull() ? 1001 : max.toInt() + 1;
                }
                writeTemplate(database, save, number, found.has_value(), header);
                transaction.commit();
                result.saved = true;
                result.number = number;
                return result;
            } catch (const platform::Error& e) {
                if (core::KasitteleVirhe(e) != platform::ui::answer::Retry) return result;
            }
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    return result;
}

std::optional<TemplateRecord> HaeVakiolasku(db::Database& database, const TemplateTables& t,
                                            std::int64_t number) {
    TemplateRecord record;
    {
        db::Recordset rs =
            database.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                       .arg(bracket(t.headerTable), bracket(t.keyColumn)),
                                   db::RecordsetType::Snapshot, {Value(number)});
        if (rs.eof()) return std::nullopt;
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (!t.ownColumn(rs.field(i).name()))
                record.header.insert(rs.field(i).name().toUpper(), rs.field(i).value());
    }
    const bool numbered = db::fieldDef(database, t.rowTable, QStringLiteral("RIVI")).has_value();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                      .arg(bracket(t.rowTable), bracket(t.linkColumn));
    if (numbered) sql += QStringLiteral(" ORDER BY [RIVI]");
    for (db::Recordset rs =
             database.openRecordset(sql, db::RecordsetType::Snapshot, {Value(number)});
         !rs.eof(); rs.moveNext()) {
        QHash<QString, Value> row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name().toUpper(), rs.field(i).value());
        record.rows << row;
    }
    return record;
}

bool vakiolaskuSaaKorvata(const QStringList& fieldTexts) {
    for (const QString& text : fieldTexts) {
        if (text.isEmpty() || text == u"0") continue;
        return platform::ui::MsgBox(
                   QStringLiteral("Laskulle on jo tallennettu tietoja.\n\nJatketaanko?"),
                   style::YesNo | style::Exclamation,
                   QStringLiteral("Laskun haku vakiolaskusta")) == platform::ui::answer::Yes;
    }
    return true;
}

QString templateValueText(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return {};
        case Value::Kind::Money:
            return value.toMoney().toText(2).replace(QLatin1Char('.'),
                                                     core::userLocale().decimalPoint());
        case Value::Kind::Double:
            return core::userLocale().toString(value.toDouble(), 'g', 15);
        case Value::Kind::Date:
            return value.toDate().toString(core::GetShortDateFormat());
        default:
            return value.toText();
    }
}

}  // namespace kx::reg
