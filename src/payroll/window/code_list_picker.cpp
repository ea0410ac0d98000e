#include "payroll/window/code_list_picker.h"

#include "core/placement.h"
#include "payroll/income_types.h"
#include "payroll/window/frm_ammattiluokitus.h"
#include "payroll/window/frm_tulolajit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll {

namespace {
int px(int twips) { return twips / 15; }
}  // namespace

CodeListPicker::CodeListPicker(const Kind& kind, const QStringList& lines, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    resize(px(6900), px(6600));
    Label1 = new QLabel(kind.label, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(px(120), px(120), px(4000), px(285));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setGeometry(px(120), px(420), px(4000), px(315));
    List2 = new QListWidget(this);
    List2->setObjectName(u"List2"_s);
    List2->setGeometry(px(120), px(840), px(6600), px(5100));
    List2->addItems(lines);
    Command1 = new QPushButton(u"Ok"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setGeometry(px(5520), px(6060), px(1200), px(375));
    Command1->setDefault(true);
    connect(Text1, &QLineEdit::textChanged, this, &CodeListPicker::Text1_Change);
    connect(Command1, &QPushButton::clicked, this, &CodeListPicker::Command1_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &CodeListPicker::Command1_Click);
    core::LueIkkunanSijainti(kind_.section, this);
}

CodeListPicker::~CodeListPicker() { core::TallennaIkkunanSijainti(kind_.section, this); }

void CodeListPicker::Text1_Change(const QString& text) {
    if (text.isEmpty()) {
        List2->setCurrentRow(-1);
        return;
    }
    QStringList lines;
    for (int i = 0; i < List2->count(); ++i) lines << List2->item(i)->text();
    if (const auto at = payslip::findCodeLine(lines, text, kind_.rule)) List2->setCurrentRow(*at);
}

void CodeListPicker::Command1_Click() {
    tag_.clear();
    if (QListWidgetItem* item = List2->currentItem(); item && List2->currentRow() >= 0)
        if (!kind_.okTakesCodeLinesOnly || payslip::isCodeLine(item->text(), kind_.rule))
            tag_ = item->text();
    hide();
    done(QDialog::Accepted);
}

void CodeListPicker::closeEvent(QCloseEvent* event) {
    // The close box is no choice; the caller unloads the window.
    tag_.clear();
    event->ignore();
    hide();
    done(QDialog::Rejected);
}

frmTulolajit::frmTulolajit(QWidget* parent)
    : CodeListPicker({u"frmTulolajit"_s, u"Tulorekisteri - Tulolajit"_s,
                      u"Hae tulolaji nimellä tai numerolla"_s, u"Tulolajit"_s,
                      payslip::kIncomeTypeLines, false},
                     tulolajiLuettelo(), parent) {}

frmAmmattiluokitus::frmAmmattiluokitus(QWidget* parent)
    : CodeListPicker({u"frmAmmattiluokitus"_s, u"Tilastokeskus ammattiluokitus"_s,
                      u"Hae ammatti nimellä tai numerolla"_s, u"Ammattiluokitus"_s,
                      payslip::kOccupationLines, true},
                     ammattiluokitusLuettelo(), parent) {}

}  // namespace kx::payroll
