#include "payroll/inputs/VerokorttienHaku.h"

#include "core/error_handler.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "payroll/inputs/direct_transfer.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

VerokorttienHaku::VerokorttienHaku(QWidget* parent)
    : TaxCardWindowBase(TaxCardWindow::Verokortit, parent) {
    setObjectName(u"VerokorttienHaku"_s);
    setWindowTitle(u"Verokorttien suorasiirto"_s);
    auto* note = new QLabel(
        u"Verokortit tulevat voimaan 1.2. Verokortit pyydetään kahdessa "
        "vaiheessa. Ensin suorasiirtopyyntö ja seuraavana päivänä nouto. "_s);
    note->setWordWrap(true);
    cboVuosi = new QComboBox;
    auto* form = new QFormLayout;
    form->addRow(u"Vuosi"_s, cboVuosi);
    inputsArea()->addWidget(note);
    inputsArea()->addLayout(form);
    inputsArea()->addStretch();
    cmdGet = new QPushButton(u"&Tee suorasiirtopyyntö"_s);
    cmdGetById = new QPushButton(u"&Nouda verokortit"_s);
    buttonsArea()->addWidget(cmdGet);
    buttonsArea()->addWidget(cmdGetById);
    connect(cmdGet, &QPushButton::clicked, this, &VerokorttienHaku::cmdGet_Click);
    connect(cmdGetById, &QPushButton::clicked, this, &VerokorttienHaku::cmdGetById_Click);
}

void VerokorttienHaku::afterLoad() {
    const int year = QDate::currentDate().year();
    cboVuosi->clear();
    cboVuosi->addItems({QString::number(year), QString::number(year + 1)});
    cboVuosi->setCurrentIndex(0);
    try {
        TaxCardTable rows = hae_palkansaajat(database());
        noudetut_verokortit_taulukkoon(rows,
                                       poimi_verokortit(core::LueTiedosto(directTransferFile())));
        showTable(rows);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void VerokorttienHaku::cmdGet_Click() {
    const QString pending = core::LueTiedostoAsetus(directTransferFile(), u"retrieval_id"_s);
    const QString question =
        pending.isEmpty()
            ? u"Tällä toiminnalla teet suorasiirtopyynnön eli hakemuksen verokorttien saamiseksi. "
              "Suorasiirtopyynnön jälkeen ohjelma saa tunnuksen, jonka avulla verokortit voi "
              "hakea. Verokortit ovat noudettavissa viimeistään seuraavana päivänä. Nouda "
              "verokortit klikkaamalla painiketta 'Nouda verokortit'\r\n\r\nJatketaanko?"_s
            : u"Verokorttien suorasiirtopyyntö.\r\n\r\nOlet jo tehnyt suorasiirtopyynnön ja voit "
              "hakea verokortit klikkaamalla 'Nouda verokortit'\r\n\r\nJos siirtopyyntö on "
              "epäonnistunut, niin voit jatkaa, jolloin ohjelma tekee uuden "
              "suorasiirtopyynnönn.\r\n\r\nJatketaanko?"_s;
    if (ui::MsgBox(question, ui::style::YesNo + ui::style::Information) == ui::answer::Yes)
        hae_verokortit(QString());
}

void VerokorttienHaku::cmdGetById_Click() {
    const QString id = core::LueTiedostoAsetus(directTransferFile(), u"retrieval_id"_s);
    if (id.isEmpty()) {
        ui::MsgBox(
            u"Suorasiirtopyyntöä ei ole vielä tehty tai se on epäonnistunut.\r\n\r\nTee "
            "ensin suorasiirtopyyntö klikkaamalla 'Tee suorasiirtopyyntö' ja nouda "
            "seuraaavana päivänä verokortit."_s,
            ui::style::Information);
        return;
    }
    hae_verokortit(id);
}

void VerokorttienHaku::hae_verokortit(const QString& retrievalId) {
    DirectTransferExchange in;
    in.user = Text0[1]->text().trimmed();
    in.password = Text0[2]->text();
    in.companyName = txtYhtionimi->text();
    in.companyId = txtYTunnus->text().trimmed();
    in.retrievalId = retrievalId;
    in.test = chkTest->isChecked();
    in.stateFile = directTransferFile();
    TaxCardTable rows = table();
    if (retrievalId.isEmpty())
        in.requestText =
            muodosta_suorasiirtopyynto(rows, {cboVuosi->currentText(), in.user, in.companyId,
                                              taxServiceSettings().producerBusinessId});
    try {
        const DirectTransferOutcome out = inputs::hae_verokortit(in, log());
        if (out.kind == DirectTransferOutcome::Kind::Received) {
            noudetut_verokortit_taulukkoon(rows, out.records);
            showTable(rows);
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void VerokorttienHaku::afterSave(int stored) {
    TextToLog(taxCardSaveSummary(TaxCardWindow::Verokortit, stored));
}

QString VerokorttienHaku::helpText() const {
    return QStringList{
        u"VEROKORTTIEN SUORASIIRTO"_s,
        u"Tällä toiminnalla siirretään verokorttitiedot verottajan nettipalvelusta "
        "palkanlaskentaan."_s,
        u"Verokortit tulevat voimaan 1.2. Verokortit pyydetään kahdessa vaiheessa. Ensin "
        "suorasiirtopyyntö ja seuraavana päivänä nouto."_s,
        u"Kun tiedot on noudettu, niin uudet verotiedot näkyvät taulukossa. Voit siirtää tiedot "
        "palkanlaskentaan klikkaamalla 'Tallennna'."_s}
        .join(u"\r\n\r\n"_s);
}

}  // namespace kx::payroll::inputs
