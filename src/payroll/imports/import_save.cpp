#include "payroll/imports/import_save.h"

#include "payroll/help_texts.h"

#include "core/hetu_ytunnus.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "payroll/age.h"
#include "payroll/imports/import_employees.h"
#include "payroll/imports/import_links.h"
#include "payroll/imports/tax_cards.h"
#include "payroll/pay_rules.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QHash>

#include <functional>

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {

namespace ui = kx::platform::ui;
namespace db = kx::platform::db;
using kx::platform::Money;
using kx::platform::Rounding;
using kx::platform::Value;

// Window 2's amount columns 14 to 23: the link row (0-based) and the fixed
// explanation (empty: the match text for the fee, else the pay type's name).
struct FeeColumn {
    int link;
    const char* explanation;
};
const FeeColumn kFeeColumns[10] = {{0, ""},
                                   {1, ""},
                                   {2, "Km-korvaus pp"},
                                   {2, "Km-korvaus auto"},
                                   {2, "Km-korvaus auto, 1 kyydissä"},
                                   {2, "Km-korvaus auto, 2 kyydissä"},
                                   {2, "Km-korvaus mp"},
                                   {2, "KM-korvaus mopo"},
                                   {3, ""},
                                   {4, ""}};

struct PayType {
    std::int64_t id = 0;
    QString name, tulolaji;
    double laskentaperuste = 0;
};

// The first pay type of each number, in the order of the names.
QHash<QString, PayType> payTypesByNumber(db::Database& database)
{
    QHash<QString, PayType> out;
    db::Recordset rs = database.openRecordset(
        u"SELECT PalkkalajiId, PalkkalajiNro, Palkkalaji, Tulolaji, Laskentaperuste FROM Palkkalajit "
        "ORDER BY Palkkalaji"_s,
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString number = rs.text(1);
        if (out.contains(number)) continue;
        out.insert(number, {rs.value(0).toInt(), rs.text(2), rs.text(3),
                            rs.value(4).isNull() ? 0.0 : rs.value(4).toDouble()});
    }
    return out;
}

QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(kx::core::GetShortDateFormat()) : QString();
}

bool yes(const QString& prompt)
{
    return ui::MsgBox(prompt, ui::style::YesNo + ui::style::Information) == ui::answer::Yes;
}

struct StoredEmployee {
    std::int64_t id = 0;
    QString sotu, veromuoto, suorituslaji;
    QDate verolaskAlkPv;
};

class PayWriter {
  public:
    PayWriter(db::Database& database, const ImportSaveInput& input, const ImportStartData& start)
        : db_(database), in_(input), start_(start)
    {
        db::Recordset rs = db_.openRecordset(
            u"SELECT HenkiloId, Sotu, Veromuoto, Suorituslaji, VerolaskAlkPv FROM Palkansaajat"_s,
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = rs.text(1).toUpper();
            if (employees_.contains(key)) continue;
            employees_.insert(key, {rs.value(0).toInt(), rs.text(1), rs.text(2), rs.text(3),
                                    rs.value(4).isNull() ? QDate() : rs.value(4).toDate()});
        }
        db::Recordset company = db_.openRecordset(u"SELECT SotuMaksuPros FROM Yhtio"_s, db::RecordsetType::Snapshot);
        companyPercent_ = company.eof() || company.value(0).isNull() ? 0.0 : company.value(0).toDouble();
        db::Recordset last = db_.openRecordset(u"SELECT MAX(PalkkaId) FROM Palkat"_s, db::RecordsetType::Snapshot);
        lastPayId_ = last.eof() || last.value(0).isNull() ? 0 : last.value(0).toInt();
        if (in_.kind == ImportKind::PayRows) types_ = payTypesByNumber(db_);
    }

    // False after the pay-type message: the caller rolls back.
    bool run(ImportSaveResult& result)
    {
        const bool fees = in_.kind == ImportKind::RefereeFees;
        const int last = importRowsWithData(in_.rows);
        QString currentSotu;
        bool started = false;
        for (int r = 1; r <= last; ++r) {
            const QStringList& row = in_.rows[static_cast<size_t>(r - 1)];
            const QString code = row.value(fees ? 0 : 1);
            if (!started || code != currentSotu) {
                currentSotu = newPay(code);
                started = true;
                rowNumber_ = 0;
                ++result.pays;
            }
            if (fees) {
                result.payRows += feeRows(row);
            } else {
                const auto type = types_.constFind(row.value(3));
                if (type == types_.constEnd()) {
                    ui::MsgBox(u"Palkkalajia ei löydy. Rivi "_s + QString::number(r), ui::style::Information);
                    return false;
                }
                payRow(row, *type);
                ++result.payRows;
            }
        }
        return true;
    }

  private:
    QString newPay(const QString& code)
    {
        const StoredEmployee e = employees_.value(code.toUpper());
        if (e.id == 0)
            throw std::runtime_error("Henkilötunnus " + code.toStdString() + " ei ole palkansaajissa.");
        QString veromuoto = e.veromuoto;
        QString suorituslaji = e.suorituslaji;
        const bool fees = in_.kind == ImportKind::RefereeFees;
        if (fees) {
            if (suorituslaji.isEmpty()) {
                const qsizetype blank = in_.paymentKind.indexOf(u' ');
                suorituslaji = blank < 0 ? QString() : in_.paymentKind.left(blank + 1).trimmed();
                if (suorituslaji.startsWith(u'H')) veromuoto = u"TYÖKORVAUS EI SOTUA"_s;
            }
            // Source-tax methods are kept; every other becomes periodic.
            if (veromuoto != u"TYÖKORVAUS EI SOTUA"_s && veromuoto != u"KAUSITTAINEN"_s &&
                veromuoto != u"LÄHDEVERO EI SOTUA"_s && veromuoto != u"LÄHDEVERO JA SOTU"_s)
                veromuoto = u"KAUSITTAINEN"_s;
        }
        const double sotuPros = importSotuMaksuPros(e.sotu, veromuoto, start_.maksupv, companyPercent_);
        const auto date = [](const QDate& d) { return d.isValid() ? Value(d) : Value(); };
        const bool periods = !fees;
        currentPay_ = ++lastPayId_;
        db_.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Pankki, TiliNro, Perusprosentti, Lisaprosentti, "
            "Tuloraja, Veromuoto, Suorituslaji, VerolaskAlkKK, VerolaskAlkPv, ElmPerinta, Lisaelakepros, "
            "Lisaelake_tapros, SotuMaksuPros, Kuukausi, Veropaivia, Maksupv, Tyopaivia, Ajalta, Ajalta_pv1, "
            "Ajalta_pv2, Kausi_pv1, Kausi_pv2) SELECT ?, HenkiloId, Nimi, Pankkiryhma, Pankkitili, Perusprosentti, "
            "Lisaprosentti, Tuloraja, ?, ?, VerolaskAlkKk, ?, Elmperinta, Lisaelakepros, Lisaelake_tapros, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ? FROM Palkansaajat WHERE HenkiloId = ?"_s,
            {Value(currentPay_), Value(veromuoto), Value(suorituslaji),
             date(e.verolaskAlkPv.isValid() ? e.verolaskAlkPv : start_.maksupv), Value(sotuPros),
             Value(start_.kuukausi), Value(start_.veropaivia), date(start_.maksupv), Value(start_.tyopaivia),
             Value(start_.ajalta), periods ? date(start_.ajaltaPv1) : Value(),
             periods ? date(start_.ajaltaPv2) : Value(), periods ? date(start_.kausiPv1) : Value(),
             periods ? date(start_.kausiPv2) : Value(), Value(e.id)});
        return e.sotu;
    }

    void insertRow(std::int64_t typeId, const QString& selitys, const Value& tulolaji, const Value& tili,
                   const QString& kp, double kpl, double amk, Money mk)
    {
        db_.execute(u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, Tulolaji, Tili, Kp, Kpl, Amk, "
                    "Mk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {Value(++rowNumber_), Value(currentPay_), Value(typeId), Value(selitys), tulolaji, tili,
                     Value(kp), Value(kpl), Value(amk), Value(mk)});
    }

    void payRow(const QStringList& row, const PayType& type)
    {
        const Money quantity = kx::core::TekstiRahaksi(row.value(7));
        const Money price = kx::core::TekstiRahaksi(row.value(8));
        const Money kpl = quantity.isZero() ? Money::fromUnits(1) : quantity;
        const Money amk = price.isZero() ? Money::fromReal(type.laskentaperuste) : price;
        const Money mk = amk.multipliedBy(kpl, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
        const QString selite = row.value(4);
        insertRow(type.id, selite.isEmpty() ? type.name : selite.left(50), Value(type.tulolaji.left(3)),
                  Value(row.value(5).left(16)), row.value(6).left(10), kpl.toDouble(), amk.toDouble(), mk);
    }

    int feeRows(const QStringList& row)
    {
        int written = 0;
        for (int c = 0; c < 10; ++c) {
            const Money amount = kx::core::TekstiRahaksi(row.value(13 + c));
            if (amount.isZero()) continue;
            const FeeColumn& column = kFeeColumns[c];
            const PayTypeLink& link = in_.links[static_cast<size_t>(column.link)];
            QString selitys = QString::fromUtf8(column.explanation);
            if (c == 0)
                selitys = (row.value(6) + u' ' + row.value(8) + u' ' + row.value(10) + u" - "_s + row.value(11))
                              .left(50);
            else if (selitys.isEmpty())
                selitys = link.text.mid(2).trimmed();
            insertRow(*link.palkkalajiId, selitys, Value(), Value(), row.value(7).left(10), 1.0, amount.toDouble(),
                      amount);
            ++written;
        }
        return written;
    }

    db::Database& db_;
    const ImportSaveInput& in_;
    const ImportStartData& start_;
    QHash<QString, StoredEmployee> employees_;
    QHash<QString, PayType> types_;
    double companyPercent_ = 0;
    std::int64_t lastPayId_ = 0;
    std::int64_t currentPay_ = 0;
    int rowNumber_ = 0;
};

}  // namespace

double importSotuMaksuPros(const QString& sotu, const QString& veromuoto, const QDate& maksupv,
                           double companyPercent)
{
    if (veromuoto.contains(u"EI SOTU"_s)) return 0;
    std::vector<PayMessage> messages;
    const int key = maksupv.isValid() ? maksupv.year() * 100 + maksupv.month() : 0;
    const int age = IkaMaksupaivana(sotu, key, maksupv.isValid(), messages);
    for (const PayMessage& m : messages) ui::MsgBox(m.text, ui::style::Information, m.title);
    const PayRules& rules = payRulesOn(maksupv.isValid() ? maksupv : QDate::currentDate());
    if (age < rules.healthMinAge || age > rules.healthMaxAge) return 0;
    return companyPercent;
}

QStringList importRowProblems(ImportKind kind, const std::vector<QStringList>& rows) {
    const QStringList headers = importColumnHeaders(kind);
    const bool fees = kind == ImportKind::RefereeFees;
    // A number the database's columns cannot hold ("Ylivuoto" at the
    // write) is as wrong as one that is no number.
    const auto amount = [](const QString& text) {
        bool ok = false;
        kx::core::TekstiRahaksi(text, &ok);
        return ok;
    };
    const auto percentage = [](const QString& text) {
        return taxCardProblem({withholdingMethods().front(), text, QString(), QString()}).isEmpty();
    };
    const auto limit = [](const QString& text) {
        return taxCardProblem({withholdingMethods().front(), QString(), QString(), text}).isEmpty();
    };
    const auto method = [](const QString& text) {
        return withholdingMethods().contains(text.trimmed().toUpper());
    };
    struct Check {
        int column;  // 0-based
        std::function<bool(const QString&)> ok;
    };
    std::vector<Check> checks;
    if (fees) {
        for (int c = 13; c <= 22; ++c) checks.push_back({c, amount});
    } else {
        checks = {{1, [](const QString& t) { return kx::core::HetuOk(t); }},
                  {7, amount},
                  {8, amount},
                  {9, method},
                  {10, percentage},
                  {11, percentage},
                  {12, limit}};
    }
    QStringList problems;
    const int last = importRowsWithData(rows);
    for (int r = 1; r <= last; ++r) {
        const QStringList& row = rows[static_cast<size_t>(r - 1)];
        for (const Check& check : checks) {
            const QString value = row.value(check.column);
            // An empty code is told as missing when the employees are added.
            if (value.trimmed().isEmpty() || check.ok(value)) continue;
            problems << u"Rivi "_s + QString::number(r) + u"/Sarake "_s +
                            QString::number(check.column + 1) + u". "_s +
                            headers.value(check.column) + u": '"_s + value + u"' virheellinen."_s;
        }
    }
    return problems;
}

QString importRowsRefused(const QStringList& problems) {
    return u"Palkkoja ei tallennettu. Korjaa seuraavat tiedot ja tallenna uudelleen:\r\n\r\n"_s +
           problems.join(u"\r\n"_s);
}

bool checkImportPayTypeNumbers(db::Database& database, const std::vector<QStringList>& rows) {
    const QHash<QString, PayType> types = payTypesByNumber(database);
    QString list;
    int missing = 0;
    const int last = importRowsWithData(rows);
    for (int r = 1; r <= last; ++r) {
        if (types.contains(rows[static_cast<size_t>(r - 1)].value(3))) continue;
        list += u' ' + QString::number(r);
        ++missing;
    }
    if (missing == 0) return true;
    ui::MsgBox((missing == 1 ? u"Yhtä tuontiaineiston palkkalajia ei löytynyt palkanlaskennasta. Tarkista palkkalaji "
                               "rivillä: "_s
                             : u"Kaikkia tuontiaineiston palkkalajeja ei löytynyt palkanlaskennasta. Tarkista "
                               "palkkalajit riveillä: "_s) +
                   list,
               ui::style::Information);
    return false;
}

QString missingImportTaxCodes(db::Database& database)
{
    QStringList present;
    db::Recordset rs = database.openRecordset(u"SELECT Verollisuus FROM Palkkalajit"_s, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) present << rs.text(0);
    QStringList missing;
    for (const ImportLinkRow& row : importLinkRows())
        if (!present.contains(row.verollisuus)) missing << row.verollisuus;
    return missing.join(u' ');
}

QString unlinkedImportSlots(const std::array<PayTypeLink, 6>& links)
{
    QStringList out;
    for (size_t i = 0; i < links.size(); ++i)
        if (!links[i].palkkalajiId) out << importLinkRows()[i].label;
    return out.join(u", "_s);
}

QString importStartDataMissing() {
    return u"Palkanmaksun aloitustiedot puuttuvat. Merkitse maksupäivä ja maksuerä kohdassa "
           "'Perustiedot' / 'Palkanmaksun aloitustiedot'.\r\n\r\nKeskeytys!"_s;
}

QString importPaymentDateMissing() { return startDataPaymentDateMissing(); }

std::optional<ImportStartData> checkImportStartData(db::Database& database, ImportKind kind, const QDate& today)
{
    ImportStartData s;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT Kuukausi, Maksupv, Ajalta, Ajalta_pv1, Ajalta_pv2, Kausi_pv1, Kausi_pv2, Veropaivia, "
            "Tyopaivia FROM Maksutiedot ORDER BY Maksupv"_s,
            db::RecordsetType::Snapshot);
        if (rs.eof()) {
            ui::MsgBox(importStartDataMissing(), ui::style::Information);
            return std::nullopt;
        }
        const auto date = [&](int i) { return rs.value(i).isNull() ? QDate() : rs.value(i).toDate(); };
        const auto number = [&](int i) { return rs.value(i).isNull() ? std::int64_t(0) : rs.value(i).toInt(); };
        s.kuukausi = number(0);
        s.maksupv = date(1);
        s.ajalta = rs.text(2);
        s.ajaltaPv1 = date(3);
        s.ajaltaPv2 = date(4);
        s.kausiPv1 = date(5);
        s.kausiPv2 = date(6);
        s.veropaivia = number(7);
        s.tyopaivia = number(8);
    }
    // Without a payment date the pays would have none, and the save would
    // stop after the summary with nothing said.
    if (!s.maksupv.isValid()) {
        ui::MsgBox(importPaymentDateMissing(), ui::style::Information);
        return std::nullopt;
    }
    if (s.kuukausi < 1) {
        // The table has no key: the row is the one of this payment date.
        const QString repair = u"UPDATE Maksutiedot SET Kuukausi = 1 WHERE (Kuukausi IS NULL OR Kuukausi < 1) AND "_s;
        database.execute(repair + u"Maksupv = ?"_s, {Value(s.maksupv)});
        s.kuukausi = 1;
    }
    const int year = s.maksupv.isValid() ? s.maksupv.year() : 0;
    if ((year < today.year() - 1 || year > today.year() + 1) &&
        !yes(u"Tarkista onko palkanlaskennan aloitustietojen vuosiluku oikein.\r\nAloitustiedoissa on vuosiluku "_s +
             QString::number(year) + u"\r\n\r\nJatketaanko?"_s))
        return std::nullopt;
    {
        db::Recordset company = database.openRecordset(u"SELECT Vuosi FROM Yhtio"_s, db::RecordsetType::Snapshot);
        const std::int64_t companyYear = company.eof() || company.value(0).isNull() ? 0 : company.value(0).toInt();
        if (year < companyYear &&
            !yes(u"Tarkista onko yhtiötietojen vuosiluku oikein.\r\nYhtiötiedoissa on vuosiluku "_s +
                 QString::number(companyYear) + u"\r\n\r\nJatketaanko?"_s))
            return std::nullopt;
    }
    QStringList lines{u"Maksuerä  "_s + QString::number(s.kuukausi), u"Maksupäivä   "_s + shortDate(s.maksupv),
                      u"Ajalta (teksti)  "_s + s.ajalta};
    if (kind == ImportKind::PayRows) {
        lines << u"Palkanmaksukausi  "_s + shortDate(s.kausiPv1) + u" - "_s + shortDate(s.kausiPv2);
        lines << u"Ansaintakausi "_s + shortDate(s.ajaltaPv1) + u" - "_s + shortDate(s.ajaltaPv2);
    } else {
        lines << u"Ajalta (päiväys)  "_s + shortDate(s.ajaltaPv1) + u" - "_s + shortDate(s.ajaltaPv2);
    }
    lines << u"Veropäiviä  "_s + QString::number(s.veropaivia) << u"Työpäiviä  "_s + QString::number(s.tyopaivia);
    if (!yes(u"Muodostettavan palkanmaksuerän tiedot. Tarkista tiedot tarvittaessa kohdassa "
             "'Perustiedot' / 'Palkanmaksun aloitustiedot':\r\n\r\n"_s +
             lines.join(u"\r\n"_s) + u"\r\n\r\nJatketaanko?"_s))
        return std::nullopt;
    db::Recordset pays = database.openRecordset(
        u"SELECT COUNT(PalkkaId) FROM Palkat WHERE Kuukausi = ? AND Maksupv = ?"_s, db::RecordsetType::Snapshot,
        {Value(s.kuukausi), Value(s.maksupv)});
    const std::int64_t count = pays.eof() ? 0 : pays.value(0).toInt();
    if (count == 0) return s;
    ui::MsgBox(u"Löytyi samalla maksuerällä, samalle maksupäivälle tallennettuja palkkoja "_s +
                   QString::number(count) +
                   u" kpl.\r\n\r\nTarkista maksuerä ja/tai maksupäivä kohdassa 'Perustiedot' / "
                   "'Palkanmaksun aloitustiedot'"_s,
               ui::style::Information);
    return std::nullopt;
}

ImportSaveResult saveImport(db::Database& database, const ImportSaveInput& input, const QDate& today)
{
    ImportSaveResult result;
    const bool fees = input.kind == ImportKind::RefereeFees;
    const QString emptyGrid = u"Palkkojen muodostus. Hae tiedot ensin tiedostosta taulukkoon."_s;
    const auto okCancel = [](const QString& text) {
        return ui::MsgBox(text + u"\r\n\r\nJatketaanko?"_s, ui::style::OkCancel + ui::style::Information) ==
               ui::answer::Ok;
    };
    std::optional<ImportStartData> start;
    // Nothing of a wrong row is stored, so nothing of the batch is: the
    // user corrects every named field and saves again.
    if (const QStringList problems = importRowProblems(input.kind, input.rows);
        !problems.isEmpty()) {
        ui::MsgBox(importRowsRefused(problems), ui::style::Exclamation);
        return result;
    }
    if (!fees) {
        if (importRowsWithData(input.rows) <= 0) {
            ui::MsgBox(emptyGrid, ui::style::Information);
            return result;
        }
        if (!okCancel(u"Palkkojen muodostus. Ohjelma lisää uudet palkat."_s)) return result;
        start = checkImportStartData(database, input.kind, today);
        if (!start || !checkImportPayTypeNumbers(database, input.rows)) return result;
    } else {
        const QString codes = missingImportTaxCodes(database);
        if (!codes.isEmpty()) {
            ui::MsgBox(u"Palkkalajien tarkistus. Tarkista palkkalajitiedot. Katso lisätiedot käyttöohjeesta.\r\n\r\n"
                       "Palkkalajeista ei löydy seuraavia Verollisuus -koodeja:\r\n"_s +
                           codes,
                       ui::style::Information);
            return result;
        }
        const QString unlinked = unlinkedImportSlots(input.links);
        if (!unlinked.isEmpty()) {
            ui::MsgBox(u"Merkitse mihin palkkalajeihin tuotavat tiedot liitetään.\r\n\r\nTarkista kohdat: \r\n"_s +
                           unlinked,
                       ui::style::Information);
            return result;
        }
        start = checkImportStartData(database, input.kind, today);
        if (!start) return result;
        if (importRowsWithData(input.rows) <= 0) {
            ui::MsgBox(emptyGrid, ui::style::Information);
            return result;
        }
        if (!okCancel(u"Palkkojen muodostus. Ohjelma lisää uudet palkansaajat ja päivittää entisten "
                      "palkansaajien tiedot."_s))
            return result;
    }
    const ImportEmployeesResult employees = addImportEmployees(database, input.kind, input.rows);
    if (!employees.ready) {
        result.missingTaxCards = employees.missingCodes;
        return result;
    }
    ImportSaveResult counts;
    {
        db::WriteTransaction transaction(database);
        PayWriter writer(database, input, *start);
        if (!writer.run(counts)) {
            transaction.rollback();
            ui::MsgBox(u"Palkkoja ei tallennettu."_s, ui::style::Information);
            return result;
        }
        transaction.commit();
    }
    counts.saved = true;
    ui::MsgBox(u"Palkkojen muodostus valmis.\r\nUusia palkkoja "_s + QString::number(counts.pays) +
                   u" kpl\r\nErittelyrivejä "_s + QString::number(counts.payRows) + u" kpl"_s,
               ui::style::Information);
    return counts;
}

}  // namespace kx::payroll::imports
