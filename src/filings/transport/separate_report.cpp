#include "filings/transport/separate_report.h"

#include "core/locale_settings.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "filings/transport/delivery_ids.h"
#include "filings/transport/message_schema.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;
using platform::Value;

bool validReportMonth(const QString& monthText, const QString& yearText) {
    const int month = monthText.trimmed().toInt();
    const int year = yearText.trimmed().toInt();
    return month >= 1 && month <= 12 && year >= 2000;
}

namespace {
__extension__ typedef __int128 Wide;
}

Money payContribution(Money taxable, Money deductions, Money percent) {
    // In ten-thousandths squared: the product holds 10^-8 of a euro-percent,
    // so 10^-8 of a cent after the division by 100.
    const Wide product = static_cast<Wide>((taxable - deductions).raw()) * percent.raw();
    const Wide unit = 100000000;  // one cent
    const Wide nudged = product + 10000;  // + 0.000001 euro
    Wide cents = nudged / unit;
    Wide rest = nudged % unit;
    if (rest < 0) {
        rest += unit;
        cents -= 1;
    }
    if (rest * 2 > unit || (rest * 2 == unit && (cents % 2 != 0))) cents += 1;
    return Money::fromCents(static_cast<std::int64_t>(cents));
}

QString amountBoxText(Money amount, bool emptyForZero) {
    if (emptyForZero && amount == Money()) return {};
    return amount.format(core::userLocale(), 2, false);
}

SeparateReportBoxes haeKkYhteensa(db::Database& database, const QString& monthText,
                                  const QString& yearText) {
    SeparateReportBoxes boxes;
    boxes.palkatYht = amountBoxText(Money(), false);
    if (!validReportMonth(monthText, yearText)) return boxes;
    const QDate first(yearText.trimmed().toInt(), monthText.trimmed().toInt(), 1);
    Money pay, contribution, reduction;
    bool any = false;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Palkat.Verollinen, Palkat.VahEnnenEnnPid, Palkat.SotuMaksuPros, "
             "Palkat.VahSvmaksusta, Palkat.Veromuoto FROM Palkat WHERE Palkat.Maksupv >= ? AND "
             "Palkat.Maksupv < ? ORDER BY Palkat.Palkkaid"_s,
             db::RecordsetType::Snapshot, {Value(first), Value(first.addMonths(1))});
         !rs.eof(); rs.moveNext()) {
        any = true;
        const Money taxable = rs.money(0);
        pay += taxable;
        // A source-tax pay keeps its source-tax deduction in the deductions
        // before withholding; it lowers the source tax only, and the health
        // insurance contribution is on the wages.
        const bool sourceTax = rs.value(4).toText().toUpper().startsWith(u"LÄHDEVERO"_s);
        contribution += payContribution(taxable, sourceTax ? Money() : rs.money(1), rs.money(2));
        reduction += rs.money(3);
    }
    if (!any) {
        boxes.eiPalkkoja = true;
        return boxes;
    }
    boxes.svMaksu = amountBoxText(contribution, false);
    boxes.svMaksuVahennys = amountBoxText(reduction, true);
    boxes.eiPalkkoja = pay == Money();
    boxes.palkatYht = amountBoxText(pay, false);
    return boxes;
}

QString separateReportBaseId(const QStringList& listedIds, const QString& yearText,
                             const QString& monthText) {
    QString base = yearText + u'-' + monthText + u"-101"_s;
    int highest = 0;
    for (const QString& id : listedIds) {
        const int number = deliveryIdEiNro(id);
        if (number > highest) {
            highest = number;
            base = id;
        }
    }
    return base;
}

bool separateReportHasContent(const SeparateReportInput& input) {
    if (core::TekstiRahaksi(input.palkatYht) != Money() || !input.svMaksuVahennys.isEmpty() ||
        !input.svMaksu.isEmpty() || input.eiPalkkoja)
        return true;
    ui::MsgBox(u"Valitse yksi tai useampia vaihtoehtoja 'Ei palkkoja' tai merkitse 'Sv.maksu' "
               "ja/tai 'Vähennykset sv.maksusta'."_s);
    return false;
}

CompanyContact readCompanyContact(db::Database& database) {
    db::Recordset rs = database.openRecordset(u"SELECT Yhteyshenkilo, Puhelin FROM Yhtio"_s,
                                              db::RecordsetType::Snapshot);
    if (rs.eof()) return {};
    return {rs.text(0).left(30), rs.text(1).left(13)};
}

namespace {

void transaction(XmlLines& out, const QString& code, const std::optional<QString>& amount) {
    out.row(u"<Transaction>"_s);
    out.row(u"<TransactionBasic>"_s);
    out.row(u"<SummaryTransactionCode>"_s, code);
    if (amount) out.row(u"<Amount>"_s, *amount);
    out.row(u"</TransactionBasic>"_s);
    out.row(u"</Transaction>"_s);
}

}  // namespace

QString Muodosta_Erillisilmoitus(const MessageContext& context, const CompanyContact& contact,
                                 const QString& deliveryId, const QString& dataType,
                                 const QString& actionCode, SeparateReportInput& input) {
    if (const QString refusal = senderIdRefusal(context.senderId); !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation);
        return {};
    }
    const std::optional<QString> payerType = checkPayer(context.payerId);
    if (!payerType) return {};
    // The register takes no separate report without a contact person's name
    // and telephone; an empty one would only come back as a schema error.
    if (contact.name.trimmed().isEmpty() || contact.telephone.trimmed().isEmpty()) {
        ui::MsgBox(u"Erillisilmoituksen yhteyshenkilön nimi tai puhelinnumero puuttuu. Tallenna "
                   "ne yhtiötietoihin.\n\nKeskeytys"_s,
                   ui::style::Exclamation);
        return {};
    }
    XmlLines out;
    out.row(rootStartLine(RootKind::SeparateReport).chopped(2));
    deliveryHeader(out, context, *payerType, dataType, deliveryId);
    out.row(u"<ContactPersons>"_s);
    out.row(u"<ContactPerson>"_s);
    out.row(u"<Name>"_s, contact.name);
    out.row(u"<Telephone>"_s, contact.telephone);
    out.row(u"<ResponsibilityCode>"_s, u"1"_s);
    out.row(u"</ContactPerson>"_s);
    out.row(u"</ContactPersons>"_s);
    out.row(u"<ReportDate>"_s, context.now.date().toString(u"yyyy-MM-dd"_s));
    out.row(u"<Payer>"_s);
    out.row(u"<PayerIds>"_s);
    out.row(u"<Id>"_s);
    out.row(u"<Type>"_s, *payerType);
    out.row(u"<Code>"_s, context.payerId);
    out.row(u"</Id>"_s);
    out.row(u"</PayerIds>"_s);
    out.row(u"</Payer>"_s);
    out.row(u"<Reports>"_s);
    out.row(u"<Report>"_s);
    out.row(u"<ReportData>"_s);
    out.row(u"<ActionCode>"_s, actionCode);
    out.row(u"<ReportId>"_s, deliveryId);
    out.row(u"</ReportData>"_s);
    out.row(u"<PaymentMonth>"_s);
    out.row(u"<Month>"_s, input.monthText);
    out.row(u"<Year>"_s, input.yearText);
    out.row(u"</PaymentMonth>"_s);
    out.row(u"<Transactions>"_s);
    if (input.eiPalkkoja) transaction(out, u"101"_s, std::nullopt);
    if (core::TekstiRahaksi(input.palkatYht) != Money() &&
        core::TekstiRahaksi(input.svMaksu) == Money())
        input.svMaksu = amountBoxText(Money(), false);
    if (!input.svMaksu.isEmpty())
        transaction(out, u"102"_s, QString(input.svMaksu).replace(u',', u'.'));
    if (core::TekstiRahaksi(input.svMaksuVahennys) != Money())
        transaction(out, u"103"_s, QString(input.svMaksuVahennys).replace(u',', u'.'));
    out.row(u"</Transactions>"_s);
    out.row(u"</Report>"_s);
    out.row(u"</Reports>"_s);
    out.row(u"</DeliveryData>"_s);
    out.row(u"</psrtir:PayerSummaryReportRequestToIR>"_s);
    // Shown and sent alike: an empty contact person or telephone is left out.
    return core::PoistaTyhjatXmlKentat(out.text());
}

}  // namespace kx::filings
