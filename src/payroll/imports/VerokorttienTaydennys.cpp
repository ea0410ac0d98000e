#include "payroll/imports/VerokorttienTaydennys.h"

#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {
namespace ui = platform::ui;
using platform::Money;
using platform::grid::SpreadGrid;

enum Column { Sotu = 1, Nimi, Menetelma, Perus, Lisa, Tuloraja, Elake, Tili, Columns = Tili };
}  // namespace

VerokorttienTaydennys::VerokorttienTaydennys(platform::db::Database& db,
                                             std::vector<MissingTaxCard> employees, QWidget* parent)
    : QDialog(parent), db_(db), employees_(std::move(employees)) {
    setObjectName(u"VerokorttienTaydennys"_s);
    setWindowTitle(u"Verokorttien täydennys"_s);
    // What a pay takes from the employee: without the pension system it
    // would carry no pension or unemployment contribution, without the
    // account it could not be paid.
    Label1 = new QLabel(
        u"Merkitse palkansaajien verokortit (Verolask.tapa, Peruspros, Lisäpros ja "
        "Tuloraja), eläkejärjestelmä (El.maksuperintä) ja pankkitili (IBAN) ja tallenna. "
        "Tallenna palkat sen jälkeen uudelleen."_s);
    Label1->setWordWrap(true);
    Grid1 = new SpreadGrid;
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setColumnCount(Columns);
    Grid1->setRowCount(static_cast<int>(employees_.size()));
    const QStringList headers{u"Henkilötunnus"_s,   u"Nimi"_s,      u"Verolask.tapa"_s,
                              u"Peruspros"_s,       u"Lisäpros"_s,  u"Tuloraja e/v"_s,
                              u"El.maksuperintä"_s, u"Pankkitili"_s};
    for (int c = 1; c <= Columns; ++c) Grid1->setText(c, 0, headers.value(c - 1));
    Grid1->setComboCell(Menetelma, -1, withholdingMethods().join(u'\t'), false);
    Grid1->setComboCell(Elake, -1, pensionSystems(db_).join(u'\t'), false);
    // A percentage over 100 is refused by the save, which names the person,
    // not emptied by the cell without a word.
    for (int c : {Perus, Lisa, Tuloraja})
        Grid1->setNumberCell(c, -1, 2, Money(), Money::fromUnits(9999999));
    for (int r = 1; r <= static_cast<int>(employees_.size()); ++r) {
        const MissingTaxCard& e = employees_[static_cast<size_t>(r - 1)];
        Grid1->setText(Sotu, r, e.sotu);
        Grid1->setText(Nimi, r, e.nimi);
        Grid1->setText(Elake, r, e.elmPerinta);
        Grid1->setText(Tili, r, e.pankkitili);
        Grid1->setLocked(Sotu, r, true);
        Grid1->setLocked(Nimi, r, true);
    }
    Grid1->setProtect(true);
    Grid1->setColumnWidthChars(Sotu, 13);
    Grid1->setColumnWidthChars(Nimi, 28);
    Grid1->setColumnWidthChars(Menetelma, 22);
    for (int c : {Perus, Lisa}) Grid1->setColumnWidthChars(c, 10);
    Grid1->setColumnWidthChars(Tuloraja, 12);
    Grid1->setColumnWidthChars(Elake, 16);
    Grid1->setColumnWidthChars(Tili, 24);
    cmdTallenna = new QPushButton(u"Tallenna"_s);
    cmdTallenna->setObjectName(u"cmdTallenna"_s);
    cmdPeruuta = new QPushButton(u"Peruuta"_s);
    cmdPeruuta->setObjectName(u"cmdPeruuta"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdTallenna);
    buttons->addWidget(cmdPeruuta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Grid1, 1);
    layout->addLayout(buttons);
    resize(1180, 520);
    connect(cmdTallenna, &QPushButton::clicked, this, &VerokorttienTaydennys::cmdTallenna_Click);
    connect(cmdPeruuta, &QPushButton::clicked, this, &QDialog::reject);
    core::SetSpreadDecimalChars(this);
    Grid1->setActiveCell(Menetelma, 1);
}

void VerokorttienTaydennys::cmdTallenna_Click() {
    // A cell being typed into holds its text once the edit ends.
    if (Grid1->isEditing()) Grid1->setEditMode(false);
    std::vector<TypedTaxCard> rows;
    int named = 0;
    for (int r = 1; r <= static_cast<int>(employees_.size()); ++r) {
        TypedTaxCard t{employees_[static_cast<size_t>(r - 1)],
                       {Grid1->text(Menetelma, r).trimmed(), Grid1->text(Perus, r).trimmed(),
                        Grid1->text(Lisa, r).trimmed(), Grid1->text(Tuloraja, r).trimmed()},
                       Grid1->text(Elake, r).trimmed(),
                       Grid1->text(Tili, r).trimmed()};
        if (!t.card.veromuoto.isEmpty()) ++named;
        rows.push_back(std::move(t));
    }
    if (named == 0) {
        ui::MsgBox(u"Merkitse ainakin yhden palkansaajan verokortti."_s, ui::style::Information,
                   windowTitle());
        return;
    }
    try {
        const QString problem = saveTypedTaxCards(db_, rows);
        if (!problem.isEmpty()) {
            ui::MsgBox(problem, ui::style::Exclamation, windowTitle());
            return;
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    stored_ = named;
    ui::MsgBox(u"Verokortit tallennettu "_s + QString::number(named) + u" kpl."_s,
               ui::style::Information, windowTitle());
    accept();
}

}  // namespace kx::payroll::imports
