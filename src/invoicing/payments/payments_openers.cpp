#include "invoicing/payments/payments_openers.h"

#include "core/database.h"
#include "core/error_handler.h"
#include "core/translation.h"
#include "dispatch/window_opener.h"
#include "invoicing/payments/margins_calc.h"
#include "invoicing/payments/payments_bulk_window.h"
#include "invoicing/payments/payments_ledger.h"
#include "invoicing/payments/payments_window.h"
#include "register/actions/invoice_payment.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "register/actions/definition_actions.h"
#include "register/register_window.h"
#include "runtime/wait_form1.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace kx::invoicing {

namespace {

// The payment status up to the report's end date, with the progress window
// and its stop button. values: start and end date; argument: the date-field
// flag. The answer is the end date, "" when the user stopped the run.
dispatch::OpenResult runPaymentStatus(const dispatch::OpenRequest& request) {
    QString start = request.values.value(0);
    QString end = request.values.value(1);
    const int flag = request.argument.trimmed().toInt();
    const MaksuSkeema& s = editionSchema();

    auto wait = std::make_unique<runtime::WaitForm1>();
    if (s.englanti) {
        wait->setWindowTitle(core::TranslText(QStringLiteral("Payment balance calculation")));
        wait->Label1->setText(core::TranslText(QStringLiteral("Please wait!")));
        wait->Panel3D1->setText(core::TranslText(QStringLiteral("Invoices")));
        wait->Panel3D2->setText(core::TranslText(QStringLiteral("Payments")));
        wait->Command1->setText(core::TranslText(QStringLiteral("Cancel")));
    } else {
        wait->setWindowTitle(QStringLiteral("Maksutilanteen selvitys"));
        wait->Label1->setText(QStringLiteral("Maksutilanne ") + end + QStringLiteral(".  Odota!"));
        wait->Panel3D1->setText(QStringLiteral("LASKUT"));
        wait->Panel3D2->setText(QStringLiteral("MAKSUT"));
    }
    wait->show();

    platform::db::Database database;
    dispatch::OpenResult result;
    if (core::AvaaTietokanta(database)) {
        MyyntienMaksutilanne(database, s, start, end, flag,
                             [&](const MaksutilanneEdistyminen& p) {
                                 QApplication::processEvents();
                                 if (!p.laskuPaneeli.isEmpty()) wait->Panel3D3->setText(p.laskuPaneeli);
                                 wait->Panel3D4->setText(p.maksuPaneeli);
                                 return wait->abortRequested();
                             });
        result.accepted = !end.isEmpty();
    }
    result.answer = end;
    return result;
}

dispatch::OpenResult runMargins(const dispatch::OpenRequest&) {
    platform::db::Database database;
    core::AvaaTietokanta(database);
    dispatch::OpenResult result;
    result.answer = kateLopetusTeksti(LaskeKatteet(database));
    result.accepted = true;
    return result;
}

// The invoice a payment in the register window belongs to, by the key
// column of the payment table; 0 when none.
std::int64_t invoiceOfPayment(reg::RegisterWindow& w, bool stored) {
    platform::db::Recordset& rs = w.Data1.recordset();
    if (!rs.isOpen() || rs.eof() || rs.bof()) return 0;
    if (stored && rs.editMode() == platform::db::EditMode::Adding) return 0;
    const int f = rs.fieldIndex(editionSchema().maksunLasku);
    return f < 0 ? 0 : rs.value(f).toInt();
}

constexpr char kPaymentsInvoiceBefore[] = "kxInvoiceBeforeWrite";

// A payment typed or corrected in the payment register moves its invoice's
// paid and unpaid totals, and those of the invoice it was moved from, so
// both are rewritten from their payments once the payment is stored.
void addPaymentRegisterActions() {
    reg::DefinitionActions actions;
    actions.beforeWrite << [](reg::RegisterWindow& w) {
        w.setProperty(kPaymentsInvoiceBefore, QVariant::fromValue(invoiceOfPayment(w, true)));
    };
    actions.afterWrite << [](reg::RegisterWindow& w) {
        const std::int64_t before = w.property(kPaymentsInvoiceBefore).toLongLong();
        const std::int64_t now = invoiceOfPayment(w, false);
        w.setProperty(kPaymentsInvoiceBefore, QVariant());
        platform::db::Database& database = w.Data1.database();
        QList<std::int64_t> invoices;
        for (const std::int64_t invoice : {now, before})
            if (invoice > 0 && !invoices.contains(invoice)) invoices << invoice;
        for (const std::int64_t invoice : invoices) {
            try {
                platform::db::WriteTransaction write(database);
                paivitaLaskunMaksut(database, editionSchema(), invoice);
                write.commit();
            } catch (const platform::Error& e) {
                core::KasitteleVirhe(e);
            }
        }
    };
    reg::addDefinitionActions(QStringLiteral("MAKSUT.FLD"), std::move(actions));
}

dispatch::Opener routine(dispatch::OpenResult (*run)(const dispatch::OpenRequest&)) {
    dispatch::Opener opener;
    opener.open = run;
    return opener;
}

}  // namespace

void registerPaymentOpeners() {
    dispatch::registerOpener(QStringLiteral("MyyntienMaksutilanne"), routine(runPaymentStatus));
    dispatch::registerOpener(QStringLiteral("LaskeKatteet"), routine(runMargins));
    static QPointer<Makskir1> finnish;
    static QPointer<InvPaymentEntry> english;
    static QPointer<MaksujenKirjausMyynti> bulk;
    dispatch::registerOpener(QStringLiteral("Makskir1"), dispatch::windowOpener(finnish));
    dispatch::registerOpener(QStringLiteral("InvPaymentEntry"), dispatch::windowOpener(english));
    dispatch::registerOpener(QStringLiteral("MaksujenKirjausMyynti"), dispatch::windowOpener(bulk));
    // The register window's payment entry posts through the cash payment.
    reg::setCashPaymentPosting(&KirjaaMaksu);
    addPaymentRegisterActions();
}

}  // namespace kx::invoicing
