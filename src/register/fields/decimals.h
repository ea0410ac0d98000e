#pragma once

#include <QString>

class QWidget;

namespace kx::reg {

// The shown text of a numeric field for its type code ("N0" to "N6", "X0"
// to "X4"): zero shows as empty, other amounts with the code's decimals and
// the locale's decimal separator. Other codes: the text unchanged.
QString formatFieldDecimals(const QString& typeCode, const QString& text);

// Formats every generated text field Text1(0), Text1(1) ... of the window by
// its tag and empties relation display boxes Text2(i) that show "0". The
// boxes' modified flags stay as they were: formatting is no edit.
void Desimaalit(QWidget* window);

}  // namespace kx::reg
