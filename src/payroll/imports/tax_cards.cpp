#include "payroll/imports/tax_cards.h"

#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/money.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {

using platform::Money;
using platform::Value;

std::optional<Money> number(const QString& text) {
    QString t = text.trimmed();
    t.remove(u' ');
    t.remove(QChar(0xA0));
    if (t.isEmpty()) return Money();
    // Twenty digits are no income limit: wrong, not an overflow that ends
    // the whole save.
    try {
        return Money::parse(t);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

Value stored(const QString& text) {
    const std::optional<Money> m = number(text);
    return text.trimmed().isEmpty() || !m ? Value() : Value(*m);
}

}  // namespace

const QStringList& withholdingMethods() {
    static const QStringList methods{u"KUMULATIIVINEN"_s,      u"KIINTEÄ TULORAJA"_s,
                                     u"TYÖKORVAUS EI SOTUA"_s, u"LÄHDEVERO EI SOTUA"_s,
                                     u"LÄHDEVERO JA SOTU"_s,   u"KAUSITTAINEN"_s};
    return methods;
}

std::optional<TaxCard> importRowTaxCard(const QStringList& row) {
    const QString method = row.value(9).trimmed().toUpper();
    if (method.isEmpty()) return std::nullopt;
    return TaxCard{method, row.value(10).trimmed(), row.value(11).trimmed(),
                   row.value(12).trimmed()};
}

QString taxCardProblem(const TaxCard& card) {
    if (!withholdingMethods().contains(card.veromuoto.trimmed().toUpper()))
        return u"Verolask.tapa '"_s + card.veromuoto + u"' ei ole luettelossa."_s;
    const struct {
        const QString& text;
        const char16_t* caption;
        bool percentage;
    } fields[] = {{card.perusprosentti, u"Peruspros", true},
                  {card.lisaprosentti, u"Lisäpros", true},
                  {card.tuloraja, u"Tuloraja", false}};
    for (const auto& f : fields) {
        const std::optional<Money> m = number(f.text);
        if (!m || m->isNegative() || (f.percentage && *m > Money::fromUnits(100)))
            return QString::fromUtf16(f.caption) + u" '"_s + f.text + u"' on virheellinen."_s;
    }
    return {};
}

void writeTaxCard(platform::db::Database& db, std::int64_t henkiloId, const TaxCard& card) {
    db.execute(
        u"UPDATE Palkansaajat SET Veromuoto = ?, Perusprosentti = ?, Lisaprosentti = ?, "
        "Tuloraja = ? WHERE HenkiloId = ?"_s,
        {Value(card.veromuoto.trimmed().toUpper()), stored(card.perusprosentti),
         stored(card.lisaprosentti), stored(card.tuloraja), Value(henkiloId)});
}

std::vector<MissingTaxCard> missingTaxCards(platform::db::Database& db, const QStringList& codes) {
    std::vector<MissingTaxCard> out;
    for (const QString& code : codes) {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT HenkiloId, Sotu, Nimi, Veromuoto FROM Palkansaajat WHERE Sotu = ? "
            "ORDER BY HenkiloId"_s,
            platform::db::RecordsetType::Snapshot, {Value(code)});
        if (rs.eof() || !rs.text(3).trimmed().isEmpty()) continue;
        const std::int64_t id = rs.value(0).toInt();
        const bool listed = std::any_of(
            out.begin(), out.end(), [id](const MissingTaxCard& m) { return m.henkiloId == id; });
        if (!listed) out.push_back({id, rs.text(1), rs.text(2)});
    }
    return out;
}

QString saveTypedTaxCards(platform::db::Database& db, const std::vector<TypedTaxCard>& rows) {
    QStringList problems;
    for (const TypedTaxCard& r : rows) {
        if (r.card.veromuoto.trimmed().isEmpty()) continue;
        const QString problem = taxCardProblem(r.card);
        if (!problem.isEmpty()) problems << r.employee.nimi + u": "_s + problem;
    }
    if (!problems.isEmpty())
        return u"Verokortteja ei tallennettu. Korjaa seuraavat rivit:\n\n"_s + problems.join(u'\n');
    platform::db::WriteTransaction transaction(db);
    for (const TypedTaxCard& r : rows)
        if (!r.card.veromuoto.trimmed().isEmpty()) writeTaxCard(db, r.employee.henkiloId, r.card);
    transaction.commit();
    return {};
}

}  // namespace kx::payroll::imports
