// Changing and deleting a saved payment.

#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/text.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/catalogue.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using kx::platform::Value;

namespace {

// How often a database kept busy by another workstation is tried again at
// once before the error handler is asked.
constexpr int kBusyRetries = 3;

int fieldSize(Database& database, const QString& table, const QString& field) {
    for (const db::FieldDef& f : db::tableDef(database, table).fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return f.size > 0 ? f.size : 255;
    return 255;
}

void notFound(const MaksuSkeema& s, const QString& id, const QString& finnishEnd,
              const QString& english) {
    if (s.englanti)
        ilmoita(s, english, style::Information);
    else
        ilmoita(s, QStringLiteral("Maksua (Järj.nro=") + id + QStringLiteral(") ei löydy!  ") + finnishEnd,
                style::Information, QStringLiteral("Maksutietojen haku"));
}

}  // namespace

bool MuutaMaksua(Database& database, const MaksuSkeema& s, const QString& id, QString& arvo,
                 int sarake) {
    const std::optional<std::int64_t> key = typedWholeNumber(id);
    Value value;
    QString column;
    if (sarake == 2) {
        QString completed = arvo;
        core::TaydennaPvm(completed);
        const QDate date = core::parseDateText(completed);
        if (!date.isValid()) return false;
        arvo = completed;
        value = Value(date);
        column = s.maksupv;
    } else if (sarake == 3) {
        value = Value(arvo.left(fieldSize(database, s.maksut, s.tili)));
        column = s.tili;
    } else if (sarake == 5) {
        const QString text = s.englanti ? arvo : core::SiistiTeksti(arvo).left(24);
        value = Value(text.left(fieldSize(database, s.maksut, s.selite)));
        column = s.selite;
    } else {
        return false;
    }
    std::int64_t changed = 0;
    if (key)
        changed = database.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                       .arg(q(s.maksut), q(column), q(s.maksuId)),
                                   {value, Value(*key)});
    if (changed == 0) {
        notFound(s, id, QStringLiteral("Maksua ei voi muuttaa"),
                 QStringLiteral("Payment not found! Payment cannot be changed"));
        return true;
    }
    return false;
}

bool PoistaMaksu(Database& database, const MaksuSkeema& s, const QString& id) {
    const std::optional<std::int64_t> key = typedWholeNumber(id);
    int busy = 0;
    for (;;) {
        try {
            db::WriteTransaction transaction(database);
            db::Recordset payment;
            if (key)
                payment = database.openRecordset(
                    QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                        .arg(q(s.maksunLasku), q(s.selite), q(s.maksut), q(s.maksuId)),
                    db::RecordsetType::Snapshot, {Value(*key)});
            if (!key || payment.eof()) {
                transaction.rollback();
                notFound(s, id, QStringLiteral("Maksua ei voi poistaa"),
                         QStringLiteral("Payment not found! Payment cannot be deleted."));
                return true;
            }
            const std::int64_t invoice = core::KentanArvo(payment, 0, 7).toInt();
            const QString description = core::KentanArvo(payment, 1, 10).toText();
            payment.close();
            if (!s.englanti && description == QStringLiteral("ASUMISTUKI")) {
                db::Recordset state = database.openRecordset(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(q(s.laskunTila), q(s.laskut), q(s.laskunro)),
                    db::RecordsetType::Snapshot, {Value(invoice)});
                if (!state.eof()) {
                    const std::int64_t bits =
                        static_cast<std::int64_t>(core::leadingNumber(core::KentanArvo(state, 0, 10).toText()));
                    const std::int64_t cleared = bits & ~std::int64_t(1);
                    const QString digit = QStringLiteral("%1").arg(cleared, 2, 10, QChar(u'0')).right(1);
                    database.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                         .arg(q(s.laskut), q(s.laskunTila), q(s.laskunro)),
                                     {Value(digit), Value(invoice)});
                }
            }
            database.execute(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(q(s.maksut), q(s.maksuId)),
                {Value(*key)});
            paivitaLaskunMaksut(database, s, invoice);
            transaction.commit();
            return false;
        } catch (const platform::Error& e) {
            if (e.number() == db::daoerr::Locked && ++busy <= kBusyRetries) continue;
            // Everything of the delete is one transaction: it is repeated
            // whole or left whole, never continued half-way.
            if (core::KasitteleVirhe(e) == answer::Retry) {
                busy = 0;
                continue;
            }
            return false;
        }
    }
}

}  // namespace kx::invoicing
