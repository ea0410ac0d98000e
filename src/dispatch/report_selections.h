#pragma once

// The criteria a report was last run with come back when it is opened
// again. They are kept per report title in the section "[RptSelection]" of
// the user's window file: the title, "1" or "2" (from box, to box) and the
// row number, so row 0 of Myyntiraportti is kept under Myyntiraportti10 and
// Myyntiraportti20.

namespace kx::dispatch {

class RptRajaus;

// Restores rows 0 to n: a row with a field gets its from box back, a range
// row its to box too.
void LueRaporttirajaus(RptRajaus& dialog, int n);
// Saves both boxes of rows 0 to n as they stand.
void TallennaRaporttirajaus(RptRajaus& dialog, int n);

}  // namespace kx::dispatch
