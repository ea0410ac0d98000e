#include "filings/vat/vat_return.h"

#include <QHash>
#include "core/text.h"

#include "platform/db/recordset.h"
#include "platform/error.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
using platform::Money;

namespace {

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

bool amountIsZero(const QString& value) { return recordValueAmount(value).isZero(); }

}  // namespace

FieldTable vatReturnFieldTable() {
    FieldTable table{u"VSRALVKV"_s, {}, 33};
    table.entries = QStringList{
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
        // The two reduced rates by name: 302 the first, 13,5 % from 1.1.2026
        // and 14 % before (HE 93/2025 vp), 303 the second, 10 %.
        u"302 Suoritettava vero, alennettu verokanta 13,5 % (ennen 2026: 14 %)"_s,
        u"303 Suoritettava vero, alennettu verokanta 10 %"_s,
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
    return table;
}

FieldTable vsralvkvFieldTable() { return efiling::loadFieldTable(u"VSRALVKV"_s); }

QString negativeAmountMessage(const QString& description, const QString& value) {
    return u"Arvonlisävero - "_s + description +
           u": Tarkista raportista 'Alv-laskelma - erittely' ovatko kirjaukset oikein. "
           "Ilmoitukseen tulee negatiivinen määrä ("_s +
           recordAmount(recordValueAmount(value)) + u")."_s;
}

QString negativeMarginMessage() {
    return u"Negatiivinen marginaalivero on jätetty vähentämättä maksettavasta verosta. "
           "Negatiivisen marginaaliveron voi vähentää vain saman verokannan marginaaliverosta "
           "seuraavina kuukausina.\n\n"
           "Kirjaa negatiivinen marginaalivero manuaalisesti siten, että se tulee "
           "vähennettäväksi seuraavien kuukausien laskennassa.\n\n"
           "Katso lisätietoa käyttöohjeesta."_s;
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

    // Values by field code; the table decides which of them make rows.
    QHash<QString, QString> v;
    v[u"000"_s] = u"VSRALVKV"_s;
    // Fourteen digits with or without activity: the service refuses the blank.
    v[u"198"_s] = request.clock.toString(u"ddMMyyyyHHmmss"_s);
    // Computing, showing, printing and saving the return need no software
    // producer: without one 014 stays out (never "_KP" alone), and only the
    // filing sent to the tax administration is refused for it.
    if (!request.producerId.trimmed().isEmpty())
        v[u"014"_s] = request.producerId.trimmed() + u"_KP"_s;
    v[u"048"_s] = request.software;
    v[u"010"_s] = request.businessId;
    v[u"050"_s] = periodLengthCode(request.length);
    // A yearly return is period 1 of its year.
    v[u"052"_s] = periods > 0 ? QString::number(request.period + 1) : u"1"_s;
    v[u"053"_s] = request.year;

    if (request.noActivity) {
        v[u"056"_s] = u"1"_s;
    } else {
        v[u"049"_s] = request.clock.toString(u"ddHHmmss"_s);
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
        v[u"301"_s] = recordAmount(t[u"301"] + t[u"331"]);
        v[u"302"_s] = recordAmount(t[u"302"] + t[u"332"]);
        v[u"303"_s] = recordAmount(t[u"303"] + t[u"333"]);
        v[u"307"_s] = recordAmount(deductible);
        v[u"308"_s] = recordAmount(payable);
        for (const char16_t* code : {u"304", u"305", u"306", u"309", u"310", u"311", u"312", u"313",
                                     u"314", u"318", u"319", u"320"})
            v[QStringView(code).toString()] = recordAmount(t[code]);
        if (request.relief && !request.relief->amount.isZero()) {
            v[u"315"_s] = recordAmount(request.relief->turnover);
            v[u"316"_s] = recordAmount(request.relief->tax);
            v[u"317"_s] = recordAmount(request.relief->amount);
            v[u"336"_s] = request.relief->reason.left(1);
        }
        v[u"337"_s] = request.cashBasis ? u"1"_s : u"0"_s;
        // Zero amounts and the cleared cash-basis mark give no line.
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() >= u"301" && it.key() <= u"399" && amountIsZero(it.value()))
                it.value().clear();
        // The tax on EU acquisitions stands beside them even when it is nil:
        // the return refuses goods (313) or services (314) bought from other
        // EU countries without their tax (305, 306).
        for (const auto& [acquired, tax] :
             {std::pair{u"313"_s, u"305"_s}, std::pair{u"314"_s, u"306"_s}})
            if (!v.value(acquired).isEmpty() && v.value(tax).isEmpty())
                v[tax] = recordAmount(Money());
    }
    v[u"999"_s] = u"1"_s;
    for (RecordRow& row : result.rows) {
        if (row.code.isEmpty()) continue;
        row.value = v.value(row.code);
        if (row.value.startsWith(u'-') && row.code >= u"301" && row.code <= u"399" &&
            row.code != u"308")
            result.negativeAmounts << negativeAmountMessage(row.description, row.value);
    }
    if (!request.correctionReason.isEmpty()) {
        result.rows.insert(
            result.rows.size() - 1,
            RecordRow{request.correctionReason.left(3), request.correctionReason.mid(4), u"1"_s});
    }
    return result;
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
