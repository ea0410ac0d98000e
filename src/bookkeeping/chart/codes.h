#pragma once

// The two code fields of an account as the chart grid shows them: the usage
// code (the previous and current period's result accounts, turnover
// accounts) and the account code that ties an account to its VAT treatment
// and the tax return. Stored code to caption, caption back to code, and the
// drop-down lists, for both editions, by table look-up.

#include "platform/value.h"

#include <QString>

namespace kx::bookkeeping {

// The caption of a stored usage code ("E", "T", "V"); empty for any other.
QString usageCaption(const platform::Value& stored, bool english);
// The stored code of a usage caption: "E", "T" or "V", "0" for anything else.
QString usageCode(const QString& caption);

// The caption of a stored account code; a code the table does not know is
// shown as it is stored, Null as empty.
QString accountCodeCaption(const platform::Value& stored, bool english);
// The code of a caption shown or chosen in the grid. A caption of the tables
// or lists gives its own code, so that every caption the loader shows ("100
// Sales, Zero rated" among them) comes back as stored; other text is read by
// the edition's rule (the text before " - " or the first blank).
QString accountCode(const QString& caption, bool english);

// The drop-down items, separated by tabs.
QString usageList(bool english);
QString accountCodeList(bool english);

}  // namespace kx::bookkeeping
