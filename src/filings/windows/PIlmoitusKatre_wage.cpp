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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// The table takes ownership of the new item and drops the one that stood in the cell. The row must
// already exist, so the callers that fill a table set its row count first.
void setCell(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

// Only OK counts as consent; any other way of closing the box leaves the command undone.
bool confirmed(const QString& question) {
    return ui::MsgBox(question, ui::style::OkCancel | ui::style::Information) == ui::answer::Ok;
}

// Each entry carries the count of the same index as its item data, so the list's counts must be at
// least as long as its entries. A negative selected index means there is no choice to set. The box
// is disabled for as long as its contents are being replaced.
void fillPeriodList(QComboBox* box, const PeriodList& list) {
    box->setEnabled(false);
    box->clear();
    for (int i = 0; i < list.entries.size(); ++i) box->addItem(list.entries[i], list.counts[i]);
    if (list.selected >= 0) box->setCurrentIndex(list.selected);
    box->setEnabled(true);
}

}  // namespace

// The text is parsed afresh on every call. Text that gives no date comes back as an invalid QDate,
// which callers test with isValid before they use it.
QDate PIlmoitusKatre::chosenPayDate() const {
    return core::parseDateText(cboMaksupv->currentText().trimmed());
}

// The pays are read back from the grid, not from the database, so they are as fresh as the last
// haePalkkaeranPalkat. Only the delivery id (column 0) and the state (column 1) are filled in;
// code that needs more of a pay reads the table itself, as replacementOfChanged does.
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

// One id per grid row in row order, with repeats and empty ones kept: three pays sent under one
// delivery give the same id three times, and a pay without a delivery gives an empty string.
QStringList PIlmoitusKatre::payDeliveryIds() const {
    QStringList ids;
    for (const BatchPay& pay : gridPays()) ids << pay.trViite;
    return ids;
}

void PIlmoitusKatre::cboMaksupv_Click() {
    // Invalidation stays off until haePalkkaeranPalkat has judged the pays of the new choice;
    // otherwise the former batch's permission would carry over.
    cmdMitatoiPalkkailmoitus->setEnabled(false);
    const QDate date = chosenPayDate();
    db::Database database;
    core::AvaaTietokanta(database);
    // An invalid date leaves the batch list as it was, but the refresh at the end still runs: it
    // empties the pay grid and asks the user for a pay date.
    if (date.isValid()) {
        cboMaksuera->clear();
        cboMaksuera->addItems(batchesOf(database, date));
        if (cboMaksuera->count() > 0) {
            // The first batch is chosen without running the batch's own refresh.
            disableBatchClick_ = true;
            // Choosing the index can fire cboMaksuera_Click, which returns at once while the flag
            // is up. Without the flag the batch would be loaded twice, and its messages shown
            // twice, since refreshBatch is called below in any case.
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
    // When no lists come back, both period boxes keep what they had.
    if (const auto lists = haeMaksukaudenPvt(database, cboMaksupv->currentText(),
                                             cboMaksuera->currentText())) {
        fillPeriodList(cboPalkanmaksukausi[0], lists->start);
        fillPeriodList(cboPalkanmaksukausi[1], lists->end);
    }
    // This must come before the id check, which reads its delivery ids from the grid filled here.
    haePalkkaeranPalkat();
    const QDate date = chosenPayDate();
    if (date.isValid() && vaSpread5[2]->rowCount() > 0) {
        // The check only informs at this point and its id is not used. buildBatchReport makes the
        // same check again and stops there on an error.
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

// Both tables are emptied before any early return, so the pays of an earlier choice never stand
// beside a new date or batch. Only a batch with pays gets as far as the buttons.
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
    // The qualifier is needed: inside the class the bare name finds this method itself and not the
    // free function that reads the database.
    const QList<BatchPay> pays = filings::haePalkkaeranPalkat(database, date, cboMaksuera->currentText());
    if (pays.isEmpty()) {
        ui::MsgBox(u"Palkkoja ei löydy."_s, ui::style::Information);
        return;
    }
    showBatchPays(pays);
    // With no verdict the button stays as the caller left it, which is disabled after a change of
    // date or batch.
    if (const std::optional<bool> allowed = invalidationAllowed(pays))
        cmdMitatoiPalkkailmoitus->setEnabled(*allowed);
    cmdLahetaPalkkailmoitus->setEnabled(true);
}

void PIlmoitusKatre::showBatchPays(const QList<BatchPay>& pays) {
    QTableWidget* table = vaSpread5[2];
    table->setRowCount(static_cast<int>(pays.size()));
    for (int r = 0; r < pays.size(); ++r) {
        // The order of columns() fixes the column numbers used elsewhere in this window: 0 is the
        // delivery id, 1 the state, 3 the number that identifies the pay and 5 the name shown in
        // the replacement question.
        const QStringList cells = pays[r].columns();
        for (int c = 0; c < cells.size(); ++c) setCell(table, r, c, cells[c]);
    }
}

// Builds, sends, reloads the batch and then keeps a copy, in that order. The build can end without
// a delivery because of an error, a send rule, a refusal by the user or because nothing has
// changed; it then returns a delivery that is not ready and nothing is sent.
void PIlmoitusKatre::cmdLahetaPalkkailmoitus_Click() {
    if (vaSpread5[2]->rowCount() == 0) {
        ui::MsgBox(u"Palkkaerää ei ole valittuna."_s, ui::style::Information);
        return;
    }
    const WageDelivery delivery = buildBatchReport(true);
    if (!delivery.ready) return;
    // A copy is taken because the reload after sending clears LahetettavaXml, and the sent text is
    // still needed for the file.
    const QString sent = LahetettavaXml;
    send(u"SendWageReports"_s, delivery.deliveryId, u"Palkkatietoilmoituksen lähetys"_s,
         LahetettavaXml, u"100"_s, {}, {}, true, {}, delivery.replaced.keys());
    // Reads the pays again from the database, so that the grid shows the delivery ids as they
    // stand after the sending. keepWhatWasSent relies on this.
    cboMaksuera_Click();
    keepWhatWasSent(delivery.deliveryId, sent);
}

// Call this only after the grid has been reloaded. If the id is not found on any pay, no copy is
// kept. The copy is what a later replacementOfChanged compares the newly built reports with.
void PIlmoitusKatre::keepWhatWasSent(const QString& deliveryId, const QString& message) {
    // Only a delivery the relay took stamps the pays with its id.
    if (payDeliveryIds().contains(deliveryId)) keepSentCopy(reportFolder(), deliveryId, message);
}

// Copies are written and looked up through this one method, so both use the same folder; without a
// work folder that is the process's current directory, and a copy is found only while that stays
// the same.
QString PIlmoitusKatre::reportFolder() {
    return core::TyoKansio.isEmpty() ? QDir::currentPath() : core::TyoKansio;
}

// Chooses between two paths. When every pay has a delivery id and state 3, only changed reports
// are replaced; a single pay without an id or in another state sends the whole batch down the
// ordinary path. With sending false no send rule is applied and no consent is asked. An empty
// result means not ready.
PIlmoitusKatre::WageDelivery PIlmoitusKatre::buildBatchReport(bool sending) {
    const QDate date = chosenPayDate();
    const QString batch = cboMaksuera->currentText();
    // Every pay valid in the register, under one delivery or, after a pay
    // was replaced, several: the changed ones are replaced.
    const QList<BatchPay> pays = gridPays();
    // The test for an empty list is needed because all_of is true for no pays at all.
    if (!pays.isEmpty() && std::all_of(pays.begin(), pays.end(), [](const BatchPay& p) {
            return !p.trViite.isEmpty() && stateCode(p.state) == u"3";
        }))
        return replacementOfChanged(latestDeliveryId(payDeliveryIds()), sending);
    const BatchDeliveryId current = muodostaDeliveryId(date, batch, payDeliveryIds());
    if (current.error) {
        ui::MsgBox(current.message, ui::style::Information);
        return {};
    }
    // The first row's state speaks for the whole batch here.
    const QString state = stateCode(tableText(vaSpread5[2], 0, 1));
    // The send rule matters only when a delivery id already exists; a batch without one goes
    // straight to the build.
    if (sending && !current.id.isEmpty()) {
        const SendRule rule = sendRuleFor(state);
        if (rule.kind == SendRule::Refuse) {
            ui::MsgBox(rule.message, ui::style::Information);
            return {};
        }
        if (rule.kind == SendRule::Ask && !confirmed(rule.message)) return {};
    }
    // Shown, a batch not yet sent is the first delivery of the batch.
    const QString id = luoUusiDeliveryId(sending ? current.id : QString(), u"100"_s, date, batch,
                                         date.year(), date.month());
    if (!buildAndShowWageReport(id)) return {};
    // The empty third member says that this delivery replaces no earlier report.
    return {true, id, {}};
}

// The register has the batch's reports as valid: a report is never sent
// again as new. The pays whose report, built now, says something else
// than the one sent are replaced under the batch's next delivery id, each
// naming the report it replaces; the others stay as the register has them.
PIlmoitusKatre::WageDelivery PIlmoitusKatre::replacementOfChanged(const QString& sentId,
                                                                  bool sending) {
    // The whole batch is built under the id already sent, only to have today's contents for the
    // comparison. No file is written of it.
    if (!buildWageReport(sentId)) return {};
    const QHash<std::int64_t, PayReport> now = reportsByPay(LahetettavaXml);
    QHash<QString, QHash<std::int64_t, PayReport>> sentReports;
    QHash<std::int64_t, QString> replaced;
    QStringList names;
    const QTableWidget* pays = vaSpread5[2];
    for (int r = 0; r < pays->rowCount(); ++r) {
        const std::int64_t pay = tableText(pays, r, 3).toLongLong();
        const QString delivery = tableText(pays, r, 0);
        // Each sent message is read and parsed once, however many pays share it: 40 pays under one
        // delivery cost one read, and pays spread over two deliveries cost two.
        if (!sentReports.contains(delivery))
            sentReports.insert(delivery, reportsByPay(sentMessage(reportFolder(), delivery)));
        const QHash<std::int64_t, PayReport>& earlier = sentReports[delivery];
        // Without the copy of what was sent the report is replaced all the
        // same: a replacement that says the same changes nothing.
        if (earlier.contains(pay) && earlier[pay].content == now.value(pay).content) continue;
        // The id of the replaced report comes from the sent copy when the pay is found there.
        // Otherwise it is put together from the delivery id and the pay's number: delivery ABC and
        // pay 4711 give ABC_4711.
        replaced.insert(pay, earlier.contains(pay) ? earlier[pay].reportId
                                                   : delivery + u'_' + QString::number(pay));
        names << tableText(pays, r, 5);
    }
    if (replaced.isEmpty()) {
        if (sending) {
            // The comparison build left a complete message in these members; it is cleared so that
            // an already valid report does not remain as the message to send.
            LahetettavaXml.clear();
            IlmoituksetXml.clear();
            ui::MsgBox(u"Palkkaerän ilmoitus "_s + sentId +
                           u" on voimassa tulorekisterissä, eikä yksikään sen palkoista ole "
                           "muuttunut sen jälkeen. Ilmoitusta ei lähetetä uudelleen."_s,
                       ui::style::Information);
            return {};
        }
        // Shown only: the register has every report of it already.
        showWageRows();
        // Reached only when showing. The id is the one already sent, so the message on display
        // carries the same id as the register's, and no new copy is filed.
        return {true, sentId, {}};
    }
    const QDate date = chosenPayDate();
    const QString batch = cboMaksuera->currentText();
    // The new id is made before the question, because the question names it.
    const QString id = luoUusiDeliveryId(sentId, u"100"_s, date, batch, date.year(), date.month());
    if (sending &&
        !confirmed(
            u"Palkkaerän ilmoitus "_s + sentId +
            u" on voimassa tulorekisterissä, ja sen jälkeen on muuttunut "_s +
            (names.size() == 1 ? u"1 palkka"_s : QString::number(names.size()) + u" palkkaa"_s) +
            u": "_s + names.join(u", "_s) +
            u". Niiden ilmoitukset korvataan korvaavalla ilmoituksella "_s + id +
            u"; muut palkat jäävät tulorekisteriin ennalleen.\r\n\r\nJatketaanko?"_s)) {
        LahetettavaXml.clear();
        IlmoituksetXml.clear();
        return {};
    }
    LahetettavaXml = replacementDelivery(LahetettavaXml, id, replaced);
    // These reports were built for the whole batch under the old id and no longer match the
    // message.
    IlmoituksetXml.clear();
    // The message has been rewritten since buildWageReport checked it, so it must pass the schema
    // again.
    if (!schemaAccepted()) return {};
    keepAndShowWageReport(id);
    return {true, id, replaced};
}

bool PIlmoitusKatre::buildAndShowWageReport(const QString& deliveryId, const QString& actionCode,
                                            const QString& reportId, const QString& palkkaId) {
    if (!buildWageReport(deliveryId, actionCode, reportId, palkkaId)) return false;
    keepAndShowWageReport(deliveryId);
    return true;
}

// True means that LahetettavaXml holds a message the schema accepts. The input is whatever the
// window's boxes and options show at the moment of the call, so the batch must be loaded and its
// periods chosen beforehand.
bool PIlmoitusKatre::buildWageReport(const QString& deliveryId, const QString& actionCode,
                                     const QString& reportId, const QString& palkkaId) {
    EarningsReportRequest request;
    request.deliveryId = deliveryId;
    // An empty code leaves the request's own default in force.
    if (!actionCode.isEmpty()) request.actionCode = actionCode;
    request.reportId = reportId;
    request.palkkaId = palkkaId;
    request.paymentDate = cboMaksupv->currentText();
    request.batch = cboMaksuera->currentText();
    request.periodStart = core::parseDateText(cboPalkanmaksukausi[0]->currentText());
    request.periodEnd = core::parseDateText(cboPalkanmaksukausi[1]->currentText());
    request.senderId = Text0[1]->text();
    // Only the exact text "false" selects the test side; any other value, an empty one included,
    // counts as production.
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
    // Done before the schema check, so that the text checked is the text shown and sent.
    LahetettavaXml = core::PoistaTyhjatXmlKentat(LahetettavaXml);
    return schemaAccepted();
}

// Checks LahetettavaXml as it stands. On refusal both members are emptied, so a caller that gets
// false has no message left to show or send.
bool PIlmoitusKatre::schemaAccepted() {
    // The register answers a message its schema refuses with a code only:
    // such a message is neither shown as ready nor sent.
    const QString problems =
        messageSchemaProblems(LahetettavaXml, registerSchemaPath(u"WageReportsToIR.xsd"_s));
    if (problems.isEmpty()) return true;
    TextToLog(u"Palkkatietoilmoitus ei vastaa tulorekisterin skeemaa."_s);
    ui::MsgBox(
        u"Palkkatietoilmoitus ei vastaa tulorekisterin skeemaa, eikä sitä näytetä "
        "eikä lähetetä:\r\n\r\n"_s +
            problems,
        ui::style::Exclamation, u"Palkkatietoilmoituksen muodostus"_s);
    LahetettavaXml.clear();
    IlmoituksetXml.clear();
    return false;
}

void PIlmoitusKatre::keepAndShowWageReport(const QString& deliveryId) {
    const QString folder = reportFolder();
    const QString copy = keepMessageCopy(folder, deliveryId, LahetettavaXml);
    TextToLog(u"Ilmoitus tallennettu tiedostoon "_s + QDir::toNativeSeparators(copy));
    // The path differs from the usual one when a different message was already filed under this
    // id. The earlier file is then left alone, and the user is told both names.
    if (const QString earlier = messageCopyPath(folder, deliveryId); copy != earlier)
        ui::MsgBox(u"Maksupäivän ilmoitus on jo tallennettu tiedostoon "_s +
                       QDir::toNativeSeparators(earlier) +
                       u", ja palkkatiedot ovat muuttuneet sen jälkeen. Entinen ilmoitus jäi "
                       "ennalleen, ja uusi tallennettiin tiedostoon "_s +
                       QDir::toNativeSeparators(copy) +
                       u".\r\n\r\nKun palkkaerä on lähetetty tulorekisteriin tästä "
                       "ikkunasta, painike 'Lähetä ilmoitus' lähettää sen muuttuneet palkat "
                       "korvaavana ilmoituksena. Yhden palkan ilmoituksen voi korvata myös "
                       "luettelosta 'Palkat': palkka hiiren oikealla näppäimellä ja 'Lähetä "
                       "korvaava ilmoitus'."_s,
                   ui::style::Information, u"Tulorekisteri - palkkatietoilmoitus"_s);
    showWageRows();
}

void PIlmoitusKatre::showWageRows() {
    // The rows come from the message just built, and the income type explanations are added before
    // the table is drawn.
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 0);
    lisaaTulolajiselitteet(rows, 0);
    showRows(0, rows);
}

// Shows the report without sending it. The result is not needed, since the build itself reports
// its problems to the user.
void PIlmoitusKatre::cmdMuodostaXML_Click() { buildBatchReport(false); }

void PIlmoitusKatre::cmdMitatoiPalkkailmoitus_Click() {
    const QTableWidget* pays = vaSpread5[2];
    if (pays->rowCount() == 0) {
        ui::MsgBox(u"Aineistoa ei ole valittuna."_s, ui::style::Information);
        return;
    }
    // No value ends the command here, while an empty id means a batch not yet sent and gets its
    // own message further down.
    const std::optional<QString> id = batchSingleDeliveryId(gridPays());
    if (!id) return;
    // The pays share one delivery at this point, so one row, the last, is read for the state.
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
    // Set only after the user has agreed and the message has been built, so backing out leaves the
    // earlier message in place.
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    // The table showed the wage report, which is no longer the message held.
    vaSpread5[0]->setRowCount(0);
    send(u"SendInvalidation"_s, *id, u"Palkkatietoilmoituksen mitätöinti"_s, LahetettavaXml,
         u"109"_s, {}, {});
    // Fetches the pays and their states anew after the invalidation, and sets the buttons by them.
    cboMaksuera_Click();
}

// Asks only for the state of the batch's single delivery, so no consent is needed. The batch is
// reloaded afterwards, whatever the answer, and the grid then shows the states the database has.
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
    // The search goes by a pattern made of the pay date and batch, not by one id. The reply's
    // status field carries the list of deliveries here, not a state code.
    const FilingResult reply =
        send(u"GetDeliveryDataStatus"_s, wageReportPattern(date, batch),
             u"Palkkatieto- ja erillisilmoitusten haku"_s, {}, {}, u"getFromKXOhjelmatDb"_s,
             u"3"_s);
    const QStringList ids = payDeliveryIds();
    const QList<SentWageReport> rows = naytaLahetetytPI(reply.status, u"100"_s, date, batch, ids);
    showSentWageReports(rows);
    // The rows found are held against the ids in the pay grid, so the grid must belong to the same
    // date and batch.
    const QString warning = newerVersionWarning(rows, ids);
    if (!warning.isEmpty()) {
        TextToLog(warning);
        ui::MsgBox(warning, ui::style::Information);
    }
}

void PIlmoitusKatre::showSentWageReports(const QList<SentWageReport>& rows) {
    QTableWidget* table = vaSpreadIlmoitukset;
    // Going through zero rows discards the old items before the new ones are set.
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SentWageReport& row = rows[r];
        // The menu commands read the id from column 0 and the state from column 1, so these two
        // must keep their places.
        const QStringList cells{row.deliveryId, row.status,    row.dataType,
                                row.paymentDate, row.startDate, row.endDate};
        for (int c = 0; c < cells.size(); ++c) setCell(table, r, c, cells[c]);
    }
}

// Gives -1 when no row is current or the index lies past the end, which the menu commands take as
// nothing to do.
int PIlmoitusKatre::activeSentRow() const {
    const int row = vaSpreadIlmoitukset->currentRow();
    return row < 0 || row >= vaSpreadIlmoitukset->rowCount() ? -1 : row;
}

void PIlmoitusKatre::mnuNayta2_Click() {
    const int row = activeSentRow();
    if (row < 0) return;
    const QString id = tableText(vaSpreadIlmoitukset, row, 0);
    // An id of fewer than ten characters is not used: nine stop the command, ten go on.
    if (id.size() < 10) return;
    TextToLog(u"Lähetetyn palkkatietoilmoituksen haku"_s);
    const FilingResult stored =
        send(u"GetDeliveryDataStatus"_s, id, u"Palkkatieto- ja erillisilmoitusten haku"_s, {}, {},
             u"getXMLFromKXOhjelmatDb"_s, u"3"_s);
    // Here the status field carries the stored message itself. It takes the place of the earlier
    // message even when it is empty.
    LahetettavaXml = stored.status;
    if (LahetettavaXml.isEmpty()) return;
    QList<DisplayRow> rows = xmlParse(LahetettavaXml, 0);
    showRows(0, rows);
    // The indented form is for reading as text; the table rows were already parsed from the
    // message as it arrived.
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
    // An empty answer or WIS0420 leaves the state in the list as it was. Other codes are turned
    // into text for this one row, without fetching the list again.
    if (!status.isEmpty() && status != u"WIS0420")
        setCell(vaSpreadIlmoitukset, row, 1, tilaKoodit(status));
}

void PIlmoitusKatre::mnuInvalidate2_Click() {
    const int row = activeSentRow();
    if (row < 0) return;
    const QString id = tableText(vaSpreadIlmoitukset, row, 0);
    const QString state = tableText(vaSpreadIlmoitukset, row, 1);
    // The state tested is the one in the list, as of the last search or the last update of the
    // row.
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
    // Without a status the row keeps its earlier state, so a sending that gave no answer does not
    // look like an invalidation.
    if (!result.status.isEmpty()) setCell(vaSpreadIlmoitukset, row, 1, tilaKoodit(result.status));
}

}  // namespace kx::filings
