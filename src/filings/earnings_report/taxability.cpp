/*
 * Builds the Transactions element from numbered slots, sorting each pay line by its verollisuus
 * and never reading the line's own income type. fill must come first, then checkNegatives, then
 * write; all share the slot values, the flags and a copy of the pay. slotCode links a slot to its
 * income type, and slots without one hold quantities that another slot's block needs. Cash pay
 * isn't split by line: the whole gross goes out as a single sum under 101.
 */
#include "filings/earnings_report/taxability.h"

#include "core/locale_settings.h"
#include "filings/earnings_report/transaction_blocks.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace ui = kx::platform::ui;
using platform::Money;

namespace {

// The income type of each slot; a slot without one carries a value another
// slot uses.
const char* slotCode(int slot) {
    // write walks the slots in number order, so this numbering also sets the order of the
    // transactions. A slot that gets "" here is neither checked for negatives nor written.
    switch (slot) {
    case 6: return "101";
    case 7: return "402";
    case 9: return "419";
    case 10: return "304";
    case 19: return "301";
    case 20: return "330";
    case 21: return "334";
    case 22: return "317";
    // Four slots share one code; write tells them apart by slot - 24, so slot 27 is reported as
    // kind 3. Renumbering them would change the reported kind.
    case 25: case 26: case 27: case 28: return "331";
    case 30: return "311";
    case 31: return "353";
    case 33: return "418";
    case 34: return "410";
    case 35: return "411";
    case 40: return "413";
    case 41: return "414";
    case 42: return "408";
    case 43: return "409";
    case 44: return "417";
    case 45: return "336";
    case 46: return "404";
    case 47: return "405";
    case 48: return "511";
    default: return "";
    }
}

// The codes that may take the place of 336 for work compensation; with another code the
// transaction stays 336.
const char* const kWorkCompensationCodes[] = {"313", "314", "316", "327", "329",
                                              "332", "210", "214", "226", "233"};

}  // namespace

// Without lines the user gets a message, but filling goes on and the slots fed by the totals keep
// their values. There is no result to test, unlike in IncomeTypeTable::fill.
void TaxabilitySlots::fill(const PayTotals& pay, const QString& tulolajiKoodi,
                           const std::vector<IncomeLine>& lines) {
    pay_ = pay;
    value_.fill(Money());
    zeroMeal_ = freeCar_ = carUse_ = workCompensation_ = false;
    carYear_ = 0;
    workCompensationCode_.clear();

    value_[6] = pay.brutto;
    value_[7] = pay.ennakonpidatys;
    value_[40] = pay.elakevakuutus;
    value_[41] = pay.tyottVakuutus;
    value_[9] = pay.vahEnnenEnnPid;
    Money gross = pay.brutto;
    // A gross of 500 moves from slot 6 to slot 45, so it goes out as compensation and not as
    // wages. The local gross is then zeroed, which empties 408 and 409 further down.
    if (pay.veromuoto == u"TYÖKORVAUS EI SOTUA") {
        value_[45] = gross;
        value_[6] = Money();
        if (!gross.isZero()) {
            workCompensation_ = true;
            workCompensationCode_ = tulolajiKoodi.left(3);
        }
        gross = Money();
    } else if (pay.veromuoto == u"LÄHDEVERO EI SOTUA" || pay.veromuoto == u"LÄHDEVERO JA SOTU") {
        // Both slots must be emptied, or the same tax would be reported as withholding and as
        // source tax.
        value_[7] = value_[9] = Money();
        // 404 is the source tax withheld; the wages stay in their own slots.
        value_[46] = pay.ennakonpidatys;
        value_[47] = pay.vahEnnenEnnPid;
    }

    // The pay's own lines: two pays of one earner report their own sums.
    if (lines.empty())
        ui::MsgBox(u"Virhe, palkkatietoa ei löydy - "_s + pay.name, ui::style::OkOnly);
    Money garnishment;
    bool meal = false;
    // A kind that matches no branch, such as RAHAPALKKA, adds to no slot.
    for (const IncomeLine& l : lines) {
        const QString& v = l.verollisuus;
        if (v == u"VAPAA AUTOETU") {
            value_[10] += l.mk;
            // Both car branches add to slot 10 and set the same carYear_, so the last car line
            // decides the model year.
            freeCar_ = true;
            carYear_ = l.autonKOVuosi;
        } else if (v == u"AUTON KÄYTTÖETU") {
            value_[10] += l.mk;
            value_[12] += l.kpl;
            carUse_ = true;
            carYear_ = l.autonKOVuosi;
        } else if (v == u"ASUNTOETU") {
            value_[19] += l.mk;
        } else if (v == u"PUHELINETU") {
            value_[20] += l.mk;
        } else if (v == u"RAVINTOETU") {
            value_[21] += l.mk;
            meal = true;
        } else if (v == u"MUU LUONTOISETU") {
            value_[22] += l.mk;
        } else if (v == u"ATERIAKORVAUS") {
            value_[25] += l.mk;
        } else if (v == u"OSAPÄIVÄRAHA") {
            value_[26] += l.mk;
        } else if (v == u"KOKOPÄIVÄRAHA") {
            value_[27] += l.mk;
        } else if (v == u"ULKOMAAN PÄIVÄRAHA") {
            value_[28] += l.mk;
        } else if (v == u"KILOMETRIKORVAUS") {
            value_[29] += l.kpl;
            value_[30] += l.mk;
        } else if (v == u"MATKAKORVAUS") {
            value_[48] += l.mk;
        } else if (v == u"VERONAL KUST KORVAUS" || v == u"MUU VEROTON KORVAUS") {
            value_[31] += l.mk;
        } else if (v == u"MUU PIDÄTYS" && l.laskentatapa == u"ULOSOTTO") {
            // Only deductions calculated as ULOSOTTO are set apart; other MUU PIDÄTYS lines stay
            // within muuPidatys.
            garnishment += l.mk;
        }
    }
    // Tells meal lines that sum to zero from having no meal lines, since the slot's value is 0 in
    // both cases.
    zeroMeal_ = meal && value_[21].isZero();
    // Quantities are reported as whole numbers; the rounding to two decimals at the end leaves
    // them as they are.
    value_[12] = value_[12].rounded(0);
    value_[29] = value_[29].rounded(0);

    if (pay.kollektLisaEl == u"1") {
        if (!pay.lisaelakeTant.isZero() && !pay.lisaelakeTt.isZero()) {
            value_[34] = pay.lisaelakeTant;
            value_[35] = pay.lisaelakeTt;
        }
    } else {
        value_[33] = pay.lisaelakeTant - pay.lisaelakeTt;
    }
    // With ayJasenmaksu 20, muuPidatys 150 and 100 garnished, slot 42 gets 70 and slot 44 gets
    // 100.
    value_[42] = pay.ayJasenmaksu + pay.muuPidatys - garnishment;
    value_[43] = netPayPaidOut(pay);
    if (gross.isZero()) value_[42] = value_[43] = Money();
    value_[44] = garnishment;
    // Rounding comes last, so the sums and differences above are formed from unrounded values.
    for (Money& m : value_) m = m.rounded(2);
}

bool TaxabilitySlots::checkNegatives(const std::function<void(const QString&)>& log) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString code = QString::fromLatin1(slotCode(slot));
        if (code.isEmpty() || code == u"402" || code == u"404" || code == u"412" ||
            code == u"413" || code == u"414")
            continue;
        // Reached only for slots with a code outside the exempt withholdings and contributions. A
        // Yes below keeps the negative value, and the next negative slot asks again.
        if (value_[slot] >= Money()) continue;
        if (ui::MsgBox(u"Palkansaaja "_s + pay_.name +
                           u"\r\n\r\nTulorekisteriin ei voi ilmoittaa negatiivista lukua. Tulolaji "_s +
                           code + u" Ilmoitettava tieto "_s +
                           value_[slot].format(core::userLocale(), 2, false) +
                           u"\r\n\r\nJatketaanko?"_s,
                       ui::style::YesNo | ui::style::Information) != ui::answer::Yes) {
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

bool TaxabilitySlots::reported(int slot) const {
    // A meal benefit of 0.00 still has to be written, because write adds the meal block for
    // exactly that amount.
    if (slot == 21 && zeroMeal_) return true;
    // The dereference reads the code's first character, which is the terminating zero for a slot
    // without a code.
    return *slotCode(slot) && !value_[slot].isZero();
}

// The opening row goes out before any check, so after false the caller is left with an unclosed
// element in out.
bool TaxabilitySlots::write(QDate paymentDate, XmlLines& out) const {
    out.row(u"<Transactions>"_s);
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!reported(slot)) continue;
        QString code = QString::fromLatin1(slotCode(slot));
        // A tulolajiKoodi starting with "313" replaces 336 by 313.
        if (code == u"336")
            for (const char* c : kWorkCompensationCodes)
                if (workCompensationCode_ == QLatin1String(c)) code = workCompensationCode_;
        if (workCompensation_ &&
            (code == u"304" || code == u"330" || code == u"334" || code == u"317")) {
            ui::MsgBox(u"Palkansaaja: "_s + pay_.name +
                           u". Luontoisetua ei voi merkitä työkorvauksena.\r\n\r\nPalkkailmoitusta "
                           "ei voi muodostaa!"_s,
                       ui::style::Information, u"Palkkatietoilmoituksen muodostus"_s);
            return false;
        }
        const QString amount = reportAmount(value_[slot]);
        // 511 is an internal code: travel reimbursements go out as a 311 of their own, without
        // kilometres.
        beginTransaction(out, code == u"511" ? u"311"_s : code, amount);
        // When a pay has both car kinds, the free car wins and the summed slot 10 is reported once
        // as kind 2.
        if (code == u"304" && (freeCar_ || carUse_))
            carBenefitBlock(out, freeCar_ ? u"2"_s : u"1"_s, paymentDate.year(), carYear_,
                            value_[12].toText(0));
        else if (slot == 30)
            kmAllowanceBlock(out, value_[29].toText(0));
        else if (code == u"331")
            dailyAllowanceBlock(out, QString::number(slot - 24));
        else if (code == u"334" && amount == u"0.00")
            mealBenefitBlock(out);
        else if (code == u"317")
            otherBenefitBlock(out);
        else if (code == u"101")
            earningPeriodBlock(out, reportDate(pay_.ajaltaPv1), reportDate(pay_.ajaltaPv2));
        // Closes the transaction for every branch above, including codes that need no block.
        out.row(u"</Transaction>"_s);
    }
    out.row(u"</Transactions>"_s);
    return true;
}

}  // namespace kx::filings
