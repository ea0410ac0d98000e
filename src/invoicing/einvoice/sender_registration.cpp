#include "invoicing/einvoice/sender_registration.h"

#include "core/database.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/tags.h"
#include "invoicing/einvoice/finvoice_send.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
namespace style = kx::platform::ui::style;

namespace kx::invoicing {

QString registrationAccountFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"Zuzedaz.fld"_s));
}

frmRegister::frmRegister(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmRegister"_s);
    setWindowTitle(u"Verkkolaskujen lähettäjän rekisteröityminen"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(u"Yrityksen tiedot"_s, this);
    auto* grid = new QGridLayout(frame);
    // Each box with its own caption, so a missing one is named rightly.
    const QString captions[9] = {u"Yrityksen nimi"_s,   u"Yhteyshenkilö"_s,    u"Katuosoite"_s,
                                 u"Postinumero"_s,      u"Postitoimipaikka"_s, u"Puhelinnumero"_s,
                                 u"Sähköpostiosoite"_s, u"Salasana"_s,         u"Salasana uudelleen"_s};
    for (int i = 0; i < 9; ++i) {
        Label0[i] = new QLabel(captions[i], frame);
        Text0[i] = new QLineEdit(frame);
        Text0[i]->setMaxLength(50);
        grid->addWidget(Label0[i], i, 0);
        grid->addWidget(Text0[i], i, 1);
    }
    Text0[0]->setReadOnly(true);
    Text0[3]->setMaximumWidth(80);
    Text0[7]->setEchoMode(QLineEdit::Password);
    Text0[8]->setEchoMode(QLineEdit::Password);
    Label0[9] = new QLabel(u"(6-16 merkkiä)"_s, frame);
    grid->addWidget(Label0[9], 7, 2);

    auto* account = new QGroupBox(u"Palvelun tunnukset"_s, this);
    auto* accountGrid = new QGridLayout(account);
    txtKayttajatunnus = new QLineEdit(account);
    txtKayttajatunnus->setMaxLength(50);
    txtTunnuksenSalasana = new QLineEdit(account);
    txtTunnuksenSalasana->setMaxLength(50);
    txtTunnuksenSalasana->setEchoMode(QLineEdit::Password);
    accountGrid->addWidget(new QLabel(u"Käyttäjätunnus"_s, account), 0, 0);
    accountGrid->addWidget(txtKayttajatunnus, 0, 1);
    accountGrid->addWidget(new QLabel(u"Salasana"_s, account), 1, 0);
    accountGrid->addWidget(txtTunnuksenSalasana, 1, 1);

    cmdRek = new QPushButton(u"&Rekisteröidy"_s, this);
    cmdRek->setToolTip(u"Tallenna yhteystietosi verkkolaskujen lähettämistä varten"_s);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRek);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(account);
    layout->addLayout(buttons);

    // Submitting the form is its mandatory check, which hides the window.
    connect(cmdRek, &QPushButton::clicked, this, &frmRegister::tarkistaPakollisetKentat);
    connect(cmdHelp, &QPushButton::clicked, this, &frmRegister::cmdHelp_Click);
    confirm = [](frmRegister& window) { window.exec(); };
}

bool frmRegister::Lahetys(const QString& records) {
    const QString file = registrationAccountFile();
    const ServiceAccount stored = loadServiceAccount(file);
    txtKayttajatunnus->setText(stored.userName);
    txtTunnuksenSalasana->setText(stored.password);
    confirm(*this);
    const QString user = txtKayttajatunnus->text();
    core::TallennaTiedostoAsetus(file, u"Käyttäjätunnus"_s, user);
    const QString body = runtime::BuildQuery(
        {u"username"_s, u"password"_s, u"jobname"_s, u"records"_s},
        {user, runtime::UrlEncodeAnsi(txtTunnuksenSalasana->text()), u"verkkolasku"_s, records});
    const QString answer = runtime::WebRequest(
        relayHost(), u"https"_s, u"zuzedaz/index.php"_s, body,
        u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s, u"POST"_s);
    return SiirtoOk(answer);
}

bool frmRegister::SiirtoOk(const QString& answer) {
    int start = 1;
    QString inside = core::HaeTaginArvo(start, answer, u"<recipient_count>"_s, u"</recipient_count>"_s);
    // The markers in any letter case.
    inside.remove(u"<recipient_count>"_s, Qt::CaseInsensitive);
    inside.remove(u"</recipient_count>"_s, Qt::CaseInsensitive);
    inside = inside.trimmed();
    qsizetype digits = 0;
    while (digits < inside.size() && inside.at(digits).isDigit()) ++digits;
    const qint64 count = digits > 0 ? inside.left(digits).toLongLong() : 0;
    if (count > 0) {
        platform::ui::MsgBox(u"Lahetys valmis.\r\n\r\nLaskuja lähetettiin "_s +
                                 QString::number(count) + u" kpl."_s,
                             style::Information);
        return true;
    }
    platform::ui::MsgBox(u"Virhe. Laskuja lähetettiin 0 kpl."_s, style::Information);
    return false;
}

void frmRegister::HaeLahetykset(const QString& formNumber, platform::grid::SpreadGrid& grid) {
    grid.setRowCount(0);
    grid.setActiveCell(grid.activeColumn(), 0);
    try {
        platform::db::Database db;
        core::AvaaTietokanta(db);
        if (!db.isOpen()) return;
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Id, Kohdekausi, Ilmoitusjakso, Lomakenumero, Lomake, Lahetysaika FROM "
            "Tyvilahetykset WHERE Lomakenumero = ? ORDER BY Kohdekausi DESC, Lahetysaika DESC"_s,
            platform::db::RecordsetType::Snapshot, {Value(formNumber)});
        for (; !rs.eof(); rs.moveNext()) {
            const int row = grid.rowCount() + 1;
            grid.setRowCount(row);
            grid.setActiveCell(1, row);
            for (int c = 0; c < 6; ++c) grid.setText(c + 1, row, core::KentanArvo(rs, c, 10).toText());
        }
    } catch (const platform::Error&) {
        // The rows written so far stay; the log is only read here.
    }
}

QString frmRegister::HaeTallennettuAineisto(qint64 id) {
    try {
        platform::db::Database db;
        core::AvaaTietokanta(db);
        if (!db.isOpen()) return {};
        platform::db::Recordset rs =
            db.openRecordset(u"SELECT Tiedosto FROM Tyvilahetykset WHERE Id = ?"_s,
                             platform::db::RecordsetType::Snapshot,
                             {Value(static_cast<std::int64_t>(id))});
        return rs.eof() ? QString() : core::KentanArvo(rs, 0, 10).toText();
    } catch (const platform::Error&) {
        return {};
    }
}

void frmRegister::tarkistaPakollisetKentat() {
    QStringList missing;
    for (int i = 0; i < 3; ++i)
        if (!Text0[i]->isHidden() && Text0[i]->text().isEmpty()) missing << Label0[i]->text();
    if (!missing.isEmpty()) {
        platform::ui::MsgBox(u"Merkitse "_s + missing.join(u", "_s));
        return;
    }
    hide();
}

void frmRegister::cmdHelp_Click() {
    platform::ui::MsgBox(
        u"Tällä lomakkeella voit rekisteröityä Kalventon ylläpitämän verkkolaskujen "
        "välityspalvelun asiakkaaksi. Tällöin voit lähettää verkkolaskut suoraan ohjelmasta joko "
        "verkkolaskuina tai postilaskuina.\r\n\r\nIlmoita moniyrityskäytössä erikseen jokainen "
        "yritys.\r\n\r\nRekisteröitymisen jälkeen saat sähköpostiisi viestin. Vahvista "
        "rekisteröinti sähköpostiviestissä olevan ohjeen mukaisesti."_s,
        style::Information);
}

}  // namespace kx::invoicing
