/*
 * Empties the shared hand-over values and sets the display mode to 0.
 */
#include "runtime/handover.h"

namespace kx::runtime {

void resetHandover() {
    ValintaTulos.clear();
    EditoriTiedosto.clear();
    EditoriOtsikko.clear();
    EditoriTila = 0;
}

}  // namespace kx::runtime
