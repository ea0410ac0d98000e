#include "dispatch/handover.h"

namespace kx::dispatch {

void resetHandover() {
    LomakeMaarittely.clear();
    TietueLahde.clear();
    LatausKeskeytetty = false;
}

}  // namespace kx::dispatch
