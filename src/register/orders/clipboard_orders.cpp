#include "register/orders/clipboard_orders.h"

#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg::orders {

namespace {

constexpr auto ci = Qt::CaseInsensitive;

const QString kEmailMarker = u"Olemme vastaanottaneet seuraavan tilauksen:"_s;
const QString kReceiptMarker = u"Maksukuitti"_s;
const QString kSavedMarker = u"Tilaus tallennettu"_s;
const QString kTrackerMarker = u"Vahvistan tilauksenne seuraavasti:"_s;
const QString kHeading = u"Tuotenumero Tuotenimike Määrä   Kpl-hinta   Yhteensä"_s;
const QString kTotals = u"Yhteensä veroton"_s;
const QString kCardMarker = u"A new transaction has been placed via your secure form"_s;

QString clean(const QString& s) { return core::SiistiTeksti(s); }

QString amountText(Money m) { return m.format(core::userLocale(), 2); }

QString shortDate(const QDate& d) {
    return d.isValid() ? d.toString(core::GetShortDateFormat()) : QString();
}

// The lines of a whole text cleaned at its ends first, so that the first
// line is the first one with content.
QStringList trimmedLines(const QString& text) {
    const QString t = clean(text);
    if (t.isEmpty()) return {};
    return splitLines(t);
}

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// A text that reads as a number as a whole: digits, maybe a sign in front
// and one decimal part.
bool readsAsNumber(const QString& s) {
    static const QRegularExpression number(u"^[+-]?[0-9]+([.,][0-9]+)?$"_s);
    return number.match(s).hasMatch();
}

// A line of five digits, a blank and a town.
bool isAddressLine(const QString& line) {
    return line.size() >= 6 && allDigits(line.left(5)) && line[5] == u' ';
}

QString replacedCi(QString text, const QString& find, const QString& with) {
    if (find.isEmpty()) return text;
    return text.replace(find, with, ci);
}

}  // namespace

// ---- the order note ------------------------------------------------------------------

QString GetInvoice(const QString& clipboard, const QList<NoteProduct>& products,
                   const QDate& today, bool twin) {
    QStringList out(20);
    out[0] = kEmailMarker + u'\t';
    const QStringList lines = trimmedLines(clipboard);
    const QString starts = twin ? u"QPTYR"_s : u"QPTYRE"_s;
    if (!lines.isEmpty()) {
        const QString line = clean(lines[0]);
        if (!line.isEmpty() && starts.contains(line[0].toUpper())) {
            QString code(line[0]);
            const QString rest = line.mid(1);
            for (QChar letter : u"LKPO"_s)
                if (rest.contains(letter, ci)) code += letter;
            out[14] = kHeading;
            for (const NoteProduct& p : products)
                if (p.code.compare(code, ci) == 0) {
                    const QString price = amountText(p.netPrice.value_or(Money()));
                    out[15] = p.code + u'\t' + p.name + u"\t1\t"_s + price + u'\t' + price;
                    break;
                }
        }
    }
    if (lines.size() >= 2) out[1] = u"Yritys: "_s + clean(lines[1]);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString line = clean(lines[i]);
        if (line.isEmpty()) continue;
        QString bare = line;
        bare.remove(u'-').remove(u' ');
        if (readsAsNumber(bare)) {
            if (out[9].isEmpty()) out[9] = u"Puhelin: "_s + line;
        } else if (line.indexOf(u'@') >= 1) {
            if (out[6].isEmpty()) out[6] = u"Sähköposti: "_s + line;
        } else if (line.back().isDigit() || core::NumeroKeskella(line)) {
            if (out[3].isEmpty()) out[3] = u"Katuosoite: "_s + line;
        } else if (readsAsNumber(line.left(5))) {
            if (out[4].isEmpty() && out[5].isEmpty()) {
                out[4] = u"Postinumero: "_s + line.left(5);
                out[5] = u"Postitoimipaikka: "_s + line.mid(6);
            }
        } else if (out[7].isEmpty()) {
            out[7] = u"Suku- ja etunimi: "_s + line;
        }
    }
    out[10] = u"Päivämäärä: "_s + shortDate(today);
    out[11] = u"Maksutapa: LASKU"_s;
    out[12] = u"Toimitusaika: "_s + shortDate(today);
    QString text;
    for (const QString& l : out) text += u"\r\n"_s + l;
    return text + u'\t' + kTotals;
}

// ---- the tracker order confirmation ----------------------------------------------------

QList<TrackerPackage> trackerPackages() {
    const auto p = [](const char* search, const char* code, const char* name, std::int64_t cents) {
        return TrackerPackage{QString::fromUtf8(search), QString::fromUtf8(code),
                              QString::fromUtf8(name), Money::fromCents(cents)};
    };
    return {
        p("GPS-paikannin 69,00€ + alv / kpl ja ajopäiväkirja", "VXA0200H-12",
          "GPS-paikannin 69€+alv/kpl ja ajopäiväkirja 12kk 9,90€+alv/kk", 18780),
        p("GPS-paikannin tarjous 39,00€ + alv / kpl ja ajopäiväkirja", "VXA0200H-12",
          "GPS-paikannin tarjous 39€+alv/kpl ja ajopäiväkirja 12kk 9,90€+alv/kk", 15780),
        p("GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus 3kk", "VXO0200-3",
          "GPS-paikannin 69€+alv/kpl ja ajoneuvopaikannus 3kk 14,90€+alv/kk", 11370),
        p("1 kpl GPS-paikannin tarjous 39,00€ + alv / kpl ja ajoneuvopaikannus 3kk", "VXO0200-3",
          "GPS-paikannin tarjous 39€+alv/kpl ja ajoneuvopaikannus 3kk 14,90€+alv/kk", 8370),
        p("GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus 12kk", "VXO0200-12",
          "GPS-paikannin 69,00€+alv/kpl ja ajoneuvopaikannus tarjous 12kk 11,90€+alv/kk", 21180),
        p("GPS-paikannin tarjous 39,00€ + alv / kpl ja ajoneuvopaikannus 12kk tarjous",
          "VXO0200-12",
          "GPS-paikannin tarjous 39,00€+alv/kpl ja ajoneuvopaikannus tarjous 12kk 9,90€+alv/kk",
          15780),
        p("GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus kytkimet 3kk", "VXO0200-3",
          "GPS-paikannin 69,00€+alv/kpl ja paikannus + kytkimet 3kk 19,90€+alv/kk", 12870),
        p("GPS-paikannin 69,00€ + alv / kpl ja ajoneuvopaikannus kytkimet 3kk tarjous",
          "VXO0200-3", "GPS-paikannin 69,00€ ja paikannus + kytkimet tarjous 3kk 14,90€/kk", 11370),
    };
}

SellerTable readSellerTable(const QString& settingsPath) {
    SellerTable t;
    if (settingsPath.isEmpty()) return t;
    try {
        t.defaultSeller = core::LueTiedostoAsetus(settingsPath, u"OletusMyyja"_s);
        for (const QString& pair :
             core::LueTiedostoAsetus(settingsPath, u"Myyjat"_s).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype bar = pair.indexOf(u'|');
            if (bar > 0) t.persons.append({pair.left(bar).trimmed(), pair.mid(bar + 1).trimmed()});
        }
    } catch (const platform::Error&) {
    }
    return t;
}

QString GetVexmo_Order(const QString& clipboard, const QList<TrackerPackage>& packages,
                       const SellerTable& sellers, const QDate& today) {
    const QStringList lines = trimmedLines(clipboard);
    const auto lineAt = [&lines](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    QString code, name;
    qint64 quantity = 0;
    Money price;
    QString lm, lk, ll;
    QString company, street, postal, office, contact, email, phone;
    std::optional<QString> seller;  // nullopt: no seller line
    const auto accessory = [](const char* rowCode, const QString& rowName) {
        return QString::fromLatin1(rowCode) + u'\t' + rowName + u"\tkpl\t0\t0"_s;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (const TrackerPackage& p : packages)
            if (line.contains(p.searchText, ci)) {
                code = p.code;
                name = p.name;
                price = p.price;
                quantity = leadingWholeNumber(line.left(2));
            }
        if (line.compare(u"Asennustapa:"_s, ci) == 0)
            lm = accessory("LM", u"Asennustapa "_s + lineAt(i + 1));
        if (line.contains(u"Kuljettajatunnistus"_s, ci)) lk = accessory("LK", line);
        if (line.contains(u"Työlajipainikkeet"_s, ci)) ll = accessory("LL", line);
        if (line.contains(u"Toimitusosoite:"_s, ci) && i + 6 < lines.size()) {
            company = lines[i + 1];
            street = lines[i + 2];
            postal = lines[i + 3].left(5);
            office = lines[i + 3].mid(6);
            contact = lines[i + 4];
            email = lines[i + 5];
            phone = lines[i + 6];
        }
        if (line.compare(u"Terveisin,"_s, ci) == 0) {
            const QString signer = lineAt(i + 2);
            if (signer.isEmpty()) {
                seller.reset();
            } else {
                seller = sellers.defaultSeller;
                for (const auto& [person, value] : sellers.persons)
                    if (person.compare(signer, ci) == 0) seller = value;
            }
        }
    }
    QStringList out(21);
    out[0] = kEmailMarker + u'\t';
    out[1] = u"Yritys: "_s + company;
    out[3] = u"Katuosoite: "_s + street;
    out[4] = u"Postinumero: "_s + postal;
    out[5] = u"Postitoimipaikka: "_s + office;
    out[6] = u"Sähköposti: "_s + email;
    out[7] = u"Suku- ja etunimi: "_s + contact;
    out[9] = u"Puhelin: "_s + phone;
    out[10] = u"Päivämäärä: "_s + shortDate(today);
    out[11] = u"Maksutapa: LASKU"_s;
    out[12] = u"Toimitusaika: "_s + shortDate(today);
    out[14] = kHeading;
    out[15] = code + u'\t' + name + u'\t' + QString::number(quantity) + u'\t' + amountText(price) +
              u'\t' + amountText(price * quantity);
    out[16] = lm;
    out[17] = lk;
    out[18] = ll;
    out[19] = u"Laskutyyppi: TOIMITUS"_s;
    if (seller) out[20] = u"Myyjä: "_s + *seller;
    QString text;
    for (const QString& l : out) text += u"\r\n"_s + l;
    return text + u"\r\n\t"_s + kTotals;
}

// ---- the order e-mail -----------------------------------------------------------------

OrderTextKind orderTextKind(const QString& text, bool twin) {
    if (text.contains(kEmailMarker, ci)) return OrderTextKind::OrderEmail;
    if (twin) return OrderTextKind::Note;
    if (text.contains(kReceiptMarker, ci) || text.contains(kSavedMarker, ci))
        return OrderTextKind::OrderEmail;
    if (text.contains(kTrackerMarker, ci)) return OrderTextKind::Tracker;
    return OrderTextKind::Note;
}

Tilaustiedot readOrderText(const QString& text, const QString& term, const QString& delivery,
                           bool twin, const QDate& today, const OrderSettings& settings) {
    Tilaustiedot o = emptyOrder(finnishCustomerColumns());
    o.maksuehto = term;
    o.toimitus = delivery;
    if (twin) o.myyja = settings.kalventoSeller;
    const bool receipt = !twin && text.contains(kReceiptMarker, ci);
    const bool followTable =
        text.contains(kEmailMarker, ci) ||
        (!twin && (receipt || text.contains(kSavedMarker, ci)));
    static const QList<std::pair<QString, QString>> customerLabels = {
        {u"Yritys"_s, u"NIMI"_s},
        {u"Suku- ja etunimi"_s, u"YHTEYSHENK"_s},
        {u"Katuosoite"_s, u"KATUOSOITE"_s},
        {u"Postinumero"_s, u"POSTINRO"_s},
        {u"Postitoimipaikka"_s, u"POSTITMP"_s},
        {u"Sähköposti"_s, u"SAHKOPOSTI"_s},
        {u"Puhelin"_s, u"PUHELIN"_s},
    };
    enum class Table { Before, Inside, Passed } table = Table::Before;
    std::optional<QDate> orderDate;
    const qint64 termDays = leadingWholeNumber(term);

    for (const QString& raw : splitLines(text)) {
        const QString line = clean(raw);
        const QStringList pieces = line.split(u':');
        if (pieces.size() >= 2) {
            const QString& label = pieces[0];
            const QString first = clean(pieces[1]);
            bool customer = false;
            for (const auto& [caption, column] : customerLabels)
                if (label.compare(caption, ci) == 0) {
                    QString value = o.arvo(column);
                    for (qsizetype k = 1; k < pieces.size(); ++k) {
                        const QString piece = clean(pieces[k]);
                        value = value.isEmpty() ? piece : value + u':' + piece;
                    }
                    o.asetaArvo(column, value);
                    customer = true;
                }
            if (customer) continue;
            if (label.compare(u"Päivämäärä"_s, ci) == 0) {
                o.paivays = first.size() >= 5 && first[4] == u'-'
                                ? first.mid(8, 2) + u'.' + first.mid(5, 2) + u'.' + first.left(4)
                                : first.left(10);
                const QDate d = core::parseDateText(o.paivays);
                orderDate = d;
                o.erapv = d.isValid() ? shortDate(d.addDays(termDays)) : QString();
            } else if (label.compare(u"Maksutapa"_s, ci) == 0) {
                o.maksutapa = twin ? first
                                   : replacedCi(first, settings.webPaymentText,
                                                settings.webPaymentReplacement);
            } else if (label.compare(u"Tilausnumero"_s, ci) == 0) {
                o.tilausnumero = first;
            } else if (!twin && label.compare(u"Myyjä"_s, ci) == 0) {
                o.myyja = first;
            } else if (!twin && label.compare(u"Laskutyyppi"_s, ci) == 0) {
                o.laskutyyppi = first;
            }
            continue;
        }
        const bool insideBefore = table == Table::Inside;
        if (followTable) {
            if (table == Table::Before) {
                if (line.left(11).compare(u"Tuotenumero"_s, ci) == 0 ||
                    (!twin && line.left(5).compare(u"Koodi"_s, ci) == 0))
                    table = Table::Inside;
            } else if (table == Table::Inside) {
                if (line.left(16) == kTotals) {
                    table = Table::Passed;
                } else {
                    const QStringList cells = line.split(u'\t');
                    if (cells.size() >= 5) {
                        Tilausrivi r;
                        r.nimike = clean(cells[1]);
                        r.maara = core::TekstiRahaksi(cells[2]);
                        if (receipt) {
                            r.tuotekoodi = clean(cells[0]);
                            r.yksHinta = core::TekstiRahaksi(cells[4]);
                            r.veroton = r.yksHinta.multipliedBy(r.maara, platform::Rounding::HalfEven);
                        } else {
                            r.tuotekoodi = clean(cells[0]);
                            if (!twin)
                                r.tuotekoodi = replacedCi(replacedCi(r.tuotekoodi, u"ET-03"_s, u"KX-3"_s),
                                                          u"FT-03"_s, u"KX-3"_s);
                            r.yksHinta = core::TekstiRahaksi(cells[3]);
                            r.veroton = core::TekstiRahaksi(cells[4]);
                        }
                        o.rivit << r;
                    }
                }
            }
        }
        if (o.arvo(u"POSTINRO"_s).isEmpty() && !insideBefore && table != Table::Inside &&
            isAddressLine(line)) {
            o.asetaArvo(u"POSTINRO"_s, clean(line.left(5)));
            o.asetaArvo(u"POSTITMP"_s, clean(line.mid(6)));
        }
    }
    o.alvKanta = vatRateOn(orderDate && orderDate->isValid() ? *orderDate : today);
    return o;
}

Tilaustiedot readClipboardOrder(const QString& clipboard, bool twin, const QDate& today,
                                const ClipboardSources& sources, const OrderSettings& settings) {
    switch (orderTextKind(clipboard, twin)) {
    case OrderTextKind::OrderEmail:
        return readOrderText(clipboard, QString(), u"VERKKOKAUPPA"_s, twin, today, settings);
    case OrderTextKind::Tracker:
        return readOrderText(GetVexmo_Order(clipboard, sources.packages, sources.sellers, today),
                             u"14 vrk netto"_s, QString(), twin, today, settings);
    case OrderTextKind::Note:
        break;
    }
    return readOrderText(GetInvoice(clipboard, sources.products, today, twin), u"14 vrk netto"_s,
                         QString(), twin, today, settings);
}

// ---- the payment notification --------------------------------------------------------------

std::optional<Tilaustiedot> readPaymentNotification(const QString& clipboard,
                                                    const OrderSettings& settings) {
    const bool card = clipboard.contains(kCardMarker, ci);
    const bool paypal = !card && clipboard.left(6).compare(u"PayPal"_s, ci) == 0;
    if (!card && !paypal) return std::nullopt;
    Tilaustiedot o = emptyOrder(englishCustomerColumns());
    o.toimitus = card ? u"HSBC"_s : u"PAYPAL"_s;
    o.myyja = settings.vesmoraSeller;
    QString amount, date;
    for (const QString& raw : splitLines(clipboard)) {
        const QString line = clean(raw);
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            if (o.arvo(u"post_code"_s).isEmpty() && isAddressLine(line)) {
                o.asetaArvo(u"post_code"_s, clean(line.left(5)));
                o.asetaArvo(u"post_town"_s, clean(line.mid(6)));
            }
            continue;
        }
        QString key = line.left(colon);
        key.remove(u' ');
        const qsizetype second = line.indexOf(u':', colon + 1);
        const QString value =
            clean(second < 0 ? line.mid(colon + 1) : line.mid(colon + 1, second - colon - 1));
        const auto is = [&key](const char* k) {
            return key.compare(QString::fromLatin1(k), ci) == 0;
        };
        if (is("CustomerName"))
            o.asetaArvo(card ? u"name"_s : u"contact"_s, value);
        else if (is("Buyer") && paypal)
            o.asetaArvo(u"name"_s, value);
        else if (is("cardholderaddr1"))
            o.asetaArvo(u"street_address"_s, value);
        else if (is("cardholderpostcode"))
            o.asetaArvo(u"post_code"_s, value);
        else if (is("cardholdercity"))
            o.asetaArvo(u"post_town"_s, value);
        else if (is("CustomerEmail"))
            o.asetaArvo(u"email"_s, value);
        else if (is("cardholdertelephonenumber"))
            o.asetaArvo(u"phone"_s, value);
        else if (is("deliverystate"))
            o.asetaArvo(u"country"_s, value);
        else if (is("TransactionAmount"))
            amount = value;
        else if (is("TransactionDate")) {
            date = value;
            const QDate d = core::parseDateText(value);
            if (d.isValid()) o.erapv = shortDate(d);
        } else if (is("cardtype"))
            o.korttityyppi = value;
        else if (is("TransactionReferenceNumber"))
            o.viite = value;
    }
    if (o.arvo(u"name"_s).isEmpty()) o.asetaArvo(u"name"_s, o.arvo(u"contact"_s));
    o.paivays = date;
    o.tilausnumero = o.viite;
    o.maksutapa = o.korttityyppi.toUpper();
    o.alvKanta = settings.notificationVatPercent.toDouble() / 100.0;
    Tilausrivi r;
    if (amount == settings.notificationAmount) {
        r.tuotekoodi = settings.notificationCode;
        r.nimike = settings.notificationName;
    }
    r.maara = Money::fromUnits(1);
    const Money gross = core::TekstiRahaksi(amount);
    r.yksHinta = gross;
    r.verollinen = gross;
    r.veroton = gross.netOfGross(settings.notificationVatPercent, 2, platform::Rounding::HalfEven);
    r.alv = cents(gross - r.veroton);
    r.alvProsentti = settings.notificationVatPercent;
    o.rivit << r;
    return o;
}

}  // namespace kx::reg::orders
