#pragma once

// Leaving a generated text field of the register window: a relation key
// refills its display fields, and the owners of some columns derive what
// follows (the invoice's payment term, due date and penalty interest, the invoice currency,
// a purchase invoice's payables account and first row).

namespace kx::reg {

class RegisterWindow;

void Text1_LostFocus(RegisterWindow& w, int field);

// Set on the row grid of a purchase invoice when leaving its amount wrote
// the invoice's one row from the amount, until the rows are read again: a
// refused amount then takes the rows back with it.
inline constexpr const char* kRowFromAmountProperty = "rowFromAmount";

// A sales invoice (of either edition) whose penalty-interest field is empty
// takes the company record's penalty interest; one with an interest of its
// own keeps it.
void giveCompanyInterest(RegisterWindow& w);

// Registers the field-exit entries of the invoice and purchase definitions.
void registerFieldExitBehaviours();

}  // namespace kx::reg
