#include "invoicing/contracts/first_number.h"

#include "invoicing/contracts/billing_cycle.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::invoicing {

QString referenceRefusal(long number, const core::ReferenceSettings& reference) {
    QString base = QString::number(number);
    try {
        core::MuodostaViite(base, reference);
        return {};
    } catch (const platform::Error& e) {
        return e.text();
    }
}

std::optional<long> batchNumberFloor(platform::db::Database& db,
                                     const core::ReferenceSettings& reference,
                                     const QString& title) {
    long next = 0;
    if (!guardedStatement([&] { next = SeuraavaLaskuNro(db); })) return std::nullopt;
    const QString why = referenceRefusal(next, reference);
    if (why.isEmpty()) return 0;
    const int info = ui::style::Information;
    const QString told = u"Seuraava laskunumero on "_s + QString::number(next) +
                         u", eikä sen laskulle voi muodostaa viitenumeroa.\n"_s + why;
    if (next >= kFirstInvoiceNumber ||
        !referenceRefusal(kFirstInvoiceNumber, reference).isEmpty()) {
        ui::MsgBox(told + u"\n\nTarkista viitenumeron asetukset laskuttajatiedoista. "
                          "Laskuja ei muodostettu."_s,
                   info, title);
        return std::nullopt;
    }
    const QString ask = told + u"\n\nNumeroidaanko laskut alkaen numerosta "_s +
                        QString::number(kFirstInvoiceNumber) +
                        u"? Jos et, laskuja ei muodosteta."_s;
    if (ui::MsgBox(ask, ui::style::YesNo | info, title) != ui::answer::Yes) return std::nullopt;
    return kFirstInvoiceNumber;
}

}  // namespace kx::invoicing
