#include "invoicing/imports/product_lines.h"

#include "core/database.h"
#include "core/fixed_width.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

using namespace Qt::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing::imports {

namespace {

using P = FieldParser;

// Blanks only, as the record formats pad with them.
QString trimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return s.mid(a, b - a);
}

QString fieldText(const QString& line, const FixedField& f) {
    return line.mid(f.start - 1, f.length);
}

// A line is a record of the layout when every required field holds its text.
bool isRecordOf(const QString& line, const QList<FixedField>& layout) {
    if (line.size() < 10) return false;
    for (const FixedField& f : layout)
        if (f.required && fieldText(line, f) != QString::fromLatin1(f.required)) return false;
    return true;
}

// An amount as the user reads and types it: the locale's decimal separator,
// two decimals, more only when the amount has them.
QString amountText(Money m) {
    QString t = m.format(core::userLocale(), 4);
    const qsizetype keep = t.size() - 2;
    while (t.size() > keep && t.endsWith(u'0')) t.chop(1);
    return t;
}

Money amountOf(const QString& item) { return core::TekstiRahaksi(item); }

QString textOf(const Value& v) { return core::KentanArvo(v, 10).toText(); }

// Item positions (from 1) of the product group and the name: a delimited line
// has the group first, a fixed-width record the name.
int groupItem(const LineSettings& s) { return s.delimiter.isEmpty() ? 4 : 3; }
int nameItem(const LineSettings& s) { return s.delimiter.isEmpty() ? 3 : 4; }

}  // namespace

const QList<FixedField>& productRecordLayout() {
    static const QList<FixedField> layout = {
        {"Rivitunnus", 1, 1, P::Text, 0, 0, "R"},
        {"Tuotealue", 2, 1, P::Text, 0, 0, nullptr},
        {"Tuotenumero", 3, 9, P::Text, 0, 1, nullptr},
        {"Operaatio", 12, 1, P::Text, 0, 0, nullptr},
        {"Kielikoodi", 13, 3, P::Text, 0, 0, "FIN"},
        {"Voimaantulopvm", 16, 8, P::Date, 0, 0, nullptr},
        {"Tuotteen nimi", 24, 35, P::Text, 0, 3, nullptr},
        {"Nimen jatke", 59, 35, P::Text, 0, 3, nullptr},
        {"Hakumerkki", 94, 20, P::Text, 0, 0, nullptr},
        {"Pikakoodi", 114, 7, P::Text, 0, 0, nullptr},
        {"Alennusryhmä", 121, 6, P::Text, 0, 4, nullptr},
        {"Yksikkö", 127, 3, P::Text, 0, 5, nullptr},
        {"Yksikön paino", 130, 7, P::Number, 3, 0, nullptr},
        {"Yksikön tilavuus", 137, 7, P::Number, 3, 0, nullptr},
        {"Yleisin pakkauskoko", 144, 9, P::Number, 0, 0, nullptr},
        {"Pakkauskoko 1", 153, 9, P::Number, 2, 0, nullptr},
        {"Pakkauskoko 1 alennus", 162, 5, P::Number, 2, 0, nullptr},
        {"Pakkauskoko 2", 167, 9, P::Number, 2, 0, nullptr},
        {"Pakkauskoko 2 alennus", 176, 5, P::Number, 2, 0, nullptr},
        {"Pakkauskoko 3", 181, 9, P::Number, 2, 0, nullptr},
        {"Pakkauskoko 3 alennus", 190, 5, P::Number, 2, 0, nullptr},
        {"Veroluokka", 195, 3, P::Text, 0, 0, nullptr},
        {"Tukkurin hankinta-aika", 198, 2, P::Number, 0, 0, nullptr},
        {"Varastointitunnus", 200, 1, P::Text, 0, 0, nullptr},
    };
    return layout;
}

const QList<FixedField>& priceRecordLayout() {
    static const QList<FixedField> layout = {
        {"Rivitunnus", 1, 1, P::Text, 0, 0, "R"},
        {"Tuotealue", 2, 1, P::Text, 0, 0, nullptr},
        {"Tuotenumero", 3, 9, P::Text, 0, 1, nullptr},
        {"Hintalaji", 12, 2, P::Text, 0, 0, nullptr},
        {"Hinta", 14, 9, P::Number, 2, 6, nullptr},
        {"Voimaantulopvm", 23, 8, P::Date, 0, 0, nullptr},
        {"Aleryhmä", 31, 6, P::Text, 0, 0, nullptr},
        {"Yksikkö", 37, 3, P::Text, 0, 5, nullptr},
    };
    return layout;
}

QStringList SplitRow(const QString& line, ImportSlot slot) {
    QStringList items(6);
    const QList<FixedField>& layout =
        slot == ImportSlot::Products ? productRecordLayout() : priceRecordLayout();
    if (!isRecordOf(line, layout)) return items;
    if (slot == ImportSlot::Products) {
        QStringList name;  // the name and its continuation, a blank between
        for (const FixedField& f : layout) {
            if (f.item == 0) continue;
            const QString text = trimBlanks(fieldText(line, f));
            if (f.item == 3)
                name << text;
            else
                items[f.item - 1] = text;
        }
        items[2] = core::MuunnaSkandit(trimBlanks(name.join(u' ')), 0);
        return items;
    }
    for (const FixedField& f : layout) {
        if (f.item == 0) continue;
        const QString text = trimBlanks(fieldText(line, f));
        if (f.parser != P::Number) {
            items[f.item - 1] = text;
            continue;
        }
        // Hundredths of the currency unit; a price of 0 is no price.
        const Money price = Money::parsePrefix(text).dividedBy(100, Rounding::HalfEven);
        if (!price.isZero()) items[f.item - 1] = price.format(core::userLocale(), 2);
    }
    return items;
}

void ProductCatalogue::load(Database& db) {
    byCode_.clear();
    Recordset rs = db.openRecordset(
        u"SELECT Tuotekoodi, Alennusryhma, Tuoteryhm, Nimike, Yks, Yks_hinta_netto, Alv_pros, "
        "Yks_hinta FROM Tuotteet ORDER BY Tuotekoodi"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        StoredProduct p{rs.value(0), rs.value(1), rs.value(2), rs.value(3),
                        rs.value(4), rs.value(5), rs.value(7), rs.value(6)};
        const QString key = textOf(p.tuotekoodi).toUpper();
        if (!byCode_.contains(key)) byCode_.insert(key, p);
    }
    sizes_ = TextSizes(db, u"Tuotteet"_s);
    loaded_ = true;
}

const StoredProduct* ProductCatalogue::find(const QString& code) const {
    const auto it = byCode_.constFind(code.toUpper());
    return it == byCode_.constEnd() ? nullptr : &*it;
}

void ProductCatalogue::put(const StoredProduct& product) {
    byCode_.insert(textOf(product.tuotekoodi).toUpper(), product);
}

ClassifiedLine classifyLine(const QString& line, const LineSettings& s,
                            const ProductCatalogue& catalogue) {
    ClassifiedLine out;
    const bool fixed = s.delimiter.isEmpty();
    QStringList items = fixed ? SplitRow(line, s.slot) : line.split(s.delimiter);
    if (items.size() < 6 || items[0].isEmpty()) return out;
    if (items.size() > 7) items = items.mid(0, 7);
    out.hasVat = items.size() >= 7;
    const int g = groupItem(s) - 1, m = nameItem(s) - 1;
    const StoredProduct* p = catalogue.find(items[0]);
    if (!p) {
        const int codeSize = catalogue.sizes().size(u"Tuotekoodi"_s);
        if (codeSize > 0 && items[0].size() > codeSize) {
            out.problem = u"Tuotekoodi '"_s + items[0] + u"' on pidempi kuin "_s +
                          QString::number(codeSize) + u" merkkiä, tuotetta ei tallenneta."_s;
            return out;
        }
        out.outcome = LineOutcome::New;
    } else {
        out.outcome = LineOutcome::Changed;
        out.storedCode = textOf(p->tuotekoodi);
        if (fixed) {
            const std::pair<int, const Value*> gaps[] = {
                {1, &p->alennusryhma}, {g, &p->tuoteryhm}, {m, &p->nimike}, {4, &p->yks}};
            for (const auto& [i, stored] : gaps)
                if (items[i].isEmpty() && !stored->isNull()) items[i] = textOf(*stored);
        }
        const Value& storedPrice = s.netPrices ? p->yksHintaNetto : p->yksHinta;
        if (!storedPrice.isNull() && amountOf(items[5]).isZero())
            items[5] = amountText(storedPrice.toMoney());
        const bool same =
            textOf(p->tuotekoodi) == items[0] && textOf(p->alennusryhma) == items[1] &&
            textOf(p->tuoteryhm) == items[g] && textOf(p->nimike) == items[m] &&
            textOf(p->yks) == items[4] &&
            core::KentanArvo(storedPrice, 5).toMoney() == amountOf(items[5]) &&
            (!out.hasVat || core::KentanArvo(p->alvPros, 7).toMoney() == amountOf(items[6]));
        if (same) out.outcome = LineOutcome::Unchanged;
    }
    out.items = items;
    out.cells = QStringList(9);
    for (int k = 1; k <= int(items.size()); ++k)
        out.cells[(fixed ? kFixedColumnMap[k] : k) - 1] = trimBlanks(items[k - 1]);
    if (out.outcome == LineOutcome::New)
        out.cells[7] = u"X"_s;
    else
        out.cells[8] = out.outcome == LineOutcome::Unchanged ? u"-"_s : u"X"_s;
    return out;
}

void storeLine(Database& db, const ClassifiedLine& line, const LineSettings& s,
               ProductCatalogue& catalogue) {
    if (line.outcome != LineOutcome::New && line.outcome != LineOutcome::Changed) return;
    const QStringList& it = line.items;
    const TextSizes& sizes = catalogue.sizes();
    const bool isNew = line.outcome == LineOutcome::New;
    StoredProduct p;
    if (const StoredProduct* stored = catalogue.find(it[0]); stored && !isNew)
        p = *stored;
    else
        p.tuotekoodi = it[0];
    QStringList names;
    QList<Value> values;
    auto set = [&](const QString& field, Value& mirror, const Value& v) {
        names << field;
        values << v;
        mirror = v;
    };
    const struct {
        const char* field;
        int item;
        Value StoredProduct::*mirror;
    } texts[] = {{"Alennusryhma", 2, &StoredProduct::alennusryhma},
                 {"Tuoteryhm", groupItem(s), &StoredProduct::tuoteryhm},
                 {"Nimike", nameItem(s), &StoredProduct::nimike},
                 {"Yks", 5, &StoredProduct::yks}};
    for (const auto& t : texts) {
        const QString& v = it[t.item - 1];
        if (!v.isEmpty())
            set(QString::fromLatin1(t.field), p.*t.mirror,
                sizes.cut(QString::fromLatin1(t.field), v));
    }
    if (!it[5].isEmpty()) {
        if (line.hasVat) set(u"Alv_pros"_s, p.alvPros, Value(amountOf(it[6])));
        const Money amount = amountOf(it[5]);
        const bool noVat = p.alvPros.isNull();
        const Money vat = noVat ? Money() : p.alvPros.toMoney();
        if (s.netPrices) {
            set(u"Yks_hinta_netto"_s, p.yksHintaNetto, Value(amount));
            set(u"Yks_hinta"_s, p.yksHinta,
                noVat ? Value() : Value(grossFromNet(amount, vat, Rounding::HalfEven)));
        } else {
            set(u"Yks_hinta"_s, p.yksHinta, Value(amount));
            set(u"Yks_hinta_netto"_s, p.yksHintaNetto,
                noVat ? Value() : Value(netFromGross(amount, vat, Rounding::HalfEven)));
        }
    }
    if (isNew) {
        QStringList marks(names.size() + 1, u"?"_s);
        db.execute(u"INSERT INTO Tuotteet (Tuotekoodi"_s +
                       (names.isEmpty() ? QString() : u", "_s + names.join(u", "_s)) +
                       u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                   QList<Value>{it[0]} + values);
    } else if (!names.isEmpty()) {
        for (QString& n : names) n += u" = ?"_s;
        db.execute(u"UPDATE Tuotteet SET "_s + names.join(u", "_s) + u" WHERE Tuotekoodi = ?"_s,
                   values + QList<Value>{line.storedCode});
    }
    catalogue.put(p);
}

}  // namespace kx::invoicing::imports
