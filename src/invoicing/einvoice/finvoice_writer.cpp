/*
 * Turns the selected invoices into one Finvoice batch file. MuodostaFinvoice wraps run with error
 * handling and retry; run checks the template and the company, reads invoices and their rows side
 * by side, lets the composer make each message and gathers the bytes in memory. The file is
 * written only after the last invoice has been gone through, and the database gets its delivery
 * dates only after the file. Findings of the composer build up along the way and decide, with the
 * user's answer, whether the result counts as a success.
 */
#include "invoicing/einvoice/finvoice_writer.h"

#include "banking/finvoice_definitions.h"
#include "banking/finvoice_encoding.h"
#include "banking/finvoice_show.h"
#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/text.h"
#include "invoicing/einvoice/finvoice_content.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/remote_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
using kx::platform::report::SqlCondition;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

namespace {

const QString kCrLf = u"\r\n"_s;

// The invoice columns under the names the template uses.
const char* const kInvoiceColumns =
    "LASKUT.LASKUNRO AS LASKUNRO, LASKUT.PAIVAYS AS PAIVAYS, LASKUT.ERAPV AS ERAPV, "
    "LASKUT.TOIMITUSPV AS TOIMITUSPV, LASKUT.VIITTEEMME2 AS VIITTEEMME2, "
    "LASKUT.VIITTEENNE2 AS VIITTEENNE2, LASKUT.MAKSUEHTO AS MAKSUEHTO, "
    "LASKUT.VIIV_KORKO AS VIIV_KORKO, LASKUT.YHT_MK AS YHT_MK, LASKUT.ALV_NETTO AS ALV_NETTO, "
    "LASKUT.MAKSAMATTA AS MAKSAMATTA, LASKUT.LASKUTYYPPI AS LASKUTYYPPI, "
    "LASKUT.ALV_MK AS ALV_MK, LASKUT.PANKKIVIITE AS PANKKIVIITE, LASKUT.VIIVAKOODI AS VIIVAKOODI, "
    "LASKUT.LASKUTUSAIHE AS LASKUTUSAIHE, ASIAKK.ASIAKASNUM AS ASIAKASNUM, "
    "LASKUT.TOIMITUS AS TOIMITUS, LASKUT.LAHETYSTAPA AS LAHETYSTAPA, ASIAKK.NIMI AS ASIAKK_NIMI, "
    "ASIAKK.YHTEYSHENK AS ASIAKK_YHTEYSHENK, ASIAKK.KATUOSOITE AS ASIAKK_KATUOSOITE, "
    "ASIAKK.POSTINRO AS ASIAKK_POSTINRO, ASIAKK.POSTITMP AS ASIAKK_POSTITMP, "
    "ASIAKK.PUHELIN AS ASIAKK_PUHELIN, ASIAKK.YTUNNUS AS ASIAKK_YTUNNUS, "
    "ASIAKK.LASKUTUSTAPA AS ASIAKK_LASKUTUSTAPA, ASIAKK.SAHKOPOSTI AS ASIAKK_SAHKOPOSTI, "
    "ASIAKK.IBAN1 AS ASIAKK_IBAN, ASIAKK.BIC1 AS ASIAKK_BIC, ASIAKK.OVT AS ASIAKK_OVT, ";
// For delivery addresses only. Metered program kinds leave these out, because kMeterColumns gives
// the same names (TNIMI, TKATUOSOITE and so on) from the meter on each row.
const char* const kDeliveryColumns =
    "TOIMITUSOSOITTEET.NIMI AS TNIMI, TOIMITUSOSOITTEET.KATUOSOITE AS TKATUOSOITE, "
    "TOIMITUSOSOITTEET.POSTINUMERO AS TPOSTINUMERO, "
    "TOIMITUSOSOITTEET.POSTITOIMIPAIKKA AS TPOSTITOIMIPAIKKA, "
    "TOIMITUSOSOITTEET.PUHELIN AS TPUHELIN, TOIMITUSOSOITTEET.YHTEYSHENKILO AS TYHTEYSHENKILO, ";
// Stands last in the select list and so ends without a comma, unlike the two lists before it. A
// new column in any of them has to keep to this.
const char* const kBillingColumns =
    "ASIAKK.LOSOITEKAYTOSSA AS ASIAKK_LOSOITEKAYTOSSA, ASIAKK.LNIMI AS LASIAKK_NIMI, "
    "ASIAKK.LNIMI_2 AS LASIAKK_NIMI_2, ASIAKK.LKATUOSOITE AS LASIAKK_KATUOSOITE, "
    "ASIAKK.LPOSTINRO AS LASIAKK_POSTINRO, ASIAKK.LPOSTITMP AS LASIAKK_POSTITMP";
// Ends without a comma because it may be the whole list; kMeterColumns, which may follow, begins
// with one.
const char* const kRowColumns =
    "AJORIVIT.LASKU_NRO AS LASKU_NRO, AJORIVIT.TUOTEKOODI AS TUOTEKOODI, "
    "AJORIVIT.NIMIKE AS NIMIKE, AJORIVIT.TILI AS TILI, AJORIVIT.AUTO AS AUTO, "
    "AJORIVIT.YKS AS YKS, AJORIVIT.YKS_HINTA AS YKS_HINTA, AJORIVIT.MAARA AS MAARA, "
    "AJORIVIT.AL_PROS AS AL_PROS, AJORIVIT.AL_MK AS AL_MK, AJORIVIT.YHT_MK AS YHT_MK, "
    "AJORIVIT.ALV_PROS AS ALV_PROS, AJORIVIT.ALV_MK AS ALV_MK, "
    "AJORIVIT.AL_VEROTON AS AL_VEROTON, AJORIVIT.RIVI AS RIVI";
const char* const kMeterColumns =
    ", AJORIVIT.PAIVA1 AS PAIVA1, AJORIVIT.PAIVA2 AS PAIVA2, AJORIVIT.UUSILUKEMA AS UUSILUKEMA, "
    "AJORIVIT.ENTINENLUKEMA AS ENTINENLUKEMA, Mittarit.Mittarinimi AS TNIMI, "
    "Mittarit.Katuosoite AS TKATUOSOITE, Mittarit.Postinumero AS TPOSTINUMERO, "
    "Mittarit.Postitoimipaikka AS TPOSTITOIMIPAIKKA";

// An invoice without a delivery address stays in the result with nulls in those columns, while one
// whose customer is missing drops out.
const char* const kInvoiceJoin =
    " FROM (LASKUT INNER JOIN ASIAKK ON LASKUT.AS_NRO = ASIAKK.ASIAKASNUM) LEFT JOIN "
    "TOIMITUSOSOITTEET ON LASKUT.ToimitusOsNro = TOIMITUSOSOITTEET.Numero";

// Decides the columns and the joins of both queries as well as how the composer works, so the
// answer has to stay the same through a run.
bool meteredKind() { return core::OhjelmaKoodi == u"VESIL" || core::OhjelmaKoodi == u"KAUKO"; }

// One list of names is shared by all rows of a recordset instead of being copied into each. Upper
// case makes the names match the look-ups in this code whatever case the database returns.
std::shared_ptr<const QStringList> upperNames(const Recordset& rs) {
    QStringList names = rs.fieldNames();
    for (QString& name : names) name = name.toUpper();
    return std::make_shared<const QStringList>(std::move(names));
}

// Values are taken by position, so names has to come from this same recordset. The recordset must
// stand on a row.
FieldRow currentRow(const Recordset& rs, const std::shared_ptr<const QStringList>& names) {
    FieldRow row{names, {}};
    row.values.reserve(names->size());
    for (int i = 0; i < names->size(); ++i) row.values << rs.value(i);
    return row;
}

// The ampersand becomes a blank, and the blanks this leaves are drawn together, three first and
// then two: "A & B" turns into three blanks between the letters and ends as "A B".
QString cleanedCompanyName(QString name) {
    name.replace(u'&', u' ');
    name.replace(u"   "_s, u" "_s);
    name.replace(u"  "_s, u" "_s);
    return name;
}

// The company's account for the barcode: a bank name may stand before it.
QString barcodeAccountOf(const QString& stored) {
    QString account = stored.trimmed();
    // A long text whose third character isn't a digit is taken to start with a name, and its last
    // word is the account: "Pankki 123456-785" gives "123456-785". A text starting with two
    // letters and digits, as an IBAN does, is kept whole.
    if (account.size() > 10 && !account.at(2).isDigit()) {
        const QStringList words = account.split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) account = words.last();
    }
    if (account.isEmpty()) return {};
    const QString checked = core::TarkistaPankkitili(account);
    // An account that fails the check gives the empty text, not the error text, which would
    // otherwise travel on as an account.
    return checked == core::kAccountError ? QString() : checked;
}

// The working folder serves both the working-folder mode and a company without a folder of its
// own. Otherwise the name gets a closing slash, which run needs as it appends the file name
// directly.
QString outputFolder(Database& db, const FieldRow& company, bool workingFolderMode) {
    if (workingFolderMode) return core::TyoKansio;
    const QString stored = company.text(u"VERKKOLASKUKANSIO"_s).trimmed();
    if (stored.isEmpty()) return core::TyoKansio;
    QString folder = stored.endsWith(u'/') ? stored : stored + u'/';
    if (core::EtaPalvelu) {
        QString letter;
        const QString own = runtime::OmanKoneenPolku(folder, letter);
        // The company record is updated only for a real change of path: a result that differs from
        // the stored name just in letter case, or just by the added slash, writes nothing.
        if (own.compare(stored, Qt::CaseInsensitive) != 0 && own != folder) {
            db.execute(u"UPDATE YHTIO SET Verkkolaskukansio = ?"_s, {Value(own)});
            folder = own;
        }
    }
    core::LuoKansio(folder);
    return folder;
}

void copyStyleSheets(const QString& folder) {
    int errorNumber = 0;
    // Any answer but -1 ends this quietly. The batch is already written by then, and a folder that
    // fails the check only means that no style sheets are copied.
    if (core::TarkistaPolku(folder, errorNumber, false) != -1) return;
    banking::copyStyleSheetsBeside(folder, &banking::finvoiceDefinitionPath);
}

// A criterion such as an invoice range takes every customer's invoices, and
// those of customers without an e-invoice address would go out with an
// empty receiver: the customers are named, and their invoices are left out
// unless the user wants them written all the same. The numbers left out.
QSet<qint64> invoicesLeftOut(Database& db, const SqlCondition& where) {
    QSet<qint64> numbers;
    QStringList named;
    Recordset rs = db.openRecordset(
        u"SELECT LASKUT.LASKUNRO, ASIAKK.ASIAKASNUM, ASIAKK.NIMI, ASIAKK.IBAN1"_s +
            QLatin1String(kInvoiceJoin) + where.jetSql +
            u" AND LASKUT.YHT_MK <> 0 ORDER BY LASKUT.LASKUNRO ASC"_s,
        RecordsetType::Snapshot, where.parameters);
    for (; !rs.eof(); rs.moveNext()) {
        // Blanks are removed first, so an address field holding only blanks counts as missing.
        if (!rs.value(3).toText().remove(u' ').trimmed().isEmpty()) continue;
        const qint64 number = rs.value(0).toInt();
        numbers.insert(number);
        named << rs.value(1).toText() + u" "_s + rs.value(2).toText() + u" (lasku "_s +
                     QString::number(number) + u")"_s;
    }
    rs.close();
    // When no address is missing the user isn't asked anything.
    if (named.isEmpty()) return numbers;
    // The second button, No, is the default, so pressing Enter leaves the invoices out. Yes
    // empties the set, and every selected invoice is then written.
    const int answer = platform::ui::MsgBox(
        u"Näiltä asiakkailta puuttuu verkkolaskuosoite (asiakastietojen verkkolaskuosoite):"_s +
            kCrLf + named.join(kCrLf) + kCrLf + kCrLf +
            u"Heidän laskujaan ei kirjoiteta verkkolaskuiksi. Kirjoitetaanko nekin "
            "verkkolaskuiksi ilman vastaanottajan osoitetta?"_s,
        style::YesNo + style::Question + style::DefaultButton2,
        u"Verkkolaskujen tulostus tiedostoon"_s);
    if (answer == platform::ui::answer::Yes) numbers.clear();
    return numbers;
}

// The day's batch file already there from an earlier run holds invoices
// that may have been sent: it is replaced only when the user says so, and
// otherwise the new batch goes beside it under a name of its own. The
// message copy of the working-folder mode is its own scratch file and is
// written over.
std::optional<QString> batchTarget(const QString& path, const FinvoiceRequest& request) {
    if (request.workingFolderMode || !QFileInfo::exists(path)) return path;
    // Cuts off ".xml", four characters; the path passed in has to end so. "x.xml" gives "x_2.xml",
    // and "x_3.xml" if that is taken too.
    const QString stem = path.left(path.size() - 4);
    QString apart;
    for (int n = 2;; ++n) {
        apart = stem + u'_' + QString::number(n) + u".xml"_s;
        if (!QFileInfo::exists(apart)) break;
    }
    // With no one to ask, an existing file is never replaced.
    if (!request.showDialogs) return apart;
    const int answer = platform::ui::MsgBox(
        u"Tämän päivän verkkolaskutiedosto "_s + path + u" on jo olemassa."_s + kCrLf + kCrLf +
            u"Korvataanko se? Jos vastaat Ei, laskut kirjoitetaan uuteen tiedostoon "_s + apart +
            u"."_s,
        style::YesNoCancel + style::Question + style::DefaultButton2,
        u"Verkkolaskujen tulostus tiedostoon"_s);
    if (answer == platform::ui::answer::Yes) return path;
    if (answer == platform::ui::answer::No) return apart;
    // Cancel gives no target at all, which run takes as the order to write nothing.
    return std::nullopt;
}

// The order here matters: the early returns for a missing template, the company's findings and a
// mere check all come before outputFolder, which may change the company record. Platform errors
// are left to MuodostaFinvoice.
FinvoiceResult run(Database& db, const FinvoiceRequest& request) {
    FinvoiceResult out;
    out.selection = request.selection;
    out.result = true;
    // One moment serves the whole run, so the file name and the messages can't fall on different
    // days when the run passes midnight.
    const QDateTime now = request.now.isValid() ? request.now : QDateTime::currentDateTime();
    const QString runDate = now.date().toString(u"yyyyMMdd"_s);

    const QString templatePath = banking::finvoiceDefinitionPath(u"finvoice.fld"_s);
    if (!core::TiedostoOlemassa(templatePath)) {
        platform::ui::MsgBox(u"Verkkolaskun määrittelytiedostoa 'Finvoice.fld' ei löydy."_s,
                             style::Information);
        // Nothing was written, and the caller must not go on as if it had.
        out.result = false;
        return out;
    }
    const QString templateText = core::readTextFile(templatePath);

    Recordset companyRs = db.openRecordset(u"SELECT * FROM YHTIO"_s, RecordsetType::Snapshot);
    const auto companyNames = upperNames(companyRs);
    // Without a company row each column gets a null value, so the row has as many values as names
    // and later look-ups find their place.
    FieldRow company{companyNames, {}};
    if (!companyRs.eof()) company = currentRow(companyRs, companyNames);
    else
        for (int i = 0; i < companyNames->size(); ++i) company.values << Value();
    companyRs.close();

    const QString vatText = company.text(u"ALV_LASKENTA"_s).trimmed();
    // Only the first character counts: "2 abc" gives 2, while an empty text or one that starts
    // with a letter gives 0.
    const int vatMode = !vatText.isEmpty() && vatText.at(0).isDigit() ? vatText.at(0).digitValue() : 0;
    const QString cleanedName = cleanedCompanyName(company.text(u"NIMI"_s));

    FinvoiceComposer composer(cutSections(templateText), now, meteredKind(),
                              finvoiceSettings().factoring);
    Findings findings;
    // Goes before the invoices, so that what is wrong with the company is known before anything is
    // read or written for them.
    composer.companyPass(company, vatMode, cleanedName, findings);

    const QString iban6 = company.text(u"IBAN6"_s).trimmed();
    const QString bic6 = company.text(u"BIC6"_s).trimmed();
    const QString iban1 = sellerAccount(company);
    const QString bic1 = company.text(u"BIC1"_s).trimmed();
    const QString noIntermediator =
        u"Laskuttajan tiedoista puuttuu verkkolaskuosoitetta vastaava verkkolaskuvälittäjän koodi."_s;
    // IBAN6 with BIC6 comes before IBAN1 with BIC1, and the pairs are never mixed: an IBAN6
    // without BIC6 is a finding, not a reason to fall back on the first account.
    if (!iban6.isEmpty()) {
        if (bic6.isEmpty()) findings.add(noIntermediator);
    } else {
        if (iban1.isEmpty()) findings.add(u"Laskuttajan tiedoista puuttuu verkkolaskuosoite."_s);
        if (bic1.isEmpty()) findings.add(noIntermediator);
    }

    // A caller that wants the messages back gets the company's findings at once and no batch is
    // made. Without that flag, and unless only a check was asked for, the run goes on and shows
    // them at the end.
    if (request.returnMessages && !findings.text.isEmpty()) {
        out.messages = findings.text;
        out.result = false;
        return out;
    }
    if (request.checkOnly) {
        out.result = findings.text.isEmpty();
        if (!out.result) out.messages = findings.text;
        return out;
    }

    const QString folder = outputFolder(db, company, request.workingFolderMode);
    if (!iban6.isEmpty())
        composer.setSender(iban6, bic6);
    else
        composer.setSender(iban1, bic1);
    composer.setBarcodeAccount(barcodeAccountOf(company.text(u"P_TILI_1"_s)));

    // The same condition goes into the invoice query, the row query and invoicesLeftOut. It has to
    // be valid in each, so it may name columns of LASKUT and ASIAKK, the tables all three join. It
    // always begins with WHERE, which lets the texts below go on with AND.
    const SqlCondition where = whereOf(request.selection);
    // Invoices with a total of zero are left out here and in the row query alike. The order by
    // invoice number is needed by the loop that pairs rows with invoices.
    const QString invoiceSql = u"SELECT "_s + QLatin1String(kInvoiceColumns) +
                               (meteredKind() ? QString() : QLatin1String(kDeliveryColumns)) +
                               QLatin1String(kBillingColumns) + QLatin1String(kInvoiceJoin) +
                               where.jetSql + u" AND LASKUT.YHT_MK <> 0 ORDER BY LASKUT.LASKUNRO ASC"_s;
    // Every row of the selected invoices in one pass, in invoice and row order.
    const QString rowSql =
        u"SELECT "_s + QLatin1String(kRowColumns) +
        (meteredKind() ? QLatin1String(kMeterColumns) : QLatin1String("")) + u" FROM "_s +
        (meteredKind() ? u"AJORIVIT LEFT JOIN Mittarit ON AJORIVIT.MittariID = Mittarit.MittariID"_s
                       : u"AJORIVIT"_s) +
        u" WHERE AJORIVIT.LASKU_NRO IN (SELECT LASKUT.LASKUNRO FROM LASKUT INNER JOIN ASIAKK ON "
        "LASKUT.AS_NRO = ASIAKK.ASIAKASNUM"_s +
        where.jetSql + u" AND LASKUT.YHT_MK <> 0) ORDER BY AJORIVIT.LASKU_NRO ASC, AJORIVIT.RIVI ASC"_s;

    // Asked only when dialogs are allowed and the messages don't go back to the caller. Otherwise
    // the set is empty and invoices without an address are written too.
    const QSet<qint64> leftOut =
        request.showDialogs && !request.returnMessages ? invoicesLeftOut(db, where) : QSet<qint64>();

    Recordset invoices = db.openRecordset(invoiceSql, RecordsetType::Snapshot, where.parameters);
    Recordset rows = db.openRecordset(rowSql, RecordsetType::Snapshot, where.parameters);
    const auto invoiceNames = upperNames(invoices);
    const auto rowNames = upperNames(rows);
    const int rowNumberIndex = rowNames->indexOf(u"LASKU_NRO"_s);

    // The batch is gathered first: where it goes is settled once it is
    // known that something is written.
    QByteArray batch;
    QList<qint64> undelivered;
    QStringList refused;
    for (; !invoices.eof(); invoices.moveNext()) {
        const FieldRow invoice = currentRow(invoices, invoiceNames);
        const qint64 number = invoice.value(u"LASKUNRO"_s).toInt();
        // Both recordsets run in rising invoice number, so one pass through the rows is enough.
        // With invoices 101 and 103 and rows 101, 101, 103, the first takes two rows and the
        // second one. An invoice without rows gets an empty list and leaves the row cursor where
        // it is. Changing either sort order would lose rows.
        std::vector<FieldRow> invoiceRows;
        while (!rows.eof() && rows.value(rowNumberIndex).toInt() < number) rows.moveNext();
        while (!rows.eof() && rows.value(rowNumberIndex).toInt() == number) {
            invoiceRows.push_back(currentRow(rows, rowNames));
            rows.moveNext();
        }
        if (leftOut.contains(number)) continue;
        const Value date = invoice.value(u"PAIVAYS"_s);
        // The undated invoice is named to the user and skipped, whatever showDialogs says; the
        // others still go into the batch.
        if (date.isNull() || !date.toDate().isValid()) {
            platform::ui::MsgBox(u"Virhe!  Laskun päiväys puuttuu, lasku nro "_s + QString::number(number),
                                 style::OkOnly);
            continue;
        }
        // A 0 % row must say why it carries no VAT; without a reason
        // nothing of the batch is written.
        const QStringList refusals = zeroVatRefusals(invoice, invoiceRows);
        // After the first refusal the later invoices are still checked but no longer composed, so
        // the user sees all the refusals at once.
        if (!refusals.isEmpty() || !refused.isEmpty()) {
            refused << refusals;
            continue;
        }
        // Only noted here; the date is written once the file is there.
        if (invoice.value(u"TOIMITUSPV"_s).isNull()) undelivered << number;

        const QString text = composer.invoice(invoice, invoiceRows, findings);
        batch += banking::encodeIso885915(text + kCrLf);
        // Each invoice overwrites the text, so after the loop it holds the last message only.
        out.messageText = text;

        WrittenInvoice written;
        written.number = number;
        written.date = date.toDate();
        written.customerName = invoice.text(u"ASIAKK_NIMI"_s);
        const Value total = invoice.value(u"YHT_MK"_s);
        // A total read as a floating-point number is turned into Money before it is added up, so
        // the batch total is a sum of Money values.
        written.total = total.kind() == Value::Kind::Double ? Money::fromReal(total.toDouble())
                                                            : total.toMoney();
        // Goes by the same "VL" that the stamp of a sent batch leaves in Lahetystapa.
        written.sentEarlier = invoice.text(u"LAHETYSTAPA"_s).contains(u"VL"_s);
        out.batchTotal += written.total;
        out.invoices << written;
    }
    invoices.close();
    rows.close();

    // One refusal drops the whole batch. The lists and totals gathered so far are cleared, so the
    // caller doesn't take those invoices as written.
    if (!refused.isEmpty()) {
        const QString text = refused.join(kCrLf) + kCrLf + kCrLf +
                             u"Verkkolaskuja ei kirjoitettu. Korjaa laskujen tiedot."_s;
        if (request.showDialogs) platform::ui::MsgBox(text, style::Exclamation);
        out.invoices.clear();
        out.batchTotal = Money();
        out.messageText.clear();
        out.messages = findings.text + text + kCrLf;
        out.result = false;
        return out;
    }

    QString path = folder + u"finvoice"_s + runDate + u".xml"_s;
    if (!out.invoices.isEmpty()) {
        const std::optional<QString> target = batchTarget(path, request);
        if (!target) {
            // The day's earlier batch is kept and nothing is written.
            out.invoices.clear();
            out.batchTotal = Money();
            out.messageText.clear();
            out.result = false;
            return out;
        }
        path = *target;
        // The bytes go to a temporary file that takes the target's name at commit. If any step
        // fails, an earlier file of that name stays as it was and the error goes up to
        // MuodostaFinvoice.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(batch) != batch.size() || !file.commit())
            throw platform::Error(
                61, u"Tiedostoa "_s + path + u" ei voi kirjoittaa: "_s + file.errorString());
        out.filePath = path;
        // An invoice without a delivery date was delivered on its date.
        if (!undelivered.isEmpty()) {
            // Comes after the file, so a failed write leaves the delivery dates alone. A retry
            // after an error here meets the file just written, and batchTarget treats it as an
            // earlier batch.
            platform::db::WriteTransaction transaction(db);
            for (qint64 number : undelivered)
                db.execute(u"UPDATE LASKUT SET Toimituspv = Paivays WHERE Laskunro = ?"_s,
                           {Value(static_cast<std::int64_t>(number))});
            transaction.commit();
        }
    }

    // The style sheets go with a batch, to show it; a run that wrote none
    // leaves the folder as it was.
    if (!out.invoices.isEmpty() && !request.workingFolderMode && !folder.isEmpty())
        copyStyleSheets(folder);

    // The file may already exist at this point: an error among the findings marks the result, it
    // doesn't take the batch back. Yes below makes the result true again, and No leaves it as it
    // was.
    if (findings.error) out.result = false;
    if (request.showDialogs && !findings.text.isEmpty()) {
        const int answer = platform::ui::MsgBox(
            findings.text + kCrLf + u"Korjaa tiedot ennen kuin lähetät laskun tai laskut verkkolaskuina."_s +
                kCrLf + kCrLf + u"Jatketaanko?"_s,
            style::YesNo + style::Information);
        if (answer == platform::ui::answer::Yes) out.result = true;
    }

    // Tested after the question above, so a Yes there can't turn a run without invoices into a
    // success.
    if (out.invoices.isEmpty()) {
        if (request.showDialogs)
            platform::ui::MsgBox(
                u"Verkkolaskuja ei löydy. Tarkista, että asiakastiedoissa on merkitty laskutustavaksi 'VERKKOLASKU'"_s,
                style::Information, u"Verkkolaskujen tulostus tiedostoon"_s);
        out.result = false;
    } else {
        out.writtenFile = path;
    }
    // Has the last word on the result: findings that made it false above no longer count for such
    // a caller, who has to read them from messages.
    if (request.returnMessages) {
        out.messages = findings.text;
        // The invoices' findings travel in the messages; a run that wrote
        // nothing is still no success.
        out.result = !out.invoices.isEmpty();
    }
    return out;
}

}  // namespace

// In rising order, as the invoices were read; skipped and left-out invoices are not among them.
QList<qint64> FinvoiceResult::writtenNumbers() const {
    QList<qint64> numbers;
    for (const WrittenInvoice& invoice : invoices) numbers << invoice.number;
    return numbers;
}

// A condition from the caller goes before the filter, and with neither the customers are chosen by
// their e-invoice billing methods. The result always starts with WHERE, and its values stand in
// the order of the question marks.
SqlCondition whereOf(const FinvoiceSelection& selection) {
    if (selection.condition && !selection.condition->jetSql.trimmed().isEmpty()) {
        QString text = selection.condition->jetSql.trimmed();
        // A leading WHERE is dropped since one is added again. The brackets keep a later AND from
        // binding to only a part: "a OR b" becomes "(a OR b)", and the test for a zero total then
        // holds for both sides.
        if (text.startsWith(u"WHERE "_s, Qt::CaseInsensitive)) text = text.mid(6);
        return {u" WHERE ("_s + text + u')', selection.condition->parameters};
    }
    const FinvoiceFilter& f = selection.filter;
    if (f.isEmpty())
        return {u" WHERE ASIAKK.LASKUTUSTAPA IN ('VERKKOLASKU','FACTORING VERKKOLASKU','SUORAMAKSU', "
                "'SVEA', 'SVEA SÄHKÖPOSTI')"_s,
                {}};
    // Each part and its value are added together, which keeps marks and values in step. Numbers
    // 100 to 200 give "LASKUT.LASKUNRO >= ? AND LASKUT.LASKUNRO <= ?" with 100 and 200; both ends
    // belong to the range, as with the dates.
    QStringList parts;
    QList<Value> values;
    if (f.firstNumber) {
        parts << u"LASKUT.LASKUNRO >= ?"_s;
        values << Value(static_cast<std::int64_t>(*f.firstNumber));
    }
    if (f.lastNumber) {
        parts << u"LASKUT.LASKUNRO <= ?"_s;
        values << Value(static_cast<std::int64_t>(*f.lastNumber));
    }
    if (f.firstDate) {
        parts << u"LASKUT.PAIVAYS >= ?"_s;
        values << Value(*f.firstDate);
    }
    if (f.lastDate) {
        parts << u"LASKUT.PAIVAYS <= ?"_s;
        values << Value(*f.lastDate);
    }
    if (!f.billingMethods.isEmpty()) {
        // One mark for each method: three methods give "IN (?, ?, ?)" and three values. An empty
        // list is kept out above, as IN needs at least one.
        QStringList marks;
        for (const QString& method : f.billingMethods) {
            marks << u"?"_s;
            values << Value(method);
        }
        parts << u"ASIAKK.LASKUTUSTAPA IN ("_s + marks.join(u", "_s) + u')';
    }
    return {u" WHERE "_s + parts.join(u" AND "_s), values};
}

FinvoiceResult MuodostaFinvoice(Database& db, const FinvoiceRequest& request) {
    for (;;) {
        try {
            return run(db, request);
        } catch (const platform::Error& error) {
            // Retry runs the batch again from the start; any other answer
            // leaves it, and the day's earlier batch stays as it was.
            if (core::KasitteleVirhe(error) == platform::ui::answer::Retry) continue;
            // A fresh result: nothing gathered before the error is passed on, only the selection,
            // so the caller can tell what was asked for.
            FinvoiceResult failed;
            failed.selection = request.selection;
            return failed;
        }
    }
}

}  // namespace kx::invoicing
