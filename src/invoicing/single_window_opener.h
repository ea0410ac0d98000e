#pragma once

// The dispatcher's opener of an invoicing window that exists once: shown
// again when it is open, otherwise opened (its opening steps run) and shown
// as a window of its own; an opening that fails leaves it to be unloaded.

#include "dispatch/openers.h"

namespace kx::invoicing {

// W offers bool open(): false when its opening failed.
template <typename W>
dispatch::Opener singleWindowOpener(W* (*window)()) {
    return {[window](const dispatch::OpenRequest&) {
                dispatch::OpenResult result;
                W* w = window();
                if (w->isVisible()) {
                    w->raise();
                    w->activateWindow();
                    return result;
                }
                if (!w->open()) {
                    result.latausKeskeytetty = true;
                    w->close();
                    return result;
                }
                w->show();
                return result;
            },
            [window] { window()->close(); }};
}

}  // namespace kx::invoicing
