#include "invoicing/postitus_openers.h"

#include "core/company.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/report_road.h"
#include "dispatch/report_runner.h"
#include "invoicing/postitus_window.h"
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

dispatch::OpenResult openSendingWindow(SendRoute route, const dispatch::OpenRequest& request) {
    (void)request;
    dispatch::RptRajaus* dialog = dispatch::RptRajaus::loaded();
    if (!dialog || dialog->destination().isEmpty()) return {};  // cancelled: nothing shown
    const dispatch::ReportRun* run = dispatch::currentReportRun();
    const QString reportFile = run ? run->command.raporttiTiedosto : QString();

    static QPointer<frmPostitus> window;
    if (window) window->close();
    window = new frmPostitus(route, QApplication::activeWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->txtLaskunro1->setText(dialog->Text1[0]->text());
    window->txtLaskunro2->setText(dialog->Text2[0]->text());
    window->txtPaiva1->setText(dialog->Text1[1]->text());
    window->txtPaiva2->setText(dialog->Text2[1]->text());
    window->cmdSendPdfFiles[0]->setProperty("tag", reportFile);
    window->makePdf = [reportFile](qint64 number, const QString& file) {
        return LuoLaskunPdf(reportFile, number, 22, file);
    };
    window->showInvoice = [reportFile](qint64 number) { LuoLaskunPdf(reportFile, number, 0, {}); };
    window->cmdHaeLaskut_Click();
    // The billing method is preset for the user's later searches only.
    QStringList methods;
    core::HaeKoodit(u"Laskutustapa"_s, methods, u"APIX"_s);
    window->cboLaskutustapa->clear();
    window->cboLaskutustapa->addItems(methods);
    window->cboLaskutustapa->setCurrentText(commandWord(route));
    window->show();
    return {};
}

void registerPostitusOpeners() {
    for (SendRoute route : {SendRoute::Operator, SendRoute::PrintAndMail, SendRoute::Email})
        dispatch::registerOpener(u"REPORT "_s + commandWord(route),
                                 {[route](const dispatch::OpenRequest& request) {
                                      return openSendingWindow(route, request);
                                  },
                                  {}});
}

}  // namespace kx::invoicing
