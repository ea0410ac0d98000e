#include "invoicing/delivery/postitus_openers.h"

#include "core/company.h"
#include "dispatch/report_road.h"
#include "dispatch/report_runner.h"
#include "invoicing/delivery/postitus_window.h"
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

QString commandWord(SendRoute route) {
    switch (route) {
    case SendRoute::Operator: return u"APIX"_s;
    case SendRoute::PrintAndMail: return u"POSTITUSPALVELU"_s;
    case SendRoute::Email: break;
    }
    return u"SÄHKÖPOSTI"_s;
}

}  // namespace

bool LuoLaskunPdf(const QString& reportFile, qint64 invoiceNumber, int destination,
                  const QString& file) {
    const QString report = reportFile.trimmed().isEmpty() ? u"LASKUTVK1.RPT"_s : reportFile;
    return dispatch::TulostaRaportti(report, u"{LASKUT.LASKUNRO} = "_s + QString::number(invoiceNumber),
                                     destination, file, 31, {}, {u"Viivakoodi=0"_s},
                                     u"Lasku "_s + QString::number(invoiceNumber));
}

SendRoute routeOfMethod(const QString& method) {
    for (SendRoute route : {SendRoute::Operator, SendRoute::PrintAndMail, SendRoute::Email})
        if (commandWord(route) == method) return route;
    return SendRoute::Operator;
}

namespace {

QPointer<frmPostitus>& sendingWindow() {
    static QPointer<frmPostitus> window;
    return window;
}

}  // namespace

dispatch::OpenResult openSendingWindow(const dispatch::OpenRequest& request) {
    QPointer<frmPostitus>& window = sendingWindow();
    if (request.show == dispatch::ShowKind::Load) {
        // Right after the criteria dialog: the ranges and the method.
        const QStringList& v = request.values;
        if (window) window->close();
        window = new frmPostitus(routeOfMethod(v.value(4)), QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->txtLaskunro1->setText(v.value(0));
        window->txtLaskunro2->setText(v.value(1));
        window->txtPaiva1->setText(v.value(2));
        window->txtPaiva2->setText(v.value(3));
        window->cboLaskutustapa->clear();
        const QStringList listed = v.mid(5);
        window->cboLaskutustapa->addItems(listed);
        // The billing method is preset for the user's later searches only. It
        // is one the customers can have: a company whose list lacks the print
        // service's method sends its paper invoices that way.
        QString method = v.value(4);
        if (routeOfMethod(method) == SendRoute::PrintAndMail &&
            !listed.contains(method, Qt::CaseInsensitive) &&
            listed.contains(u"PAPERILASKU"_s, Qt::CaseInsensitive))
            method = u"PAPERILASKU"_s;
        window->cboLaskutustapa->setCurrentText(method);
        if (request.tab) window->SSTab1->setCurrentIndex(*request.tab);
        return {};
    }
    // After the common preparation: the report file, then the invoices shown.
    if (!window) return {};
    const QString reportFile = request.tag.value_or(QString());
    window->cmdSendPdfFiles[0]->setProperty("tag", reportFile);
    window->makePdf = [reportFile](qint64 number, const QString& file) {
        return LuoLaskunPdf(reportFile, number, 22, file);
    };
    window->showInvoice = [reportFile](qint64 number) { LuoLaskunPdf(reportFile, number, 0, {}); };
    window->cmdHaeLaskut_Click();
    window->show();
    return {};
}

void registerPostitusOpeners() {
    // The delivery commands hand their ranges, method and report file over
    // to the window under this name.
    dispatch::registerOpener(u"frmPostitus"_s, {openSendingWindow, [] {
                                                    if (QPointer<frmPostitus>& w = sendingWindow())
                                                        w->close();
                                                }});
}

}  // namespace kx::invoicing
