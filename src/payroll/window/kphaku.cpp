#include "payroll/window/kphaku.h"

#include "core/placement.h"
#include "payroll/payslip/picker_search.h"
#include "payroll/window/picker_grid.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;

namespace {
const QString kSection = u"[KPHaku]"_s;
int px(int twips) { return twips / 15; }
}  // namespace

KPHaku::KPHaku(QWidget* parent) : QDialog(parent) {
    setObjectName(u"KPHaku"_s);
    setWindowTitle(u"Kustannuspaikat"_s);
    QFont f(u"MS Sans Serif"_s);
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    resize(px(5295), px(5355));
    move(px(2370), px(1710));
    auto* panel = new QFrame(this);
    panel->setObjectName(u"SSPanel1"_s);
    panel->setGeometry(px(-60), px(-30), px(3615), px(4785));
    Grid1 = new platform::grid::SpreadGrid(panel);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setGeometry(px(30), px(30), px(3555), px(4725));
    Grid1->setColumnCount(2);
    Grid1->setRowCount(0);
    Grid1->setRowHeadingsVisible(false);
    Grid1->setRowSelection(platform::grid::SpreadGrid::RowSelection::Single);
    Grid1->setProtect(true);
    wirePickerGrid(Grid1, {[this] { choose(); }, [this] { reject(); },
                           [this](const QString& c) { EtsiKPaikka(c); }, 33});
    core::LueIkkunanSijainti(kSection, this);
}

KPHaku::~KPHaku() { core::TallennaIkkunanSijainti(kSection, this); }

int KPHaku::HaeKPaikat(db::Database& database) {
    Grid1->setColumnWidthChars(1, 8);
    Grid1->setText(1, 0, u"KP"_s);
    Grid1->setColumnWidthChars(2, 30);
    Grid1->setText(2, 0, u"Selite"_s);
    // The company's own database, file or server alike.
    db::Recordset rs = database.openRecordset(
        u"SELECT KpNro, KpNimi FROM Kustannuspaikat ORDER BY KpNro"_s, db::RecordsetType::Snapshot);
    QList<std::pair<QString, QString>> rows;
    for (; !rs.eof(); rs.moveNext()) rows.push_back({rs.text(0), rs.text(1)});
    Grid1->setRowCount(0);
    Grid1->setRowCount(int(rows.size()));
    Grid1->setProtect(false);
    for (int r = 1; r <= rows.size(); ++r) {
        Grid1->setText(1, r, rows[r - 1].first);
        Grid1->setText(2, r, rows[r - 1].second);
    }
    Grid1->setBlockLocked({1, 1, 2, std::max(1, int(rows.size()))}, true);
    Grid1->setProtect(true);
    return int(rows.size());
}

void KPHaku::setCurrentRow(int row) {
    current_ = row;
    if (row >= 1 && row <= Grid1->rowCount()) Grid1->setActiveCell(1, row);
}

void KPHaku::EtsiKPaikka(const QString& text) {
    QStringList keys;
    for (int r = 1; r <= Grid1->lastDataRow(); ++r) keys << Grid1->text(1, r);
    if (const auto row = payslip::jumpSearch(keys, current_, text)) setCurrentRow(*row);
}

void KPHaku::choose() {
    const int row = Grid1->activeRow();
    tag_ = Grid1->text(1, row);
    remembered_ = row;
    hide();
    done(QDialog::Accepted);
}

void KPHaku::showEvent(QShowEvent* event) {
    // Each opening starts on the cost centre chosen last.
    setCurrentRow(remembered_ > 0 ? remembered_ : 1);
    QDialog::showEvent(event);
}

void KPHaku::reject() {
    tag_.clear();
    QDialog::reject();
}

void KPHaku::closeEvent(QCloseEvent* event) {
    // The close box chooses nothing: never the result of an earlier use.
    tag_.clear();
    hidePicker(this, event);
}

void KPHaku::resizeEvent(QResizeEvent* event) {
    fitPickerPanel(this, Grid1);
    QDialog::resizeEvent(event);
}

}  // namespace kx::payroll
