#include "dispatch/invoice_selection.h"

#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/command_table.h"
#include "dispatch/openers.h"
#include "dispatch/report_selections.h"
#include "platform/ui/prompt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;

namespace {

void setUpDialog(RptRajaus& d) {
    // The captions the menus' own criteria lines give these fields.
    d.setRow(0, u"Päiväys"_s, RowKind::Date, u"Laskut.Paivays"_s);
    d.setRow(1, u"Laskunumero"_s, RowKind::Number, u"Laskut.Laskunro"_s);
    d.hideRowsFrom(2);
    d.setWindowTitle(u"Laskujen rajaus"_s);
    d.Frame1->setTitle(u"Laskujen rajaus"_s);
    d.CmdToPrinter->hide();
    d.CmdToWindow->setText(u"O&k"_s);
    d.adjustSize();
}

void finish() {
    RptRajaus::unload();
    restoreDefaultPointer();
}

OpenResult runSelection(const OpenRequest& request) {
    RptRajaus& d = RptRajaus::load();
    setUpDialog(d);
    LueRaporttirajaus(d, 1);
    d.exec();
    if (d.destination().isEmpty()) {
        finish();
        return {};
    }
    // Saved before the check below, so an empty selection is kept too.
    TallennaRaporttirajaus(d, 1);
    const QString word = request.command.toimintokomento.trimmed().toUpper();
    const bool factoring = word == u"LASKUSAATAVARAHOITUS";
    const QString title = factoring ? u"Laskujen valinta"_s : u"Suoraveloitus"_s;
    const QStringList texts = {d.Text1[0]->text(), d.Text2[0]->text(), d.Text1[1]->text(),
                               d.Text2[1]->text()};
    if (std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); })) {
        restoreDefaultPointer();
        platform::ui::MsgBox(u"Päiväys tai laskunumerorajaus on pakollinen."_s,
                             platform::ui::style::Exclamation, title);
        finish();
        return {};
    }
    const report::SqlCondition condition =
        invoiceSelectionCondition(d.results().all.boundSql(), factoring);
    OpenRequest window;
    window.target = factoring ? u"LaSaatavaRah"_s : u"SVELFRM"_s;
    window.show = ShowKind::Modal;
    window.command = request.command;
    window.tag = condition.jetSql;
    window.argument = condition.jetSql;
    window.parameters = condition.parameters;
    window.values = texts;
    const Opener* opener = findOpener(window.target);
    if (!opener) {
        showNotBuilt(request.command.nayttonimi, window.target);
        finish();
        return {};
    }
    const auto open = opener->open;
    const auto unload = opener->unload;
    open(window);
    if (unload) unload();
    finish();
    return {};
}

}  // namespace

report::SqlCondition invoiceSelectionCondition(const report::SqlCondition& dialog, bool factoring) {
    const QString method = QString::fromLatin1(factoring ? kFactoringMethod : kDirectDebitMethod);
    report::SqlCondition c = dialog;
    c.jetSql = c.jetSql.trimmed();
    c.jetSql = c.jetSql.isEmpty() ? method : u"("_s + c.jetSql + u") AND "_s + method;
    return c;
}

void registerInvoiceSelection() {
    registerOpener(QString::fromLatin1(kInvoiceSelection), {runSelection, {}});
}

}  // namespace kx::dispatch
