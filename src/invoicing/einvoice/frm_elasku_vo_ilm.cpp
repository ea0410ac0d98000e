/*
 * Fetches the receiver notifications of a date range into a twelve-column grid and can narrow them
 * to the company's own business ID. The ID is read from YHTIO when the window is built and can't
 * be typed in, so it links the three steps: loading fills its box, the fetch requires it, and the
 * check box compares the rows with it. The service is reached only through the replaceable fetch
 * member.
 */
#include "invoicing/einvoice/frm_elasku_vo_ilm.h"

#include "core/company.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_date_pick.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::grid::SpreadGrid;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

frmElaskuVOIlm::frmElaskuVOIlm(QWidget* parent)
    : RelayRangeDialog(u"frmElaskuVOIlm"_s, u"E-laskujen vastaanottoilmoitukset"_s,
                       notificationHeadings(), parent) {
    lblYTunnus = new QLabel(u"Y-tunnus"_s, this);
    txtYtunnus = new QLineEdit(this);
    txtYtunnus->setReadOnly(true);
    txtYtunnus->setMaxLength(50);
    CheckShowAll = new QCheckBox(u"Näytä y-tunnuksella"_s, this);
    cmdLaheta->setToolTip(u"E-laskujen vastaanottoilmoitusten haku pankista."_s);

    // Grid columns count from 1 and the array from 0: column 1 takes widths[0], 8.87 characters,
    // and column 12 takes widths[11], 15.
    const double widths[12] = {8.87, 19.12, 8.37, 18.12, 16, 8.37, 9.37, 12.25, 13.87, 16.12, 18.5, 15};
    for (int c = 1; c <= 12; ++c) vaSpread1->setColumnWidthChars(c, widths[c - 1]);

    auto* company = new QHBoxLayout;
    company->addWidget(lblYTunnus);
    company->addWidget(txtYtunnus);
    company->addWidget(CheckShowAll);
    arrange(company);
    resize(961, 530);

    fetch = [](const ServiceAccount& account, const QString& id, const QDate& first,
               const QDate& last) { return HaeVastaanottoilmoitukset(account, id, first, last); };

    connect(CheckShowAll, &QCheckBox::clicked, this, &frmElaskuVOIlm::CheckShowAll_Click);
    connect(cmdLaheta, &QPushButton::clicked, this, &frmElaskuVOIlm::cmdLaheta_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmElaskuVOIlm::cmdHelp_Click);
    // Comes last because Form_Load writes into txtYtunnus, which is null until the lines above
    // have created it.
    Form_Load();
}

// When the database doesn't open, the ID box stays empty; the window still opens, and
// cmdLaheta_Click then stops at its check for the ID.
void frmElaskuVOIlm::Form_Load() {
    loadAccount();
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return;
    try {
        platform::db::Recordset rs = db.openRecordset(u"SELECT YTUNNUS FROM YHTIO"_s,
                                                      platform::db::RecordsetType::Snapshot);
        txtYtunnus->setText(rs.eof() ? QString() : core::KentanArvo(rs, 0, 10).toText());
    } catch (const platform::Error&) {
        txtYtunnus->clear();  // no company row: the fetch asks for the business ID
    }
}

void frmElaskuVOIlm::cmdLaheta_Click() {
    QDate first, last;
    if (!checkedInput(first, last)) return;
    if (txtYtunnus->text().isEmpty()) {
        platform::ui::MsgBox(u"Y-tunnus on pakollinen. Merkitse y-tunnus laskuttajan tietoihin."_s,
                             style::Information);
        return;
    }
    const NotificationAnswer answer = fetch(typedAccount(), txtYtunnus->text(), first, last);
    // A failed fetch returns before the grid is cleared, so the rows of the previous fetch stay in
    // view.
    if (!answer.ok) {
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    vaSpread1->setRowCount(0);
    // A successful answer without rows leaves the grid empty and shows the message that came with
    // it.
    if (answer.rows.isEmpty()) {
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(answer.rows.size()));
    for (int r = 0; r < answer.rows.size(); ++r) {
        vaSpread1->setRowVisible(r + 1, true);
        // Each answer row must hold at least twelve cells, as the index isn't checked here. Cell
        // [0][0] goes to column 1, row 1, and cell [2][11] to column 12, row 3.
        for (int c = 0; c < 12; ++c)
            if (!answer.rows[r][c].isEmpty()) vaSpread1->setText(c + 1, r + 1, answer.rows[r][c]);
    }
    vaSpread1->setRedraw(true);
}

// Hides and shows rows already fetched, without a new request. The hyphen is dropped from the ID
// before the exact comparison with column 1: 1234567-8 matches a cell holding 12345678. Clearing
// the box shows every row again.
void frmElaskuVOIlm::CheckShowAll_Click() {
    QString id = txtYtunnus->text();
    id.remove(u'-');
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        vaSpread1->setRowVisible(r, !CheckShowAll->isChecked() || vaSpread1->text(1, r) == id);
}

void frmElaskuVOIlm::cmdHelp_Click() {
    platform::ui::MsgBox(
        u"Tee ensin laskuttajailmoitus. Sen jälkeen asiakkaat voivat antaa "
        "nettipankissa E-laskujen vastaanottoilmoituksen. Ko. ilmoituksella "
        "asiakas vahvistaa, mihin pankkiin hän vastaanottaa E-laskut.\r\n\r\n"
        "Tällä ikkunalla voit hakea vastaanottoilmoitukset.\r\n\r\n"
        "Kun olet saanut E-laskujen vastaanottoilmoituksia, niin avaa kohta "
        "'Perustiedot' / 'Asiakastietojen ylläpito' ja valitse kohdan 'Laskutustapa' "
        "listasta vaihtoehto 'VERKKOLASKU' ja merkitse kohtaan 'Verkkol.osoite' "
        "asiakkan IBAN-numero.\r\n\r\n"
        "Jos vastaanottoilmoitus koskee suoramaksua, niin valitse kohdan 'Laskutustapa' listasta vaihtoehto 'SUORAMAKSU'. "
        "'Hae' -painikkeella voit hakea e-laskujen vastaanottoilmoitukset.\r\n\r\n"_s,
        style::Information, u"E-laskujen vastaanottoilmoitukset"_s);
}

}  // namespace kx::invoicing
