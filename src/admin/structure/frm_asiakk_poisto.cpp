#include "admin/structure/frm_asiakk_poisto.h"

#include "admin/structure/invoice_deletion.h"
#include "core/database.h"
#include "dispatch/command_table.h"
#include "dispatch/permissions.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace style = platform::ui::style;

frmAsiakkPoisto::frmAsiakkPoisto(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmAsiakkPoisto"_s);
    setWindowTitle(u"Asiakastietojen poisto"_s);
    Data1 = new platform::DataControl(this);
    Data1->setObjectName(u"Data1"_s);
    Data1->setConnect(u"Access 2000;"_s);
    Data1->setReadOnly(true);
    Data1->setRecordsetType(platform::db::RecordsetType::Snapshot);
    vaSpread1 = new platform::grid::SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = new QPushButton(u"Poista asiakkaat, joilla ei ole laskuja"_s, this);
    Command1->setObjectName(u"Command1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vaSpread1, 1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    resize(720, 420);
    connect(Command1, &QPushButton::clicked, this, &frmAsiakkPoisto::Command1_Click);
}

int frmAsiakkPoisto::loadList() {
    core::AsetaDataYhteys(*Data1);
    // The tables the kind has decide which of them can name a customer.
    platform::db::Database probe;
    if (!core::AvaaTietokanta(probe))
        throw platform::Error(platform::errc::ObjectNotSet, u"Tietokantaa ei voi avata."_s);
    Data1->setRecordSource(customersWithoutInvoicesQuery(probe));
    probe.close();
    Data1->refresh();
    fillGrid();
    return vaSpread1->rowCount();
}

void frmAsiakkPoisto::fillGrid() {
    platform::db::Recordset& rs = Data1->recordset();
    const QStringList names = rs.fieldNames();
    vaSpread1->setRowCount(0);
    vaSpread1->setColumnCount(int(names.size()));
    for (int c = 0; c < names.size(); ++c) vaSpread1->setText(c + 1, 0, names.at(c));
    int row = 0;
    if (!(rs.bof() && rs.eof())) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        vaSpread1->setRowCount(++row);
        for (int c = 0; c < names.size(); ++c) vaSpread1->setText(c + 1, row, rs.value(c).toText());
    }
}

void frmAsiakkPoisto::Command1_Click() {
    if (vaSpread1->rowCount() <= 0) return;
    if (dispatch::refuseForCurrentUser(dispatch::Command::Compact)) return;
    qint64 deleted = 0;
    try {
        platform::db::Database& database = Data1->database();
        deleted = deleteCustomersWithoutInvoices(database);
        Data1->refresh();
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(u"Asiakastietojen poisto epäonnistui, asiakkaita ei poistettu."_s +
                                 u"\n\n"_s + e.text(),
                             style::Exclamation, u"Poisto"_s);
        return;
    }
    vaSpread1->setRowCount(0);
    platform::ui::MsgBox(u"Laskuttomien asiakkaiden poisto suoritettu. Poistettu "_s +
                             QString::number(deleted) + u" asiakasta."_s,
                         style::Information, u"Poisto"_s);
}

}  // namespace kx::admin
