#include "payroll/window/plhaku.h"

#include "core/placement.h"
#include "payroll/payslip/picker_search.h"
#include "payroll/window/picker_grid.h"
#include "platform/grid/spread_grid.h"

#include <QCloseEvent>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {
const QString kSection = u"[PlValinta]"_s;
int px(int twips) { return twips / 15; }
}  // namespace

PlHaku::PlHaku(platform::db::Database& database, QWidget* parent) : QDialog(parent) {
    setObjectName(u"PlHaku"_s);
    setWindowTitle(u"Palkkalajit"_s);
    resize(px(4695), px(5355));
    auto* panel = new QFrame(this);
    panel->setObjectName(u"SSPanel1"_s);
    panel->setGeometry(px(-60), px(-30), px(4755), px(5385));
    Grid1 = new platform::grid::SpreadGrid(panel);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setGeometry(px(30), px(30), px(4695), px(5325));
    Grid1->setColumnCount(2);
    Grid1->setRowHeadingsVisible(false);
    Grid1->setRowSelection(platform::grid::SpreadGrid::RowSelection::Single);
    Grid1->setColumnWidthChars(1, 8);
    Grid1->setText(1, 0, u"PLaji"_s);
    Grid1->setColumnWidthChars(2, 20);
    Grid1->setText(2, 0, u"Selite"_s);
    const auto types = payslip::payTypeList(database);
    Grid1->setRowCount(int(types.size()));
    for (int r = 1; r <= int(types.size()); ++r) {
        Grid1->setText(1, r, types[r - 1].first);
        Grid1->setText(2, r, types[r - 1].second);
    }
    if (!types.empty()) Grid1->setBlockLocked({1, 1, 2, int(types.size())}, true);
    Grid1->setProtect(true);
    wirePickerGrid(Grid1, {[this] { choose(); }, [this] { reject(); },
                           [this](const QString& c) { EtsiPalkkalaji(c); }, u'0'});
    core::LueIkkunanSijainti(kSection, this);
}

PlHaku::~PlHaku() { core::TallennaIkkunanSijainti(kSection, this); }

void PlHaku::address(int row) {
    start_ = row;
    if (row >= 1 && row <= Grid1->rowCount()) Grid1->setActiveCell(1, row);
}

void PlHaku::EtsiPalkkalaji(const QString& text) {
    QStringList keys;
    for (int r = 1; r <= Grid1->rowCount(); ++r) keys << Grid1->text(1, r);
    if (const auto row = payslip::jumpSearch(keys, start_, text)) address(*row);
}

void PlHaku::choose() {
    const int row = Grid1->activeRow();
    tag_ = row >= 1 && row <= Grid1->rowCount() ? Grid1->text(1, row) : u"0"_s;
    remembered_ = row;
    start_ = row;
    hide();
    done(QDialog::Accepted);
}

void PlHaku::showEvent(QShowEvent* event) {
    // Each opening addresses the row chosen last: the next search starts there.
    address(remembered_ > 0 ? remembered_ : 1);
    QDialog::showEvent(event);
}

void PlHaku::reject() {
    tag_ = u"0"_s;
    QDialog::reject();
}

void PlHaku::closeEvent(QCloseEvent* event) {
    // The close box cancels, never handing back an earlier choice.
    tag_ = u"0"_s;
    hidePicker(this, event);
}

void PlHaku::resizeEvent(QResizeEvent* event) {
    fitPickerPanel(this, Grid1);
    QDialog::resizeEvent(event);
}

}  // namespace kx::payroll
