#pragma once

namespace kx::admin::statistics {

// "frmTilastot" for the dispatcher: a window of its own, not modal.
void registerStatisticsWindow();

}  // namespace kx::admin::statistics
