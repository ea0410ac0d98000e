#include "filings/vat/eu_summary.h"

#include "filings/vat/vat_return.h"

#include "core/context.h"
#include "core/files.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "platform/db/recordset.h"
#include "runtime/json_reader.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace db = platform::db;
using platform::Money;
using runtime::JsonValue;

namespace {

const QString kNoInvoices =
    u"Tietoja ei löydy. Tarkista, että eu-myyntilaskuissa on laskutyyppinä EU-TAVARA, "
    "EU-KOLMIKANTA tai EU-PALVELU ja että asiakkalla on merkittynä alv-tunnuksen eteen "
    "kaksikirjaiminen maatunnus.\n\nKeskeytys!"_s;

// The month's EU invoices by buyer and type.
const QString kInvoicesSql =
    u"SELECT A.[YTunnus], UCase(L.[Laskutyyppi]) AS Tyyppi, Sum(L.[ALV_netto]) AS Summa "
    "FROM [Laskut] AS L INNER JOIN [Asiakk] AS A ON L.[As_nro] = A.[Asiakasnum] "
    "WHERE L.[Paivays] >= DateSerial(?, ?, 1) AND L.[Paivays] < DateSerial(?, ?, 1) "
    "AND UCase(L.[Laskutyyppi]) IN ('EU-TAVARA', 'EU-KOLMIKANTA', 'EU-PALVELU') "
    "GROUP BY A.[YTunnus], UCase(L.[Laskutyyppi]) "
    "ORDER BY A.[YTunnus], UCase(L.[Laskutyyppi])"_s;

// The leading number of a text, as the year box is read: 0 without one.
int leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t[n].isDigit()) ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

bool fileHoldsData(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

QString normalisedSellerId(const QString& id) {
    if (id.contains(u'-')) return id;
    const QString last = id.right(8);
    return last.left(last.size() - 1) + u'-' + last.right(1);
}

struct Buyer {
    QString vatId;
    Money goods, services, triangular;
};

QString scalarText(const JsonValue& v) {
    if (v.isDictionary() || v.isCollection()) return v.describe();
    return v.toText();
}

QString transferState(const JsonValue& tamoresult) {
    if (tamoresult.isDictionary()) {
        const JsonValue ts = tamoresult[u"AcceptedTimestamp"_s];
        return ts.isEmpty() ? tamoresult.describe() : u"Siirretty käsittelyyn: "_s + scalarText(ts);
    }
    QString text = tamoresult.toText();
    core::KorjaaSkandit(text);
    if (!text.contains(u"Siirretty käsittelyyn"_s)) return text;
    QString rest = text;
    rest.remove(u"Siirretty käsittelyyn. "_s);
    const JsonValue json = runtime::ParseJson(rest);
    if (!json.isDictionary()) return text;
    return u"Siirretty käsittelyyn: "_s + scalarText(json[u"AcceptedTimestamp"_s]);
}

}  // namespace

QSet<QString> readMemberStates(const QString& path) {
    QSet<QString> codes;
    for (QString line : core::readTextFile(path).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        codes.insert(line.left(2).toUpper());
    }
    return codes;
}

QSet<QString> memberStates() {
    return readMemberStates(core::shippedDataFolder() + u"vat/eu_member_states.txt"_s);
}

QStringList euSummaryFieldTable() {
    return {
        u"000;Tietuetunnus;;P;AN8"_s,
        u"198;Lähetyspäivä- ja aika;;P;AN15"_s,
        u"048;Ohjelmisto;;P;AN35"_s,
        u"014;Ohjelmiston koodi;;P;AN12"_s,
        u"049;Sanomatunniste;;P;AN9"_s,
        u"010;Myyjän y-tunnus;;P;AN13"_s,
        u"052;Kohdekuukausi;;P;KK"_s,
        u"053;Kohdevuosi;;P;VVVV"_s,
        u"001;Osatietoryhmien lukumäärä;;P;N8"_s,
        u"102;Maatunnus;;P;EUMAATUNNUS"_s,
        u"103;Ostajan alv-tunniste ilman maatunnusta;;P;ALVLYHYT"_s,
        u"210;Tavaramyynnit;;P;G13,2"_s,
        u"211;Palvelumyynnit;;P;G13,2"_s,
        u"212;Kolmikantakauppa;;P;G13,2"_s,
        u"009;Osatietoryhmän loppumerkki;;P;N8"_s,
        u"999;Lopputunnus;;P;N8"_s,
    };
}

RecordRows euSummaryTemplate() {
    RecordRows rows;
    for (const QString& field : euSummaryFieldTable()) {
        const QStringList parts = field.split(u';');
        rows << RecordRow{parts.value(0), parts.value(1), parts.value(2)};
    }
    return rows;
}

std::optional<QString> numberedFileName(const QString& stem, const QDate& today) {
    const QString base = stem + today.toString(u"yyMMdd"_s) + u'.';
    for (int n = 1; n <= 9; ++n) {
        const QString name = base + QString::number(n);
        if (!fileHoldsData(core::TyoPolku(name))) return name;
    }
    return std::nullopt;
}

EuSummary MuodostaYhteenvetoilmoitus(db::Database& database, const EuSummaryRequest& request) {
    EuSummary result;
    const RecordRows templ = euSummaryTemplate();
    result.rows = templ;
    result.fileName = request.fileName.trimmed();
    if (result.fileName.isEmpty() || request.year.trimmed().isEmpty()) {
        result.refusal = u"Tiedostonimi ja vuosi on merkittävä ensin.\n\nKeskeytys"_s;
        result.warning = true;
        return result;
    }
    if (!QFileInfo(result.fileName).fileName().contains(u'.')) {
        const std::optional<QString> name = numberedFileName(result.fileName, request.clock.date());
        if (!name) {
            result.refusal =
                u"Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"
                "Tarkista onko samalle päivälle jo 9 tiedostoa\n"
                "samaan pankkiin.  Poista saman päivän muut\ntiedostot."_s;
            result.warning = true;
            return result;
        }
        result.fileName = *name;
    }
    const int year = leadingNumber(request.year);
    if (year <= 2010) {
        result.refusal = u"Tarkista maksuvuosi."_s;
        result.warning = true;
        return result;
    }
    bool monthOk = false;
    const int month = request.month.trimmed().toInt(&monthOk);

    QList<std::pair<QString, QString>> keys;  // VAT id, type
    QList<Money> sums;
    if (monthOk && month >= 1 && month <= 12) {
        db::Recordset rs = database.openRecordset(kInvoicesSql, db::RecordsetType::Snapshot,
                                                  {year, month, year, month + 1});
        for (; !rs.eof(); rs.moveNext()) {
            const QString vatId = rs.value(0).isNull() ? QString() : rs.value(0).toText();
            if (!request.memberStates.contains(vatId.left(2).toUpper())) continue;
            const Money sum = rs.value(2).isNull() ? Money() : rs.value(2).toMoney();
            if (sum.isZero()) continue;
            keys << std::pair{vatId, rs.value(1).toText()};
            sums << sum;
        }
    }
    if (keys.isEmpty()) {
        result.rows.clear();
        result.refusal = kNoInvoices;
        return result;
    }
    QList<Buyer> buyers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (buyers.isEmpty() || buyers.last().vatId != keys[i].first)
            buyers << Buyer{keys[i].first, {}, {}, {}};
        Buyer& b = buyers.last();
        if (keys[i].second == u"EU-TAVARA")
            b.goods += sums[i];
        else if (keys[i].second == u"EU-PALVELU")
            b.services += sums[i];
        else
            b.triangular += sums[i];
    }
    QString seller;
    {
        db::Recordset rs =
            database.openRecordset(u"SELECT YTunnus FROM Yhtio"_s, db::RecordsetType::Snapshot);
        if (!rs.eof() && !rs.value(0).isNull()) seller = rs.value(0).toText();
    }
    if (seller.isEmpty()) {
        result.refusal =
            u"Laskuttajan y-tunnus puuttuu. Tallenna tunnus yhtiötietoihin.\n\nKeskeytys"_s;
        result.warning = true;
        return result;
    }
    const QStringList header = {
        u"VSRALVYV"_s, request.clock.toString(u"ddMMyyyyHHmmss"_s), request.software,
        // Without the software producer 014 stays
        // out (never "_LA" alone): only the filing
        // sent to the tax administration needs it.
        request.producerId.trimmed().isEmpty() ? QString()
                                               : request.producerId.trimmed() + u"_LA"_s,
        request.clock.toString(u"ddHHmmss"_s), normalisedSellerId(seller), QString::number(month),
        request.year.trimmed(), QString::number(buyers.size())};
    RecordRows rows = templ.mid(0, 9);
    for (int i = 0; i < 9; ++i) rows[i].value = header[i];
    int group = 0;
    for (const Buyer& b : buyers) {
        ++group;
        const QStringList values = {
            b.vatId.left(2),          core::SiistiTeksti(b.vatId.mid(2)), recordAmount(b.goods),
            recordAmount(b.services), recordAmount(b.triangular),         QString::number(group)};
        for (int f = 0; f < 6; ++f)
            rows << RecordRow{templ[9 + f].code, templ[9 + f].description, values[f]};
    }
    rows << RecordRow{templ[15].code, templ[15].description, u"1"_s};
    result.rows = rows;
    result.complete = true;
    return result;
}

QString HaeDataALVYVI(const RecordRows& rows) {
    return core::SiistiTeksti(recordText(rows, u"\n"_s));
}

QString euSummaryFileText(const RecordRows& rows) {
    RecordRows trimmed;
    for (const RecordRow& r : rows)
        trimmed << RecordRow{core::SiistiTeksti(r.code), r.description,
                             core::SiistiTeksti(r.value)};
    return recordText(trimmed, u"\r\n"_s, true);
}

QString haeAlvKoodinSelite(const QString& haettavaKoodi) {
    static const std::pair<const char16_t*, const char16_t*> kDescriptions[] = {
        {u"000", u"Tietuetunnus"},
        {u"198", u"Aikaleima"},
        {u"048", u"Ohjelmisto"},
        {u"014", u"Ohjelmiston koodi"},
        {u"049", u"Sanomatunniste"},
        {u"010", u"Myyjän y-tunnus"},
        {u"052", u"Kohdekuukausi"},
        {u"053", u"Kohdevuosi"},
        {u"001", u"Osatietoryhmien lukumäärä"},
        {u"102", u"Maatunnus"},
        {u"103", u"Ostajan alv-tunniste ilman maatunnusta"},
        {u"210", u"Tavaramyynnit"},
        {u"211", u"Palvelumyynnit"},
        {u"212", u"Kolmikantakauppa"},
        {u"009", u"Osatietoryhmien loppumerkki"},
        {u"999", u"Lopputunnus"},
    };
    for (const auto& [code, description] : kDescriptions)
        if (haettavaKoodi == QStringView(code)) return QString::fromUtf16(description);
    return {};
}

QList<JsonValue> jsonObjectsOf(const QString& answer) {
    QList<JsonValue> records;
    if (!runtime::readJsonRecords(answer, [&](JsonValue&& r) { records << std::move(r); }))
        records.clear();
    return records;
}

QList<SentSummary> vieTaulukkoon(const QString& sData, const QString& year) {
    QList<SentSummary> list;
    if (sData.trimmed().isEmpty()) return list;
    const QList<JsonValue> records = jsonObjectsOf(sData);
    const QString wanted = year.trimmed().left(4);
    for (const JsonValue& r : records) {
        const QString period = scalarText(r[u"period"_s]);
        if (period.left(4) != wanted) continue;
        list << SentSummary{scalarText(r[u"company_id"_s]),
                            scalarText(r[u"report_name"_s]),
                            period,
                            scalarText(r[u"period_length"_s]),
                            scalarText(r[u"send_timestamp"_s]),
                            scalarText(r[u"contents"_s]),
                            transferState(r[u"tamoresult"_s])};
    }
    return list;
}

RecordRows sentRecordRows(const QString& contents,
                          const std::function<QString(const QString&)>& describe) {
    RecordRows rows;
    const QStringList lines = contents.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString(lines[i]).remove(u'\r');
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        while (rows.size() < i) rows << RecordRow{};
        const QString code = line.left(colon);
        rows << RecordRow{code, describe(code), line.mid(colon + 1)};
    }
    return rows;
}

}  // namespace kx::filings::vat

namespace kx::filings::vat {

RecordRows vatSentRecordRows(const QString& contents) {
    const FieldTable table = vsralvkvFieldTable();
    return sentRecordRows(contents, [&table](const QString& code) {
        for (const QString& entry : table.entries)
            if (entry.left(3) == code) return entry.mid(4).trimmed();
        return QString();
    });
}

}  // namespace kx::filings::vat
