#include "bookkeeping/statements/Kirjaus_eTasku.h"

#include "core/error_handler.h"
#include "core/placement.h"

#include "bookkeeping/statements/receipt_csv.h"
#include "bookkeeping/statements/statement_grid.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

namespace style = platform::ui::style;
using platform::Money;

namespace {
const QString kCaption = u"Kirjaus eTaskusta"_s;
enum Col { CId = 1, CDate, CVoucher, CType, CAccount, CName, CText, CCentre, CCostType, CProject,
           CCode, CDebit, CCredit, kCols = CCredit };
}  // namespace

Kirjaus_eTasku::Kirjaus_eTasku(platform::db::Database db, const QString& tulosTili,
                               QWidget* parent)
    : QDialog(parent), db_(std::move(db)), tulosTili_(tulosTili) {
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* file = new QGroupBox(u"Hae viennit CSV tiedostosta"_s, this);
    auto* fileLayout = new QGridLayout(file);
    txtFilename = new QLineEdit(file);
    txtFilename->setReadOnly(true);
    txtFilename->setMaxLength(512);
    cmdGetFileName = new QPushButton(u"Hae csv-tiedostosta"_s, file);
    fileLayout->addWidget(txtFilename, 0, 0);
    fileLayout->addWidget(cmdGetFileName, 0, 1);
    layout->addWidget(file);

    auto* service = new QGroupBox(u"Hae viennit eTaskusta"_s, this);
    auto* serviceLayout = new QGridLayout(service);
    txtUser = new QLineEdit(service);
    txtUser->setToolTip(u"Käyttäjätunnus Itella nettipalvelussa"_s);
    txtPassword = new QLineEdit(service);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setToolTip(u"Salasana Itella nettipalvelussa."_s);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s, service);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s, service);
    cmdHae = new QPushButton(u"Hae eTaskusta"_s, service);
    for (QWidget* w : std::initializer_list<QWidget*>{txtUser, txtPassword, CheckTallennaSalasana,
                                                      CheckNaytaSalasana})
        w->setEnabled(false);
    serviceLayout->addWidget(new QLabel(u"Käyttäjätunnus"_s, service), 0, 0);
    serviceLayout->addWidget(txtUser, 0, 1);
    serviceLayout->addWidget(new QLabel(u"Salasana"_s, service), 1, 0);
    serviceLayout->addWidget(txtPassword, 1, 1);
    serviceLayout->addWidget(CheckTallennaSalasana, 0, 2);
    serviceLayout->addWidget(CheckNaytaSalasana, 1, 2);
    serviceLayout->addWidget(cmdHae, 0, 3);
    layout->addWidget(service);

    auto* sums = new QGridLayout;
    const char16_t* labels[] = {u"Tositteet", u"Tositepäivät", u"Debet", u"Kredit", u"Kirjausero"};
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setReadOnly(true);
        sums->addWidget(new QLabel(QString::fromUtf16(labels[i]), this), 0, i);
        sums->addWidget(Text1[i], 1, i);
    }
    cmdKirjaa = new QPushButton(u"Kirjaa"_s, this);
    cmdKirjaa->setToolTip(u"Siirrä kirjausikkunalle"_s);
    cmdHelp = new QPushButton(u"Ohje"_s, this);
    sums->addWidget(cmdKirjaa, 1, 5);
    sums->addWidget(cmdHelp, 1, 6);
    layout->addLayout(sums);

    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setColumnCount(kCols);
    Spread1->setRowCount(0);
    const char16_t* headers[] = {u"Vientinro", u"Päiväys", u"Tosite", u"Tositelaji",
                                 u"Tili", u"Tilin nimi", u"Selite", u"Kust.paikka",
                                 u"Kust.laji", u"Projekti", u"Tilityskoodi", u"Debet e",
                                 u"Kredit e"};
    for (int c = 1; c <= kCols; ++c) Spread1->setText(c, 0, QString::fromUtf16(headers[c - 1]));
    layout->addWidget(Spread1, 1);
    // An amount typed into the grid shows as the cents it will post, and
    // the sums move at once.
    Spread1->events().editMode = [this](const platform::grid::EditModeEvent& e) {
        if (e.entering || !e.changeMade || (e.col != CDebit && e.col != CCredit)) return;
        const QString typed = Spread1->text(e.col, e.row);
        if (!typed.trimmed().isEmpty())
            Spread1->setText(e.col, e.row, kuitinSumma(typed).format(core::userLocale(), 2));
        LaskeTositeSummat();
    };

    const runtime::KatreAccount account = lueKuittiTunnukset(receiptSettingsFile());
    txtUser->setText(account.user);
    txtPassword->setText(account.password);
    CheckTallennaSalasana->setChecked(account.savePassword);

    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this](bool on) {
        txtPassword->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(cmdGetFileName, &QPushButton::clicked, this, [this] {
        const QString path = runtime::ValitseKansioTaiTiedosto({}, runtime::OpenFileChoice, {});
        if (!path.isEmpty()) readFile(path);
        LaskeTositeSummat();
    });
    connect(cmdHae, &QPushButton::clicked, this, [] {
        platform::ui::MsgBox(u"Tämä toiminta ei ole käytettävissä. Hae viennit csv-tiedostona."_s,
                             style::Information);
    });
    connect(cmdKirjaa, &QPushButton::clicked, this, &Kirjaus_eTasku::cmdKirjaa_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &Kirjaus_eTasku::cmdHelp_Click);
    resize(1000, 500);
    setMinimumHeight(static_cast<int>(900 * logicalDpiY() / 1440.0));
    core::LueIkkunanSijainti(u"[Kirjaus_CSV]"_s, this);
}

void Kirjaus_eTasku::readFile(const QString& path) {
    txtFilename->setText(path);
    Spread1->setRowCount(0);
    Text1[0]->clear();
    Text1[1]->clear();
    if (core::TiedostoOlemassa(path)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const ReceiptRead read = LueKuitit(db_, f.readAll());
            const QLocale locale = core::userLocale();
            Spread1->setRowCount(static_cast<int>(read.rows.size()));
            for (int i = 0; i < read.rows.size(); ++i) {
                const StatementRow& r = read.rows.at(i);
                const int row = i + 1;
                const QString cells[] = {QString::number(row), r.date, r.voucher, r.type,
                                         r.account, r.accountName, r.description, r.costCentre,
                                         r.costType, r.project, r.code,
                                         r.amount > Money() ? r.amount.format(locale, 2) : QString(),
                                         r.amount < Money() ? (-r.amount).format(locale, 2)
                                                            : QString()};
                for (int c = 1; c <= kCols; ++c) Spread1->setText(c, row, cells[c - 1]);
            }
            Text1[0]->setText(read.vouchers);
            Text1[1]->setText(read.dates);
        }
    }
    LaskeTositeSummat();
}

void Kirjaus_eTasku::LaskeTositeSummat() {
    Money debit, credit;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        debit += kuitinSumma(Spread1->text(CDebit, r));
        credit += kuitinSumma(Spread1->text(CCredit, r));
    }
    const QLocale locale = core::userLocale();
    Text1[2]->setText(debit.format(locale, 2));
    Text1[3]->setText(credit.format(locale, 2));
    Text1[4]->setText((debit - credit).format(locale, 2));
}

void Kirjaus_eTasku::cmdKirjaa_Click() {
    if (Spread1->lastDataRow() == 0) {
        platform::ui::MsgBox(u"Hae ensin kirjattava aineisto."_s, style::Information);
        return;
    }
    QList<StatementRow> rows;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        StatementRow row = rowTextsOf(*Spread1, r);
        // The receipt rows carry no tax-filing code of their own.
        row.code.clear();
        const Money debit = kuitinSumma(Spread1->text(CDebit, r));
        const Money credit = kuitinSumma(Spread1->text(CCredit, r));
        row.amount = debit > Money() ? debit : credit > Money() ? -credit : Money();
        rows << row;
    }
    if (!TarkistaRivit(db_, rows, {}, nullptr, false, 0, 0, kCaption).ok) return;
    const PostResult p = KirjaaKuitit(db_, journalNames(false), tulosTili_, rows);
    if (!p.ok) return;
    added_ = true;
    Spread1->setChanged(false);
    platform::ui::MsgBox(u"Viennit tallennettu kirjanpidon tositteiksi."_s, style::Information,
                         kCaption);
    accept();
}

void Kirjaus_eTasku::cmdHelp_Click() {
    platform::ui::MsgBox(u"Tallenna eTasku -ohjelmassa kuitit, ostolaskut ja matkalaskut. "
                         "Tee eTasku -ohjelmassa tiedonsiirto KX4700 ohjelmaan. "
                         "Sen jälkeen voit hakea ja kirjata eTaskun tositteet kirjanpitoon."_s,
                         style::Information, kCaption);
}

void Kirjaus_eTasku::done(int result) {
    tallennaKuittiTunnukset(receiptSettingsFile(),
                            {txtUser->text(), txtPassword->text(),
                             CheckTallennaSalasana->isChecked(), false});
    try {
        core::TallennaIkkunanSijainti(u"[Kirjaus_CSV]"_s, this);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    QDialog::done(result);
}

}  // namespace kx::bookkeeping::statements
