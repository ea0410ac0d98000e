#include "payroll/imports/tax_cards.h"

#include "core/iban.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/money.h"
#include "register/fields/code_lists.h"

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
            u"SELECT HenkiloId, Sotu, Nimi, Veromuoto, Elmperinta, Pankkitili FROM Palkansaajat "
            "WHERE Sotu = ? ORDER BY HenkiloId"_s,
            platform::db::RecordsetType::Snapshot, {Value(code)});
        if (rs.eof() || !rs.text(3).trimmed().isEmpty()) continue;
        const std::int64_t id = rs.value(0).toInt();
        const bool listed = std::any_of(
            out.begin(), out.end(), [id](const MissingTaxCard& m) { return m.henkiloId == id; });
        if (!listed) out.push_back({id, rs.text(1), rs.text(2), rs.text(4), rs.text(5)});
    }
    return out;
}

QStringList pensionSystems(platform::db::Database& db) {
    QStringList out;
    if (const std::optional<QString> list = reg::readCodeListText(db, u"ELÄKEJÄRJESTELMÄ"_s))
        for (const QString& item : reg::codeListItems(*list))
            if (!item.isEmpty()) out << item;
    if (out.isEmpty()) out = QStringList{u"TYEL"_s, u"YEL"_s, u"MYEL"_s};
    return out;
}

QString payAccountStored(const QString& account) {
    const QString typed = account.trimmed();
    if (core::isDomesticAccount(typed)) return core::TilinumeroIBAN(typed);
    return core::ibanElectronicForm(typed);
}

QString payAccountProblem(const QString& account) {
    const QString typed = account.trimmed();
    if (typed.isEmpty()) return {};
    const bool domestic = core::isDomesticAccount(typed);
    const QString machine = domestic ? core::TilinumeroKonekieliseksi(typed) : QString();
    if (domestic && (machine.isEmpty() || machine == core::kAccountError))
        return u"Pankkitili '"_s + typed + u"' on virheellinen."_s;
    if (!domestic && !core::IBANOk(core::ibanElectronicForm(typed))) {
        const QString reason = core::ibanProblem(core::ibanElectronicForm(typed));
        return u"Pankkitili '"_s + typed + u"' on virheellinen"_s +
               (reason.isEmpty() ? QString() : u": "_s + reason) + u'.';
    }
    return {};
}

QString saveTypedTaxCards(platform::db::Database& db, const std::vector<TypedTaxCard>& rows) {
    const QStringList systems = pensionSystems(db);
    QStringList problems;
    for (const TypedTaxCard& r : rows) {
        QStringList wrong;
        if (!r.card.veromuoto.trimmed().isEmpty()) wrong << taxCardProblem(r.card);
        const QString pension = r.elmPerinta.trimmed();
        if (!pension.isEmpty() && !systems.contains(pension, Qt::CaseInsensitive))
            wrong << u"El.maksuperintä '"_s + pension + u"' ei ole luettelossa."_s;
        wrong << payAccountProblem(r.pankkitili);
        wrong.removeAll(QString());
        if (!wrong.isEmpty()) problems << r.employee.nimi + u": "_s + wrong.join(u' ');
    }
    if (!problems.isEmpty())
        return u"Verokortteja ei tallennettu. Korjaa seuraavat rivit:\n\n"_s + problems.join(u'\n');
    QList<Value> written;
    platform::db::WriteTransaction transaction(db);
    for (const TypedTaxCard& r : rows) {
        const std::int64_t id = r.employee.henkiloId;
        bool wrote = false;
        if (!r.card.veromuoto.trimmed().isEmpty()) {
            writeTaxCard(db, id, r.card);
            wrote = true;
        }
        if (const QString pension = r.elmPerinta.trimmed().toUpper();
            !pension.isEmpty() && pension != r.employee.elmPerinta) {
            db.execute(u"UPDATE Palkansaajat SET Elmperinta = ? WHERE HenkiloId = ?"_s,
                       {Value(pension), Value(id)});
            wrote = true;
        }
        if (const QString account = payAccountStored(r.pankkitili);
            !account.isEmpty() && account != r.employee.pankkitili) {
            db.execute(u"UPDATE Palkansaajat SET Pankkitili = ? WHERE HenkiloId = ?"_s,
                       {Value(account), Value(id)});
            wrote = true;
        }
        if (wrote) written << Value(id);
    }
    transaction.commit();
    // The import's message sends the user to the employee register: one
    // open on a person saved here shows the card and keeps what is typed.
    if (!written.isEmpty())
        platform::DataControl::recordsWritten(u"Palkansaajat"_s, u"HenkiloId"_s, written);
    return {};
}

}  // namespace kx::payroll::imports
