#pragma once

// A bookkeeping company with the bookkeeping openers and the dispatcher
// installed, for the tests that open the voucher window as the menu does.

#include "bookkeeping/openers.h"
#include "chart_fixture.h"
#include "core/context.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"

namespace kx::test {

class JournalWindowCompany : public ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        core::IkkunaTiedosto = folder.file(QStringLiteral("kx4700.wnd"));
        dispatch::resetOpeners();
        bookkeeping::registerBookkeepingOpeners();
        dispatch::installDispatcher();
    }
};

}  // namespace kx::test
