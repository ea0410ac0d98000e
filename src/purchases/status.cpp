#include "purchases/status.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>
#include <vector>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::Money;
using platform::Value;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

const QString kTitle = u"Maksutilanteen selvitys"_s;

QString shortDate(const Value& value) {
    if (value.isNull()) return QString();
    return core::userLocale().toString(value.toDate(), core::GetShortDateFormat());
}

struct Payment {
    Value amount;
    Value date;
};

// The payments by invoice number, each invoice's rows in the order stored:
// one read instead of a search per invoice.
std::map<qint64, std::vector<Payment>> paymentsByInvoice(platform::db::Database& db) {
    std::map<qint64, std::vector<Payment>> out;
    for (Recordset rs = db.openRecordset(
             u"SELECT LASKU_NRO, MAKSUT_MK, MAKSUPV FROM OMAKSUT WHERE LASKU_NRO IS NOT NULL "
             u"ORDER BY LASKU_NRO, ID"_s,
             RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        out[rs.value(0).toInt()].push_back({rs.value(1), rs.value(2)});
    return out;
}

}  // namespace

StatusEnd OstojenMaksutilanne(platform::db::Database& db, const QString& cutOffText,
                              runtime::WaitForm1& wait) {
    const QDate cutOff = core::parseDateText(cutOffText);
    if (!cutOff.isValid())
        throw platform::Error(13, u"Päiväys "_s + cutOffText + u" virheellinen."_s);

    wait.setWindowTitle(kTitle);
    wait.Label1->setText(u"Maksutilanne "_s + cutOffText + u".  Odota!"_s);
    wait.Panel3D1->setText(u"OSTOLASKUT"_s);
    wait.Panel3D2->setText(u"MAKSUT"_s);
    wait.show();

    const auto payments = paymentsByInvoice(db);
    int seen = 0, within = 0, counted = 0;
    for (Recordset rs = db.openRecordset(
             u"SELECT NRO, LASKUNRO, PAIVAYS, TOIMITUSPV, LASKU_MK FROM OSTOLASK"_s,
             RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (wait.abortRequested()) {
            wait.hide();
            return StatusEnd::Aborted;
        }
        const Value nro = rs.value(0);
        const QString number = rs.value(1).toText();
        const Value invoiceDate = rs.value(2);
        if (++seen > 10) {
            wait.Panel3D3->setText(number + u"  "_s + shortDate(invoiceDate));
            seen = 0;
        }
        Money sum;
        const Value delivery = rs.value(3);
        if (delivery.isNull() || delivery.toText().isEmpty()) {
            const int answer = ui::MsgBox(
                u"Toimituspäivä puuttuu, lasku "_s + number + u"  "_s + shortDate(invoiceDate) +
                    u".\r\n\r\nMerkitäänkö toimituspäiväksi laskutuspäivä?"_s,
                ui::style::OkCancel | ui::style::Exclamation, kTitle);
            if (answer != ui::answer::Ok) {
                ui::MsgBox(u"Maksutilanteen selvitys keskeytetty."_s,
                           ui::style::OkCancel | ui::style::Exclamation, kTitle);
                wait.hide();
                return StatusEnd::Cancelled;
            }
            db.execute(u"UPDATE OSTOLASK SET TOIMITUSPV = PAIVAYS WHERE NRO = ?"_s, {nro});
        }
        if (invoiceDate.isNull()) {
            ui::MsgBox(u"Virhe!  Laskun päiväys puuttuu, nro: "_s +
                       (nro.isNull() ? u"0"_s : nro.toText()));
        } else if (invoiceDate.toDate() <= cutOff) {
            const QString key = nro.toText();
            if (++within > 10) {
                wait.Panel3D4->clear();
                within = 0;
            }
            const auto found = payments.find(nro.toInt());
            if (found != payments.end()) {
                for (const Payment& payment : found->second) {
                    if (payment.amount.isNull()) continue;
                    if (payment.date.isNull()) {
                        ui::MsgBox(u"Virhe!  Maksupäivä puuttuu, lasku nro "_s + key);
                        continue;
                    }
                    if (payment.date.toDate() > cutOff) continue;
                    if (++counted > 10) {
                        wait.Panel3D4->setText(shortDate(payment.date) + u"  "_s +
                                               payment.amount.toMoney().format(core::userLocale(), 2));
                        counted = 0;
                    }
                    sum += payment.amount.toMoney();
                }
            }
        }
        const Value total = rs.value(4);
        db.execute(u"UPDATE OSTOLASK SET MAKSUTILANNE = ? WHERE NRO = ?"_s,
                   {total.isNull() ? Value() : Value(total.toMoney() - sum), nro});
    }
    wait.hide();
    return StatusEnd::Finished;
}

void registerPaymentStatusRoutine() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        platform::db::Database db;
        core::AvaaTietokanta(db);
        runtime::WaitForm1 wait;
        const StatusEnd end = OstojenMaksutilanne(db, request.values.value(0), wait);
        dispatch::OpenResult result;
        result.accepted = end == StatusEnd::Finished;
        return result;
    };
    dispatch::registerOpener(u"OstojenMaksutilanne"_s, opener);
}

}  // namespace kx::purchases
