// The pays grid's pop-up of the filing window: one pay of the batch sent as a
// new report, sent again as the replacement of its report, or its delivery's
// state asked, each on its own delivery id. Only that pay takes the stamps of
// the answer, so the other pays of the batch keep theirs.

#include "filings/windows/PIlmoitusKatre.h"

#include "core/date_entry.h"
#include "filings/transport/batch_pays.h"
#include "filings/transport/control_messages.h"
#include "filings/transport/delivery_ids.h"
#include "filings/transport/message_schema.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace ui = platform::ui;

int PIlmoitusKatre::chosenPayRow() const {
    const QTableWidget* pays = vaSpread5[2];
    const int row = pays->currentRow();
    if (pays->rowCount() == 0 || row < 0 || row >= pays->rowCount() ||
        tableText(pays, row, 3).isEmpty()) {
        ui::MsgBox(u"Valitse ensin palkka taulukosta 'Palkat'."_s, ui::style::Information);
        return -1;
    }
    return row;
}

void PIlmoitusKatre::mnuLahetaUusi_Click() { lahetayksittainenPalkka(u"1"_s); }

void PIlmoitusKatre::mnuLahetaKorvaava_Click() { lahetayksittainenPalkka(u"2"_s); }

void PIlmoitusKatre::lahetayksittainenPalkka(const QString& actionCode) {
    const int row = chosenPayRow();
    if (row < 0) return;
    const QTableWidget* pays = vaSpread5[2];
    const QString payId = tableText(pays, row, 3);
    const QString payDelivery = tableText(pays, row, 0);
    const QString state = tableText(pays, row, 1);
    const QString name = tableText(pays, row, 5);
    QString reportId;
    if (actionCode == u"2") {
        // A replacement names the report it replaces: the one the pay was
        // last sent in, under that delivery's id.
        if (payDelivery.isEmpty()) {
            ui::MsgBox(u"Palkkaa ("_s + name +
                           u") ei ole vielä lähetetty tulorekisteriin. Lähetä ensin uusi "
                           "ilmoitus."_s,
                       ui::style::Information);
            return;
        }
        if (stateCode(state) != u"3") {
            ui::MsgBox(u"Tila: "_s + state + u". Vain voimassaolevan ilmoituksen voi korvata."_s,
                       ui::style::Information);
            return;
        }
        // After an earlier replacement the register still knows the report
        // by the id it was first sent with: the copy of what was sent names it.
        reportId = reportsByPay(sentMessage(reportFolder(), payDelivery))
                       .value(payId.toLongLong())
                       .reportId;
        if (reportId.isEmpty()) reportId = payDelivery + u'_' + payId;
        if (ui::MsgBox(u"Palkan ("_s + name + u") ilmoitus "_s + reportId +
                           u" korvataan uudella ilmoituksella.\r\n\r\nJatketaanko?"_s,
                       ui::style::OkCancel | ui::style::Information) != ui::answer::Ok)
            return;
    } else if (!payDelivery.isEmpty()) {
        const SendRule rule = sendRuleFor(stateCode(state));
        if (rule.kind == SendRule::Refuse) {
            ui::MsgBox(rule.message, ui::style::Information);
            return;
        }
        if (rule.kind == SendRule::Ask &&
            ui::MsgBox(rule.message, ui::style::OkCancel | ui::style::Information) !=
                ui::answer::Ok)
            return;
    }
    // The new delivery follows the latest one of the batch.
    const QString latest = latestDeliveryId(payDeliveryIds());
    const QDate date = chosenPayDate();
    const QString batch = cboMaksuera->currentText();
    const QString deliveryId =
        luoUusiDeliveryId(latest, u"100"_s, date, batch, date.year(), date.month());
    if (!buildAndShowWageReport(deliveryId, actionCode, reportId, payId)) return;
    const QString sent = LahetettavaXml;
    send(u"SendWageReport"_s, deliveryId, u"Palkkatietoilmoituksen lähetys"_s, LahetettavaXml,
         u"100"_s, {}, {}, true, payId);
    cboMaksuera_Click();
    keepWhatWasSent(deliveryId, sent);
}

void PIlmoitusKatre::mnuTarkistaTilaPalkka_Click() {
    const int row = chosenPayRow();
    if (row < 0) return;
    const QString payId = tableText(vaSpread5[2], row, 3);
    const QString id = tableText(vaSpread5[2], row, 0);
    if (id.isEmpty()) {
        ui::MsgBox(u"Aineistoa ei ole vielä lähetetty tulorekisteriin."_s, ui::style::Information);
        return;
    }
    const QString xml = Muodosta_StatusRequestXml(messageContext(), u"100"_s, id);
    if (xml.isEmpty()) return;
    LahetettavaXml = xml;
    IlmoituksetXml.clear();
    vaSpread5[0]->setRowCount(0);
    statusRequestWithRetry(u"100"_s, id, u"Palkkatietoilmoituksen tilan tarkistus"_s, {}, true,
                           payId);
    cboMaksuera_Click();
}

}  // namespace kx::filings
