#pragma once

#include <QString>

namespace kx::dispatch {

// The values through which the dispatcher and the windows it opens hand
// over what a window's own properties cannot carry. Written and read on the
// window thread only.

// The form definition (".FLD") of the register window about to open; the
// register window reads it while it loads.
inline QString LomakeMaarittely;
// The record source a register window is to show instead of its definition's.
inline QString TietueLahde;
// Set by a window whose loading (or closing) failed; its opener then unloads
// it. The dispatcher clears it before every command.
inline bool LatausKeskeytetty = false;

// Back to the values a fresh process starts with (for tests).
void resetHandover();

}  // namespace kx::dispatch
