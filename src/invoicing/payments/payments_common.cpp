#include "core/database.h"
#include "core/translation.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

namespace kx::invoicing {

namespace db = kx::platform::db;
using kx::platform::Value;

QString& MaksuRivi::solu(int sarake) {
    switch (sarake) {
        case 1: return laskunro;
        case 2: return maksupv;
        case 3: return tili;
        case 4: return tosite;
        case 5: return selite;
        default: return maksu;
    }
}

const QString& MaksuRivi::solu(int sarake) const {
    return const_cast<MaksuRivi*>(this)->solu(sarake);
}

std::optional<double> typedNumber(const QString& text) {
    QString t = text;
    t.remove(u' ');
    if (t.isEmpty()) return 0.0;
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') ++i;
    const qsizetype digitsFrom = i;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) continue;
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        return std::nullopt;
    }
    if (i == digitsFrom) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<std::int64_t> typedWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const std::int64_t n = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

Money maksujenSumma(Database& database, const MaksuSkeema& s, std::int64_t laskunro) {
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT SUM(%1) AS Maksut FROM %2 WHERE %3 = ?")
            .arg(q(s.maksu), q(s.maksut), q(s.maksunLasku)),
        db::RecordsetType::Snapshot, {Value(laskunro)});
    return core::KentanArvo(rs, 0, 7).toMoney();
}

Money paivitaLaskunMaksut(Database& database, const MaksuSkeema& s, std::int64_t laskunro) {
    const Money paid = maksujenSumma(database, s, laskunro);
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(s.yhteensa), q(s.laskut), q(s.laskunro)),
        db::RecordsetType::Snapshot, {Value(laskunro)});
    if (rs.eof())
        throw platform::Error(db::daoerr::NoCurrentRecord,
                              QStringLiteral("Laskua %1 ei löydy.").arg(laskunro));
    const Money total = core::KentanArvo(rs, 0, 7).toMoney();
    database.execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                         .arg(q(s.laskut), q(s.maksettu), q(s.maksamatta), q(s.laskunro)),
                     {Value(paid), Value(total - paid), Value(laskunro)});
    return paid;
}

int ilmoita(const MaksuSkeema& s, const QString& teksti, int tyyli, const QString& otsikko) {
    if (s.englanti)
        return core::TranslMsgBox(teksti, tyyli,
                                  otsikko.isEmpty() ? QStringLiteral("Payment entry") : otsikko);
    return platform::ui::MsgBox(teksti, tyyli,
                                otsikko.isEmpty() ? QStringLiteral("Maksujen kirjaus") : otsikko);
}

}  // namespace kx::invoicing
