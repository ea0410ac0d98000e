#include "register/fields/type_codes.h"

#include <array>

namespace kx::reg {

namespace {

using N = Normaliser;
using O = OperandKind;
using R = ResultFormat;
using C = TypeClass;

constexpr std::array kCodes{
    TypeCode{"N", N::WholeNumber, O::LeadingNumber, R::WholeNumber, C::Number, 0},
    TypeCode{"N0", N::WholeNumber, O::LeadingNumber, R::WholeNumber, C::Number, 0},
    TypeCode{"N1", N::Amount, O::Amount, R::Amount, C::Number, 1},
    TypeCode{"N2", N::Amount, O::Amount, R::Amount, C::Number, 2},
    TypeCode{"N3", N::Amount, O::Amount, R::Amount, C::Number, 3},
    TypeCode{"N4", N::Amount, O::Amount, R::Amount, C::Number, 4},
    TypeCode{"N5", N::Amount, O::Amount, R::Amount, C::Number, 5},
    TypeCode{"N6", N::Amount, O::Amount, R::Amount, C::Number, 6},
    TypeCode{"X", N::None, O::LeadingNumber, R::TwoDecimals, C::Number, 0},
    TypeCode{"X0", N::None, O::LeadingNumber, R::WholeNumber, C::Number, 0},
    TypeCode{"X1", N::None, O::Amount, R::Amount, C::Number, 1},
    TypeCode{"X2", N::None, O::Amount, R::Amount, C::Number, 2},
    TypeCode{"X3", N::None, O::Amount, R::Amount, C::Number, 3},
    TypeCode{"X4", N::None, O::Amount, R::Amount, C::Number, 4},
    TypeCode{"I", N::None, O::LeadingNumber, R::WholeNumber, C::Number, 0},
    TypeCode{"J", N::None, O::LeadingNumber, R::WholeNumber, C::Number, 0},
    TypeCode{"L1", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 1},
    TypeCode{"L2", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 2},
    TypeCode{"L3", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 3},
    TypeCode{"L4", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 4},
    TypeCode{"L5", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 5},
    TypeCode{"L6", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 6},
    TypeCode{"L7", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 7},
    TypeCode{"L8", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 8},
    TypeCode{"L9", N::ZeroPadded, O::NumericPart, R::TwoDecimals, C::Text, 9},
    TypeCode{"P", N::Date, O::DayNumber, R::Date, C::Date, 0},
    TypeCode{"P1", N::Date, O::DayNumber, R::Date, C::Date, 0},
    TypeCode{"P2", N::Date, O::DayNumber, R::Date, C::Date, 0},
    TypeCode{"D", N::Date, O::NumericPart, R::TwoDecimals, C::Date, 0},
    TypeCode{"PT", N::Date, O::NumericPart, R::TwoDecimals, C::Date, 0},
    TypeCode{"TT", N::Account, O::NumericPart, R::TwoDecimals, C::Text, 0},
    TypeCode{"T", N::AccountChecked, O::NumericPart, R::TwoDecimals, C::Text, 0},
    TypeCode{"V", N::Reference, O::NumericPart, R::TwoDecimals, C::Text, 0},
    TypeCode{"VT", N::ReferenceChecked, O::NumericPart, R::Reference, C::Text, 0},
    TypeCode{"VK", N::None, O::NumericPart, R::Untouched, C::Text, 0},
    TypeCode{"SP", N::None, O::NumericPart, R::Untouched, C::Text, 0},
    TypeCode{"K", N::None, O::NumericPart, R::CodeText, C::Text, 0},
    TypeCode{"C", N::None, O::NumericPart, R::CodeText, C::Text, 0},
    TypeCode{"H", N::IdentityCode, O::NumericPart, R::TwoDecimals, C::Text, 0},
    TypeCode{"Y", N::BusinessId, O::NumericPart, R::TwoDecimals, C::Text, 0},
    TypeCode{"KV", N::MonthYear, O::NumericPart, R::MonthYear, C::Date, 0},
    TypeCode{"YN", N::YesMark, O::NumericPart, R::TwoDecimals, C::Text, 0},
};

const QString kRequiredMark = QStringLiteral("pakollinen");

constexpr TypeCode kOther{"", N::None, O::NumericPart, R::TwoDecimals, C::Text, 0};

const TypeCode* exactly(const QString& code) {
    for (const TypeCode& entry : kCodes)
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
}

}  // namespace

const TypeCode& typeCodeOfTag(const QString& marked) {
    // The required mark rides on the code ("N2 pakollinen") and is read by
    // the required-field check of its own; taken as part of the code, it
    // made a required amount a field of no type, and a letter among its
    // digits was refused only when the record was written.
    const QString tag = QString(marked).remove(kRequiredMark).trimmed();
    // Tags such as "L3 KeyField" sort inside the zero-padded range too; the
    // width is the code's own digit.
    if (tag.compare(u"L1", Qt::CaseInsensitive) >= 0 &&
        tag.compare(u"L9", Qt::CaseInsensitive) <= 0)
        return *exactly(tag.left(2));
    // A code-list field's tag "C" followed by its list name is never a plain
    // code; its two first characters would read as "C ".
    const TypeCode* entry = exactly(tag);
    if (entry && QLatin1String(entry->code) != u"C") return *entry;
    return kOther;
}

const TypeCode& typeCodeOfField(const QString& tag) {
    const TypeCode* entry = exactly(tag.left(2).trimmed());
    return entry ? *entry : kOther;
}

bool isUpdatableKeyTag(const QString& tag) {
    for (const char* code : {"I", "J", "K", "N0"})
        if (tag.compare(QLatin1String(code) + QLatin1String(" UpdatableKeyField"),
                        Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace kx::reg
