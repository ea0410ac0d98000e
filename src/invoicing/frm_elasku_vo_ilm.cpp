#include "invoicing/frm_elasku_vo_ilm.h"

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

namespace {

QDate dateOfText(const QString& text) {
    QLocale locale;
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid()) date = QDate::fromString(text, u"d.M.yyyy"_s);
    return date;
}

}  // namespace

frmElaskuVOIlm::frmElaskuVOIlm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmElaskuVOIlm"_s);
    setWindowTitle(u"E-laskujen vastaanottoilmoitukset"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    Frame2 = new QGroupBox(u"Kirjautuminen"_s, this);
    auto* login = new QGridLayout(Frame2);
    const QString captions[3] = {u"Palvelu"_s, u"Käyttäjätunnus"_s, u"Salasana"_s};
    for (int i = 0; i < 3; ++i) {
        Label0[i] = new QLabel(captions[i], Frame2);
        Text0[i] = new QLineEdit(Frame2);
        Text0[i]->setMaxLength(50);
        Text0[i]->setMinimumWidth(200);
        login->addWidget(Label0[i], i, 0);
        login->addWidget(Text0[i], i, 1);
    }
    Text0[0]->setText(u"Kalvento verkkolaskupalvelu"_s);
    Text0[0]->setReadOnly(true);
    Text0[0]->setToolTip(u"Laskut lähetetään suojattuna Kalventon Web Services pankkiyhteyden avulla"_s);
    Text0[2]->setEchoMode(QLineEdit::Password);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s, Frame2);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s, Frame2);
    login->addWidget(CheckNaytaSalasana, 3, 1);
    login->addWidget(CheckTallennaSalasana, 4, 1);

    Frame1 = new QGroupBox(u"Aikaväli"_s, this);
    auto* range = new QHBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(Frame1);
        cmdDatePicker[i] = new QPushButton(u"..."_s, Frame1);
        cmdDatePicker[i]->setToolTip(u"Hae päiväys kalenterista"_s);
        cmdDatePicker[i]->setFixedWidth(28);
        range->addWidget(Text1[i]);
        range->addWidget(cmdDatePicker[i]);
        if (i == 0) range->addWidget(new QLabel(u"-"_s, Frame1));
    }
    lblYTunnus = new QLabel(u"Y-tunnus"_s, this);
    txtYtunnus = new QLineEdit(this);
    txtYtunnus->setReadOnly(true);
    txtYtunnus->setMaxLength(50);
    CheckShowAll = new QCheckBox(u"Näytä y-tunnuksella"_s, this);

    cmdLaheta = new QPushButton(u"&Hae"_s, this);
    cmdLaheta->setDefault(true);
    cmdLaheta->setToolTip(u"E-laskujen vastaanottoilmoitusten haku pankista."_s);
    cmdPrint = new QPushButton(u"Tulosta"_s, this);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setColumnCount(12);
    vaSpread1->setRowCount(0);
    const double widths[12] = {8.87, 19.12, 8.37, 18.12, 16, 8.37, 9.37, 12.25, 13.87, 16.12, 18.5, 15};
    for (int c = 1; c <= 12; ++c) {
        vaSpread1->setText(c, 0, notificationHeadings().at(c - 1));
        vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    }

    auto* company = new QHBoxLayout;
    company->addWidget(lblYTunnus);
    company->addWidget(txtYtunnus);
    company->addWidget(CheckShowAll);
    auto* middle = new QVBoxLayout;
    middle->addWidget(Frame1);
    middle->addLayout(company);
    middle->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdLaheta, cmdPrint, cmdHelp}) buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2);
    top->addLayout(middle);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vaSpread1, 1);
    resize(961, 530);

    fetch = [](const ServiceAccount& account, const QString& id, const QDate& first,
               const QDate& last) { return HaeVastaanottoilmoitukset(account, id, first, last); };

    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this](bool on) {
        Text0[2]->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(CheckShowAll, &QCheckBox::clicked, this, &frmElaskuVOIlm::CheckShowAll_Click);
    connect(cmdLaheta, &QPushButton::clicked, this, &frmElaskuVOIlm::cmdLaheta_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmElaskuVOIlm::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmElaskuVOIlm::cmdHelp_Click);
    for (int i = 0; i < 2; ++i) {
        connect(cmdDatePicker[i], &QPushButton::clicked, this, [this, i] { cmdDatePicker_Click(i); });
        connect(Text1[i], &QLineEdit::editingFinished, this, [this, i] { Text1_LostFocus(i); });
    }
    Form_Load();
}

void frmElaskuVOIlm::Form_Load() {
    const ServiceAccount account = loadServiceAccount();
    Text0[1]->setText(account.userName);
    Text0[2]->setText(account.password);
    CheckTallennaSalasana->setChecked(!Text0[2]->text().isEmpty());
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
    QStringList missing;
    for (int i = 0; i < 3; ++i)
        if (!Text0[i]->isHidden() && Text0[i]->text().isEmpty()) missing << Label0[i]->text();
    if (!missing.isEmpty()) {
        platform::ui::MsgBox(u"Merkitse "_s + missing.join(u", "_s), style::Information);
        return;
    }
    const QDate first = dateOfText(Text1[0]->text());
    const QDate last = dateOfText(Text1[1]->text());
    if (!first.isValid() || !last.isValid()) {
        platform::ui::MsgBox(u"Tarkista aikaväli. "_s + Text1[0]->text() + u" - "_s + Text1[1]->text(),
                             style::Information);
        return;
    }
    if (txtYtunnus->text().isEmpty()) {
        platform::ui::MsgBox(u"Y-tunnus on pakollinen. Merkitse y-tunnus laskuttajan tietoihin."_s,
                             style::Information);
        return;
    }
    ServiceAccount account;
    account.userName = Text0[1]->text();
    account.password = Text0[2]->text();
    const NotificationAnswer answer = fetch(account, txtYtunnus->text(), first, last);
    if (!answer.ok) {
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    vaSpread1->setRowCount(0);
    if (answer.rows.isEmpty()) {
        platform::ui::MsgBox(answer.message, style::Information);
        return;
    }
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(int(answer.rows.size()));
    for (int r = 0; r < answer.rows.size(); ++r) {
        vaSpread1->setRowVisible(r + 1, true);
        for (int c = 0; c < 12; ++c)
            if (!answer.rows[r][c].isEmpty()) vaSpread1->setText(c + 1, r + 1, answer.rows[r][c]);
    }
    vaSpread1->setRedraw(true);
}

void frmElaskuVOIlm::CheckShowAll_Click() {
    QString id = txtYtunnus->text();
    id.remove(u'-');
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        vaSpread1->setRowVisible(r, !CheckShowAll->isChecked() || vaSpread1->text(1, r) == id);
}

void frmElaskuVOIlm::Text1_LostFocus(int index) {
    QString typed = Text1[index]->text();
    const QString text = core::TaydennaPvm(typed);
    Text1[index]->setText(text);
    if (!dateOfText(text).isValid())
        platform::ui::MsgBox(u"Päiväys virheellinen."_s, style::Information);
}

void frmElaskuVOIlm::cmdDatePicker_Click(int index) {
    runtime::frmDatePick picker(this);
    const QPoint at = Text1[index]->mapToGlobal(QPoint(16, Text1[index]->height() + 26));
    picker.move(at);
    picker.exec();
    if (picker.pickedDate().isValid()) Text1[index]->setText(picker.tag());
}

void frmElaskuVOIlm::cmdPrint_Click() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer.setPageMargins(QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter);
    const QString header = core::HaeYhtionNimi() + u"   "_s + windowTitle() + u"     "_s +
                           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    vaSpread1->print(printer, header);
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

void frmElaskuVOIlm::Form_QueryUnload() {
    ServiceAccount account;
    account.userName = Text0[1]->text();
    account.password = Text0[2]->text();
    account.savePassword = CheckTallennaSalasana->isChecked();
    saveServiceAccount(account);
}

void frmElaskuVOIlm::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    QDialog::closeEvent(event);
}

}  // namespace kx::invoicing
