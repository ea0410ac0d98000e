#include "invoicing/bankfiles/factoring.h"

#include "banking/lm02.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/command_call.h"
#include "invoicing/bankfiles/direct_debit.h"
#include "platform/atomic_file.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QCoreApplication>
#include <array>

namespace kx::invoicing {

namespace ui = platform::ui;
namespace lm02 = banking::lm02;
using platform::Value;

namespace {

const QString kTitle = QStringLiteral("Laskusaatava-aineiston muodostus");
constexpr int kRecordWidth = 400;
// Where the password stands in the header record.
constexpr int kPasswordStart = 79;
constexpr int kPasswordWidth = 6;

// The financing companies whose files differ from the others.
const std::array<RahoitusyhtionSaannot, 2> kRahoitusyhtiot = {{
    {QStringLiteral("OP"), true, true, true, QStringLiteral("D99")},
    {QStringLiteral("MR"), false, false, false, QString()},
}};
const RahoitusyhtionSaannot kMuutRahoitusyhtiot{QString(), false, true, false, QString()};

lm02::Field text(const QString& value, int width) { return {value, width, false, u' '}; }
lm02::Field zeros(const QString& value, int width) { return {value, width, true, u'0'}; }
lm02::Field blanks(int width) { return {QString(), width, false, u' '}; }

void say(const QString& message, int icon = ui::style::Exclamation) {
    // Every message of the run is read with the normal pointer.
    dispatch::restoreDefaultPointer();
    ui::MsgBox(message, icon + ui::style::OkOnly, kTitle);
}

// Names and addresses as the financing company reads them: upper case, the
// Scandinavian letters as 7-bit characters.
QString sevenBit(const QString& value) { return core::MuunnaSkandit(value.toUpper(), 1); }

QString yymmdd(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyMMdd")) : QStringLiteral("000000");
}

enum Column {
    Laskunro,
    Paivays,
    AsNro,
    YhtMk,
    Erapv,
    Pankkiviite,
    Maksuehto,
    Nimi,
    Katuosoite,
    Postinro,
    Postitmp,
    YTunnus
};

QString selectionSql(const QString& condition) {
    return QStringLiteral(
               "SELECT Laskut.Laskunro, Laskut.Paivays, Laskut.As_nro, Laskut.Yht_mk, "
               "Laskut.Erapv, Laskut.Pankkiviite, Laskut.Maksuehto, Asiakk.Nimi, "
               "Asiakk.Katuosoite, Asiakk.Postinro, Asiakk.Postitmp, Asiakk.YTunnus "
               "FROM Laskut, Asiakk WHERE Laskut.Yht_mk <> 0 AND "
               "Laskut.As_Nro = Asiakk.Asiakasnum AND (") +
           condition + QStringLiteral(") ORDER BY Laskut.Laskunro");
}

__extension__ typedef __int128 int128;

// The cents of amount * percent / 100, exactly, an exact half to the even
// cent: rounding to four decimals first could move a value onto the half.
qint64 percentCents(Money amount, Money percent) {
    const int128 product = static_cast<int128>(amount.raw()) * percent.raw();
    constexpr int128 unit = 100000000;  // ten-thousandths twice, cents and percent
    int128 q = product / unit;
    const int128 r = product % unit;
    const int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > unit || (twice == unit && (q % 2 != 0))) q += product < 0 ? -1 : 1;
    return static_cast<qint64>(q < 0 ? -q : q);
}

// The header's fields that every record shares.
struct Common {
    QString applicationId;  // 4, right-aligned
    QString businessId;     // 17
    QString contract;       // 6 digits
    QString date, time;
};

QString customerNumberField(const QString& number, const RahoitusyhtionSaannot& rules) {
    if (rules.asiakasnumeroVasemmalle) return core::TaytaOikealle(number, QStringLiteral(" "), 10);
    return core::TaytaVasemmalle(number, QStringLiteral("0"), 6) + QString(4, u' ');
}

}  // namespace

const RahoitusyhtionSaannot& rahoitusyhtionSaannot(const QString& koodi) {
    for (const RahoitusyhtionSaannot& r : kRahoitusyhtiot)
        if (r.koodi == koodi.trimmed().toUpper()) return r;
    return kMuutRahoitusyhtiot;
}

// ---- settings ---------------------------------------------------------------------

QString rahoitusAsetustiedosto() {
    return core::TyoPolku(core::YhtionTiedosto(QStringLiteral("LRAH.TXT")));
}

RahoitusMaarittelyt LueRahoitusAsetukset() {
    const QString file = rahoitusAsetustiedosto();
    const auto read = [&](const char* key) {
        return core::LueTiedostoAsetus(file, QString::fromUtf8(key));
    };
    RahoitusMaarittelyt m;
    m.tiedostonimi = read("Tiedostonimi");
    m.ytunnus = read("Ytunnus");
    m.sopimusnumero = read("Sopimusnumero");
    m.rahoitusyhtio = read("Rahoitusyhtiö");
    const QString stored = read("Salasana");
    m.salasana = stored;
    if (platform::secrets::isProtected(stored)) {
        // A value this user cannot open gives an empty box, never an error.
        try {
            m.salasana = platform::secrets::unprotect(stored);
        } catch (const platform::Error&) {
            m.salasana.clear();
        }
    }
    m.sovellustunnus = read("Sovellustunnus");
    m.siirtoluettelonro = read("Siirtoluettelonro");
    m.rahayksikko = QStringLiteral("EUR");
    return m;
}

void TallennaRahoitusAsetukset(const RahoitusMaarittelyt& m) {
    const QString file = rahoitusAsetustiedosto();
    const auto write = [&](const char* key, const QString& value) {
        core::TallennaTiedostoAsetus(file, QString::fromUtf8(key), value);
    };
    write("Tiedostonimi", m.tiedostonimi);
    write("Ytunnus", m.ytunnus);
    write("Sopimusnumero", m.sopimusnumero);
    write("Rahayksikkö", m.rahayksikko);
    write("Rahoitusyhtiö", m.rahoitusyhtio);
    QString password;
    if (!m.salasana.isEmpty()) {
        // Without this user's key the password is not kept at all: a plain
        // copy must never reach the settings text.
        try {
            password = platform::secrets::protect(m.salasana);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
        }
    }
    write("Salasana", password);
    write("Sovellustunnus", m.sovellustunnus);
    write("Siirtoluettelonro", m.siirtoluettelonro);
}

// ---- payment terms ----------------------------------------------------------------

std::vector<Money> maksuehdonLuvut(const QString& terms) {
    const QString decimal = core::GetDecimalSeparator();
    const QString thousands = core::GetThousandSeparator();
    const auto isDigit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    std::vector<Money> numbers;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        if (!isDigit(terms[i]) || (i > 0 && isDigit(terms[i - 1]))) continue;
        // From this digit on, as the money reading takes a text: blanks and
        // "%" dropped, the reading stopping at the first other character.
        QString rest = terms.mid(i);
        rest.remove(u'%').remove(u' ').remove(QChar(0xA0));
        if (!thousands.isEmpty() && thousands != decimal) rest.remove(thousands);
        if (!decimal.isEmpty()) rest.replace(decimal, QStringLiteral("."));
        numbers.push_back(Money::parsePrefix(rest));
        while (i + 1 < terms.size() && isDigit(terms[i + 1])) ++i;
    }
    return numbers;
}

// ---- the run ----------------------------------------------------------------------

RahoitusTulos MuodostaRahoitusaineisto(Database& db, const RahoitusAjo& ajo) {
    RahoitusTulos tulos;
    QCoreApplication::processEvents();

    const RahoitusMaarittelyt& m = ajo.maarittelyt;
    tulos.siirtoluettelonro = m.siirtoluettelonro;
    const QString fileField = m.tiedostonimi.trimmed();
    const QString code = m.rahoitusyhtio.trimmed().toUpper();
    tulos.rahoitusyhtio = code;
    const RahoitusyhtionSaannot& rules = rahoitusyhtionSaannot(code);
    const QString password = m.salasana.trimmed();
    if (fileField.isEmpty() || m.ytunnus.trimmed().isEmpty() ||
        m.sopimusnumero.trimmed().isEmpty() || code.isEmpty() ||
        (rules.salasanaPakollinen && password.isEmpty())) {
        say(
            QStringLiteral("Kaikki määrittelytiedot on merkittävä ennen kuin tiedosto voidaan "
                           "tallentaa.\n\nKeskeytys"));
        return tulos;
    }
    const Common common{core::TaytaVasemmalle(m.sovellustunnus.trimmed(), QStringLiteral(" "), 4),
                        m.ytunnus.trimmed(),
                        core::TaytaVasemmalle(m.sopimusnumero.trimmed(), QStringLiteral("0"), 6),
                        ajo.nyt.toString(QStringLiteral("yyMMdd")),
                        ajo.nyt.toString(QStringLiteral("HHmm"))};

    const std::optional<QString> path = bankFileName(
        fileField, ajo.nyt.date(), QStringLiteral("yyMMdd"), ajo.naytaVain,
        QStringLiteral("Tiedoston luonti.  Entinen tiedosto\npoistetaan.  Tiedostonimi: "), kTitle);
    if (!path) return tulos;
    tulos.tiedosto = *path;

    if (ajo.rajaus.jetSql.trimmed().isEmpty()) {
        say(QStringLiteral("Päiväys- tai laskunumerorajaus on pakollinen."));
        return tulos;
    }

    QString fileText;  // as written: the password itself in the header
    qint64 invoiceCents = 0, creditCents = 0;
    try {
        platform::db::Recordset rs =
            db.openRecordset(selectionSql(ajo.rajaus.jetSql), platform::db::RecordsetType::Snapshot,
                             ajo.rajaus.parameters);
        if (rs.eof()) {
            say(QStringLiteral("Laskuja ei löydy.\n\nKeskeytys!"), ui::style::Information);
            return tulos;
        }
        platform::db::Recordset company = db.openRecordset(QStringLiteral("SELECT Nimi FROM Yhtio"),
                                                           platform::db::RecordsetType::Snapshot);
        const QString companyName =
            company.eof() ? QString()
                          : sevenBit(core::KentanArvo(company, 0, 10).toText().left(30));

        if (!ajo.naytaVain &&
            ui::MsgBox(QStringLiteral("Muodostetaanko uusi siirtoluettelon numero?"),
                       ui::style::YesNo + ui::style::Information,
                       QStringLiteral("Aineiston luonti")) == ui::answer::Yes) {
            const qint64 raised =
                core::TekstiRahaksi(m.siirtoluettelonro).raw() / Money::kScale + 1;
            tulos.siirtoluettelonro =
                core::TaytaVasemmalle(QString::number(raised), QStringLiteral("0"), 6);
        }

        const QString header =
            lm02::join({text(common.applicationId, 4), text(QStringLiteral("0"), 1),
                        text(common.businessId, 17), text(common.date, 6), text(common.time, 4),
                        text(common.contract, 6), text(QStringLiteral("EUR"), 3), text(code, 2),
                        text(companyName, 30), zeros(tulos.siirtoluettelonro.trimmed(), 6),
                        text(rules.salasanaOtsikkoon ? password : QString(), kPasswordWidth),
                        blanks(91), text(rules.otsikkotunnus, 3), blanks(221)});
        checkRecordLength(header, kRecordWidth, 0);
        fileText = header + QStringLiteral("\r\n");

        int recordNumber = 0;
        dispatch::showWaitPointer();
        for (; !rs.eof(); rs.moveNext()) {
            const QString customer =
                customerNumberField(core::KentanArvo(rs, AsNro, 7).toText(), rules);
            const QString customerRecord = lm02::join(
                {text(common.applicationId, 4), text(QStringLiteral("1"), 1),
                 text(common.contract, 6), text(customer, 10),
                 zeros(core::KentanArvo(rs, YTunnus, 10).toText().trimmed(), 10),
                 text(sevenBit(core::KentanArvo(rs, Nimi, 10).toText()), 30), blanks(30),
                 text(sevenBit(core::KentanArvo(rs, Katuosoite, 10).toText()), 20),
                 text(sevenBit(core::KentanArvo(rs, Postinro, 10).toText()) + u' ' +
                          sevenBit(core::KentanArvo(rs, Postitmp, 10).toText()),
                      20),
                 blanks(13), blanks(30), blanks(13), blanks(13), text(QStringLiteral("FI"), 2),
                 text(QStringLiteral("EUR"), 3), text(QStringLiteral("0000"), 4),
                 text(QStringLiteral("000"), 3), text(QStringLiteral("000000"), 6), blanks(182)});
            checkRecordLength(customerRecord, kRecordWidth, ++recordNumber);
            fileText += customerRecord + QStringLiteral("\r\n");

            const QString number = core::KentanArvo(rs, Laskunro, 7).toText();
            const QDate invoiceDate = rs.value(Paivays).toDate();
            const Money total = core::KentanArvo(rs, YhtMk, 7).toMoney();
            const qint64 cents = wholeCents(total);
            QString type;
            if (total > Money()) {
                invoiceCents += cents;
                ++tulos.laskuja;
                type = QStringLiteral("01");
            } else {
                creditCents += cents;
                ++tulos.hyvityksia;
                type = QStringLiteral("02");
            }
            const QString reference = core::KentanArvo(rs, Pankkiviite, 10).toText().remove(u' ');
            const QDate due = rs.value(Erapv).toDate();
            if (!due.isValid()) {
                tulos.teksti = fileText;
                say(QStringLiteral("Eräpäivä puuttuu, laskunro ") + number);
                break;
            }
            if (reference.isEmpty()) {
                tulos.teksti = fileText;
                say(QStringLiteral("Pankkiviite puuttuu, laskunro ") + number);
                break;
            }

            // The cash discount of terms that give the discount period second
            // and its percentage third. A credit note's discount is taken
            // from its amount without sign, as the amount fields carry none.
            QString discountDate = QStringLiteral("000000");
            QString discount = QStringLiteral("000000000000");
            const std::vector<Money> n =
                maksuehdonLuvut(core::KentanArvo(rs, Maksuehto, 10).toText());
            if (n.size() >= 3 && n[1] > Money() && n[1] < Money::fromUnits(100) && n[2] > Money() &&
                n[2] < Money::fromUnits(20) && invoiceDate.isValid()) {
                discountDate = yymmdd(invoiceDate.addDays(n[1].raw() / Money::kScale));
                discount = core::TaytaVasemmalle(QString::number(percentCents(total, n[2])),
                                                 QStringLiteral("0"), 12);
            }
            std::vector<lm02::Field> fields = {text(common.applicationId, 4),
                                               text(QStringLiteral("3"), 1),
                                               text(common.contract, 6),
                                               text(customer, 10),
                                               zeros(number, 10),
                                               text(yymmdd(invoiceDate), 6),
                                               text(QStringLiteral("EUR"), 3),
                                               text(yymmdd(invoiceDate), 6),
                                               text(type, 2),
                                               zeros(QString::number(cents), 12),
                                               text(yymmdd(due), 6),
                                               text(discountDate, 6)};
            for (int i = 0; i < 5; ++i) fields.push_back(text(QStringLiteral("000000"), 6));
            fields.push_back(text(discount, 12));
            for (int i = 0; i < 5; ++i) fields.push_back(text(QStringLiteral("000000000000"), 12));
            for (const lm02::Field& f :
                 {text(QStringLiteral("000000"), 6), text(QString(10, u'0'), 10),
                  text(QStringLiteral("0000"), 4), blanks(30), blanks(6), blanks(10), blanks(20),
                  blanks(20), blanks(30), blanks(13), blanks(30), text(QStringLiteral("000000"), 6),
                  blanks(41)})
                fields.push_back(f);
            const QString invoiceRecord = lm02::join(fields);
            checkRecordLength(invoiceRecord, kRecordWidth, ++recordNumber);
            fileText += invoiceRecord + QStringLiteral("\r\n");
        }
        dispatch::restoreDefaultPointer();
        if (!tulos.teksti.isEmpty()) {
            // Stopped at an invoice: the box keeps what was built, masked.
            if (rules.salasanaOtsikkoon)
                tulos.teksti.replace(kPasswordStart, kPasswordWidth, QString(kPasswordWidth, u'*'));
            return tulos;
        }
        if (tulos.laskuja == 0 && tulos.hyvityksia == 0) {
            say(QStringLiteral("Laskuja ei löydy."));
            return tulos;
        }
        const QString total = lm02::join(
            {text(common.applicationId, 4), text(QStringLiteral("9"), 1),
             text(common.businessId, 17), text(common.date, 6), text(common.time, 4),
             zeros(QString::number(tulos.laskuja), 6), zeros(QString::number(tulos.laskuja), 6),
             zeros(QString::number(invoiceCents), 13), zeros(QString::number(tulos.hyvityksia), 6),
             zeros(QString::number(creditCents), 13), text(QStringLiteral("000000"), 6),
             text(QString(13, u'0'), 13), text(QStringLiteral("000000"), 6),
             text(QString(13, u'0'), 13), blanks(286)});
        checkRecordLength(total, kRecordWidth, ++recordNumber);
        fileText += total + QStringLiteral("\r\n");
    } catch (const platform::Error& e) {
        dispatch::restoreDefaultPointer();
        core::KasitteleVirhe(e);
        tulos.teksti.clear();
        return tulos;
    }
    tulos.laskutSumma = Money::fromCents(invoiceCents);
    tulos.hyvityksetSumma = Money::fromCents(creditCents);
    tulos.teksti = fileText;
    if (rules.salasanaOtsikkoon)
        tulos.teksti.replace(kPasswordStart, kPasswordWidth, QString(kPasswordWidth, u'*'));
    if (ajo.naytaVain) return tulos;

    // A file with the password in it is the owner's alone from its first
    // byte; it replaces an old one of the name only when written whole.
    const platform::FileAccess access =
        rules.salasanaOtsikkoon ? platform::FileAccess::OwnerOnly : platform::FileAccess::Default;
    const QByteArray bytes = platform::encodeWindows1252(fileText + QStringLiteral("\r\n"));
    if (core::runStep([&] { platform::writeFileAtomically(*path, bytes, access); }) !=
        core::StepResult::Done)
        return tulos;
    tulos.tallennettu = true;
    const QLocale locale = core::userLocale();
    const QString currency = m.rahayksikko.toUpper();
    say(QStringLiteral("Factoring aineisto muodostettu.\n\nTiedostonimi ") + *path +
            QStringLiteral("\nLaskuja ") + QString::number(tulos.laskuja) +
            QStringLiteral(" kpl, ") + tulos.laskutSumma.format(locale, 2) + u' ' + currency +
            QStringLiteral("\nHyvityksiä ") + QString::number(tulos.hyvityksia) +
            QStringLiteral(" kpl, ") + tulos.hyvityksetSumma.format(locale, 2) + u' ' + currency,
        ui::style::Information);
    return tulos;
}

}  // namespace kx::invoicing
