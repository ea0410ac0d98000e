#include "purchases/SEPAOstolaskut.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "purchases/tables.h"
#include "runtime/locked_viewer.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kx::purchases {

namespace db = kx::platform::db;

SEPAOstolaskut::SEPAOstolaskut(QWidget* parent) : PaymentSelection(true, parent) {
    setObjectName(QStringLiteral("SEPAOstolaskut"));
    setWindowTitle(QStringLiteral("OSTOLASKUT Maksuaineiston luonti"));
    form_->addWidget(new QLabel(QStringLiteral("Maksutili (IBAN)"), this), 0, 0);
    form_->addWidget(Combo1, 0, 1);
    form_->addWidget(new QLabel(QStringLiteral("Maksupäivä"), this), 1, 0);
    Combo2->setEditable(true);
    form_->addWidget(Combo2, 1, 1);
    addBox(1, QStringLiteral("Maksuerän tositenro"), 2, 0, QStringLiteral("N0"));
    addBox(2, QStringLiteral("Kansio ja tiedostonimi"), 3, 0)->setMinimumWidth(320);
    addBox(3, QStringLiteral("Y-tunnus"), 0, 2);
    addBox(4, QStringLiteral("Kirjanpitotili"), 1, 2);
    addBox(5, QStringLiteral("Käteisalennustili"), 2, 2);
    addBox(6, QStringLiteral("Pankki (BIC)"), 3, 2, QStringLiteral("BIC"));
    boundBoxes_ = {{3, QStringLiteral("Liiketunnus")},
                   {4, QStringLiteral("Kirjanpitotili")},
                   {5, QStringLiteral("Kateisal_tili")},
                   {6, QStringLiteral("BIC")}};
    btn_nayta = new QPushButton(QStringLiteral("&Näytä tiedosto xml-koodina"), this);
    form_->addWidget(btn_nayta, 4, 3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(btn_nayta, &QPushButton::clicked, this, [this] { btn_nayta_Click(); });
    connect(Combo2->lineEdit(), &QLineEdit::editingFinished, this, [this] { Combo2_LostFocus(); });
}

void SEPAOstolaskut::accountChosen() {
    db::Recordset& rs = DtMaar.recordset();
    Text1[2]->setText(
        proposedSepaFileName(core::KentanArvo(rs, QStringLiteral("Tiedostonimi"), 10).toText(),
                             QDateTime::currentDateTime()));
}

void SEPAOstolaskut::loadDates() {
    Combo2->clear();
    Combo2->addItem(QStringLiteral("Eräpäivä tai kassa-al.pv"));
    const QDate today = QDate::currentDate();
    for (int d = 0; d <= 7; ++d)
        Combo2->addItem(today.addDays(d).toString(core::GetShortDateFormat()));
    QString path = core::IkkunaTiedosto;
    QString section = QStringLiteral("OMaksutErapv");
    std::optional<QString> saved;
    if (!path.isEmpty())
        saved = core::LueAsetus(path, section, QStringLiteral("ListIndex"), QStringLiteral("1"));
    Combo2->setCurrentIndex(paymentDateIndex(saved));
}

void SEPAOstolaskut::saveSettings() {
    if (core::IkkunaTiedosto.isEmpty()) return;
    core::TallennaAsetus(core::IkkunaTiedosto, QStringLiteral("OMaksutErapv"),
                         QStringLiteral("ListIndex"), QString::number(Combo2->currentIndex()));
}

void SEPAOstolaskut::Combo2_LostFocus() {
    const QString text = Combo2->currentText().trimmed();
    if (text.left(8).compare(QStringLiteral("eräpäivä"), Qt::CaseInsensitive) == 0) return;
    if (core::parseDateText(text).isValid()) return;
    platform::ui::MsgBox(QStringLiteral("Päiväys virheellinen."), platform::ui::style::Critical);
}

SepaRunInput SEPAOstolaskut::runInput() const {
    SepaRunInput in;
    in.fileName = Text1[2]->text();
    in.paymentDate = Combo2->currentText();
    in.payerAccount = Combo1->currentText();
    in.payerBic = Text1[6]->text();
    in.payerBusinessId = Text1[3]->text();
    in.bookkeepingAccount = Text1[4]->text();
    in.discountAccount = Text1[5]->text();
    in.voucher = Text1[1]->text();
    in.bookingMode = tag() == u"KIRJAUS";
    in.selectedTotal = ValittuSumma();
    in.rows = gridRows();
    return in;
}

void SEPAOstolaskut::Command1_Click() {
    db::Database database;
    core::AvaaTietokanta(database);
    const RunResult result = LuoSEPAMaksuaineisto(database, runInput());
    // What a run paid is not offered again: the list shows what is unpaid.
    if (result.outcome == RunOutcome::Written || result.listOutdated) reloadList();
}

void SEPAOstolaskut::btn_nayta_Click() {
    const QString path = Text1[2]->text();
    if (!core::TiedostoOlemassa(path)) {
        platform::ui::MsgBox(QStringLiteral("Tiedostoa ") + path + QStringLiteral(" ei löydy."),
                             platform::ui::style::Information);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    // The file is written in UTF-8, as its declaration says.
    runtime::showLockedText(this, QString::fromUtf8(file.readAll()), QStringLiteral("XML lähdekoodi"));
}

}  // namespace kx::purchases
