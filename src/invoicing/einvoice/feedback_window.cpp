/*
 * Shows the operator's error feedback for a date range in a grid, on top of the account and date
 * fields of RelayRangeDialog. The constructor lays out the grid, sets the default fetch and loads
 * the account. A click on cmdLaheta checks the input, calls fetch and fills the grid.
 * openFeedbackWindow runs the dialog modally or keeps one modeless window alive.
 */
#include "invoicing/einvoice/feedback_window.h"

#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

frmGetFinvoicesFB::frmGetFinvoicesFB(QWidget* parent)
    : RelayRangeDialog(u"frmGetFinvoicesFB"_s, u"E-laskujen virhepalautteet"_s, feedbackHeadings(),
                       parent) {
    cmdLaheta->setToolTip(u"E-laskujen / verkkolaskujen virhepalautteiden haku pankista"_s);
    const double widths[4] = {10, 10, 50, 18};
    for (int c = 1; c <= 4; ++c) vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    arrange(nullptr);
    resize(900, 480);
    // cmdLaheta_Click calls this without testing it, so a replacement must never be empty.
    fetch = [](const ServiceAccount& account, const QDate& first, const QDate& last) {
        return HaeVirhepalautteet(account, first, last);
    };
    connect(cmdLaheta, &QPushButton::clicked, this, &frmGetFinvoicesFB::cmdLaheta_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmGetFinvoicesFB::cmdHelp_Click);
    Form_Load();
}

void frmGetFinvoicesFB::Form_Load() { loadAccount(); }

void frmGetFinvoicesFB::cmdLaheta_Click() {
    QDate first, last;
    if (!checkedInput(first, last)) return;
    const FeedbackAnswer answer = fetch(typedAccount(), first, last);
    if (!answer.ok) {
        // A refused fetch keeps the rows of the last one.
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    // The old rows go only after a successful fetch. A success without rows therefore leaves an
    // empty grid behind its message.
    vaSpread1->setRowCount(0);
    if (answer.rows.isEmpty()) {
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(answer.rows.size()));
    // The grid counts from 1 and the answer from 0: text 0 of row 0 lands in column 1, row 1. The
    // bound of 4 relies on readFeedback giving four texts per row.
    for (int r = 0; r < answer.rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            if (!answer.rows[r][c].isEmpty()) vaSpread1->setText(c + 1, r + 1, answer.rows[r][c]);
    vaSpread1->setRedraw(true);
}

void frmGetFinvoicesFB::cmdHelp_Click() {
    platform::ui::MsgBox(u"Jos olet lähettänyt ohjelmasta verkkolaskuja / e-laskuja, niin "
                         "'Hae palaute' -painikkeella voit hakea päivittäiset e-laskujen ja "
                         "verkkolaskujen virhepalautteet.\r\n\r\n"_s,
                         style::Information, u"Verkkolaskut / e-laskut"_s);
}

dispatch::OpenResult openFeedbackWindow(const dispatch::OpenRequest& request) {
    if (request.show == dispatch::ShowKind::Modal) {
        frmGetFinvoicesFB window(QApplication::activeWindow());
        window.exec();
        return {};
    }
    // The window deletes itself on close and QPointer then turns null, so the next call builds a
    // new one instead of using a dangling pointer.
    static QPointer<frmGetFinvoicesFB> window;
    if (!window) {
        window = new frmGetFinvoicesFB(QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    return {};
}

}  // namespace kx::invoicing
