// Entering a payment row: the cell checks, the invoice of the row, the
// proposals for a new row and the save.

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <algorithm>
#include <cmath>

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;
using kx::platform::Value;

namespace {

int notice(const MaksuSkeema& s, const QString& finnish, const QString& english,
           int buttons = style::OkOnly) {
    return ilmoita(s, s.englanti ? english : finnish, buttons + style::Information);
}

QString shortDate(const QDate& d) {
    return d.isValid() ? d.toString(core::GetShortDateFormat()) : QString();
}

QString plainNumber(double v) { return QString::number(v, 'g', 15); }

bool invoiceExists(Database& database, const MaksuSkeema& s, std::int64_t number) {
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(q(s.laskunro), q(s.laskut)),
        db::RecordsetType::Snapshot, {Value(number)});
    return !rs.eof();
}

// The invoice number of a cell: digits only, as a whole number.
std::optional<std::int64_t> invoiceNumberOf(const QString& text) {
    const std::optional<double> v = typedNumber(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

}  // namespace

bool TarkistaSolu(Database& database, const MaksuSkeema& s, int sarake, QString& teksti,
                  const RiviYmparisto& ymparisto) {
    switch (sarake) {
        case 1: {
            if (teksti.isEmpty()) {
                notice(s, QStringLiteral("Laskunumero puuttuu."),
                       QStringLiteral("Invoice number is missing."));
                return false;
            }
            const std::optional<std::int64_t> number = invoiceNumberOf(teksti);
            if (!number || !invoiceExists(database, s, *number)) {
                notice(s, QStringLiteral("Laskua '") + teksti + QStringLiteral("' ei löydy."),
                       QStringLiteral("Invoice not found."));
                return false;
            }
            return true;
        }
        case 2: {
            if (teksti.isEmpty()) {
                notice(s, QStringLiteral("Päiväys puuttuu."), QStringLiteral("Date is missing."));
                return false;
            }
            int flag = 1;
            const QString date = core::PaivaysArvo(teksti, flag);
            if (date.isEmpty()) return false;
            teksti = shortDate(core::parseDateText(date));
            return true;
        }
        case 3: {
            const std::optional<double> v = typedNumber(teksti);
            if (!v && !s.englanti) {
                notice(s, QStringLiteral("Pankkitili (tilinumero kirjanpidossa) puuttuu."), {});
                return false;
            }
            const double value = v ? *v : core::leadingNumber(teksti);
            teksti = value == 0 ? QString() : plainNumber(value);
            if (teksti.isEmpty() && !s.englanti) {
                notice(s, QStringLiteral("Pankkitili (tilinumero kirjanpidossa) puuttuu."), {});
                return false;
            }
            return true;
        }
        case 4: {
            if (teksti.isEmpty()) {
                notice(s, QStringLiteral("Tositenumero puuttuu."),
                       QStringLiteral("Voucher number is missing."));
                return false;
            }
            const std::optional<double> v = typedNumber(teksti);
            bool accepted = true;
            if (v && *v < double(ymparisto.viimeisinTosite) && ymparisto.rivi == 1 &&
                ymparisto.viimeinenRivi == 1) {
                const QString latest = QString::number(ymparisto.viimeisinTosite);
                const int pressed =
                    s.englanti
                        ? ilmoita(s,
                                  QStringLiteral("Latest voucher number is|") + latest +
                                      QStringLiteral("|Do you want to use number|") + teksti +
                                      u'?',
                                  style::YesNo + style::Information)
                        : ilmoita(s,
                                  QStringLiteral("Viimeisin tositenumero ") + latest +
                                      QStringLiteral(".  Käytätkö tositenumeroa ") + teksti +
                                      u'?',
                                  style::YesNo + style::Information);
                if (pressed != answer::Yes) accepted = false;
            }
            const double limit = s.englanti ? 999999.0 : 99999999.0;
            if (!v || *v <= 0 || *v > limit || *v != std::floor(*v)) {
                notice(s, QStringLiteral("Tositenumero ") + teksti + QStringLiteral(" virheellinen."),
                       QStringLiteral("Voucher number is incorrect."));
                return false;
            }
            return accepted;
        }
        case 5:
            return true;
        case 6: {
            bool ok = true;
            const Money amount = teksti.trimmed().isEmpty() ? Money() : core::TekstiRahaksi(teksti, &ok);
            const Money limit = Money::fromUnits(s.englanti ? 9999999 : 99999999);
            if (!ok || amount > limit || amount < -limit) {
                notice(s, QStringLiteral("Maksu ") + teksti + QStringLiteral(" virheellinen"),
                       QStringLiteral("Payment amount is incorrect"));
                return false;
            }
            if (amount.isZero())
                notice(s, QStringLiteral("Maksu 0 e.  Virhe."),
                       QStringLiteral("Payment amount is incorrect"));
            return true;
        }
        default:
            return true;
    }
}

bool TarkistaRivi(Database& database, const MaksuSkeema& s, MaksuRivi& rivi,
                  const RiviYmparisto& ymparisto, int& virheSarake) {
    for (int column = 1; column <= 6; ++column) {
        QString text = rivi.solu(column).trimmed();
        if (!TarkistaSolu(database, s, column, text, ymparisto)) {
            virheSarake = column;
            return false;
        }
        rivi.solu(column) = text;
    }
    return true;
}

RivinLasku NaytaRivinLasku(Database& database, const MaksuSkeema& s, const QString& laskunro,
                           bool vuokra) {
    RivinLasku result;
    const std::optional<std::int64_t> number = invoiceNumberOf(laskunro.trimmed());
    if (!number || *number < 1) {
        if (!number && !laskunro.trimmed().isEmpty()) {
            result.haettu = true;
            result.loytyi = false;
        }
        return result;
    }
    result.haettu = true;
    try {
        db::Recordset invoice = database.openRecordset(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %1 = ?")
                .arg(q(s.laskunro), q(s.paivays), q(s.asiakas), q(s.yhteensa), q(s.maksettu),
                     q(s.maksamatta), q(s.laskut)),
            db::RecordsetType::Snapshot, {Value(*number)});
        if (invoice.eof()) {
            result.loytyi = false;
            return result;
        }
        result.laskunro = *number;
        result.paivays = shortDate(invoice.value(1).toDate());
        result.asiakas = core::KentanArvo(invoice, 2, 10).toText();
        result.yhteensa = core::KentanArvo(invoice, 3, 7).toMoney();
        result.maksamatta = core::KentanArvo(invoice, 5, 7).toMoney();
        if (!s.englanti) {
            // A paid total that disagrees with the payments is mended as soon
            // as the invoice is looked at.
            const Money stored = core::KentanArvo(invoice, 4, 7).toMoney();
            if (maksujenSumma(database, s, *number) != stored) {
                db::WriteTransaction transaction(database);
                paivitaLaskunMaksut(database, s, *number);
                transaction.commit();
                result.maksamatta = result.yhteensa - maksujenSumma(database, s, *number);
            }
        }
        const Value customer = invoice.value(2);
        if (!customer.isNull()) {
            db::Recordset rs =
                vuokra ? database.openRecordset(
                             QStringLiteral("SELECT Nimi, Asumistuki FROM Vuokralaiset "
                                            "WHERE Asiakasnumero = ?"),
                             db::RecordsetType::Snapshot, {Value(customer.toText())})
                       : database.openRecordset(
                             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(q(s.asiakasNimi), q(s.asiakkaat), q(s.asiakasnro)),
                             db::RecordsetType::Snapshot, {customer});
            if (!rs.eof()) {
                result.nimi = core::KentanArvo(rs, 0, 10).toText();
                if (vuokra && !rs.value(1).isNull())
                    result.asumistuki = core::KentanArvo(rs, 1, 7).toMoney();
            }
        }
    } catch (const platform::Error&) {
        // The look-up only fills the information boxes; what cannot be read
        // stays empty.
    }
    return result;
}

namespace {

// A stored date shown as a typed one would be: completed against the
// reference date, and a year more than three years from this one shown only
// when the user accepts it.
QString completedStoredDate(QString text) {
    const QString completed = core::TaydennaPaivays(text);
    const QDate date = core::parseDateText(completed);
    const int year = QDate::currentDate().year();
    if (!date.isValid() || std::abs(date.year() - year) <= 3) return completed;
    const int style = style::OkCancel + style::Question;
    const int pressed =
        core::englishEdition()
            ? platform::ui::MsgBox(
                  core::TranslText(QStringLiteral(
                      "Year differs more than three years from current year. Continue?")),
                  style, QStringLiteral("Date check"))
            : platform::ui::MsgBox(
                  QStringLiteral("Vuosiluku %1 poikkeaa enemmän kuin kolme vuotta nykyisestä "
                                 "vuodesta.\n\nJatketaanko?")
                      .arg(date.year()),
                  style, QStringLiteral("Päiväyksen tarkistus"));
    return pressed == answer::Ok ? completed : QString();
}

}  // namespace

ViimeisinTosite LueViimeisinTosite(Database& database, const MaksuSkeema& s) {
    ViimeisinTosite latest;
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1 DESC, %5 DESC")
            .arg(q(s.tosite), q(s.tili), q(s.maksupv), q(s.maksut), q(s.maksuId)),
        db::RecordsetType::Snapshot);
    if (rs.eof()) return latest;
    latest.tosite = QString::number(core::KentanArvo(rs, 0, 7).toInt());
    latest.tili = core::KentanArvo(rs, 1, 10).toText();
    const QDate date = rs.value(2).toDate();
    latest.paiva = s.englanti ? shortDate(date) : completedStoredDate(shortDate(date));
    return latest;
}

void EhdotaRivi(MaksuRivi& rivi, int riviNumero, const MaksuRivi* edellinen,
                const ViimeisinTosite& viimeisin, const QString& maksamatta, const QDate& tanaan) {
    if (riviNumero > 1 && edellinen) {
        rivi.maksupv = edellinen->maksupv;
        rivi.tili = edellinen->tili;
        rivi.tosite = edellinen->tosite;
        rivi.selite = edellinen->selite;
    } else {
        const QDate latest = core::parseDateText(viimeisin.paiva);
        // Payments are entered day after day, but never dated in the future:
        // after a payment dated today the next is proposed today too.
        rivi.maksupv = shortDate(latest.isValid() ? std::min(latest.addDays(1), tanaan) : tanaan);
        rivi.tili = viimeisin.tili;
        rivi.tosite = plainNumber(core::leadingNumber(viimeisin.tosite) + 1);
    }
    rivi.maksu = maksamatta;
}

MuokkausTulos PaataSolunMuokkaus(Database& database, const MaksuSkeema& s, int sarake,
                                 MaksuRivi& rivi, const MaksuRivi* edellinen,
                                 const RiviYmparisto& ymparisto, const ViimeisinTosite& viimeisin,
                                 bool vuokra) {
    MuokkausTulos result;
    QString text = rivi.solu(sarake).trimmed();
    if (!TarkistaSolu(database, s, sarake, text, ymparisto)) {
        result.hylatty = true;
        return result;
    }
    rivi.solu(sarake) = text;
    if (sarake != 1) return result;
    result.lasku = NaytaRivinLasku(database, s, text, vuokra);
    if (result.lasku.loytyi && result.lasku.haettu && result.lasku.maksamatta.isZero()) {
        const int pressed = notice(
            s,
            QStringLiteral("Lasku ") + text +
                QStringLiteral(" on kokonaan maksettu!  Kirjataanko maksu tällä laskunumerolla?"),
            QStringLiteral("The invoice is already paid! Do you want to enter a payment with this "
                           "invoice number?"),
            style::YesNo + style::DefaultButton2);
        if (pressed != answer::Yes) {
            result.hylatty = true;
            return result;
        }
    }
    EhdotaRivi(rivi, ymparisto.rivi, edellinen, viimeisin,
               result.lasku.maksamatta.format(core::userLocale(), 2));
    result.ehdotettu = true;
    return result;
}

TallennusTulos TallennaMaksurivi(Database& database, const MaksuSkeema& s, MaksuRivi& rivi,
                                 const RiviYmparisto& ymparisto) {
    TallennusTulos result;
    int failed = 0;
    if (!TarkistaRivi(database, s, rivi, ymparisto, failed)) {
        result.virheSarake = failed;
        return result;
    }
    const Money amount = core::TekstiRahaksi(rivi.maksu);
    if (amount.isZero()) {
        if (s.englanti)
            core::TranslMsgBox(QStringLiteral("Cannot save payment."));
        else
            platform::ui::MsgBox(QStringLiteral("Maksu 0 e.  Ei voi tallentaa."));
        result.virheSarake = 6;
        return result;
    }
    const std::int64_t invoice = *invoiceNumberOf(rivi.laskunro);
    const QDate date = core::parseDateText(rivi.maksupv);
    const std::int64_t voucher = static_cast<std::int64_t>(*typedNumber(rivi.tosite));
    for (;;) {
        try {
            db::WriteTransaction transaction(database);
            database.execute(
                QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(q(s.maksut), q(s.maksunLasku), q(s.maksupv), q(s.tili), q(s.tosite),
                         q(s.selite), q(s.maksu)),
                {Value(invoice), Value(date), Value(rivi.tili), Value(voucher),
                 rivi.selite.isEmpty() ? Value() : Value(rivi.selite), Value(amount)});
            db::Recordset added = database.openRecordset(
                QStringLiteral("SELECT MAX(%1) FROM %2").arg(q(s.maksuId), q(s.maksut)),
                db::RecordsetType::Snapshot);
            result.id = added.value(0).toInt();
            paivitaLaskunMaksut(database, s, invoice);
            transaction.commit();
            break;
        } catch (const platform::Error& e) {
            if (core::KasitteleVirhe(e) == answer::Retry) continue;
            result.virheSarake = 1;
            return result;
        }
    }
    result.tallennettu = true;
    result.tosite = voucher;
    result.viimeisin.tosite = QString::number(voucher);
    result.viimeisin.tili = rivi.tili;
    result.viimeisin.paiva =
        s.englanti ? shortDate(date) : date.toString(QStringLiteral("dd.MM.yyyy"));
    return result;
}

}  // namespace kx::invoicing
