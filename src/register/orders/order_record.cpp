#include "register/orders/order_record.h"

#include "core/context.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"

namespace kx::reg::orders {

using platform::Rounding;

QString Tilaustiedot::arvo(const QString& sarake) const {
    for (qsizetype i = 0; i < sarakkeet.size(); ++i)
        if (sarakkeet[i].compare(sarake, Qt::CaseInsensitive) == 0) return arvot.value(i);
    return {};
}

void Tilaustiedot::asetaArvo(const QString& sarake, const QString& arvo) {
    for (qsizetype i = 0; i < sarakkeet.size(); ++i)
        if (sarakkeet[i].compare(sarake, Qt::CaseInsensitive) == 0) {
            arvot[i] = arvo;
            return;
        }
}

QStringList finnishCustomerColumns() {
    return {QStringLiteral("ASIAKASNUM"), QStringLiteral("NIMI"),       QStringLiteral("NIMI_2"),
            QStringLiteral("KATUOSOITE"), QStringLiteral("POSTINRO"),   QStringLiteral("POSTITMP"),
            QStringLiteral("SAHKOPOSTI"), QStringLiteral("YHTEYSHENK"), QStringLiteral("YHTEYSH_AS"),
            QStringLiteral("PUHELIN")};
}

QStringList englishCustomerColumns() {
    return {QStringLiteral("customer_id"), QStringLiteral("name"),      QStringLiteral("name_2"),
            QStringLiteral("street_address"), QStringLiteral("post_code"), QStringLiteral("post_town"),
            QStringLiteral("email"),       QStringLiteral("contact"),   QStringLiteral("contact_info"),
            QStringLiteral("phone"),       QStringLiteral("country")};
}

Tilaustiedot emptyOrder(const QStringList& columns) {
    Tilaustiedot t;
    t.sarakkeet = columns;
    for (qsizetype i = 0; i < columns.size(); ++i) t.arvot << QString();
    return t;
}

double vatRateOn(const QDate& day) {
    if (day >= QDate(2024, 9, 1)) return 0.255;
    if (day >= QDate(2013, 1, 1)) return 0.24;
    return 0.23;
}

Money cents(Money amount) { return amount.rounded(2, Rounding::HalfEven); }

Money applyRate(Money amount, double rate) {
    // The rate as ten-thousandths is exact for every rate of a tenth of a
    // percent, so the one rounding is the one to cents.
    const Money factor = Money::fromReal(rate);
    const __int128 product = static_cast<__int128>(amount.raw()) * factor.raw();
    // product is in units of 1e-8; cents are 1e6 of them.
    const __int128 centUnit = 1000000;
    __int128 whole = product / centUnit;
    const __int128 rest = product % centUnit;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > centUnit || (twice == centUnit && (whole % 2 != 0))) whole += product < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<std::int64_t>(whole * 100));
}

OrderSettings readOrderSettings(const QString& path) {
    OrderSettings s;
    if (path.isEmpty()) return s;
    const auto take = [&path](const char* key, QString& value) {
        try {
            const QString v = core::LueTiedostoAsetus(path, QString::fromLatin1(key));
            if (!v.isEmpty()) value = v;
        } catch (const platform::Error&) {
        }
    };
    take("MyyjaKalvento", s.kalventoSeller);
    take("MyyjaVesmora", s.vesmoraSeller);
    take("Verkkomaksu", s.webPaymentText);
    take("VerkkomaksunKorvaus", s.webPaymentReplacement);
    take("IlmoituksenSumma", s.notificationAmount);
    take("IlmoituksenTuote", s.notificationCode);
    take("IlmoituksenNimike", s.notificationName);
    QString percent;
    take("IlmoituksenAlv", percent);
    bool ok = false;
    const Money p = core::TekstiRahaksi(percent, &ok);
    if (ok) s.notificationVatPercent = p;
    return s;
}

QString webShopSettingsPath() {
    if (core::TyoKansio.isEmpty()) return {};
    return core::TyoKansio + core::YhtionTiedosto(QStringLiteral("Verkkokauppa.txt"));
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            current += c;
        }
    }
    lines << current;
    return lines;
}

qint64 leadingWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i].isDigit()) ++i;
    return t.left(i).toLongLong();
}

}  // namespace kx::reg::orders
