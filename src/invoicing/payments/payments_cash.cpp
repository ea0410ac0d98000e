// The cash payment of an invoice: one payment for its whole unpaid amount.

#include "core/database.h"
#include "core/date_entry.h"
#include "core/translation.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using kx::platform::Value;

namespace {

void tell(const MaksuSkeema& s, const QString& finnish, const QString& english) {
    if (s.englanti)
        core::TranslMsgBox(english, style::Information);
    else
        platform::ui::MsgBox(finnish, style::Information);
}

QString cashAccount(Database& database, const MaksuSkeema& s) {
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1 FROM %2").arg(q(s.kateismaksutili), q(s.yhtio)),
        db::RecordsetType::Snapshot);
    return rs.eof() ? QString() : core::KentanArvo(rs, 0, 10).toText().trimmed();
}

}  // namespace

void KirjaaMaksu(Database& database, const QString& laskunro, const QString& maksupv,
                 bool& onnistui, std::int64_t& tosite) {
    const MaksuSkeema& s = programKindSchema();
    try {
        const std::optional<std::int64_t> number = typedWholeNumber(laskunro);
        if (!number)
            throw platform::Error(platform::errc::TypeMismatch,
                                  QStringLiteral("Laskunumero virheellinen: ") + laskunro);
        const QString account = cashAccount(database, s);
        if (account.isEmpty()) {
            tell(s,
                 QStringLiteral("Merkitse ensin käteismaksujen tili (kirjanpitotili) laskuttajan "
                                "tietoihin."),
                 QStringLiteral("Please enter the default payment account number (in the chart "
                                "of accounts) to the field 'Payment account' in 'Basic data' / "
                                "'Company'."));
            return;
        }
        const QDate date = core::parseDateText(maksupv.trimmed());
        if (!date.isValid())
            throw platform::Error(db::daoerr::ConversionError,
                                  QStringLiteral("Päiväys virheellinen: ") + maksupv);

        db::WriteTransaction transaction(database);
        db::Recordset invoice = database.openRecordset(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                .arg(q(s.yhteensa), q(s.maksettu), q(s.maksamatta), q(s.laskut), q(s.laskunro)),
            db::RecordsetType::Snapshot, {Value(*number)});
        if (invoice.eof())
            throw platform::Error(db::daoerr::NoCurrentRecord,
                                  QStringLiteral("Laskua %1 ei löydy.").arg(*number));
        const Money total = core::KentanArvo(invoice, 0, 7).toMoney();
        const Money paidBefore = core::KentanArvo(invoice, 1, 7).toMoney();
        const Money unpaid = core::KentanArvo(invoice, 2, 7).toMoney();
        // Read under the lock: a payment saved by another workstation since
        // the caller looked at the invoice makes it a partly paid one.
        if (unpaid != total) {
            transaction.rollback();
            tell(s,
                 QStringLiteral("Laskulle ") + QString::number(*number) +
                     QStringLiteral(" on jo kirjattu maksuja. Maksua ei kirjattu."),
                 QStringLiteral("Payments have already been entered for invoice ") +
                     QString::number(*number) + QStringLiteral(". The payment was not entered."));
            return;
        }
        db::Recordset last = database.openRecordset(
            QStringLiteral("SELECT MAX(%1) FROM %2").arg(q(s.tosite), q(s.maksut)),
            db::RecordsetType::Snapshot);
        tosite = core::KentanArvo(last, 0, 7).toInt() + 1;
        database.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                             .arg(q(s.maksut), q(s.maksunLasku), q(s.maksupv), q(s.maksu),
                                  q(s.tili), q(s.tosite)),
                         {Value(*number), Value(date), Value(unpaid), Value(account),
                          Value(tosite)});
        database.execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                             .arg(q(s.laskut), q(s.maksettu), q(s.maksamatta), q(s.laskunro)),
                         {Value(paidBefore + unpaid), Value(Money()), Value(*number)});
        transaction.commit();
        onnistui = true;
    } catch (const platform::Error& e) {
        tell(s, QStringLiteral("Maksujen kirjaus ei ole käytössä tässä yhteydessä."), e.text());
    }
}

}  // namespace kx::invoicing
