/*
 * Collects one pay into arrays indexed by income type and turns them into the Transactions
 * element. fill has to run first: it clears the arrays, seeds them from the pay's totals, adds the
 * lines and last derives the net items, which need both. checkNegatives then questions or zeroes
 * negative amounts, and write emits the remaining entries in rising code order, taking details
 * such as the car kind or the daily allowances from the arrays beside the amounts. fill and write
 * can fail midway, leaving a partly filled table or an unclosed element, so a false result has to
 * end the build.
 */
#include "filings/earnings_report/income_types.h"

#include "core/locale_settings.h"
#include "filings/earnings_report/transaction_blocks.h"
#include "filings/pay_preparation.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace ui = kx::platform::ui;
using platform::Money;

namespace {

const QString kStop = u"\r\n\r\nKeskeytys!"_s;
const QString kGo = u"\r\n\r\nJatketaanko?"_s;
const QString kTitle = u"Palkkatietoilmoituksen muodostus"_s;

// The leading digits of the text as a number; -1 for digits that name no
// entry of the table.
int leadingCode(const QString& text) {
    // fill cuts "201359" into "201" and "359" and reads each part here. A part without digits
    // gives 0, so the absent suffix of "201" and the code "000" both lead to entry 0.
    qsizetype n = 0;
    while (n < text.size() && text[n].isDigit()) ++n;
    if (n == 0) return 0;
    // toLongLong clears ok when the digits overflow 64 bits; such a run ends as -1 just like
    // "999", so a result that isn't negative is a valid array index.
    bool ok = false;
    const qint64 value = text.left(n).toLongLong(&ok);
    return ok && value < IncomeTypeTable::kEntries ? int(value) : -1;
}

// Anything but Yes counts as a No, so callers that test !yes(...) stop in every other case.
bool yes(const QString& question, const QString& title = {}) {
    return ui::MsgBox(question, ui::style::YesNo | ui::style::Information, title) ==
           ui::answer::Yes;
}

// Only shows the message; the caller must return false itself to end the build.
void stop(const QString& message, const QString& title = {}) {
    ui::MsgBox(message, ui::style::Information, title);
}

// An invalid date becomes an empty text.
QString iso(const QDate& d) { return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString(); }

QString whole(Money m) { return m.rounded(0).toText(0); }

}  // namespace

// With verollinen 3000, luontoisetu 200, ennakonpidatys 600, elakevakuutus 200, tyottVakuutus 50
// and no lisaelakeTt the result is 3000 - 200 - 850 = 1950. The result isn't rounded here; both
// tables round it to cents themselves. The taxability slots call this too, so a change here moves
// 409 in both forms of the report.
Money netPayPaidOut(const PayTotals& pay) {
    // The register's net pay is the money paid out: a benefit in kind is
    // taxable and so in the taxable pay, but no one is paid it.
    return pay.verollinen - pay.luontoisetu -
           (pay.ennakonpidatys + pay.elakevakuutus + pay.tyottVakuutus + pay.lisaelakeTt);
}

QString reportAmount(Money amount) { return amount.rounded(2).toText(2); }

// Every array and flag is reset before anything is added, so one table can serve pay after pay.
// The lines are added with +=, and a value left from the previous pay would be reported for this
// one.
bool IncomeTypeTable::fill(const PayTotals& pay, const std::vector<IncomeLine>& lines, QDate today) {
    pay_ = pay;
    amount_.fill(Money());
    quantity_.fill(Money());
    kind_.fill(Money());
    extra_.fill(Money());
    allowances_.fill(Allowance{});
    taxFree363_ = taxFree341_ = Money();
    unjustBenefit_ = workCompensation_ = false;

    // These entries come from the totals and are set before the lines, so a line coded 402, for
    // example, adds to the withholding instead of being replaced by it.
    amount_[402] = pay.ennakonpidatys;
    amount_[413] = pay.elakevakuutus;
    amount_[414] = pay.tyottVakuutus;
    amount_[419] = pay.vahEnnenEnnPid;
    gross_ = pay.brutto;
    if (pay.veromuoto == u"TYÖKORVAUS EI SOTUA") {
        if (!gross_.isZero()) {
            // Clearing gross_ is what later empties 408 and 409. A zero gross leaves the flag
            // unset, and write then treats the pay as ordinary wages.
            workCompensation_ = true;
            gross_ = Money();
        }
    } else if (pay.veromuoto == u"LÄHDEVERO EI SOTUA" || pay.veromuoto == u"LÄHDEVERO JA SOTU") {
        // The same two totals move from 402 and 419 to 404 and 405; leaving the old entries filled
        // would report the tax twice.
        amount_[402] = Money();
        amount_[419] = Money();
        // 404 is the source tax withheld; the wages stay under their own types.
        amount_[404] = pay.ennakonpidatys;
        amount_[405] = pay.vahEnnenEnnPid;
    }

    if (lines.empty()) {
        stop(u"Virhe, palkkatietoa ei löydy - "_s + pay.name + kStop);
        return false;
    }
    for (const IncomeLine& line : lines) {
        const int code = leadingCode(line.tulolaji.left(3));
        const int suffix = leadingCode(line.tulolaji.mid(3));
        // As a line's first code 511 is refused, because that entry is the table's own helper for
        // travel reimbursements. Suffixes have a wider range: any entry from 0 to 514 passes.
        const bool reported = (code >= 201 && code <= 499) || code == 512;
        // Code 000 keeps a line out of the report, which is allowed for these three kinds only. An
        // accepted "000" line still runs through the additions below but lands in entry 0, which
        // write never reaches.
        if (code == 0 && suffix >= 0) {
            if (line.verollisuus != u"MUU PIDÄTYS" && line.verollisuus != u"MUU VEROTON" &&
                line.verollisuus != u"SAATU PÄIVÄRAHA") {
                stop(u"Palkansaaja "_s + pay.name +
                     u". Virheellinen tulolajikoodi 000. Tulolajikoodilla 000 merkittyä tietoa ei "
                     "lähetetä tulorekisteriin.\r\n\r\nTässä tapauksessa palkkalajin tyyppi on '"_s +
                     line.verollisuus +
                     u"'. Voit jättää ilmoittamatta tulorekisteriin vain palkkaerät, joiden tyyppi "
                     "palkkalajin 'Verollisuus' -kohdassa on 'MUU VEROTON' tai 'SAATU PÄIVÄRAHA'."_s +
                     kStop);
                return false;
            }
        } else if (!reported || suffix < 0) {
            // A suffix that names no entry is as wrong as a wrong code.
            stop(u"Palkansaaja "_s + pay.name + u". Virheeellinen tulojajinumero "_s +
                 (reported && code >= 0 ? line.tulolaji : line.tulolaji.left(3)) + kStop);
            return false;
        }
        // A line counts under both its codes: "201359" with 100.00 adds 100.00 at 201 and again at
        // 359. Without a suffix the second addition goes to entry 0 and has no effect on the
        // report.
        amount_[code] += line.mk;
        quantity_[code] += line.kpl;
        amount_[suffix] += line.mk;
        // kind_ and extra_ mean different things by entry. Under a suffix they hold the line's
        // first code and the pay's tpEnnPidatys, which write reads at 512; under a car benefit's
        // code they hold the car kind and the model year, read at 304.
        kind_[suffix] = Money::fromUnits(code);
        extra_[suffix] = pay.tpEnnPidatys;
        // Lets checkNegatives clear a negative 408 or 409 without asking.
        if (suffix == 359) unjustBenefit_ = true;

        const QString& v = line.verollisuus;
        if (v == u"RAHAPALKKA") {
            // Only the pair of holiday pay and 234 raises the question; a Yes keeps the code as
            // entered.
            if (line.laskentatapa == u"LOMAPALKKA" && code == 234 &&
                !yes(u"Palkansaaja/palkka "_s + pay.name +
                     u". Palkkalajin laskentatapa on 'LOMAPALKKA' ja tulolajikoodi 234. Tarkista "
                     "tulolajikoodi. Lomapalkan tulolajikoodi voi olla esim. 201=Aikapalkka."_s +
                     kGo))
                return false;
        } else if (v == u"AUTON KÄYTTÖETU" || v == u"VAPAA AUTOETU") {
            const bool use = v == u"AUTON KÄYTTÖETU";
            // A year of 0, the default of IncomeLine, also falls below 1980 and is asked about.
            // After a Yes the doubtful year goes into the report unchanged.
            if ((line.autonKOVuosi < 1980 || line.autonKOVuosi > today.year()) &&
                !yes(u"Palkansaaja/palkka "_s + pay.name +
                     (use ? u". Auton käyttöetu."_s : u". Vapaa autoetu."_s) +
                     u" Tarkista palkansaajan tiedoissa auton käyttöönottovuosi."_s + kGo))
                return false;
            kind_[code] = Money::fromUnits(use ? 1 : 2);
            extra_[code] = Money::fromUnits(line.autonKOVuosi);
        } else if (v == u"ASUNTOETU" || v == u"PUHELINETU" || v == u"RAVINTOETU" ||
                   v == u"MUU LUONTOISETU") {
            if (line.laskentatapa == u"VEROTON LUONTOISETU") {
                // The amount is already in amount_; this separate sum only decides whether write
                // adds the insurance data.
                if (code == 363) taxFree363_ += line.mk;
                if (code == 341) taxFree341_ += line.mk;
            }
        } else if (v == u"ATERIAKORVAUS" || v == u"OSAPÄIVÄRAHA" || v == u"KOKOPÄIVÄRAHA" ||
                   v == u"ULKOMAAN PÄIVÄRAHA") {
            // The index is also the kind reported, so entry 0 stays unused. Two full daily
            // allowances of 50.00 become one entry 3 of 100.00.
            const int k = v == u"ATERIAKORVAUS"  ? 1
                          : v == u"OSAPÄIVÄRAHA" ? 2
                          : v == u"KOKOPÄIVÄRAHA" ? 3
                                                   : 4;
            allowances_[k].amount += line.mk;
            allowances_[k].code = QString::number(k);
        } else if (v == u"MATKAKORVAUS") {
            // The reimbursement now sits in 311 and in 511, and write subtracts it again to part
            // it from the kilometre allowance.
            if (code == 311) amount_[511] += line.mk;
        }
    }

    // Assignment, not addition: whatever the lines put under these codes gives way to the pay's
    // totals.
    amount_[418] = amount_[410] = amount_[411] = Money();
    if (pay.kollektLisaEl == u"1") {
        // Both shares must be non-zero, otherwise neither 410 nor 411 is reported.
        if (!pay.lisaelakeTant.isZero() && !pay.lisaelakeTt.isZero()) {
            amount_[410] = pay.lisaelakeTant.rounded(2);
            amount_[411] = pay.lisaelakeTt.rounded(2);
        }
    } else {
        amount_[418] = (pay.lisaelakeTant - pay.lisaelakeTt).rounded(2);
    }
    // Has to follow the loop, since 417 is summed from the lines. With ayJasenmaksu 20, muuPidatys
    // 100 and 60 under 417, 408 becomes 60, so the part reported as 417 isn't counted twice.
    amount_[408] = pay.ayJasenmaksu + pay.muuPidatys - amount_[417];
    amount_[409] = netPayPaidOut(pay).rounded(2);
    // Applies to a pay without gross and to work compensation, whose gross_ was cleared above.
    if (gross_.isZero()) amount_[408] = amount_[409] = Money();
    return true;
}

bool IncomeTypeTable::checkNegatives(const std::function<void(const QString&)>& log) {
    // 512 lies outside the range on purpose of the sign: write negates a recovery, so a negative
    // sum is the normal case there.
    for (int code = 201; code <= 499; ++code) {
        if (code == 402 || code == 404 || code == 412 || code == 413 || code == 414) continue;
        if (unjustBenefit_ && (code == 408 || code == 409) && amount_[code] < Money()) {
            amount_[code] = Money();
            continue;
        }
        if (amount_[code] >= Money()) continue;
        const QString shown = amount_[code].format(core::userLocale(), 2, false);
        // Each negative code gets its own question. A Yes leaves the amount negative and moves on
        // to the next code.
        if (!yes(u"Palkansaaja "_s + pay_.name +
                 u"\r\n\r\nTulorekisteriin ei voi ilmoittaa negatiivista lukua. Tulolaji "_s +
                 QString::number(code) + u" Ilmoitettava tieto "_s + shown + kGo)) {
            if (log) {
                log(u"Palkkailmoituksen luonti."_s);
                log(u"Palkkailmoituksen luonti keskeytyi."_s);
                log(QString());
            }
            return false;
        }
    }
    return true;
}

bool IncomeTypeTable::write(platform::db::Database& db, QDate paymentDate, XmlLines& out) {
    out.row(u"<Transactions>"_s);
    RecoveredPay earlier;
    // The earlier pay is looked up before the first transaction, and only when something is
    // recovered; its periods are used in case 512.
    if (!amount_[512].isZero() &&
        !haeTakaisinperinta(db, pay_.name, pay_.henkiloId, iso(pay_.entMaksupv), earlier))
        return false;
    const QString name = pay_.name;
    const QString periodStart = iso(pay_.ajaltaPv1);
    const QString periodEnd = iso(pay_.ajaltaPv2);
    for (int code = 201; code <= 514; ++code) {
        // A quantity alone is enough to report a code, which is how a meal benefit of 0.00 gets
        // through.
        if (amount_[code].isZero() && quantity_[code].isZero()) continue;
        const QString codeText = QString::number(code);
        if (workCompensation_ && (code == 304 || code == 330 || code == 334 || code == 317)) {
            stop(u"Palkansaaja: "_s + name + u". Luontoisetua ei voi merkitä työkorvauksena."_s +
                     kStop,
                 kTitle);
            return false;
        }
        // Asked again for every code in the range, so lines under 201 and 207 bring two questions.
        if (workCompensation_ && code >= 201 && code <= 299 &&
            !yes(u"Palkansaaja: "_s + name +
                     u". Työkorvausta ilmoitettaessa palkan erittelyrivillä ei saa olla rahapalkan "
                     "tai luontoisetujen tulolajeja."_s +
                     kGo + u"\r\n\r\n"_s,
                 kTitle))
            return false;
        if (!workCompensation_ && code == 336) {
            stop(u"Palkansaaja: "_s + name + u". Työkorvauksen tulolaji "_s + codeText +
                     u" on merkitty palkan erittelyriville, vaikka palkkaa ei ole määritelty "
                     "työkorvaukseksi. Jos kyse on työkorvauksesta, niin palkka on määriteltävä "
                     "työkorvaukseksi."_s +
                     kStop,
                 kTitle);
            return false;
        }
        const QString amountText = reportAmount(amount_[code]);
        switch (code) {
        case 304:
            beginTransaction(out, codeText, amountText);
            carBenefitBlock(out, whole(kind_[304]), paymentDate.year(),
                            int(extra_[304].rounded(0).toDouble()), whole(quantity_[304]));
            out.row(u"</Transaction>"_s);
            break;
        case 311:
            // With 80.00 under 311, of which 30.00 is travel reimbursement, this writes 50.00 with
            // the kilometres, and 511 follows as a second 311 of 30.00 without them.
            beginTransaction(out, u"311"_s, reportAmount(amount_[311] - amount_[511]));
            kmAllowanceBlock(out, whole(quantity_[311]));
            out.row(u"</Transaction>"_s);
            break;
        case 511:
            beginTransaction(out, u"311"_s, reportAmount(amount_[511]));
            out.row(u"</Transaction>"_s);
            break;
        case 303:
        case 331:
            for (int k = 1; k <= 4; ++k) {
                if (allowances_[k].code.isEmpty()) continue;
                beginTransaction(out, u"331"_s, reportAmount(allowances_[k].amount));
                dailyAllowanceBlock(out, allowances_[k].code);
                out.row(u"</Transaction>"_s);
            }
            // 303 and 331 share these entries. Emptying them keeps the second code from writing
            // the same allowances again.
            allowances_.fill(Allowance{});
            break;
        case 334:
            beginTransaction(out, codeText, amountText);
            if (amount_[334].isZero()) mealBenefitBlock(out);
            out.row(u"</Transaction>"_s);
            break;
        case 317:
            beginTransaction(out, codeText, amountText);
            otherBenefitBlock(out);
            out.row(u"</Transaction>"_s);
            break;
        case 363:
        case 341:
            beginTransaction(out, codeText, amountText);
            // The three inclusions depend on the tax-free sum alone, while the amount above covers
            // all lines of the code.
            if ((code == 363 ? taxFree363_ : taxFree341_) > Money()) {
                out.row(u"<InsuranceData>"_s);
                for (const char* insurance : {"2", "5", "6"}) {
                    out.row(u"<TransactionInclusion>"_s);
                    out.row(u"<InsuranceCode>"_s, QString::fromLatin1(insurance));
                    out.row(u"<Included>true</Included>"_s);
                    out.row(u"</TransactionInclusion>"_s);
                }
                out.row(u"</InsuranceData>"_s);
            }
            out.row(u"</Transaction>"_s);
            break;
        case 512:
            // Built by hand because the Recovery row belongs inside TransactionBasic. A line
            // "201512" of -100.00 comes out as code 201 with amount 100.00.
            out.row(u"<Transaction>"_s);
            out.row(u"<TransactionBasic>"_s);
            out.row(u"<TransactionCode>"_s, whole(kind_[512]));
            out.row(u"<Amount>"_s, reportAmount(-amount_[512]));
            out.row(u"<Recovery>"_s, u"true"_s);
            out.row(u"</TransactionBasic>"_s);
            out.row(u"<EarningPeriods>"_s);
            out.row(u"<EarningPeriod>"_s);
            out.row(u"<StartDate>"_s, earlier.forStart);
            out.row(u"<EndDate>"_s, earlier.forEnd);
            out.row(u"</EarningPeriod>"_s);
            out.row(u"</EarningPeriods>"_s);
            out.row(u"<RecoveryData>"_s);
            out.row(u"<RecoveryDate>"_s, iso(paymentDate));
            if (!extra_[512].isZero()) out.row(u"<Withhold>"_s, reportAmount(extra_[512]));
            out.row(u"<OrigPaymentPeriods>"_s);
            out.row(u"<OrigPaymentPeriod>"_s);
            out.row(u"<PaymentDate>"_s, iso(pay_.entMaksupv));
            out.row(u"<StartDate>"_s, earlier.periodStart);
            out.row(u"<EndDate>"_s, earlier.periodEnd);
            out.row(u"</OrigPaymentPeriod>"_s);
            out.row(u"</OrigPaymentPeriods>"_s);
            out.row(u"</RecoveryData>"_s);
            out.row(u"</Transaction>"_s);
            break;
        default:
            beginTransaction(out, codeText, amountText);
            // Only codes 201 to 299 carry the pay's earning period.
            if (code >= 201 && code <= 299) earningPeriodBlock(out, periodStart, periodEnd);
            out.row(u"</Transaction>"_s);
        }
    }
    out.row(u"</Transactions>"_s);
    return true;
}

}  // namespace kx::filings
