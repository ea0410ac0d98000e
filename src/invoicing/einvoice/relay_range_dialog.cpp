#include "invoicing/einvoice/relay_range_dialog.h"

#include "core/company.h"
#include "core/date_entry.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_date_pick.h"
#include "runtime/date_box.h"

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

void addRelayLoginRows(QGroupBox* frame, const QString& serviceCaption, int minimumWidth,
                       QLabel* (&labels)[3], QLineEdit* (&texts)[3], QCheckBox*& showPassword,
                       QCheckBox*& savePassword) {
    auto* grid = new QGridLayout(frame);
    const QString captions[3] = {serviceCaption, u"Käyttäjätunnus"_s, u"Salasana"_s};
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(captions[i], frame);
        texts[i] = new QLineEdit(frame);
        texts[i]->setMaxLength(50);
        texts[i]->setMinimumWidth(minimumWidth);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(texts[i], i, 1);
    }
    texts[0]->setText(u"Kalvento verkkolaskupalvelu"_s);
    texts[0]->setReadOnly(true);
    texts[0]->setToolTip(
        u"Laskut lähetetään suojattuna Kalventon Web Services pankkiyhteyden avulla"_s);
    texts[2]->setEchoMode(QLineEdit::Password);
    showPassword = new QCheckBox(u"Näytä salasana"_s, frame);
    savePassword = new QCheckBox(u"Tallenna salasana"_s, frame);
    grid->addWidget(showPassword, 3, 1);
    grid->addWidget(savePassword, 4, 1);
    showPasswordWhileTicked(showPassword, texts[2]);
}

void showPasswordWhileTicked(QCheckBox* box, QLineEdit* password) {
    QObject::connect(box, &QCheckBox::toggled, password, [password](bool on) {
        password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
}

namespace {

QDate dateOfText(const QString& text) {
    QLocale locale;
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (!date.isValid()) date = QDate::fromString(text, u"d.M.yyyy"_s);
    return date;
}

}  // namespace

RelayRangeDialog::RelayRangeDialog(const QString& objectName, const QString& caption,
                                   const QStringList& headings, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    Frame2 = new QGroupBox(u"Kirjautuminen"_s, this);
    addRelayLoginRows(Frame2, u"Palvelu"_s, 200, Label0, Text0, CheckNaytaSalasana,
                      CheckTallennaSalasana);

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

    cmdLaheta = new QPushButton(u"&Hae"_s, this);
    cmdLaheta->setDefault(true);
    cmdPrint = new QPushButton(u"Tulosta"_s, this);
    cmdHelp = new QPushButton(u"&Ohje"_s, this);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setColumnCount(int(headings.size()));
    vaSpread1->setRowCount(0);
    for (int c = 1; c <= headings.size(); ++c) vaSpread1->setText(c, 0, headings.at(c - 1));

    connect(cmdPrint, &QPushButton::clicked, this, &RelayRangeDialog::cmdPrint_Click);
    for (int i = 0; i < 2; ++i) {
        connect(cmdDatePicker[i], &QPushButton::clicked, this, [this, i] { cmdDatePicker_Click(i); });
        connect(Text1[i], &QLineEdit::editingFinished, this, [this, i] { Text1_LostFocus(i); });
    }
}

void RelayRangeDialog::arrange(QBoxLayout* underRange) {
    auto* middle = new QVBoxLayout;
    middle->addWidget(Frame1);
    if (underRange) middle->addLayout(underRange);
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
}

void RelayRangeDialog::loadAccount() {
    const ServiceAccount account = loadServiceAccount();
    Text0[1]->setText(account.userName);
    Text0[2]->setText(account.password);
    CheckTallennaSalasana->setChecked(!Text0[2]->text().isEmpty());
}

ServiceAccount RelayRangeDialog::typedAccount() const {
    ServiceAccount account;
    account.userName = Text0[1]->text();
    account.password = Text0[2]->text();
    account.savePassword = CheckTallennaSalasana->isChecked();
    return account;
}

bool RelayRangeDialog::checkedInput(QDate& first, QDate& last) {
    QStringList missing;
    for (int i = 0; i < 3; ++i)
        if (!Text0[i]->isHidden() && Text0[i]->text().isEmpty()) missing << Label0[i]->text();
    if (!missing.isEmpty()) {
        platform::ui::MsgBox(u"Merkitse "_s + missing.join(u", "_s), style::Information);
        return false;
    }
    first = dateOfText(Text1[0]->text());
    last = dateOfText(Text1[1]->text());
    if (!first.isValid() || !last.isValid()) {
        platform::ui::MsgBox(u"Tarkista aikaväli. "_s + Text1[0]->text() + u" - "_s + Text1[1]->text(),
                             style::Information);
        return false;
    }
    return true;
}

void RelayRangeDialog::Text1_LostFocus(int index) {
    // A refused date stays as typed, with the focus, to be corrected there.
    if (Text1[index]->text().trimmed().isEmpty() ||
        runtime::completeDateBox(Text1[index]).isValid())
        return;
    platform::ui::MsgBox(u"Päiväys virheellinen."_s, style::Information);
    runtime::keepForCorrection(Text1[index]);
}

void RelayRangeDialog::cmdDatePicker_Click(int index) {
    runtime::frmDatePick picker(this);
    const QPoint at = Text1[index]->mapToGlobal(QPoint(16, Text1[index]->height() + 26));
    picker.move(at);
    picker.exec();
    if (picker.pickedDate().isValid()) Text1[index]->setText(picker.tag());
}

void RelayRangeDialog::cmdPrint_Click() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer.setPageMargins(QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter);
    vaSpread1->print(printer, printHeader());
}

QString RelayRangeDialog::printHeader() const {
    return core::HaeYhtionNimi() + u"   "_s + windowTitle() + u"     "_s +
           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void RelayRangeDialog::Form_QueryUnload() { saveServiceAccount(typedAccount()); }

void RelayRangeDialog::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    QDialog::closeEvent(event);
}

}  // namespace kx::invoicing
