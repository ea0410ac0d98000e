#include "payroll/window/frm_tulolajit.h"

#include "core/placement.h"
#include "payroll/income_types.h"
#include "payroll/payslip/picker_search.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {
const QString kSection = u"Tulolajit"_s;
int px(int twips) { return twips / 15; }
}  // namespace

frmTulolajit::frmTulolajit(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmTulolajit"_s);
    setWindowTitle(u"Tulorekisteri - Tulolajit"_s);
    resize(px(6900), px(6600));
    Label1 = new QLabel(u"Hae tulolaji nimellä tai numerolla"_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(px(120), px(120), px(4000), px(285));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setGeometry(px(120), px(420), px(4000), px(315));
    List2 = new QListWidget(this);
    List2->setObjectName(u"List2"_s);
    List2->setGeometry(px(120), px(840), px(6600), px(5100));
    List2->addItems(tulolajiLuettelo());
    Command1 = new QPushButton(u"Ok"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setGeometry(px(5520), px(6060), px(1200), px(375));
    Command1->setDefault(true);
    connect(Text1, &QLineEdit::textChanged, this, &frmTulolajit::Text1_Change);
    connect(Command1, &QPushButton::clicked, this, &frmTulolajit::Command1_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmTulolajit::Command1_Click);
    core::LueIkkunanSijainti(kSection, this);
}

frmTulolajit::~frmTulolajit() { core::TallennaIkkunanSijainti(kSection, this); }

void frmTulolajit::Text1_Change(const QString& text) {
    if (text.isEmpty()) {
        List2->setCurrentRow(-1);
        return;
    }
    QStringList lines;
    for (int i = 0; i < List2->count(); ++i) lines << List2->item(i)->text();
    if (const auto at = payslip::findCodeLine(lines, text, payslip::kIncomeTypeLines))
        List2->setCurrentRow(*at);
}

void frmTulolajit::Command1_Click() {
    tag_.clear();
    if (QListWidgetItem* item = List2->currentItem(); item && List2->currentRow() >= 0)
        tag_ = item->text();
    hide();
    done(QDialog::Accepted);
}

void frmTulolajit::closeEvent(QCloseEvent* event) {
    tag_.clear();
    event->ignore();
    hide();
    done(QDialog::Rejected);
}

}  // namespace kx::payroll
