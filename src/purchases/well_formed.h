#pragma once

// The check a SEPA file passes before its run commits anything.

#include "banking/payment_file_check.h"

namespace kx::purchases {

using kx::banking::wellFormedXml;

}  // namespace kx::purchases
