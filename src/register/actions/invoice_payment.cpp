// "paivita" on a sales invoice: the invoice paid in full on a given date.

#include "register/actions/invoice_payment.h"

#include "register/orders/order_store.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <cstdlib>

namespace kx::reg {

namespace style = kx::platform::ui::style;
using kx::platform::Money;

namespace {

CashPaymentPosting& posting() {
    static CashPaymentPosting p;
    return p;
}

const QString kTitle = QStringLiteral("Maksusuorituksen kirjaus laskulle");

QString title(bool english) {
    return english ? core::TranslText(QStringLiteral("Payment entry")) : kTitle;
}

void refuse(bool english, const QString& finnish) {
    if (english)
        core::TranslMsgBox(QStringLiteral("Payment entry cannot be used in this context."),
                           style::Information, title(true));
    else
        platform::ui::MsgBox(finnish, style::Information, kTitle);
}

}  // namespace

void setCashPaymentPosting(CashPaymentPosting p) { posting() = std::move(p); }
const CashPaymentPosting& cashPaymentPosting() { return posting(); }

PaymentEntryColumns paymentEntryColumns(bool english) {
    if (english)
        return {QStringLiteral("INVOICE_ID"),     QStringLiteral("DATE"),
                QStringLiteral("DUE_DATE"),       QStringLiteral("TOTAL_INCL_VAT"),
                QStringLiteral("PAYMENTS_TOTAL"), QStringLiteral("UNPAID")};
    return {QStringLiteral("LASKUNRO"), QStringLiteral("PAIVAYS"),   QStringLiteral("ERAPV"),
            QStringLiteral("YHT_MK"),   QStringLiteral("MAKSUT_MK"), QStringLiteral("MAKSAMATTA")};
}

void collectPaymentField(PaymentEntryFields& f, const PaymentEntryColumns& c,
                         const QString& boundColumn, const QString& text) {
    const QString name = boundColumn.toUpper();
    if (name == c.laskunro)
        f.laskunro = text;
    else if (name == c.paivays)
        f.paivays = text;
    else if (name == c.erapv)
        f.erapv = text;
    else if (name == c.yhteensa)
        f.yhteensa = text;
    else if (name == c.maksettu)
        f.maksettu = text;
    else if (name == c.maksamatta)
        f.maksamatta = text;
}

PaymentEntryResult KirjaaLaskunMaksu(platform::db::Database& db, bool english,
                                     const PaymentEntryFields& f) {
    PaymentEntryResult result;
    if (!f.paivays || !f.yhteensa || !f.maksettu || !f.maksamatta) return result;
    const Money total = core::TekstiRahaksi(*f.yhteensa);
    const Money unpaid = core::TekstiRahaksi(*f.maksamatta);
    if (total == Money()) {
        refuse(english, QStringLiteral("Maksua ei voi kirjata, koska laskun summa = 0."));
        return result;
    }
    if (unpaid == Money()) {
        refuse(english,
               QStringLiteral("Maksua ei voi kirjata, koska laskun maksamaton määrä = 0."));
        return result;
    }
    if (total != unpaid) {
        refuse(english, QStringLiteral("Maksua ei kirjata tässä yhteydessä, koska laskulle on jo "
                                       "kirjattu osasuoritus."));
        return result;
    }
    const QString dueText = f.erapv.value_or(QString());
    const QDate due = core::parseDateText(dueText.trimmed());
    if (!core::parseDateText(f.paivays->trimmed()).isValid() || !due.isValid()) {
        refuse(english, QStringLiteral("Maksua ei voi kirjata, koska laskun päiväys tai eräpäivä "
                                       "on virheellinen."));
        return result;
    }

    const std::optional<QString> answer =
        platform::ui::InputBox(english ? core::TranslText(QStringLiteral("Payment date"))
                                       : QStringLiteral("Laskun maksupäivä"),
                               title(english), dueText);
    if (!answer || answer->isEmpty()) return result;
    const QDate paid = core::parseDateText(answer->trimmed());
    if (!paid.isValid()) {
        if (english)
            core::TranslMsgBox(QStringLiteral("Invalid date. Please enter the date in short date "
                                              "format which is defined in Windows local settings."),
                               style::Information, title(true));
        else
            platform::ui::MsgBox(QStringLiteral("Päiväys virheellinen"), style::Information,
                                 kTitle);
        return result;
    }
    if (!english && std::abs(paid.daysTo(due)) > 30) {
        if (platform::ui::MsgBox(QStringLiteral("Maksupäivä ") + *answer +
                                     QStringLiteral(" poikkeaa eräpäivästä yli 30 päivää\n\n"
                                                    "Kirjataanko laskun maksu tälle päivälle?"),
                                 style::YesNo | style::Information,
                                 kTitle) != platform::ui::answer::Yes)
            return result;
    }

    const QString laskunro = f.laskunro.value_or(QString());
    if (!posting()) {
        dispatch::showNotBuilt(title(english), QStringLiteral("KirjaaMaksu"));
        return result;
    }
    bool ok = false;
    std::int64_t tosite = 0;
    posting()(db, laskunro, *answer, ok, tosite);
    if (!ok) return result;
    result.posted = true;
    result.tosite = tosite;
    if (!english)
        platform::ui::MsgBox(QStringLiteral("Lasku ") + laskunro +
                                 QStringLiteral(" kirjattu maksetuksi. Tositenumero ") +
                                 QString::number(tosite),
                             style::Information, kTitle);
    return result;
}

bool webShopPaymentsOffered() {
    if (core::TyoKansio.isEmpty()) return false;
    const QString file = core::TyoKansio + core::YhtionTiedosto(QStringLiteral("Verkkokauppa.txt"));
    try {
        return core::LueTiedostoAsetus(file, QStringLiteral("KirjaaKateismaksut")) ==
               QStringLiteral("1");
    } catch (const platform::Error&) {
        return false;
    }
}

bool offerWebShopPayments(platform::db::Database& db, const QString& firstFieldText) {
    const std::optional<QString> answer = platform::ui::InputBox(
        QStringLiteral("Laskunumero, mistä alkaen kirjataan"),
        QStringLiteral("Verkkokaupan käteismaksujen kirjaus."), firstFieldText);
    if (!answer) return false;
    // The leading number of the answer.
    const QString s = answer->trimmed();
    qsizetype i = 0;
    while (i < s.size() && s[i].isDigit()) ++i;
    if (s.left(i).toLongLong() <= 0) return false;
    QString first = *answer;
    orders::KirjaaKateismaksut(db, first);
    return true;
}

}  // namespace kx::reg
