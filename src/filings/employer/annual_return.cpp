#include "filings/employer/annual_return.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/hetu_ytunnus.h"
#include "filings/efiling/record_text.h"
#include "filings/employer/pay_updates.h"
#include "filings/employer/periodic_return.h"
#include "platform/atomic_file.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "runtime/remote_drives.h"
#include "runtime/service_settings.h"
#include "payroll/inputs/tax_service_settings.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using efiling::recordAmount;
using platform::Money;
using platform::Value;

namespace {

const QString kBuildTitle = u"Vuosi-ilmoituksen muodostus"_s;
const QString kSoftware = u"KALVENTO PALKAT4700"_s;

QStringList dataLines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(u'#') || line.trimmed().isEmpty()) continue;
        lines << line;
    }
    return lines;
}

QString textOf(const Value& v) { return v.isNull() ? QString() : v.toText(); }

// An amount field: empty for zero.
QString amountOrEmpty(Money amount) { return amount.isZero() ? QString() : recordAmount(amount); }
// A quantity field ("#"): a whole number, empty for zero.
QString quantityOrEmpty(double quantity) {
    const qint64 whole = std::llround(quantity);
    return whole == 0 ? QString() : QString::number(whole);
}

int rowOf(const QList<FieldDefinition>& fields, const QString& code) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].code == code) return i;
    return -1;
}

struct DetailRow {
    QString verollisuus;
    double sotuPros = 0;
    double kpl = 0;
    Money mk;
};

// The detail rows of a group: earner, raw payment type and pension system.
QString groupKey(std::int64_t earner, const QString& type, const QString& pension) {
    return QString::number(earner) + u'\x1f' + type + u'\x1f' + pension;
}

struct EarnerRow {
    std::int64_t id = 0;
    QString sivutoimi, pension, name, sotu, type;
    Money brutto, ennakko, vahennys, elTyott, lisaTt, lisaTant;
};

const QString kYear = u" Palkat.Maksupv >= ? AND Palkat.Maksupv <= ? AND LEFT(Palkat.Veromuoto, 9) <> ?"_s;

}  // namespace

QList<FieldDefinition> parseRecordDefinition(const QString& text) {
    QList<FieldDefinition> fields;
    for (const QString& line : dataLines(text)) {
        FieldDefinition f;
        f.code = line.left(3).trimmed();
        f.description = line.mid(4, 46).trimmed();
        f.required = line.mid(50, 1) == u"P";
        f.length = line.mid(52).trimmed().toInt();
        fields << f;
    }
    return fields;
}

const QList<FieldDefinition>& recordDefinition(const QString& form) {
    static QHash<QString, QList<FieldDefinition>> loaded;
    auto it = loaded.find(form);
    if (it == loaded.end())
        it = loaded.insert(form, parseRecordDefinition(efiling::shippedEfilingText(form + u".txt"_s)));
    return *it;
}

QHash<QString, DetailClass> parseDetailClasses(const QString& text) {
    QHash<QString, DetailClass> classes;
    for (const QString& line : dataLines(text)) {
        const QStringList parts = line.split(u';');
        if (parts.size() < 5) continue;
        classes.insert(parts[0].trimmed(), {parts[1].trimmed(), parts[2].trimmed(),
                                            parts[3].trimmed(), parts[4].trimmed() == u"K"});
    }
    return classes;
}

const QHash<QString, DetailClass>& detailClasses() {
    static const QHash<QString, DetailClass> classes =
        parseDetailClasses(efiling::shippedEfilingText(u"vuosi_luokat.txt"_s));
    return classes;
}

QString suorituslaji084(const QString& paymentType, const QString& sivutoimi,
                        const QString& pensionSystem) {
    QString code = suorituslajiKoodi(paymentType);
    const bool sideJob = sivutoimi == u"K";
    if (code.isEmpty()) code = sideJob ? u"1"_s : u"P"_s;
    if (pensionSystem == u"YEL" && !code.endsWith(u'Y')) code = sideJob ? u"1Y"_s : u"PY"_s;
    return code;
}

std::optional<RecordFileChoice> vuosiIlmoitusTiedosto(const QString& folderText,
                                                      const QString& year, const QDate& today) {
    QString folder = folderText.trimmed();
    QString driveRoot, folderPart;
    if (!runtime::TarkistaKansio(folder, driveRoot, folderPart)) return std::nullopt;
    if (folder.isEmpty() || year.trimmed().isEmpty()) {
        ui::MsgBox(u"Tiedostonimi ja palkanmaksuvuosi on merkittävä ensin.\n\nKeskeytys"_s,
                   ui::style::Exclamation, kBuildTitle);
        return std::nullopt;
    }
    // A bare name is a file of the working folder.
    folder = core::TyoPolku(folder);
    RecordFileChoice choice;
    if (!folder.contains(u'.')) {
        const QString stem = folder + today.toString(u"yyMMdd"_s) + u"."_s;
        for (int i = 1; i <= 9; ++i) {
            if (!core::TiedostoOlemassa(stem + QString::number(i))) {
                choice.path = stem + QString::number(i);
                break;
            }
        }
        if (choice.path.isEmpty()) {
            ui::MsgBox(u"Tiedoston luontivirhe.  Tarkista tiedostonimet.\nTarkista onko samalle "
                       "päivälle jo 9 tiedostoa\nsamaan pankkiin.  Poista saman päivän muut\n"
                       "tiedostot."_s,
                       ui::style::Exclamation, kBuildTitle);
            return std::nullopt;
        }
    } else {
        choice.path = folder;
        if (core::TiedostoOlemassa(folder)) {
            if (ui::MsgBox(u"Tiedoston luonti.  Entinen tiedosto\npoistetaan.  Tiedostonimi: "_s +
                               folder,
                           ui::style::OkCancel | ui::style::Exclamation,
                           kBuildTitle) != ui::answer::Ok)
                return std::nullopt;
            choice.replaceConfirmed = true;
        }
    }
    bool number = false;
    const int y = year.trimmed().toInt(&number);
    if (!number || y <= 2000) {
        ui::MsgBox(u"Maksuvuosi on pakollinen tieto."_s, ui::style::Exclamation, kBuildTitle);
        return std::nullopt;
    }
    return choice;
}

QString kahdenRyhmanKysymys() {
    return u"Palkansaajat, joille tulee vuosi-ilmoitukseen kaksi erillistä palkkatietoa. Syynä "
           "voi olla esimerkiksi se, että henkilölle on tallennettu TyEL -palkkaa ja palkkaa, "
           "jolle ei ole merkitty eläkejärjestelmää.\r\n\r\nKopioi-painike vie palkansaajalistan "
           "leiketauluun, josta voit liittää sen toiseen ohjelmaan tarkistusta varten.\r\n\r\n"
           "Jatketaanko?"_s;
}

VuosiIlmoitus MuodostaVuosiIlmoitus(db::Database& database, int year, const QDateTime& now,
                                    const TwoGroupsQuestion& twoGroups) {
    VuosiIlmoitus built;
    const QString yearText = QString::number(year);
    if (!PaivitaSuorituslajit(database, {}, {}, yearText) ||
        !PaivitaSvMaksuvahennys(database, {}, {}, yearText))
        return built;
    const QList<Value> range{Value(QDate(year, 1, 1)), Value(QDate(year, 12, 31)),
                             Value(u"LÄHDEVERO"_s)};

    // Detail rows, source-taxed pays left out as in the earner selection.
    QMultiHash<QString, DetailRow> details;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Palkat.HenkiloId, Palkkalajit.Verollisuus, LEFT(Palkat.Suorituslaji, 2), "
             "LEFT(Palkat.ElmPerinta, 4), Palkat.SotuMaksuPros, SUM(Erittely.Kpl), "
             "SUM(Erittely.Mk) FROM ((Erittely INNER JOIN Palkkalajit ON Erittely.PalkkalajiId = "
             "Palkkalajit.PalkkalajiId) INNER JOIN Palkat ON Erittely.PalkkaId = Palkat.PalkkaId) "
             "INNER JOIN Palkansaajat ON Palkat.HenkiloId = Palkansaajat.HenkiloId WHERE"_s +
                 kYear +
                 u" GROUP BY Palkat.HenkiloId, Palkkalajit.Verollisuus, LEFT(Palkat.Suorituslaji, "
                 "2), LEFT(Palkat.ElmPerinta, 4), Palkat.SotuMaksuPros"_s,
             db::RecordsetType::Snapshot, range);
         !rs.eof(); rs.moveNext()) {
        details.insert(groupKey(rs.value(0).toInt(), textOf(rs.value(2)), textOf(rs.value(3))),
                       {textOf(rs.value(1)), rs.value(4).isNull() ? 0.0 : rs.value(4).toDouble(),
                        rs.value(5).isNull() ? 0.0 : rs.value(5).toDouble(),
                        rs.value(6).toMoney()});
    }
    const QString noData = u"Tietoja ei löydy.\n\nKeskeytys!"_s;
    if (details.isEmpty()) {
        ui::MsgBox(noData, ui::style::Information, kBuildTitle);
        return built;
    }

    std::vector<EarnerRow> earners;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Palkat.HenkiloId, Palkansaajat.Sivutoimi, LEFT(Palkat.ElmPerinta, 4), "
             "Palkansaajat.Nimi, Palkansaajat.Sotu, LEFT(Palkat.Suorituslaji, 2), "
             "SUM(Palkat.Brutto), SUM(Palkat.Ennakonpidatys), SUM(Palkat.VahEnnenEnnPid), "
             "SUM(Palkat.Elakevakuutus), SUM(Palkat.TyottVakuutus), SUM(Palkat.Lisaelakemaksu), "
             "SUM(Palkat.Lisaelakemaksu_ta) FROM Palkat INNER JOIN Palkansaajat ON "
             "Palkat.HenkiloId = Palkansaajat.HenkiloId WHERE"_s +
                 kYear +
                 u" GROUP BY Palkat.HenkiloId, Palkansaajat.Sivutoimi, LEFT(Palkat.ElmPerinta, 4), "
                 "Palkansaajat.Nimi, Palkansaajat.Sotu, LEFT(Palkat.Suorituslaji, 2) ORDER BY "
                 "Palkat.HenkiloId"_s,
             db::RecordsetType::Snapshot, range);
         !rs.eof(); rs.moveNext()) {
        EarnerRow e;
        e.id = rs.value(0).toInt();
        e.sivutoimi = textOf(rs.value(1));
        e.pension = textOf(rs.value(2));
        e.name = textOf(rs.value(3));
        e.sotu = textOf(rs.value(4));
        e.type = textOf(rs.value(5));
        e.brutto = rs.value(6).toMoney();
        e.ennakko = rs.value(7).toMoney();
        e.vahennys = rs.value(8).toMoney();
        e.elTyott = rs.value(9).toMoney() + rs.value(10).toMoney();
        e.lisaTt = rs.value(11).toMoney();
        e.lisaTant = rs.value(12).toMoney();
        earners.push_back(e);
    }

    QString twice;
    for (std::size_t i = 1; i < earners.size(); ++i)
        if (earners[i].id == earners[i - 1].id)
            twice += earners[i].sotu + u' ' + earners[i].name + u"\r\n"_s;
    if (!twice.isEmpty()) {
        const bool goOn =
            twoGroups ? twoGroups(kahdenRyhmanKysymys(), twice)
                      : ui::MsgBox(kahdenRyhmanKysymys() + u"\r\n\r\n"_s + twice,
                                   ui::style::YesNo | ui::style::Information) == ui::answer::Yes;
        if (!goOn) return built;
    }
    if (earners.empty()) {
        ui::MsgBox(noData, ui::style::Information, kBuildTitle);
        return built;
    }
    payroll::inputs::loadTaxServiceSettings();
    if (const QString refusal = runtime::softwareProducerRefusal(
            payroll::inputs::taxServiceSettings().producerBusinessId);
        !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation, kBuildTitle);
        return built;
    }

    db::Recordset company = database.openRecordset(
        u"SELECT LYTunnus, Yhteyshenkilo, Puhelin FROM Yhtio"_s, db::RecordsetType::Snapshot);
    const QString storedId = company.eof() ? QString() : textOf(company.value(0));
    if (storedId.isEmpty()) {
        ui::MsgBox(u"Maksajan y-tunnus puuttuu. Tallenna y-tunnus yhtiötietoihin.\n\nKeskeytys"_s,
                   ui::style::Exclamation, kBuildTitle);
        return built;
    }
    if (!core::YtunnusOk(storedId)) {
        ui::MsgBox(u"Y-tunnus: "_s + storedId + u" on korjattava yhtiötiedoissa."_s,
                   ui::style::OkOnly, u"Vuosi-ilmoitus"_s);
        return built;
    }
    const QString businessId = normalisoiYtunnus(storedId);
    const QString software = ohjelmistonKoodi();
    const QString stamp = now.toString(u"ddMMyyyyHHmmss"_s);

    const QList<FieldDefinition>& serie = recordDefinition(u"VSPSERIE"_s);
    const QHash<QString, DetailClass>& classes = detailClasses();
    for (const EarnerRow& e : earners) {
        QStringList v(serie.size());
        auto set = [&](const char* code, const QString& value) {
            const int row = rowOf(serie, QString::fromLatin1(code));
            if (row >= 0) v[row] = value;
        };
        if (e.sotu.size() != 11 || !core::HetuOk(e.sotu))
            ui::MsgBox(u"Henkilötunnus: "_s + e.sotu +
                           u" on virheellinen. Tieto on korjattava palkansaajatiedoissa ennen "
                           "vuosi-ilmoituksen lähetystä."_s,
                       ui::style::OkOnly, u"Vuosi-ilmoitus"_s);
        const int n = static_cast<int>(built.records.size()) + 1;
        set("000", u"VSPSERIE"_s);
        set("084", suorituslaji084(e.type, e.sivutoimi, e.pension));
        set("058", yearText);
        set("010", businessId);
        set("083", e.sotu);
        set("114", amountOrEmpty(e.brutto));
        set("115", amountOrEmpty(e.ennakko));
        set("116", amountOrEmpty(e.elTyott));
        set("117", amountOrEmpty(e.vahennys));
        set("180", amountOrEmpty(e.lisaTt + e.lisaTant));
        set("181", amountOrEmpty(e.lisaTt));
        set("085", e.name);
        set("048", kSoftware);
        set("014", software);
        set("198", stamp);
        set("999", QString::number(n));

        const QList<DetailRow> rows = details.values(groupKey(e.id, e.type, e.pension));
        if (rows.isEmpty()) ui::MsgBox(u"Virhe, palkkatietoa ei löydy - "_s + e.name);
        QHash<QString, Money> sums;
        QHash<QString, double> quantities;
        for (const DetailRow& d : rows) {
            const auto c = classes.constFind(d.verollisuus);
            if (c == classes.constEnd()) continue;
            if (!c->amountField.isEmpty()) sums[c->amountField] += d.mk;
            if (!c->quantityField.isEmpty()) quantities[c->quantityField] += d.kpl;
            if (!c->flagField.isEmpty()) set(c->flagField.toLatin1().constData(), u"1"_s);
            if (c->withoutFee136 && d.sotuPros == 0.0) sums[u"136"_s] += d.mk;
        }
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            set(it.key().toLatin1().constData(), amountOrEmpty(it.value()));
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
            set(it.key().toLatin1().constData(), quantityOrEmpty(it.value()));
        built.records << v;
        built.names << e.name;
        if (e.brutto.isNegative() || e.ennakko.isNegative() || e.elTyott.isNegative()) {
            const QString question =
                u"Palkansaaja "_s + recordAmount(e.ennakko) + u" "_s + e.name +
                u"\r\n\r\nNegatiivinen palkka, ennakonpidätys tai työntekijän eläke tai "
                "työttömyysvakuutusmaksu.\r\n\r\nVuosi-ilmoitus tallentuu virheellisenä.\r\n\r\n"
                "Jatketaanko?"_s;
            if (ui::MsgBox(question, ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
                return built;
        }
    }

    const QList<FieldDefinition>& yht = recordDefinition(u"VSPSVYHT"_s);
    Money reductions;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT SUM(Palkat.VahSvmaksusta) FROM Palkat INNER JOIN Palkansaajat ON "
            "Palkat.HenkiloId = Palkansaajat.HenkiloId WHERE"_s +
                kYear,
            db::RecordsetType::Snapshot, range);
        if (!rs.eof()) reductions = rs.value(0).toMoney();
    }
    QStringList s(yht.size());
    auto set = [&](const char* code, const QString& value) {
        const int row = rowOf(yht, QString::fromLatin1(code));
        if (row >= 0) s[row] = value;
    };
    auto sevenBit = [](const QString& text, int width) {
        return core::MuunnaSkandit(text.left(width).toUpper(), 1);
    };
    set("000", u"VSPSVYHT"_s);
    set("058", yearText);
    set("010", businessId);
    set("041", sevenBit(textOf(company.value(1)), 30));
    set("042", sevenBit(textOf(company.value(2)), 13));
    set("631", amountOrEmpty(reductions.rounded(2, platform::Rounding::HalfEven)));
    set("048", kSoftware);
    set("014", software);
    set("198", stamp);
    set("999", QString::number(built.records.size() + 1));
    built.summary = s;
    built.complete = true;
    return built;
}

namespace {

RecordGridData gridOf(const QString& form, const QList<QStringList>& columns) {
    RecordGridData grid;
    for (const FieldDefinition& f : recordDefinition(form)) {
        grid.codes << f.code;
        grid.descriptions << f.description;
    }
    grid.columns = columns;
    return grid;
}

}  // namespace

RecordGridData earnerGrid(const VuosiIlmoitus& built) {
    return gridOf(u"VSPSERIE"_s, built.records);
}

RecordGridData summaryGrid(const VuosiIlmoitus& built) {
    return gridOf(u"VSPSVYHT"_s, built.summary.isEmpty() ? QList<QStringList>()
                                                         : QList<QStringList>{built.summary});
}

bool TallennaVuosiIlmoitus(db::Database& database, int year, const QString& file,
                           const RecordGridData& earners, const RecordGridData& summary,
                           bool replaceConfirmed) {
    if (!replaceConfirmed && core::TiedostoOlemassa(file) &&
        ui::MsgBox(u"Poistetaanko entinen tiedosto: "_s + file + u"?"_s, ui::style::OkCancel,
                   u"Vuosi-ilmoituksen tallennus"_s) != ui::answer::Ok)
        return false;
    try {
        db::WriteTransaction transaction(database);
        database.execute(
            u"DELETE FROM TYVI WHERE Vuosi = ? AND Tietuetunnus IN ('VSPSERIE', 'VSPSVYHT', "
            "'VSPSVYSL')"_s,
            {Value(year)});
        std::int64_t next = 0;
        {
            db::Recordset rs = database.openRecordset(u"SELECT MAX(TunnusId) FROM TYVI"_s,
                                                      db::RecordsetType::Snapshot);
            if (!rs.eof() && !rs.value(0).isNull()) next = rs.value(0).toInt();
        }
        QString text;
        // The rows go in a hundred to a statement: the same rows, far fewer
        // statements to read.
        constexpr int kRowsPerInsert = 100;
        QList<Value> values;
        int pending = 0;
        auto flush = [&] {
            if (pending == 0) return;
            QString sql = u"INSERT INTO TYVI (TunnusId, Tietuetunnus, Tunnus, Vuosi, Selite, Tieto) "
                          "VALUES (?, ?, ?, ?, ?, ?)"_s;
            for (int i = 1; i < pending; ++i) sql += u", (?, ?, ?, ?, ?, ?)"_s;
            database.execute(sql, values);
            values.clear();
            pending = 0;
        };
        auto store = [&](const RecordGridData& grid, const QString& record) {
            for (const QStringList& column : grid.columns) {
                for (int row = 0; row < grid.codes.size(); ++row) {
                    const QString& code = grid.codes[row];
                    if (code.isEmpty()) continue;
                    const QString value = column.value(row);
                    values << Value(++next) << Value(record) << Value(code) << Value(year)
                           << Value(grid.descriptions.value(row)) << Value(value);
                    if (++pending == kRowsPerInsert) flush();
                    if (!value.isEmpty()) text += code + u':' + value + u"\r\n"_s;
                }
            }
        };
        store(earners, u"VSPSERIE"_s);
        store(summary, u"VSPSVYHT"_s);
        flush();
        platform::writeFileAtomically(file, platform::encodeWindows1252(text));
        transaction.commit();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    return true;
}

}  // namespace kx::filings::employer
