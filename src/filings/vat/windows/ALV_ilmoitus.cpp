#include "filings/vat/windows/ALV_ilmoitus.h"

#include "filings/vat/windows/vat_window_parts.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace ui = platform::ui;

namespace {

const QString kForm = u"VSRALVYV"_s;
const QString kTitle = u"Alv yhteenvetoilmoitus"_s;

constexpr SentColumn kSentColumns[9] = {
    {u"Y-tunnus", 0},   {u"Ilmoituksen tyyppi", 0},  {u"Jakso", 8},
    {u"Jakson pituus", 10}, {u"Lähetysaika", 15},    {u"Tyyppi", 6},
    {u"Ilmoituksen sisältö", 0}, {u"Lisätiedot", 12}, {u" ", 10}};

}  // namespace

ALV_ilmoitus::ALV_ilmoitus(QWidget* parent) : ALV_ilmoitus_VeroAPI(parent) {
    setObjectName(u"ALV_ilmoitus"_s);
    chkPintatesti->hide();
    frameTestitila->setTitle(u"Testitila ja vanhat painikkeet"_s);
    chkKehittaja = new QCheckBox(u"Lähetys kehittäjän koneen välityspalvelimelle (localhost)"_s);
    frameTestitila->layout()->addWidget(chkKehittaja);
    txtLahettajanY->setToolTip(u"Ilmoitusten lähettäjäyhtiön y-tunnus, jolle on haettu varmenne "
                               "(esim. yritys itse tai tilitoimisto)"_s);
    SSTab1->setTabText(0, u"Alv:n yhteenvetoilmoitus"_s);
    updateCaption();
}

void ALV_ilmoitus::Form_Load() {
    ALV_ilmoitus_VeroAPI::Form_Load();
    if (frameTestitila->isVisibleTo(this)) chkKehittaja->setChecked(true);
}

void ALV_ilmoitus::updateCaption() {
    if (!chkKehittaja) return;
    QString caption = u"ALV-yhteenvetoilmoitus"_s;
    if (!vatSettings().efilingServiceName.isEmpty())
        caption += u" ("_s + vatSettings().efilingServiceName + u')';
    setWindowTitle(testCaption(caption, chkTest->isChecked()));
}

void ALV_ilmoitus::cmdLaheta_Click() {
    cmdNayta_Click();
    const QString data = HaeDataALVYVI();
    if (!isWholeRecord(data, kForm)) {
        ui::MsgBox(u"Lähetettäviä tietoja ei löydy."_s, ui::style::Information, kTitle);
        return;
    }
    SSTab1->setCurrentIndex(1);
    SendApiTamoPKI({sKausi(), u"1"_s, kForm, data, {}});
}

void ALV_ilmoitus::cmdHaeIlmoitukset_Click() {
    SSTab1->setCurrentIndex(0);
    SendApiTamoPKI({sKausi(), u"K"_s, kForm, u"0"_s, u"getdata"_s});
}

void ALV_ilmoitus::SendApiTamoPKI(const ApiTamoCall& call) {
    const ApiTamoLogin login{txtLahettajanY->text(), txtPassword->text(), txtAineistonY->text(),
                             chkTest->isChecked(), chkKehittaja->isChecked(), false};
    const ApiTamoExchange x = vat::SendApiTamoPKI(VatWindow::EuSummary, vatSettings(), login, call);
    for (const QString& line : x.reply.logLines) TextToLog(line);
    if (!x.noConnection.isEmpty()) ui::MsgBox(x.noConnection, ui::style::Information, kTitle);
    if (!x.reply.message.isEmpty()) ui::MsgBox(x.reply.message, ui::style::Information, kTitle);
    if (x.listed) vieTaulukkoon(x.listing);
}

void ALV_ilmoitus::vieTaulukkoon(const QList<SentReturn>& returns) {
    // The grid holds the list now: no record to save.
    setRecordComplete(false);
    layOutSentReturns(vaSpread1, kSentColumns);
    fillSentReturns(vaSpread1, returns);
}

}  // namespace kx::filings::vat
