#pragma once

// The VAT records are e-filing records: their rows, text, amounts and files
// are those of the e-filing record text, under the names the VAT code uses.

#include "filings/efiling/record_text.h"

namespace kx::filings::vat {

using efiling::AlustaTaulukkoTA_ALV;
using efiling::FieldTable;
using efiling::HaeDataALV;
using efiling::isWholeRecord;
using efiling::recordAmount;
using efiling::recordFilePath;
using efiling::RecordRow;
using efiling::RecordRows;
using efiling::recordText;
using efiling::recordValueAmount;
using efiling::TyviTieto;
using efiling::writeRecordFile;

}  // namespace kx::filings::vat
