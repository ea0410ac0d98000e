// The first tab of the filing window: the pay batch, its pays, the earnings
// payment report's commands and the list of the batch's reports the relay
// keeps.

#include "filings/windows/PIlmoitusKatre.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/xml_text.h"
#include "filings/earnings_report/earnings_report.h"
#include "filings/transport/control_messages.h"
#include "filings/transport/delivery_ids.h"
#include "filings/transport/message_schema.h"
#include "filings/transport/relay_wire.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

void setCell(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::style::OkCancel | ui::style::Information) == ui::answer::Ok;
}

void fillPeriodList(QComboBox* box, const PeriodList& list) {
    box->setEnabled(false);
    box->clear();
    for (int i = 0; i < list.entries.size(); ++i) box->addItem(list.entries[i], list.counts[i]);
    if (list.selected >= 0) box->setCurrentIndex(list.selected);
    box->setEnabled(true);
}

}  // namespace

QDate PIlmoitusKatre::chosenPayDate() const {
    return core::parseDateText(cboMaksupv->currentText().trimmed());
}

QList<BatchPay> PIlmoitusKatre::gridPays() const {
    QList<BatchPay> pays;
    const QTableWidget* table = vaSpread5[2];
    for (int r = 0; r < table->rowCount(); ++r) {
        BatchPay pay;
        pay.trViite = tableText(table, r, 0);
        pay.state = tableText(table, r, 1);
        pays << pay;
    }
    return pays;
}

QStringList PIlmoitusKatre::payDeliveryIds() const {
    QStringList ids;
    for (const BatchPay& pay : gridPays()) ids << pay.trViite;
    return ids;
}

void PIlmoitusKatre::cboMaksupv_Click() {
    cmdMitatoiPalkkailmoitus->setEnabled(false);
    const QDate date = chosenPayDate();
    db::Database database;
    core::AvaaTietokanta(database);
    if (date.isValid()) {
        cboMaksuera->clear();
        cboMaksuera->addItems(batchesOf(database, date));
        if (cboMaksuera->count() > 0) {
            // The first batch is chosen without running the batch's own refresh.
            disableBatchClick_ = true;
            cboMaksuera->setCurrentIndex(0);
            disableBatchClick_ = false;
        }
    }
    LahetettavaXml.clear();
    IlmoituksetXml.clear();
    vaSpread5[0]->setRowCount(0);
    refreshBatch();
}

// The pay-period lists, the pays grid and the check of the batch's
// delivery ids, in that order.
void PIlmoitusKatre::refreshBatch() {
    db::Database database;
    core::AvaaTietokanta(database);
    if (const auto lists = haeMaksukaudenPvt(database, cboMaksupv->currentText(),
                                             cboMaksuera->currentText())) {
        fillPeriodList(cboPalkanmaksukausi[0], lists->start);
        fillPeriodList(cboPalkanmaksukausi[1], lists->end);
    }
    haePalkkaeranPalkat();
    const QDate date = chosenPayDate();
    if (date.isValid() && vaSpread5[2]->rowCount() > 0) {
        const BatchDeliveryId check =
            muodostaDeliveryId(date, cboMaksuera->currentText(), payDeliveryIds());
        if (check.error) ui::MsgBox(check.message, ui::style::Information);
    }
}

void PIlmoitusKatre::cboMaksuera_Click() {
    if (disableBatchClick_) return;
    cmdMitatoiPalkkailmoitus->setEnabled(false);
    LahetettavaXml.clear();
    IlmoituksetXml.clear();
    vaSpread5[1]->setRowCount(0);
    refreshBatch();
}

void PIlmoitusKatre::haePalkkaeranPalkat() {
    vaSpreadIlmoitukset->setRowCount(0);
    vaSpread5[2]->setRowCount(0);
    const QDate date = chosenPayDate();
    if (!date.isValid()) {
        ui::MsgBox(u"Valitse ensin maksupäivä, jolta ilmoitus muodostetaan."_s,
                   ui::style::Information);
        return;
    }
    db::Database database;
    core::AvaaTietokanta(database);
    const QList<BatchPay> pays = filings::haePalkkaeranPalkat(database, date, cboMaksuera->currentText());
    if (pays.isEmpty()) {
        ui::MsgBox(u"Palkkoja ei löydy."_s, ui::style::Information);
        return;
    }
    showBatchPays(pays);
    if (const std::optional<bool> allowed = invalidationAllowed(pays))
        cmdMitatoiPalkkailmoitus->setEnabled(*allowed);
    cmdLahetaPalkkailmoitus->setEnabled(true);
}

void PIlmoitusKatre::showBatchPays(const QList<BatchPay>& pays) {
    QTableWidget* table = vaSpread5[2];
    table->setRowCount(static_cast<int>(pays.size()));
    for (int r = 0; r < pays.size(); ++r) {
        const QStringList cells = pays[r].columns();
        for (int c = 0; c < cells.size(); ++c) setCell(table, r, c, cells[c]);
    }
}

void PIlmoitusKatre::cmdLahetaPalkkailmoitus_Click() {
    if (vaSpread5[2]->rowCount() == 0) {
        ui::MsgBox(u"Palkkaerää ei ole valittuna."_s, ui::style::Information);
        return;
    }
    const QDate date = chosenPayDate();
    const QString batch = cboMaksuera->currentText();
    const BatchDeliveryId current = muodostaDeliveryId(date, batch, payDeliveryIds());
    if (current.error) {
        ui::MsgBox(current.message, ui::style::Information);
        return;
    }
    if (!current.id.isEmpty()) {
        const SendRule rule = sendRuleFor(stateCode(tableText(vaSpread5[2], 0, 1)));
        if (rule.kind == SendRule::Refuse) {
            ui::MsgBox(rule.message, ui::style::Information);
            return;
        }
        if (rule.kind == SendRule::Ask && !confirmed(rule.message)) return;
    }
    const QString id =
        luoUusiDeliveryId(current.id, u"100"_s, date, batch, date.year(), date.month());
    if (!buildAndShowWageReport(id)) return;
    send(u"SendWageReports"_s, id, u"Palkkatietoilmoituksen lähetys"_s, LahetettavaXml, u"100"_s,
         {}, {});
    cboMaksuera_Click();
}

bool PIlmoitusKatre::buildAndShowWageReport(const QString& deliveryId, const QString& actionCode,
                                            const QString& reportId, const QString& palkkaId) {
    EarningsReportRequest request;
    request.deliveryId = deliveryId;
    if (!actionCode.isEmpty()) request.actionCode = actionCode;
    request.reportId = reportId;
    request.palkkaId = palkkaId;
    request.paymentDate = cboMaksupv->currentText();
    request.batch = cboMaksuera->currentText();
    request.periodStart = core::parseDateText(cboPalkanmaksukausi[0]->currentText());
    request.periodEnd = core::parseDateText(cboPalkanmaksukausi[1]->currentText());
    request.senderId = Text0[1]->text();
    request.production = TuotantoYmparisto != u"false";
    request.method = optionTulolajit[0]->isChecked() ? ReportingMethod::IncomeTypes
                                                     : ReportingMethod::Totals;
    request.now = QDateTime::currentDateTime();
    request.log = [this](const QString& line) { TextToLog(line); };
    db::Database database;
    core::AvaaTietokanta(database);
    const EarningsReport report = MuodostaPalkkailmoitus(database, request);
    LahetettavaXml = report.message;
    IlmoituksetXml = report.reports;
    if (LahetettavaXml.isEmpty()) return false;
    LahetettavaXml = core::PoistaTyhjatXmlKentat(LahetettavaXml);
    // The register answers a message its schema refuses with a code only:
    // such a message is neither shown as ready nor sent.
    const QString problems =
        messageSchemaProblems(LahetettavaXml, registerSchemaPath(u"WageReportsToIR.xsd"_s));
    if (!problems.isEmpty()) {
        TextToLog(u"Palkkatietoilmoitus ei vastaa tulorekisterin skeemaa."_s);
        ui::MsgBox(u"Palkkatietoilmoitus ei vastaa tulorekisterin skeemaa, eikä sitä näytetä "
                   "eikä lähetetä:\r\n\r\n"_s +
                       problems,
                   ui::style::Exclamation, u"Palkkatietoilmoituksen muodostus"_s);
        LahetettavaXml.clear();
        IlmoituksetXml.clear();
        return false;
    }
    const QString folder = core::TyoKansio.isEmpty() ? QDir::currentPath() : core::TyoKansio;
    const QString copy = keepMessageCopy(folder, deliveryId, LahetettavaXml);
    TextToLog(u"Ilmoitus tallennettu tiedostoon "_s + QDir::toNativeSeparators(copy));
    if (const QString earlier = messageCopyPath(folder, deliveryId); copy != earlier)
        ui::MsgBox(u"Maksupäivän ilmoitus on jo tallennettu tiedostoon "_s +
                       QDir::toNativeSeparators(earlier) +
                       u", ja palkkatiedot ovat muuttuneet sen jälkeen. Entinen ilmoitus jäi "
                       "ennalleen, ja uusi tallennettiin tiedostoon "_s +
                       QDir::toNativeSeparators(copy) +
                       u".\r\n\r\nJos entinen ilmoitus on jo lähetetty tulorekisteriin, lähetä "
                       "muuttuneen palkan tiedot korvaavana ilmoituksena (Lähetä korvaava "
                       "ilmoitus)."_s,
                   ui::style::Information, u"Tulorekisteri - palkkatietoilmoitus"_s);
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 0);
    lisaaTulolajiselitteet(rows, 0);
    showRows(0, rows);
    return true;
}

void PIlmoitusKatre::cmdMuodostaXML_Click() {
    const QDate date = chosenPayDate();
    buildAndShowWageReport(luoUusiDeliveryId({}, u"100"_s, date, cboMaksuera->currentText(),
                                             date.year(), date.month()));
}

void PIlmoitusKatre::cmdMitatoiPalkkailmoitus_Click() {
    const QTableWidget* pays = vaSpread5[2];
    if (pays->rowCount() == 0) {
        ui::MsgBox(u"Aineistoa ei ole valittuna."_s, ui::style::Information);
        return;
    }
    const std::optional<QString> id = batchSingleDeliveryId(gridPays());
    if (!id) return;
    const QString state = tableText(pays, pays->rowCount() - 1, 1);
    if (stateCode(state) != u"3") {
        ui::MsgBox(u"Tila: "_s + state + u". Vain voimassaolevan ilmoituksen voi mitätöidä."_s,
                   ui::style::Information);
        return;
    }
    if (id->isEmpty()) {
        ui::MsgBox(u"Aineistoa ei ole vielä lähetetty tulorekisteriin."_s, ui::style::Information);
        return;
    }
    if (!confirmed(u"Tulorekisteriin tallennettu palkkatietoilmoitus, aineistoviite: "_s + *id +
                   u" mitätöidään.\r\n\r\nJatketaanko?"_s))
        return;
    const QString xml = Muodosta_MitatointiXml(messageContext(), u"109"_s, *id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    vaSpread5[0]->setRowCount(0);
    send(u"SendInvalidation"_s, *id, u"Palkkatietoilmoituksen mitätöinti"_s, LahetettavaXml,
         u"109"_s, {}, {});
    cboMaksuera_Click();
}

void PIlmoitusKatre::cmdTarkistaTila_Click() {
    const std::optional<QString> id = batchSingleDeliveryId(gridPays());
    if (!id) return;
    if (id->isEmpty()) {
        ui::MsgBox(u"Aineistoa ei ole vielä lähetetty tulorekisteriin."_s, ui::style::Information);
        return;
    }
    const QString xml = Muodosta_StatusRequestXml(messageContext(), u"100"_s, *id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    vaSpread5[0]->setRowCount(0);
    statusRequestWithRetry(u"100"_s, *id, u"Palkkatietoilmoituksen tilan tarkistus"_s, {}, true);
    cboMaksuera_Click();
}

void PIlmoitusKatre::haeLahetetytValityspalvelimelta() {
    const QDate date = chosenPayDate();
    const QString batch = cboMaksuera->currentText();
    const FilingResult reply =
        send(u"GetDeliveryDataStatus"_s, wageReportPattern(date, batch),
             u"Palkkatieto- ja erillisilmoitusten haku"_s, {}, {}, u"getFromKXOhjelmatDb"_s,
             u"3"_s);
    const QStringList ids = payDeliveryIds();
    const QList<SentWageReport> rows = naytaLahetetytPI(reply.status, u"100"_s, date, batch, ids);
    showSentWageReports(rows);
    const QString warning = newerVersionWarning(rows, ids);
    if (!warning.isEmpty()) {
        TextToLog(warning);
        ui::MsgBox(warning, ui::style::Information);
    }
}

void PIlmoitusKatre::showSentWageReports(const QList<SentWageReport>& rows) {
    QTableWidget* table = vaSpreadIlmoitukset;
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SentWageReport& row = rows[r];
        const QStringList cells{row.deliveryId, row.status,    row.dataType,
                                row.paymentDate, row.startDate, row.endDate};
        for (int c = 0; c < cells.size(); ++c) setCell(table, r, c, cells[c]);
    }
}

int PIlmoitusKatre::activeSentRow() const {
    const int row = vaSpreadIlmoitukset->currentRow();
    return row < 0 || row >= vaSpreadIlmoitukset->rowCount() ? -1 : row;
}

void PIlmoitusKatre::mnuNayta2_Click() {
    const int row = activeSentRow();
    if (row < 0) return;
    const QString id = tableText(vaSpreadIlmoitukset, row, 0);
    if (id.size() < 10) return;
    TextToLog(u"Lähetetyn palkkatietoilmoituksen haku"_s);
    const FilingResult stored =
        send(u"GetDeliveryDataStatus"_s, id, u"Palkkatieto- ja erillisilmoitusten haku"_s, {}, {},
             u"getXMLFromKXOhjelmatDb"_s, u"3"_s);
    LahetettavaXml = stored.status;
    if (LahetettavaXml.isEmpty()) return;
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 0);
    showRows(0, rows);
    LahetettavaXml = prettyPrintXML(LahetettavaXml);
    lisaaTulolajiselitteet(rows, 0);
    showRows(0, rows);
    ui::MsgBox(u"Lähetetty ilmoitus näkyy taulukkomuodossa kohdassa 'Palkkatietoilmoitus' ja Xml "
               "-tekstinä, kun klikkaat 'Näytä XML'"_s,
               ui::style::Information);
}

void PIlmoitusKatre::mnuTarkistaTila2_Click() {
    const int row = activeSentRow();
    if (row < 0) return;
    const QString id = tableText(vaSpreadIlmoitukset, row, 0);
    if (id.size() < 10) return;
    if (!confirmed(u"Palkkatietoilmoituksen tilan tarkistus. Aineistoviite: "_s + id)) return;
    const QString xml = Muodosta_StatusRequestXml(messageContext(), u"100"_s, id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    const QString status = statusRequestWithRetry(
        u"100"_s, id, u"Palkkatietoilmoituksen tilan tarkistus"_s, u"3"_s, false);
    if (!status.isEmpty() && status != u"WIS0420")
        setCell(vaSpreadIlmoitukset, row, 1, tilaKoodit(status));
}

void PIlmoitusKatre::mnuInvalidate2_Click() {
    const int row = activeSentRow();
    if (row < 0) return;
    const QString id = tableText(vaSpreadIlmoitukset, row, 0);
    const QString state = tableText(vaSpreadIlmoitukset, row, 1);
    if (stateCode(state) != u"3") {
        ui::MsgBox(u"Tila: "_s + state + u". Vain voimassaolevan ilmoituksen voi mitätöidä."_s,
                   ui::style::Information);
        return;
    }
    if (id.size() < 10) return;
    if (!confirmed(u"Tulorekisteriin tallennettu palkkatietoilmoitus, aineistoviite: "_s + id +
                   u" mitätöidään.\r\n\r\nJatketaanko?"_s))
        return;
    const QString xml = Muodosta_MitatointiXml(messageContext(), u"109"_s, id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    const FilingResult result = send(u"SendInvalidation"_s, id,
                                     u"Palkkatietoilmoituksen mitätöinti"_s, LahetettavaXml,
                                     u"109"_s, {}, u"3"_s);
    if (!result.status.isEmpty()) setCell(vaSpreadIlmoitukset, row, 1, tilaKoodit(result.status));
}

}  // namespace kx::filings
