#include "bookkeeping/journal/ledger_range.h"

#include "core/context.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/report_selections.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

platform::report::SqlCondition HaeReskontraRajaus(const QString& caption,
                                                  const QString& selectionScript,
                                                  const QString& rowLabel, QString& voucherDate) {
    dispatch::RptRajaus& d = dispatch::RptRajaus::load();
    d.setRow(0, rowLabel, dispatch::RowKind::Date, selectionScript.mid(11));
    d.hideRowsFrom(1);
    d.setWindowTitle(caption);
    dispatch::LueRaporttirajaus(d, 0);
    d.CmdToWindow->setText(core::KieliKoodi == u"UK" ? u"Data transfer"_s : u"Tiedonsiirto"_s);
    d.CmdToWindow->setIcon(d.CmdToFile->icon());
    d.CmdToPrinter->hide();
    d.cmdToEmail->hide();
    d.CmdToFile->hide();
    d.adjustSize();
    d.exec();
    platform::report::SqlCondition result;
    if (!d.destination().isEmpty()) {
        dispatch::TallennaRaporttirajaus(d, 0);
        result = d.results().all.boundSql();
        voucherDate = d.Text2[0]->text();
    }
    dispatch::RptRajaus::unload();
    return result;
}

}  // namespace kx::bookkeeping
