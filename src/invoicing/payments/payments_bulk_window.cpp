#include "invoicing/payments/payments_bulk_window.h"

#include "banking/payment_boxes.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/date_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::invoicing {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using kx::platform::grid::SpreadGrid;

namespace {

const QString kSection = QStringLiteral("[MaksujenKirjausMyynti]");

QLabel* panel(QWidget* parent) {
    auto* p = new QLabel(parent);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(110);
    p->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240)"));
    return p;
}

}  // namespace

MaksujenKirjausMyynti::MaksujenKirjausMyynti(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MaksujenKirjausMyynti"));
    setWindowTitle(QStringLiteral("Maksujen kirjaus - myyntilaskut"));
    auto* root = new QVBoxLayout(this);
    Spread1 = new SpreadGrid(this);
    root->addWidget(Spread1, 1);
    auto* form = new QGridLayout;
    Combo1 = new QComboBox(this);
    // The company's accounts are offered, and an account typed in is taken
    // as the own account as it stands.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(220);
    form->addWidget(new QLabel(QStringLiteral("Maksutili tai selite"), this), 0, 0);
    form->addWidget(Combo1, 0, 1);
    const QStringList labels{"Maksupäivä", "Maksuerän tositenumero", "Tiedostonimi", "Liiketunnus",
                             "Kirjanpitotili"};
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        form->addWidget(new QLabel(labels[i], this), i < 2 ? i + 1 : i - 2, i < 2 ? 0 : 2);
        form->addWidget(Text1[i], i < 2 ? i + 1 : i - 2, i < 2 ? 1 : 3);
    }
    Text1[0]->setProperty("typeCode", QStringLiteral("P"));
    Text1[1]->setProperty("typeCode", QStringLiteral("N0"));
    Panel3D1 = panel(this);
    Panel3D2 = panel(this);
    form->addWidget(new QLabel(QStringLiteral("Maksamatta"), this), 0, 4);
    form->addWidget(Panel3D1, 0, 5);
    form->addWidget(new QLabel(QStringLiteral("Valittu maksettavaksi"), this), 1, 4);
    form->addWidget(Panel3D2, 1, 5);
    Btn_Valitse = new QPushButton(QStringLiteral("&Valitse maksettavat"), this);
    Btn_Kirjaa = new QPushButton(QStringLiteral("&Kirjaa osamaksut"), this);
    Command1 = new QPushButton(QStringLiteral("&Maksa laskut"), this);
    form->addWidget(Btn_Valitse, 3, 0);
    form->addWidget(Btn_Kirjaa, 3, 1);
    form->addWidget(Command1, 3, 5);
    root->addLayout(form);

    connect(Btn_Valitse, &QPushButton::clicked, this, [this] { Btn_Valitse_Click(); });
    connect(Btn_Kirjaa, &QPushButton::clicked, this, [this] { Btn_Kirjaa_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this, [this] { Combo1_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Text1[i], &QLineEdit::editingFinished, this, [this, i] {
            const QString type = Text1[i]->property("typeCode").toString();
            // A date refused stays as typed with the focus; other boxes are tidied.
            if (type == u"P" || type == u"D")
                runtime::checkDateBox(Text1[i]);
            else
                Text1[i]->setText(banking::validatedBoxText(Text1[i]->text(), type));
        });
    // In the selection mode the rows the grid shows selected are the rows
    // picked, however they were selected (a click, Shift or Ctrl, a drag, the
    // keys): what shows selected is what is paid.
    Spread1->events().selectionChanged = [this] {
        if (!selectionMode_ || settingPicks_) return;
        picked_.clear();
        for (int row : Spread1->selectedRows())
            if (row >= 1 && row <= int(numbers_.size())) picked_.insert(row);
        LaskeValittuSumma();
    };
    Spread1->events().click = [this](const platform::grid::ClickEvent&) { LaskeValittuSumma(); };
}

void MaksujenKirjausMyynti::Form_Load() {
    core::LueIkkunanSijainti(kSection, this);
    Text1[0]->setText(QDate::currentDate().toString(core::GetShortDateFormat()));
    try {
        db::Database database;
        core::AvaaTietokanta(database);
        Text1[1]->setText(QString::number(SeuraavaMaksutosite(database)));
        const std::vector<MaksamatonLasku> list = HaeMaksamattomat(database);
        Spread1->setColumnCount(8);
        Spread1->setRowCount(int(list.size()));
        const QStringList headers{"Laskunro", "Päiväys",    "As.nro",     "Nimi",
                                  "Eräpv",    "Yhteensä e", "Maksamatta", "Maksetaan"};
        for (int c = 1; c <= 8; ++c) Spread1->setText(c, 0, headers[c - 1]);
        const Money limit = Money::fromUnits(1000000000);
        Spread1->setNumberCell(8, -1, 2, -limit, limit);
        numbers_.clear();
        const QString date = core::GetShortDateFormat();
        const QLocale locale = core::userLocale();
        int row = 0;
        for (const MaksamatonLasku& l : list) {
            ++row;
            numbers_.push_back(l.laskunro);
            Spread1->setText(1, row, QString::number(l.laskunro));
            Spread1->setText(2, row, l.paivays.toString(date));
            Spread1->setText(3, row, l.asiakas);
            Spread1->setText(4, row, l.nimi);
            Spread1->setText(5, row, l.erapv.toString(date));
            Spread1->setText(6, row, l.yhteensa.format(locale, 2));
            Spread1->setText(7, row, l.maksamatta.format(locale, 2));
        }
        for (int c : {1, 2, 3, 5, 6, 7}) Spread1->setColumnWidthChars(c, 10);
        Spread1->setColumnWidthChars(4, 24);
        if (row > 0) Spread1->setBlockLocked({1, 1, 7, row}, true);
        Spread1->setLockColors(QColor(255, 255, 255));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    Combo1->clear();
    try {
        db::Database accounts;
        core::AvaaTietokanta(accounts);
        Combo1->addItems(OmatMaksutilit(accounts));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }
    LaskeMaksamattaSumma();
    Btn_Valitse_Click();
}

void MaksujenKirjausMyynti::Combo1_Click() {
    for (const Maksutili& t : LueMaksutilit())
        if (t.tili == Combo1->currentText()) {
            Text1[2]->setText(t.tiedostonimi);
            Text1[3]->setText(t.liiketunnus);
            Text1[4]->setText(t.kirjanpitotili);
        }
}

void MaksujenKirjausMyynti::setSelected(int row, bool on) {
    if (on)
        picked_.insert(row);
    else
        picked_.remove(row);
    settingPicks_ = true;
    Spread1->setRowSelected(row, on);
    settingPicks_ = false;
}

void MaksujenKirjausMyynti::clearPicked() {
    picked_.clear();
    settingPicks_ = true;
    Spread1->clearSelection();
    settingPicks_ = false;
}

void MaksujenKirjausMyynti::LaskeValittuSumma() {
    valittu_ = Money();
    if (selectionMode_)
        for (int row : picked_)
            if (row >= 1 && row <= int(numbers_.size()))
                valittu_ += core::TekstiRahaksi(Spread1->text(8, row));
    Panel3D2->setText(valittu_.format(core::userLocale(), 2));
    Command1->setEnabled(!valittu_.isZero());
}

void MaksujenKirjausMyynti::LaskeMaksamattaSumma() {
    Money sum;
    for (int row = 1; row <= int(numbers_.size()); ++row)
        sum += core::TekstiRahaksi(Spread1->text(7, row));
    Panel3D1->setText(sum.format(core::userLocale(), 2));
}

void MaksujenKirjausMyynti::Btn_Valitse_Click() {
    selectionMode_ = true;
    Spread1->setRowSelection(SpreadGrid::RowSelection::Marks);
    Spread1->setBlockLocked({8, 1, 8, std::max(1, int(numbers_.size()))}, true);
    LaskeValittuSumma();
    Btn_Valitse->setEnabled(false);
    Btn_Kirjaa->setEnabled(true);
}

void MaksujenKirjausMyynti::Btn_Kirjaa_Click() {
    const int row = Spread1->activeRow();
    if (row < 1) return;
    selectionMode_ = false;
    clearPicked();
    Spread1->setRowSelection(SpreadGrid::RowSelection::None);
    if (!numbers_.empty()) Spread1->setBlockLocked({8, 1, 8, int(numbers_.size())}, false);
    LaskeValittuSumma();
    Spread1->setActiveCell(8, row);
    Btn_Kirjaa->setEnabled(false);
    Btn_Valitse->setEnabled(true);
    Command1->setEnabled(false);
}

std::vector<MaksettavaRivi> MaksujenKirjausMyynti::rivit() const {
    std::vector<MaksettavaRivi> rows;
    for (int row = 1; row <= int(numbers_.size()); ++row) {
        MaksettavaRivi r;
        r.laskunro = numbers_[std::size_t(row - 1)];
        r.valittu = selectionMode_ && picked_.contains(row);
        r.maara = core::TekstiRahaksi(Spread1->text(8, row));
        rows.push_back(r);
    }
    return rows;
}

MaksuaineistoSyote MaksujenKirjausMyynti::syote() const {
    MaksuaineistoSyote in;
    in.omaTili = Combo1->currentText();
    in.maksupv = Text1[0]->text();
    in.tosite = Text1[1]->text();
    in.tiedostonimi = Text1[2]->text();
    in.liiketunnus = Text1[3]->text();
    in.kirjanpitotili = Text1[4]->text();
    in.rivit = rivit();
    return in;
}

void MaksujenKirjausMyynti::Command1_Click() {
    if (valittu_.isZero()) {
        platform::ui::MsgBox(
            QStringLiteral("Maksettavaksi valittu ") + valittu_.format(core::userLocale(), 2) +
                QStringLiteral(" e.  Valitse maksettavat laskut hiiren avulla.  Merkitse "
                               "tarvittaessa osamaksut sarakkeeseen 'Maksetaan'."),
            style::Exclamation, QStringLiteral("Maksuaineiston luonti"));
        return;
    }
    QString prompt = QStringLiteral("Anna maksupäivä");
    QString answer = Text1[0]->text();
    for (;;) {
        const std::optional<QString> typed =
            platform::ui::InputBox(prompt, QStringLiteral("Laskujen maksaminen"), answer);
        if (!typed || typed->trimmed().isEmpty()) return;
        answer = *typed;
        if (banking::paymentDateAccepted(answer, QDate::currentDate())) break;
        prompt = QStringLiteral("Maksupäivä virheellinen. Anna maksupäivä");
    }
    Text1[0]->setText(answer);
    db::Database database;
    core::AvaaTietokanta(database);
    const MaksuaineistoTulos done = MuodostaMaksuaineisto(database, syote());
    // The account's settings as the run used them are kept once it is booked.
    if (done.loppu == MaksuaineistoLoppu::Kirjattu)
        TallennaMaksutili(
            {Combo1->currentText(), Text1[2]->text(), Text1[3]->text(), Text1[4]->text()});
    clearPicked();
    LaskeValittuSumma();
}

void MaksujenKirjausMyynti::closeEvent(QCloseEvent* event) {
    core::TallennaIkkunanSijainti(kSection, this);
    event->accept();
}

}  // namespace kx::invoicing
