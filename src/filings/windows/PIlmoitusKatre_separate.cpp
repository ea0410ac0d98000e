// The second tab of the filing window: the employer's separate report of a
// month, its commands and the month's reports the relay keeps.

#include "filings/windows/PIlmoitusKatre.h"

#include "core/database.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "filings/transport/control_messages.h"
#include "filings/transport/delivery_ids.h"
#include "filings/transport/register_settings.h"
#include "filings/transport/separate_report.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;

void PIlmoitusKatre::cboKk_Click() {
    cmdMitatoiErillisilmoitus->setEnabled(false);
    haeKkYhteensa();
    haeValityspalvelimeltaEI();
}

void PIlmoitusKatre::haeKkYhteensa() {
    db::Database database;
    core::AvaaTietokanta(database);
    const SeparateReportBoxes boxes =
        filings::haeKkYhteensa(database, cboKk->currentText(), cboVuosi->currentText());
    txtPalkatYht->setText(boxes.palkatYht);
    txtSvMaksu->setText(boxes.svMaksu);
    txtSvMaksuVahennys->setText(boxes.svMaksuVahennys);
    chkEiPalkkoja->setChecked(boxes.eiPalkkoja);
}

void PIlmoitusKatre::haeValityspalvelimeltaEI() {
    if (cboVuosi->currentText().isEmpty() || cboKk->currentText().isEmpty()) return;
    const FilingResult reply =
        send(u"GetDeliveryDataStatus"_s, cboVuosi->currentText() + u'-' + cboKk->currentText(),
             u"Erillisilmoitusten haku"_s, {}, u"101"_s, u"getFromKXOhjelmatDb"_s, {});
    showSentSeparateReports(naytaLahetetytEI(reply.status, u"101"_s));
}

void PIlmoitusKatre::showSentSeparateReports(const QList<SentSeparateReport>& rows) {
    QTableWidget* table = vaSpreadErillisilm;
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SentSeparateReport& row = rows[r];
        const QStringList cells{row.deliveryId, row.status,       row.month,
                                row.wages,      row.contribution, row.reduction};
        for (int c = 0; c < cells.size(); ++c) table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (rows.isEmpty()) return;
    table->setCurrentCell(table->rowCount() - 1, 0);
    cmdMitatoiErillisilmoitus->setEnabled(rows.last().status.startsWith(u'3'));
}

QStringList PIlmoitusKatre::listedSeparateIds() const {
    QStringList ids;
    for (int r = 0; r < vaSpreadErillisilm->rowCount(); ++r)
        ids << tableText(vaSpreadErillisilm, r, 0);
    return ids;
}

void PIlmoitusKatre::vaSpreadErillisilm_Click() {
    const int row = vaSpreadErillisilm->currentRow();
    if (row < 0) return;
    const QString code = tableText(vaSpreadErillisilm, row, 1).left(1);
    if (code.isEmpty() || code == u"0" || code == u"2" || code == u"3" || code == u"5" ||
        code == u"6")
        cmdTarkistaTila_Erillisilmoitus->setEnabled(true);
    if (code == u"3")
        cmdMitatoiErillisilmoitus->setEnabled(true);
    else if (code.isEmpty() || code == u"2" || code == u"5" || code == u"6")
        cmdMitatoiErillisilmoitus->setEnabled(false);
}

namespace {

SeparateReportInput inputOf(const QComboBox* kk, const QComboBox* vuosi, const QLineEdit* pay,
                            const QLineEdit* contribution, const QLineEdit* reduction,
                            const QCheckBox* none) {
    return {kk->currentText(),   vuosi->currentText(), pay->text(),
            contribution->text(), reduction->text(),   none->isChecked()};
}

}  // namespace

void PIlmoitusKatre::cmdMuodostaXmlEI_Click() {
    if (!validReportMonth(cboKk->currentText(), cboVuosi->currentText())) {
        ui::MsgBox(u"Valitse kuukausi ja vuosi."_s, ui::style::Information);
        return;
    }
    formatAmountBox(txtSvMaksu);
    formatAmountBox(txtSvMaksuVahennys);
    SeparateReportInput input = inputOf(cboKk, cboVuosi, txtPalkatYht, txtSvMaksu,
                                        txtSvMaksuVahennys, chkEiPalkkoja);
    if (!separateReportHasContent(input)) return;
    const QString id = luoUusiDeliveryId(
        separateReportBaseId(listedSeparateIds(), cboVuosi->currentText(), cboKk->currentText()),
        u"101"_s, {}, {}, cboVuosi->currentText().toInt(), cboKk->currentText().toInt());
    db::Database database;
    core::AvaaTietokanta(database);
    const QString xml = Muodosta_Erillisilmoitus(messageContext(), readCompanyContact(database),
                                                 id, u"101"_s, u"1"_s, input);
    txtSvMaksu->setText(input.svMaksu);
    vaSpread5[1]->setRowCount(0);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 1);
    lisaaTulolajiselitteet(rows, 1);
    showRows(1, rows);
}

void PIlmoitusKatre::cmdLahetaErillisilmoitus_Click() {
    if (!validReportMonth(cboKk->currentText(), cboVuosi->currentText())) {
        ui::MsgBox(u"Valitse kuukausi ja vuosi."_s, ui::style::Information);
        return;
    }
    for (int r = 0; r < vaSpreadErillisilm->rowCount(); ++r) {
        const QString status = tableText(vaSpreadErillisilm, r, 1);
        if (status.startsWith(u'3')) {
            ui::MsgBox(u"Erillisilmoituksen "_s + tableText(vaSpreadErillisilm, r, 0) +
                           u" tila on: "_s + status +
                           u".\r\n\r\nUutta erillisilmoitusta ei voi lähettää."_s,
                       ui::style::Information);
            return;
        }
    }
    const QString base =
        separateReportBaseId(listedSeparateIds(), cboVuosi->currentText(), cboKk->currentText());
    for (QLineEdit* box : {txtSvMaksu, txtSvMaksuVahennys})
        box->setText(amountBoxText(core::TekstiRahaksi(box->text()), false));
    formatAmountBox(txtSvMaksu);
    formatAmountBox(txtSvMaksuVahennys);
    SeparateReportInput input = inputOf(cboKk, cboVuosi, txtPalkatYht, txtSvMaksu,
                                        txtSvMaksuVahennys, chkEiPalkkoja);
    if (!separateReportHasContent(input)) return;
    const QString id = luoUusiDeliveryId(base, u"101"_s, {}, {}, cboVuosi->currentText().toInt(),
                                         cboKk->currentText().toInt());
    if (ui::MsgBox(u"Lähetetään erillisilmoitus, aineistoviite: "_s + id,
                   ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
        return;
    db::Database database;
    core::AvaaTietokanta(database);
    const QString xml = Muodosta_Erillisilmoitus(messageContext(), readCompanyContact(database),
                                                 id, u"101"_s, u"1"_s, input);
    txtSvMaksu->setText(input.svMaksu);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 1);
    lisaaTulolajiselitteet(rows, 1);
    showRows(1, rows);
    send(u"SendPayerSummaryReport"_s, id, u"Erillisilmoituksen lähetys"_s, LahetettavaXml,
         u"101"_s, {}, {});
}

namespace {

QString selectedSeparateId(const QTableWidget* table, const QString& year, const QString& month) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->isSelected()) return tableText(table, r, 0);
    return year + u'-' + month + u"-101"_s;
}

}  // namespace

void PIlmoitusKatre::cmdMitatoiErillisilmoitus_Click() {
    const QString id =
        selectedSeparateId(vaSpreadErillisilm, cboVuosi->currentText(), cboKk->currentText());
    if (ui::MsgBox(u"Erillisilmoitus, aineistoviite "_s + id +
                       u" mitätöidään.\r\n\r\nJatketaanko?"_s,
                   ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
        return;
    const QString xml = Muodosta_MitatointiXml(messageContext(), u"110"_s, id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    const FilingResult result = send(u"SendInvalidation"_s, id, u"Erillisilmoituksen mitätöinti"_s,
                                     LahetettavaXml, u"110"_s, {}, {});
    if (result.status == u"3") {
        cmdTarkistaTila_Erillisilmoitus_Click();
        haeValityspalvelimeltaEI();
    }
}

void PIlmoitusKatre::cmdTarkistaTila_Erillisilmoitus_Click() {
    const QString id =
        selectedSeparateId(vaSpreadErillisilm, cboVuosi->currentText(), cboKk->currentText());
    const QString xml = Muodosta_StatusRequestXml(messageContext(), u"101"_s, id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    statusRequestWithRetry(u"101"_s, id, u"Erillisilmoituksen tilan tarkistus"_s, {}, true);
}

}  // namespace kx::filings
