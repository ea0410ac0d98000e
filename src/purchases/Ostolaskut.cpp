#include "purchases/Ostolaskut.h"

#include "banking/payment_boxes.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "purchases/tables.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kx::purchases {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;

Ostolaskut::Ostolaskut(QWidget* parent) : PaymentSelection(false, parent) {
    setObjectName(QStringLiteral("Ostolaskut"));
    setWindowTitle(QStringLiteral("OSTOLASKUT Maksuaineiston luonti"));
    form_->addWidget(new QLabel(QStringLiteral("Maksutili"), this), 0, 0);
    form_->addWidget(Combo1, 0, 1);
    form_->addWidget(new QLabel(QStringLiteral("Rahayksikkö"), this), 1, 0);
    form_->addWidget(Combo2, 1, 1);
    addBox(0, QStringLiteral("Maksupäivä"), 2, 0, QStringLiteral("P"));
    addBox(1, QStringLiteral("Maksuerän tositenumero"), 3, 0, QStringLiteral("N0"));
    addBox(2, QStringLiteral("Tiedostonimi"), 4, 0)->setMinimumWidth(320);
    addBox(3, QStringLiteral("Y-tunnus"), 0, 2);
    addBox(4, QStringLiteral("Kirjanpitotili"), 1, 2);
    addBox(5, QStringLiteral("Käteisalennustili"), 2, 2);
    boundBoxes_ = {{2, QStringLiteral("Tiedostonimi")},
                   {3, QStringLiteral("Liiketunnus")},
                   {4, QStringLiteral("Kirjanpitotili")},
                   {5, QStringLiteral("Kateisal_tili")}};
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void Ostolaskut::loadDates() {
    Combo2->clear();
    Combo2->addItems({QStringLiteral("Mk"), QStringLiteral("EURO")});
    const QDate today = QDate::currentDate();
    Combo2->setCurrentIndex(today.year() > 2001 ? 1 : 0);
    Combo2->setEnabled(today.year() <= 2001);
    Text1[0]->setText(today.toString(core::GetShortDateFormat()));
}

DomesticRunInput Ostolaskut::runInput() const {
    DomesticRunInput in;
    in.fileName = Text1[2]->text();
    in.paymentDate = Text1[0]->text();
    in.payerAccount = Combo1->currentText();
    in.payerBusinessId = Text1[3]->text();
    in.bookkeepingAccount = Text1[4]->text();
    in.discountAccount = Text1[5]->text();
    in.voucher = Text1[1]->text();
    in.rows = gridRows();
    return in;
}

bool Ostolaskut::Command1_Click() {
    if (ValittuSumma().isZero()) {
        platform::ui::MsgBox(
            QStringLiteral("Maksettavaksi valittu ") +
                ValittuSumma().format(core::userLocale(), 2, false) +
                QStringLiteral(" e.  Valitse maksettavat laskut hiiren avulla.  Merkitse "
                               "tarvittaessa osamaksut sarakkeeseen 'Maksetaan'."),
            style::Exclamation, kRunTitle);
        return false;
    }
    QString prompt = QStringLiteral("Anna maksupäivä");
    QString answer = Text1[0]->text();
    for (;;) {
        const std::optional<QString> typed =
            platform::ui::InputBox(prompt, QStringLiteral("Laskujen maksaminen"), answer);
        if (!typed || typed->trimmed().isEmpty()) return false;
        answer = *typed;
        if (banking::paymentDateAccepted(answer, QDate::currentDate())) break;
        prompt = QStringLiteral("Maksupäivä virheellinen. Anna maksupäivä");
    }
    Text1[0]->setText(answer.trimmed());
    db::Database database;
    core::AvaaTietokanta(database);
    const RunResult result = LuoMaksuaineisto(database, runInput());
    // What a run paid is not offered again: the list shows what is unpaid.
    if (result.outcome == RunOutcome::Written || result.listOutdated) {
        reloadList();
        return true;
    }
    clearMarks();
    LaskeValitutMaksut();
    return true;
}

}  // namespace kx::purchases
