#include "tools/billing/usage_invoices.h"

#include "core/context.h"
#include "core/database.h"
#include "core/text.h"
#include "core/viite.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>

#include "tools/billing/billing_common.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {


QDate invoiceDateOf(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return {};
}

namespace {

// A run ended by the user's answer or by a refusal; not an error.
struct Stop {};

QString logPathOf(const UsageRunInput& input) {
    if (!input.logFile.isEmpty()) return input.logFile;
    return core::TyoKansio + u"KXLaskutus_asiakkaat.txt"_s;
}

class RunLog {
  public:
    explicit RunLog(QString path) : path_(std::move(path)) {}
    void line(const QString& text) { lines_ << text; }
    bool empty() const { return lines_.isEmpty(); }
    // Written at the end of every run that listed something, so the window
    // can show it.
    QString write() const {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write((lines_.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
        return path_;
    }
    const QString& path() const { return path_; }

  private:
    QString path_;
    QStringList lines_;
};

// ---- the product step ---------------------------------------------------

int addMissingProducts(Database& db, const UsageGrids& grids, const BillingSettings& settings) {
    QSet<QString> codes;
    Recordset rs = db.openRecordset(u"SELECT TUOTEKOODI FROM Tuotteet"_s, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) codes.insert(rs.text(0).toLower());
    rs.close();
    const Money vat = settingMoney(settings.usageVatPercent);
    const Money factor = Money::fromUnits(1) + vat.dividedBy(100, Rounding::HalfEven);
    int added = 0;
    platform::db::Transaction transaction;
    for (const PriceRow& p : readPriceTable(grids.prices)) {
        if (p.code.isEmpty() || codes.contains(p.code.toLower())) continue;
        const Money net = core::TekstiRahaksi(p.price);
        db.execute(u"INSERT INTO Tuotteet (TUOTEKOODI, NIMIKE, YKS, YKS_HINTA_NETTO, ALV_PROS, "
                   "YKS_HINTA) VALUES (?, ?, ?, ?, ?, ?)"_s,
                   {p.code, p.text, p.unit, net, vat, net.multipliedBy(factor, Rounding::HalfEven).rounded(2)});
        codes.insert(p.code.toLower());
        ++added;
    }
    transaction.commit();
    return added;
}

// ---- the duplicate-batch question and the invoice-date prompt -----------

void askAboutSameBatch(Database& db, const QString& kausi) {
    if (kausi.isEmpty()) return;
    Recordset rs = db.openRecordset(u"SELECT COUNT(*) FROM Laskut WHERE UCASE(Viitteemme2) = ?"_s,
                                    RecordsetType::Snapshot, {kausi.toUpper()});
    const qint64 count = rs.value(0).toInt();
    rs.close();
    if (count <= 0) return;
    const int a = platform::ui::MsgBox(
        u"Löytyi sama laskutuserä: 'Laskutus ajalta (Viitteemme)'. Tällä 'Viitteemme' merkinnällä "
        "löytyi "_s +
            QString::number(count) +
            u" laskua. Varmista asia ennen kuin jatkat laskujen tallennusta. Tallennettuihin "
            "laskuihin tallentuu kohtaan 'Viitteemme' laskutuskausi kohdasta 'Laskutus ajalta'."
            "\n\nJatketaanko?"_s,
        style::YesNo + style::Information, u"Laskujen tallennus"_s);
    if (a != answer::Yes) throw Stop{};
}

QDate askInvoiceDate(const QString& paiva) {
    QString offered = paiva;
    if (const QDate d = invoiceDateOf(paiva); d.isValid()) offered = d.toString(u"dd.MM.yyyy"_s);
    const std::optional<QString> typed =
        platform::ui::InputBox(u"Laskutuspäivä"_s, u"Laskujen päiväys"_s, offered);
    const QDate date = typed ? invoiceDateOf(*typed) : QDate();
    if (!date.isValid()) {
        platform::ui::MsgBox(u"Laskutuspäivä on pakollinen tieto."_s, style::Information);
        throw Stop{};
    }
    return date;
}

int lastCustomerNumber(Database& db) {
    Recordset rs = db.openRecordset(u"SELECT COUNT(*), MAX(ASIAKASNUM) FROM Asiakk"_s,
                                    RecordsetType::Snapshot);
    if (rs.value(0).toInt() == 0) {
        platform::ui::MsgBox(u"Tallenna ensin ainakin yhden asiakkaan tiedot."_s, style::Information);
        throw Stop{};
    }
    return static_cast<int>(rs.value(1).toInt());
}

// ---- the missing-customer walk ------------------------------------------

struct WalkOptions {
    bool confirm = false;
    bool save = false;
};

bool skipped(const BillingSettings& settings, const QString& name) {
    return settings.skipList.contains(name.toUpper());
}

// Walks the marked lines; each line of a customer the database lacks is
// listed and, when saving, added. A name met again in the same run gets the
// number it was given before. The numbers reach the grid only once the
// customers are committed. saved counts the customers added.
void walkMissingCustomers(Database& db, UsageGrids& grids, const BillingSettings& settings,
                          int lastNumber, const WalkOptions& options, RunLog& log, int& saved) {
    SpreadGrid& g = grids.lines;
    const int last = g.lastDataRow();
    QHash<QString, int> given;  // column-2 text -> number, in this run
    QList<std::pair<int, int>> numbers;  // grid row, customer number
    saved = 0;
    QHash<QString, QList<int>> rowsOfName;  // every line of each name, for the numbering
    for (int r = 1; r <= g.rowCount(); ++r) rowsOfName[g.text(lines::Nimi, r)].append(r);
    platform::db::Transaction transaction;
    const auto writeNumbers = [&] {
        transaction.commit();
        for (const auto& [row, number] : numbers) g.setText(lines::Asnro, row, QString::number(number));
    };
    for (int current = 1; current <= last; ++current) {
        if (g.text(lines::Merkki, current) != u"X") continue;
        g.setActiveCell(lines::Nimi, current);
        const QString key = g.text(lines::Nimi, current);
        if (skipped(settings, key) || !g.text(lines::Asnro, current).isEmpty()) continue;
        if (options.save && given.contains(key)) continue;  // numbered with its neighbours below
        QStringList values;
        QString customerLine;
        for (int c = 2; c <= 10; ++c) {
            QString v = g.text(c, current);
            values << poistaErikoismerkit(v, u"'&"_s);
            customerLine += u" | "_s + v;
        }
        log.line(customerLine);
        if (options.confirm) {
            const int a = platform::ui::MsgBox(u"Uuden asiakkaan tallennus\n"_s + customerLine +
                                                   u"\n\nJatketaanko?"_s,
                                               style::YesNo + style::Information);
            if (a != answer::Yes) {
                writeNumbers();
                throw Stop{};
            }
        }
        const int number = ++lastNumber;
        if (!options.save) continue;
        const QString postcode = (u"00000"_s + values[2]).right(5);
        db.execute(u"INSERT INTO Asiakk (ASIAKASNUM, NIMI, KATUOSOITE, POSTINRO, POSTITMP, YTUNNUS, "
                   "SAHKOPOSTI, YHTEYSHENK, IBAN1, BIC1, LASKUTUSTAPA) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {number, values[0], values[1], postcode, values[3], values[4].left(9), values[5],
                    values[6], values[7], values[8], u"APIX"_s});
        ++saved;
        given.insert(key, number);
        // Every line of the same name in the run, next to this one or not.
        for (const int r : rowsOfName.value(key)) numbers.append({r, number});
    }
    writeNumbers();
}

QString logSentence(const RunLog& log, bool saved) {
    return (saved ? u"Tallennetut asiakkaat on lueteltu tiedostossa "_s
                  : u"Tallennettavat asiakkaat on lueteltu tiedostossa "_s) +
           log.path() + u'.';
}

void reportError(const platform::Error& error) {
    platform::ui::MsgBox(u"Virhe "_s + QString::number(error.number()) + u": "_s + error.text() +
                             u"\r\n\r\nMuutokset peruttiin."_s,
                         style::Exclamation);
}

// ---- the invoice pass ---------------------------------------------------

struct InvoiceDates {
    QDate paivays, erapv;
};

core::ReferenceSettings referenceSettingsOf(Database& db, bool& rf) {
    Recordset rs = db.openRecordset(u"SELECT ViiteAlkuosa, ViiteLoppuosa, ViiteLaskuNroPituus, "
                                    "RFviite FROM Yhtio"_s,
                                    RecordsetType::Snapshot);
    if (rs.eof()) {
        rf = false;
        return {};
    }
    rf = rs.text(3).trimmed() == u"1";
    return core::finnishReferenceSettings(rs.text(0), rs.text(1),
                                          static_cast<int>(core::KentanArvo(rs, 2, 3).toInt()));
}

int nextInvoiceNumber(Database& db) {
    Recordset rs = db.openRecordset(u"SELECT MAX(LASKUNRO) FROM Laskut"_s, RecordsetType::Snapshot);
    const Value last = rs.value(0);
    // A database without invoices starts from a number whose reference has
    // the national minimum of digits.
    return last.isNull() ? 1000 : static_cast<int>(last.toInt()) + 1;
}

int invoicePass(Database& db, UsageGrids& grids, const BillingSettings& settings,
                const UsageRunInput& input, const InvoiceDates& dates) {
    SpreadGrid& g = grids.lines;
    QSet<QString> products;
    {
        Recordset rs = db.openRecordset(u"SELECT TUOTEKOODI FROM Tuotteet"_s, RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) products.insert(rs.text(0).toLower());
    }
    bool rf = false;
    const core::ReferenceSettings reference = referenceSettingsOf(db, rf);
    const Money vatPercent = settingMoney(settings.usageVatPercent);
    const int last = g.lastDataRow();
    int invoices = 0;
    QString previous;
    int invoiceNumber = 0;
    int line = 0;
    Money net, vat, total;
    std::optional<platform::db::Transaction> invoice;
    for (int current = 1; current <= last; ++current) {
        if (g.text(lines::Merkki, current) != u"X") continue;
        g.setActiveCell(lines::Nimi, current);
        if (skipped(settings, g.text(lines::Nimi, current))) continue;
        const QString number = g.text(lines::Asnro, current).toUpper();
        // The invoice closes at the customer's last marked line: an unmarked
        // line of the same customer after it does not keep it open.
        int next = current + 1;
        while (next <= last && g.text(lines::Merkki, next) != u"X") ++next;
        const bool lastLine = next > last || g.text(lines::Asnro, next).toUpper() != number;
        if (number != previous || !invoice) {
            invoiceNumber = nextInvoiceNumber(db);
            previous = number;
            invoice.emplace();
            line = 0;
            net = vat = total = Money();
        }
        ++line;
        const QString code = g.text(lines::Tuotekoodi, current);
        if (!products.contains(code.toLower())) {
            invoice->rollback();
            invoice.reset();
            platform::ui::MsgBox(
                u"Tuotekoodia ei löydy! Virhe. Laskujen muodostusta ei voi jatkaa. Keskeytys!"_s,
                style::Information);
            throw Stop{};
        }
        const Money price = core::TekstiRahaksi(g.text(lines::Ahinta, current));
        const Money quantity = core::TekstiRahaksi(g.text(lines::Maara, current));
        const Money rowNet = price.multipliedBy(quantity, Rounding::HalfEven).rounded(2);
        const Money rowVat = rowNet.percent(vatPercent, Rounding::HalfEven).rounded(2);
        const Money rowTotal = rowNet + rowVat;
        db.execute(u"INSERT INTO Ajorivit (LASKU_NRO, RIVI, TUOTEKOODI, NIMIKE, YKS, YKS_HINTA, MAARA, "
                   "ALV_PROS, AL_VEROTON, ALV_MK, YHT_MK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {invoiceNumber, line, code, g.text(lines::Selite, current),
                    g.text(lines::Yksikko, current), price, quantity.toDouble(), vatPercent.toDouble(),
                    rowNet, rowVat, rowTotal});
        net += rowNet;
        vat += rowVat;
        total += rowTotal;
        if (!lastLine) continue;
        bool numeric = false;
        const int customer = number.toInt(&numeric);
        if (!numeric) {
            invoice->rollback();
            invoice.reset();
            platform::ui::MsgBox(u"Laskulta puuttuu asiakasnumero: "_s + g.text(lines::Nimi, current) +
                                     u". Keskeytys!"_s,
                                 style::Information);
            throw Stop{};
        }
        QString base = QString::number(invoiceNumber);
        QString viite = core::MuodostaViite(base, reference);
        if (rf && !viite.isEmpty()) viite = core::MuodostaRFViite(viite);
        db.execute(u"INSERT INTO Laskut (Laskunro, Paivays, Maksuehto, Erapv, Toimituspv, Viitteemme2, "
                   "As_nro, ALV_netto, Alv_mk, Yht_mk, Maksamatta, Maksut_mk, Pankkiviite) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                   {invoiceNumber, dates.paivays, settings.usageTerm, dates.erapv, dates.paivays,
                    input.kausi, customer, net.rounded(2), vat.rounded(2), total.rounded(2),
                    total.rounded(2), Money(), viite});
        invoice->commit();
        invoice.reset();
        ++invoices;
    }
    return invoices;
}


// The steps both runs take first: the products, the duplicate-batch
// question, the invoice date and the last customer number.
struct Prepared {
    InvoiceDates dates;
    int lastNumber = 0;
};

Prepared prepareRun(Database& db, const UsageGrids& grids, const BillingSettings& settings,
                    const UsageRunInput& input, UsageRunResult& result) {
    Prepared prepared;
    result.products = addMissingProducts(db, grids, settings);
    askAboutSameBatch(db, input.kausi);
    prepared.dates.paivays = askInvoiceDate(input.paiva);
    prepared.dates.erapv = prepared.dates.paivays.addDays(settings.usagePaymentDays);
    prepared.lastNumber = lastCustomerNumber(db);
    return prepared;
}

// Runs the steps; a stop by the user or a refusal, and an error (reported,
// its transaction rolled back), end them with false.
bool guarded(RunLog& log, UsageRunResult& result, const std::function<void()>& steps) {
    try {
        steps();
        return true;
    } catch (const Stop&) {
        if (!log.empty()) result.logFile = log.write();
    } catch (const platform::Error& error) {
        reportError(error);
    }
    return false;
}

}  // namespace

UsageRunResult tallennaAsiakkaat(Database& db, UsageGrids& grids, const BillingSettings& settings,
                                 const UsageRunInput& input, bool save) {
    UsageRunResult result;
    if (input.kausi.size() > 35) {
        platform::ui::MsgBox(u"Korjaa Laskutuskausi -teksti. Tekstin pituus verkkolaskussa saa olla "
                             "enintään 35 merkkiä."_s);
        return result;
    }
    const int a = platform::ui::MsgBox(
        (save ? u"Ohjelma lisää puuttuvat asiakkaat."_s : u"Ohjelma näyttää puuttuvat asiakkaat."_s) +
            u"\r\n\r\nJatketaanko?"_s,
        style::OkCancel + style::Information);
    if (a != answer::Ok) return result;
    RunLog log(logPathOf(input));
    const bool ran = guarded(log, result, [&] {
        const Prepared prepared = prepareRun(db, grids, settings, input, result);
        walkMissingCustomers(db, grids, settings, prepared.lastNumber, {false, save}, log,
                             result.customers);
    });
    if (!ran) return result;
    result.logFile = log.write();
    result.completed = true;
    platform::ui::MsgBox((save ? u"Uudet asiakkaat tallennettu."_s : u"Uusia asiakkaita ei tallennettu."_s) +
                             u"\r\n\r\n"_s + logSentence(log, save),
                         style::Information);
    return result;
}

UsageRunResult MuodostaKayttomaksulaskut(Database& db, UsageGrids& grids, const BillingSettings& settings,
                                         const UsageRunInput& input) {
    UsageRunResult result;
    const int a = platform::ui::MsgBox(u"Käyttömaksulaskujen muodostus\r\n\r\nTämä ohjelma tarkistaa ja "
                                       "lisää ensin puuttuvat asiakkaat.\r\n\r\nJatketaanko?"_s,
                                       style::OkCancel + style::Information);
    if (a != answer::Ok) return result;
    RunLog log(logPathOf(input));
    const bool ran = guarded(log, result, [&] {
        const Prepared prepared = prepareRun(db, grids, settings, input, result);
        walkMissingCustomers(db, grids, settings, prepared.lastNumber, {true, true}, log,
                             result.customers);
        result.logFile = log.write();
        const int go = platform::ui::MsgBox(u"Uudet asiakkaat tallennettu.\r\n\r\n"_s +
                                                logSentence(log, true) +
                                                u"\r\n\r\nTallennetaanko laskut?"_s,
                                            style::YesNo + style::Question + style::DefaultButton2);
        if (go != answer::Yes) throw Stop{};
        result.invoices = invoicePass(db, grids, settings, input, prepared.dates);
    });
    if (!ran) return result;
    result.completed = true;
    platform::ui::MsgBox(u"Lisättiin laskuja "_s + QString::number(result.invoices) +
                             u" kpl.\r\nLisättiin asiakkaita "_s + QString::number(result.customers) +
                             u" kpl.\r\nLisättiin tuotteita "_s + QString::number(result.products) +
                             u" kpl.\r\n"_s + logSentence(log, true),
                         style::Information);
    return result;
}

}  // namespace kx::tools::billing
