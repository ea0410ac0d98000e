#include "filings/vat/vat_return.h"

#include "platform/db/recordset.h"
#include "platform/error.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
using platform::Money;

namespace {

constexpr int kGridRows = 33;

// The reporting codes whose journal sums make up the return: the code, whether
// it is the posting's own code (Tyvikoodi) or the account's (Tilikoodi), and
// whether a credit balance counts as the positive figure.
struct TotalCode {
    const char16_t* code;
    bool postingCode;
    bool credit;
};
constexpr std::array<TotalCode, 21> kTotals = {{
    {u"301", true, true},   {u"302", true, true},   {u"303", true, true},   {u"304", true, true},
    {u"305", true, true},   {u"306", true, true},   {u"307", true, false},  {u"3072", true, false},
    {u"3073", true, false}, {u"318", true, true},   {u"331", true, true},   {u"332", true, true},
    {u"333", true, true},   {u"309", false, true},  {u"310", false, false}, {u"311", false, true},
    {u"312", false, true},  {u"313", false, false}, {u"314", false, false}, {u"319", false, true},
    {u"320", false, false},
}};

class Totals {
  public:
    void apply(const QString& code, bool postingCode, Money sum) {
        for (std::size_t i = 0; i < kTotals.size(); ++i)
            if (kTotals[i].postingCode == postingCode && code == QStringView(kTotals[i].code)) {
                values_[i] += kTotals[i].credit ? -sum : sum;
                return;
            }
    }
    Money& operator[](QStringView code) {
        for (std::size_t i = 0; i < kTotals.size(); ++i)
            if (code == QStringView(kTotals[i].code)) return values_[i];
        throw platform::Error(5, u"No VAT total "_s + code.toString());
    }

  private:
    std::array<Money, kTotals.size()> values_{};
};

// The journal of the period, grouped; the months run from first to last.
const QString kFiguresSql =
    u"SELECT P.[Tyvikoodi], T.[Tilikoodi], Sum(P.[Vienti mk]) AS Viennit "
    "FROM [Päiväkirja] AS P INNER JOIN [Tilit] AS T ON P.[Tili] = T.[Tilinumero] "
    "WHERE P.[Päiväys] >= DateSerial(?, ?, 1) AND P.[Päiväys] < DateSerial(?, ?, 1) "
    "AND ((P.[Tyvikoodi] > '300' AND P.[Tyvikoodi] < '400') OR Left(T.[Tilikoodi], 3) IN "
    "('309', '310', '311', '312', '313', '314', '319', '320', '331', '332', '333')) "
    "GROUP BY P.[Tyvikoodi], T.[Tilikoodi]"_s;

QString periodLengthCode(PeriodLength length) {
    switch (length) {
        case PeriodLength::Month:
            return u"K"_s;
        case PeriodLength::Quarter:
            return u"Q"_s;
        case PeriodLength::Year:
            return u"V"_s;
    }
    return {};
}

bool amountIsZero(const QString& value) {
    const std::optional<Money> amount = Money::parse(value.trimmed());
    return !amount || amount->isZero();
}

}  // namespace

QStringList vatReturnFieldTable() {
    return {
        u"000 Tietuetunnus (VSRALVKV)"_s,
        u"198 Lähetyspäivä ja aika"_s,
        u"014 Ohjelmiston koodi"_s,
        u"048 Ohjelmisto"_s,
        u"049 Sanomatunniste"_s,
        u"010 Maksajan Y-tunnus"_s,
        u"050 Verokauden pituus K=Kk Q=Vuosinelj V=Vuosi"_s,
        u"052 Verokausi"_s,
        u"053 Verokauden vuosi"_s,
        u"056 Ei toimintaa"_s,
        u"301 Suoritettava vero, normaali verokanta"_s,
        u"302 Suoritettava vero, alennettu verokanta"_s,
        u"303 Suoritettava vero, alennettu verokanta"_s,
        u"304 Vero tavaraostoista EU:n ulkopuolelta"_s,
        u"305 Vero EU-tavaraostoista"_s,
        u"306 Vero EU-palveluostoista"_s,
        u"307 Verokauden vähennettävä vero"_s,
        u"308 Maksettava vero / palautukseen oikeuttava vero (-)"_s,
        u"309 0-verokannan alainen liikevaihto"_s,
        u"310 Tavaraostot EU:n ulkopuolelta"_s,
        u"311 Tavaran myynti muihin EU-maihin"_s,
        u"312 Palveluiden myynti muihin EU-maihin"_s,
        u"313 Tavaraostot muista EU-maista"_s,
        u"314 Palveluostot muista EU-maista"_s,
        u"315 Alarajahuojennukseen oikeuttava liikevaihto"_s,
        u"316 Alarajahuojennukseen oikeuttava vero"_s,
        u"317 Alarajahuojennuksen määrä"_s,
        u"336 Alarajahuojennuksen syy 1 2 3"_s,
        u"318 Vero rakentamispalvelun ja metalliromun ostoista"_s,
        u"319 Rakentamispalvelun ja metalliromun myynnit"_s,
        u"320 Rakentamispalvelun ja metalliromun ostot"_s,
        u"337 Maksuperusteinen arvonlisävero"_s,
        u"999 Lopputunnus"_s,
        u"332 Laskuvirhe / Ilmoituksen täyttövirhe"_s,
        u"333 Verotarkastuksessa saatu ohjaus"_s,
        u"334 Oikeuskäytännön muutos"_s,
        u"335 Laintulkintavirhe"_s,
    };
}

RecordRows AlustaTaulukkoTA_ALV(const QStringList& fieldTable) {
    RecordRows rows;
    for (int i = 0; i < kGridRows && i < fieldTable.size(); ++i)
        rows << RecordRow{fieldTable[i].left(3), fieldTable[i].mid(4).trimmed(), QString()};
    return rows;
}

QString negativeMarginMessage() {
    return u"Negatiivinen marginaalivero on jätetty vähentämättä maksettavasta verosta. "
           "Negatiivisen marginaaliveron voi vähentää vain saman verokannan marginaaliverosta "
           "seuraavina kuukausina.\n\n"
           "Kirjaa negatiivinen marginaalivero käsin, jotta se vähennetään seuraavien kuukausien "
           "marginaaliverosta.\n\n"
           "Katso tarkemmat ohjeet ohjelman käyttöohjeesta."_s;
}

VatReturn HaeAlvTiedotKirjanpidosta(db::Database& db, const VatReturnRequest& request) {
    VatReturn result;
    result.rows = AlustaTaulukkoTA_ALV(request.fieldTable);
    bool yearOk = false;
    const int year = request.year.trimmed().toInt(&yearOk);
    if (!yearOk || year < 1 || year > 9999) {
        result.refusal = u"Vuosi '"_s + request.year + u"' on virheellinen. Valitse vuosi."_s;
        return result;
    }
    int firstMonth = 1, lastMonth = 12;
    const int periods = request.length == PeriodLength::Month     ? 12
                        : request.length == PeriodLength::Quarter ? 4
                                                                  : 0;
    if (periods > 0) {
        if (request.period < 0 || request.period >= periods) {
            result.refusal = u"Valitse ensin verokausi, jolta alv-ilmoitus muodostetaan."_s;
            return result;
        }
        firstMonth =
            request.length == PeriodLength::Month ? request.period + 1 : request.period * 3 + 1;
        lastMonth = request.length == PeriodLength::Month ? firstMonth : firstMonth + 2;
    }

    // Values by grid row 1-33.
    std::array<QString, kGridRows + 1> v{};
    v[1] = u"VSRALVKV"_s;
    // Fourteen digits with or without activity: the service refuses the blank.
    v[2] = request.clock.toString(u"ddMMyyyyHHmmss"_s);
    v[3] = request.producerId + u"_KP"_s;
    v[4] = request.software;
    v[6] = request.businessId;
    v[7] = periodLengthCode(request.length);
    // A yearly return is period 1 of its year.
    v[8] = periods > 0 ? QString::number(request.period + 1) : u"1"_s;
    v[9] = request.year;

    if (request.noActivity) {
        v[10] = u"1"_s;
    } else {
        v[5] = request.clock.toString(u"ddHHmmss"_s);
        Totals t;
        bool any = false;
        db::Recordset rs = db.openRecordset(kFiguresSql, db::RecordsetType::Snapshot,
                                            {year, firstMonth, year, lastMonth + 1});
        for (; !rs.eof(); rs.moveNext()) {
            any = true;
            const QString tyvikoodi = rs.value(0).isNull() ? QString() : rs.value(0).toText();
            const Money sum = rs.value(2).isNull() ? Money() : rs.value(2).toMoney();
            if (!tyvikoodi.isEmpty()) {
                t.apply(tyvikoodi, true, sum);
            } else {
                const QString tilikoodi = rs.value(1).isNull() ? QString() : rs.value(1).toText();
                t.apply(tilikoodi, false, sum);
            }
        }
        if (!any) {
            result.refusal = kNoVatData;
            return result;
        }
        for (const char16_t* margin : {u"331", u"332", u"333"})
            if (t[margin].isNegative()) {
                t[margin] = Money();
                result.negativeMargin = true;
            }
        const Money deductible = t[u"307"] + t[u"3072"] + t[u"3073"];
        const Money payable = t[u"301"] + t[u"302"] + t[u"303"] + t[u"304"] + t[u"305"] +
                              t[u"306"] + t[u"318"] + t[u"331"] + t[u"332"] + t[u"333"] -
                              deductible;
        v[11] = recordAmount(t[u"301"] + t[u"331"]);
        v[12] = recordAmount(t[u"302"] + t[u"332"]);
        v[13] = recordAmount(t[u"303"] + t[u"333"]);
        v[14] = recordAmount(t[u"304"]);
        v[15] = recordAmount(t[u"305"]);
        v[16] = recordAmount(t[u"306"]);
        v[17] = recordAmount(deductible);
        v[18] = recordAmount(payable);
        const char16_t* byAccount[] = {u"309", u"310", u"311", u"312", u"313", u"314"};
        for (int i = 0; i < 6; ++i) v[19 + i] = recordAmount(t[byAccount[i]]);
        if (request.relief && !request.relief->amount.isZero()) {
            v[25] = recordAmount(request.relief->turnover);
            v[26] = recordAmount(request.relief->tax);
            v[27] = recordAmount(request.relief->amount);
            v[28] = request.relief->reason.left(1);
        }
        v[29] = recordAmount(t[u"318"]);
        v[30] = recordAmount(t[u"319"]);
        v[31] = recordAmount(t[u"320"]);
        v[32] = request.cashBasis ? u"1"_s : u"0"_s;
        for (int row = 10; row <= 32; ++row)
            if (!v[row].isEmpty() && amountIsZero(v[row])) v[row].clear();
    }
    v[33] = u"1"_s;
    for (int row = 1; row <= kGridRows && row <= result.rows.size(); ++row)
        if (!v[row].isEmpty())
            result.rows[row - 1].value = result.rows[row - 1].code.isEmpty() ? QString() : v[row];
    if (!request.correctionReason.isEmpty()) {
        result.rows.insert(
            result.rows.size() - 1,
            RecordRow{request.correctionReason.left(3), request.correctionReason.mid(4), u"1"_s});
    }
    return result;
}

QString HaeDataALV(const RecordRows& rows) {
    RecordRows written = rows;
    for (RecordRow& row : written) {
        if (row.code.isEmpty() || row.value.isEmpty()) continue;
        const bool amount =
            row.code >= u"301" && row.code <= u"399" && !(row.code >= u"332" && row.code <= u"337");
        if (amount) row.value = recordAmount(Money::parse(row.value.trimmed()).value_or(Money()));
    }
    return recordText(written, u"\r\n"_s).trimmed();
}

QString TyviTieto(const QString& amountText) {
    if (amountIsZero(amountText)) return u"0"_s;
    return QString(amountText).replace(u',', u'.');
}

std::optional<Money> laskeAlarajahuojennus(Money turnover, Money tax) {
    const Money lower = Money::fromUnits(15000);
    const Money upper = Money::fromUnits(30000);
    if (turnover >= upper) return Money();
    if (turnover <= lower) return tax;
    try {
        const Money product = (turnover - lower).multipliedBy(tax, platform::Rounding::HalfEven);
        return tax - product.dividedBy(std::int64_t(15000), platform::Rounding::HalfEven);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

}  // namespace kx::filings::vat
