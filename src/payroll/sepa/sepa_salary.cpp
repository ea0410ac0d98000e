#include "payroll/sepa/sepa_salary.h"

#include "banking/payment_file_check.h"
#include "banking/sepa_text.h"
#include "core/booked_file.h"
#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "core/version.h"
#include "core/xml_text.h"
#include "payroll/paid_pays.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kx::payroll::sepa {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Value;

namespace {

const QString kCrLf = u"\r\n"_s;

// The company columns, each under the placeholder it fills.
const char* const kCompanyColumns[][2] = {
    {"Nimi", "YHTIO_NIMI"},
    {"YhtionLahiosoite", "YHTIO_YHTIONLAHIOSOITE"},
    {"YhtionPostitmp", "YHTIO_YHTIONPOSTITMP"},
    {"Maksatustunnus", "YHTIO_MAKSATUSTUNNUS"},
    {"LYTunnus", "YHTIO_LYTUNNUS"},
    {"Pankkitili", "YHTIO_PANKKITILI"},
    {"BIC", "YHTIO_BIC"},
};

bool stop(const QString& message) {
    ui::MsgBox(message, ui::style::Information);
    return false;
}

QString fieldText(const db::Recordset& rs, int column) {
    const Value v = rs.value(column);
    return v.isNull() ? QString() : v.toText();
}

// A value the file carries as it is (dates, counts, identifiers), written as
// XML text in every element that holds only its placeholder.
QString fillPlain(const QString& xml, const QString& placeholder, const QString& value) {
    QString given = value;
    return core::XmlKentta(xml, placeholder, given);
}

bool bicLength(const QString& bic) { return bic.size() == 8 || bic.size() == 11; }

QString ibanOf(const QString& account) {
    // A refused domestic account is named once, in the list's own message:
    // the general check would tell it first in a box of its own.
    if (core::isDomesticAccount(account) && !core::accountRefusal(account).isEmpty())
        return core::ibanElectronicForm(account);
    QString iban = core::TilinumeroIBAN(account);
    iban.remove(u' ');
    return iban;
}

QString localTotal(Money amount) { return amount.format(core::userLocale(), 2, false); }

}  // namespace

QString salaryTemplatePath() {
    const QString own = core::resolveFileCase(core::SovellusPolku(kSalaryTemplateName));
    if (!core::SovellusKansio.isEmpty() && QFileInfo::exists(own)) return own;
    return core::resolveFileCase(core::shippedDataFolder() + u"bank/"_s + kSalaryTemplateName);
}

QStringList salaryGridHeadings() {
    return {u"Nimi"_s, u"Eräpäivä"_s,   u"Palkat ajalta"_s,    u"Maksettava"_s,    u"BIC"_s,
            u"IBAN"_s, u"Lähiosoite"_s, u"Postitoimipaikka"_s, u"Henkilötunnus "_s};
}

QDate dueDateFor(QDate payDate) {
    switch (payDate.dayOfWeek()) {
        case Qt::Monday:
            return payDate.addDays(-3);
        case Qt::Saturday:
            return payDate.addDays(-2);
        case Qt::Sunday:
            return payDate.addDays(-3);
        default:
            return payDate.addDays(-1);
    }
}

QString salaryAmount(Money amount) {
    // Two decimals and the point, as the control sum: the schema takes a
    // shorter form ("1000.5", "100."), but the banks' guides show amounts
    // with two decimals, and "1000.5" beside "88.57" reads as a mistake.
    return amount.rounded(2).toText(2);
}

SalaryFileResult NaytaPalkat(db::Database& database, const SalaryFileInput& in) {
    SalaryFileResult result;
    const QString stamp = banking::runStamp(in.now);

    const QString payText = in.payDate.trimmed();
    if (payText.isEmpty()) {
        stop(u"Valitse maksupäivä, mistä maksuaineisto muodostetaan."_s);
        return result;
    }
    const QDate payDate = core::parseDateText(payText);
    if (!payDate.isValid()) {
        stop(u"Maksupäivä virheellinen: "_s + payText);
        return result;
    }
    const QDate dueDate = core::parseDateText(in.dueDate.trimmed());
    if (!dueDate.isValid()) {
        stop(u"Eräpäivä virheellinen: "_s + in.dueDate);
        return result;
    }

    const QString templatePath = in.templatePath.isEmpty() ? salaryTemplatePath() : in.templatePath;
    if (!core::TiedostoOlemassa(templatePath)) {
        stop(u"Määrittelytiedostoa '"_s + templatePath + u"' ei löydy."_s);
        return result;
    }
    QString templateText;
    {
        QFile file(templatePath);
        if (file.open(QIODevice::ReadOnly)) templateText = core::decodeWindows1252(file.readAll());
    }
    QString header = core::HaeOsio(u"[XML_HEADER]"_s, templateText);
    QString from = core::HaeOsio(u"[PAYMENT_FROM]"_s, templateText);
    const QString to = core::HaeOsio(u"[PAYMENT_TO]"_s, templateText);
    const QString footer = core::HaeOsio(u"[XML_FOOTER]"_s, templateText);
    header.replace(u"SOFTWARE_VERSION"_s, core::programVersion());

    // The payer identifier defaults to the business ID once, for good.
    database.execute(
        u"UPDATE Yhtio SET Maksatustunnus = LYTunnus WHERE (Maksatustunnus IS NULL "
        "OR Maksatustunnus = '') AND LYTunnus IS NOT NULL AND LYTunnus <> ''"_s);

    QString companySql = u"SELECT "_s;
    for (const auto& c : kCompanyColumns)
        companySql += QString::fromLatin1(c[0]) + u" AS "_s + QString::fromLatin1(c[1]) + u", "_s;
    companySql.chop(2);
    companySql += u" FROM Yhtio"_s;
    {
        db::Recordset company = database.openRecordset(companySql, db::RecordsetType::Snapshot);
        for (int i = 0; i < int(std::size(kCompanyColumns)); ++i) {
            const QString placeholder = QString::fromLatin1(kCompanyColumns[i][1]);
            QString value = company.eof() ? QString() : fieldText(company, i);
            if (placeholder == u"YHTIO_BIC") {
                if (!bicLength(value)) {
                    stop(u"Maksajan BIC tunnus "_s + value + u" on virheellinen"_s + kCrLf + kCrLf +
                         u"Keskeytys!"_s);
                    return result;
                }
            } else if (placeholder == u"YHTIO_PANKKITILI") {
                if (!core::IBANOk(value)) {
                    stop(u"Maksajan IBAN numero "_s + core::ibanPrintForm(value) +
                         u" on virheellinen"_s + kCrLf + kCrLf + u"Keskeytys!"_s);
                    return result;
                }
                value = core::ibanElectronicForm(ibanOf(value));
            }
            header = banking::fillSepaElement(header, placeholder, value);
            from = banking::fillSepaElement(from, placeholder, value);
        }
    }

    const double batch = core::leadingNumber(in.batch.trimmed());
    result.scope = FileScope{payDate, batch > 0 ? static_cast<int>(batch) : 0};
    QString paySql =
        u"SELECT Palkansaajat.Nimi, Palkat.Maksupv, Palkat.Ajalta, Palkat.Maksetaan, "
        "Palkat.Pankki, Palkat.TiliNro, Palkansaajat.Lahiosoite, Palkansaajat.Posti, "
        "Palkansaajat.Sotu, Palkat.PalkkaId FROM Palkat INNER JOIN Palkansaajat ON "
        "Palkat.HenkiloId = "
        "Palkansaajat.HenkiloId WHERE Palkat.Maksetaan > 0 AND Palkat.Maksupv = ?"_s;
    QList<Value> parameters{Value(payDate)};
    if (batch > 0) {
        paySql += u" AND Palkat.Kuukausi = ?"_s;
        parameters << Value(static_cast<int>(batch));
    }
    paySql += u" ORDER BY Palkat.Maksupv, Palkat.PalkkaId"_s;

    struct Pay {
        QString name, period, bic, account, street, postal, sotu;
        Money amount;
        std::int64_t palkkaId = 0;
    };
    std::vector<Pay> pays;
    QStringList paidBefore;
    for (db::Recordset rs = database.openRecordset(paySql, db::RecordsetType::Snapshot, parameters);
         !rs.eof(); rs.moveNext()) {
        Pay p;
        p.name = fieldText(rs, 0);
        p.period = fieldText(rs, 2);
        p.amount = rs.value(3).toMoney();
        p.bic = fieldText(rs, 4).trimmed();
        p.account = fieldText(rs, 5);
        p.street = fieldText(rs, 6);
        p.postal = fieldText(rs, 7);
        p.sotu = fieldText(rs, 8);
        p.palkkaId = rs.value(9).toInt();
        // A pay corrected after another file paid it is paid its difference;
        // one paid in full is not paid again.
        Money earlier = paidByOtherFiles(database, p.palkkaId, in.file, result.scope);
        // Whether a pay the earlier program paid (as far as anyone knows)
        // goes to the bank again is the user's to say.
        const Money beforeRecords = paidBeforeRecords(database, p.palkkaId);
        if (!beforeRecords.isZero()) {
            if (!in.payPaidBeforeRecords) {
                result.paidBeforeRecords << p.name;
                continue;
            }
            if (*in.payPaidBeforeRecords) earlier -= beforeRecords;
        }
        if (!earlier.isZero()) {
            p.amount -= earlier;
            if (!p.amount.isNegative() && !p.amount.isZero()) p.period += u" (korjaus)"_s;
        }
        if (p.amount.isNegative() || p.amount.isZero()) {
            paidBefore << p.name;
            continue;
        }
        pays.push_back(std::move(p));
    }
    if (!result.paidBeforeRecords.isEmpty()) return result;
    if (pays.empty() && !paidBefore.isEmpty()) {
        stop(u"Maksupäivän "_s + payText + u" maksuerän "_s + in.batch +
             u" palkat on jo maksettu aiemmilla maksuaineistoilla: "_s + paidBefore.join(u", "_s) +
             u"."_s + kCrLf + kCrLf + u"Keskeytys!"_s);
        return result;
    }
    if (pays.empty()) {
        stop(u"Maksupäivä: "_s + payText + u"  Maksuerä: "_s + in.batch + u". Tietoja ei löydy "_s);
        return result;
    }
    Money total;
    for (const Pay& p : pays) total += p.amount;

    const QString runId = in.now.toString(u"yyyyMMdd-HHmmss"_s) + u'-' + stamp;
    from = fillPlain(from, u"PALKAT_MAKSUPV"_s, dueDate.toString(u"yyyy-MM-dd"_s));
    header = fillPlain(header, u"MessageIdentification"_s, runId);
    header = fillPlain(header, u"CreationDateTime"_s, in.now.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
    header = fillPlain(header, u"NumberOfTransactions"_s, QString::number(pays.size()));
    header = fillPlain(header, u"ControlSum"_s, total.rounded(2).toText(2));
    from = fillPlain(from, u"PaymentInformationIdentification"_s, runId);

    const QString dueShown = dueDate.toString(u"dd.MM.yyyy"_s);
    // Every pay is listed, and every one that cannot go to the bank is
    // named with what it lacks, all at once: the list and its total stay
    // whole, and one correction round mends them all.
    QStringList problems;
    QString transfers;
    int n = 0;
    for (const Pay& p : pays) {
        const QString iban = core::ibanElectronicForm(ibanOf(p.account));
        // The pay slip window keeps the bank's group name here, and a name
        // such as "OSUUSPANKKI" or "S-PANKKI" has a BIC's length: the bank
        // of a Finnish account is known by its institution code, and only
        // an account the code does not name takes what is kept.
        const QString ownBank = banking::bicOfFinnishIban(iban);
        const QString bic = !ownBank.isEmpty() ? ownBank : bicLength(p.bic) ? p.bic : QString();
        // The grid shows the account as every window does; the file gets it
        // in its electronic form.
        QStringList cells{p.name,   dueShown,
                          p.period, p.amount.format(core::userLocale(), 2, false),
                          bic,      core::ibanPrintForm(iban),
                          p.street, p.postal,
                          p.sotu};
        result.rows.push_back(cells);
        // Only an account that is a real IBAN goes to the bank: a typing
        // error would otherwise pay someone else or bounce the whole run.
        if (p.account.trimmed().isEmpty()) {
            problems << u"Palkansaajan "_s + p.name + u" pankkitilin numero puuttuu"_s;
            continue;
        }
        if (!core::IBANOk(iban)) {
            // A domestic account has no IBAN reason: its country code is no
            // country's.
            QString reason;
            if (!iban.startsWith(u"FI"_s) && core::looksLikeIban(iban))
                reason = core::ibanProblem(iban);
            // Named as the grid shows it: an IBAN in groups of four, a
            // domestic account as it is kept.
            problems << u"Palkansaajan "_s + p.name + u" IBAN numero "_s +
                            core::ibanPrintForm(p.account) + u" on virheellinen"_s +
                            (reason.isEmpty() ? QString() : u": "_s + reason);
            continue;
        }
        if (bic.isEmpty()) {
            problems << u"Palkansaajan "_s + p.name + u" BIC tunnus "_s +
                            (p.bic.isEmpty() ? u"puuttuu"_s : p.bic + u" on virheellinen"_s);
            continue;
        }
        ++n;
        result.paid.emplace_back(p.palkkaId, p.amount);
        QString copy = to;
        copy = banking::fillSepaElement(copy, u"PALKANSAAJAT_NIMI"_s, p.name);
        copy = banking::fillSepaElement(copy, u"PALKAT_AJALTA"_s, p.period);
        copy = fillPlain(copy, u"PALKAT_MAKSETAAN"_s, salaryAmount(p.amount));
        copy = banking::fillSepaElement(copy, u"PALKAT_PANKKI"_s, bic);
        copy = fillPlain(copy, u"PALKAT_TILINRO"_s, iban);
        copy = banking::fillSepaElement(copy, u"PALKANSAAJAT_LAHIOSOITE"_s, p.street);
        copy = banking::fillSepaElement(copy, u"PALKANSAAJAT_POSTI"_s, p.postal);
        copy = banking::fillSepaElement(copy, u"PALKANSAAJAT_SOTU"_s, p.sotu);
        const QString ident = in.now.date().toString(u"yyyyMMdd"_s) + u'-' + stamp;
        const QString number = u"%1"_s.arg(n % 1000000, 6, 10, QLatin1Char('0'));
        copy = fillPlain(copy, u"InstructionIdentification"_s, ident + u"-I"_s + number);
        copy = fillPlain(copy, u"EndToEndIdentification"_s, ident + u"-E"_s + number);
        if (!transfers.isEmpty()) transfers += kCrLf;
        transfers += copy;
    }

    result.total = total;
    result.totalText = localTotal(total);
    if (!problems.isEmpty()) {
        stop(problems.join(kCrLf) + kCrLf + kCrLf + u"Keskeytys!"_s);
        return result;
    }
    QString text = header + kCrLf + from + kCrLf + transfers + kCrLf + footer;
    text.replace(kCrLf + kCrLf, kCrLf);
    text = core::PoistaTyhjatXmlKentat(core::SiistiTeksti(text));
    // The file goes out only as the bank's schema takes it, checked as it is
    // written: a refused file would leave the pays marked paid.
    if (const QString refusal = banking::paymentFileRefusal(core::encodeWindows1252(text + kCrLf));
        !refusal.isEmpty()) {
        stop(refusal + kCrLf + kCrLf +
             u"Maksutiedostoa ei tallennettu eikä palkkoja merkitty maksetuiksi."_s);
        return result;
    }
    result.text = text;
    result.ok = true;
    return result;
}

namespace {

SalarySaveHook& saveHook() {
    static SalarySaveHook hook;
    return hook;
}

void reached(SalarySaveStage stage) {
    if (saveHook()) saveHook()(stage);
}

}  // namespace

void setSalarySaveHook(SalarySaveHook hook) { saveHook() = std::move(hook); }

void saveSalaryFile(db::Database& database, const QString& path, const SalaryFileResult& result) {
    core::settleOutputFolder(database, path);
    reached(SalarySaveStage::Settled);
    db::WriteTransaction transaction(database);
    core::BookedFile file(path, core::encodeWindows1252(result.text + kCrLf));
    file.record(database);
    payroll::recordPaymentFile(database, path, result.scope, result.paid);
    reached(SalarySaveStage::Recorded);
    transaction.commit();
    // A failed rename leaves the committed file to the next settling.
    file.place(database);
    reached(SalarySaveStage::Placed);
}

}  // namespace kx::payroll::sepa
