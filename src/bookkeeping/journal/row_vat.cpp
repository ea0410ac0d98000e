#include "bookkeeping/journal/row_vat.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;

namespace kx::bookkeeping {

namespace {

// The import purchases from outside the EU ("310") are reported with the
// month-end posting's code 304 on the second row.
const QList<RowVatCode> kFrom2010 = {
    {"MYYNTI", VatRole::Sales, "301", ""},        {"MYYNTI2", VatRole::Sales2, "302", ""},
    {"MYYNTI3", VatRole::Sales3, "303", ""},      {"OSTOT", VatRole::Purchase, "307", ""},
    {"OSTOT2", VatRole::Purchase2, "3072", ""},   {"OSTOT3", VatRole::Purchase3, "3073", ""},
    {"313", VatRole::Purchase, "307", "305"},     {"314", VatRole::Purchase, "307", "306"},
    {"310", VatRole::Purchase, "307", "304"},
};
const QList<RowVatCode> kBefore2010 = {
    {"MYYNTI", VatRole::Sales, "201", ""},   {"MYYNTI2", VatRole::Sales2, "202", ""},
    {"MYYNTI3", VatRole::Sales3, "203", ""}, {"OSTOT", VatRole::Purchase, "206", ""},
    {"OSTOT2", VatRole::Purchase2, "206", ""}, {"OSTOT3", VatRole::Purchase3, "206", ""},
};

QString accountOf(VatRole role, const VatAccounts& vat) {
    switch (role) {
        case VatRole::Sales: return vat.MyyntiAlvTili;
        case VatRole::Sales2: return vat.MyyntiAlvTili2;
        case VatRole::Sales3: return vat.MyyntiAlvTili3;
        case VatRole::Purchase: return vat.OstoAlvTili;
        case VatRole::Purchase2: return vat.OstoAlvTili2;
        case VatRole::Purchase3: return vat.OstoAlvTili3;
        case VatRole::None: break;
    }
    return {};
}

QString euNote(const QString& code) {
    if (code == u"313"_s) return u"EU-tavaraostojen tili. Vero lasketaan nettosummasta."_s;
    if (code == u"314"_s) return u"EU-palveluostojen tili. Vero lasketaan nettosummasta."_s;
    return u"EU:n ulkopuolisten tavaraostojen tili. Vero lasketaan nettosummasta."_s;
}

}  // namespace

const QList<RowVatCode>& rowVatCodes(int year) { return year >= 2010 ? kFrom2010 : kBefore2010; }

RowVat LaskeRivinAlv(const RowVatInput& in, const VatAccounts& vat) {
    RowVat out;
    out.gross = in.gross;
    if (in.protectedGrid || in.activeRow < 2 || !in.activeRowEmpty || in.baseAccount.isEmpty()) {
        out.silent = out.refused = true;
        return out;
    }
    auto refuse = [&out](const QString& message) {
        out.messages << message;
        out.refused = true;
        return out;
    };
    if (!in.baseAccountFound)
        return refuse(u"Tilikartasta ei löydy tiliä "_s + in.baseAccount + u"."_s);
    const Money rate = in.rate.rounded(2, Rounding::HalfEven);
    if (rate <= Money())
        return refuse(u"Tarkista tilin alv-prosentti. Tilinumero "_s + in.baseAccount);

    const RowVatCode* code = nullptr;
    for (const RowVatCode& c : rowVatCodes(in.year))
        if (QLatin1StringView(c.accountCode) == in.accountCode) code = &c;
    const bool selfBalancing = code && *code->secondCode;
    if (selfBalancing && out.gross) {
        out.messages << euNote(in.accountCode);
        out.gross = false;
    }
    const QString vatAccount = code ? accountOf(code->role, vat) : QString();
    if (vatAccount.isEmpty())
        return refuse(u"Tilikartasta ei löydy alv-tiliä, jolle vero kirjataan\n\n"
                      "Tarkista ALV-tilikoodit tilikartasta."_s);

    const bool debitSide = in.credit.isZero();
    const Money a = debitSide ? in.debit : in.credit;
    Money v;
    if (out.gross) {
        // The VAT in the gross sum, rounded once: a net cut to four decimals
        // first made 80,00 at 25,5 % hold 16,26 of VAT instead of 16,25.
        v = a.vatInGross(rate, 2, Rounding::HalfEven);
        out.baseChanged = true;
        out.baseAmount = a - v;
        out.baseDebit = debitSide;
    } else {
        const Money product = a.multipliedBy(rate, Rounding::HalfEven);
        v = Money::fromReal(product.toDouble() / 100.0);
    }
    v = v.rounded(2, Rounding::HalfAwayFromZero);
    out.rows << VatRowOut{vatAccount, QString::fromLatin1(code->rowCode), debitSide, v};
    if (selfBalancing)
        out.rows << VatRowOut{vat.MyyntiAlvTili, QString::fromLatin1(code->secondCode), !debitSide,
                              v};
    return out;
}

}  // namespace kx::bookkeeping
