#include "filings/vat/windows/frmAlvilmoitus.h"

#include "filings/vat/windows/vat_window_parts.h"
#include "platform/grid/spread_grid.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

frmAlvilmoitus::frmAlvilmoitus(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmAlvilmoitus"_s);
    setWindowTitle(u"Lähetetyn alv-ilmoituksen tiedot"_s);
    // A fixed dialog frame: no minimise or maximise button, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox;
    vaSpread3 = makeRecordGrid();
    vaSpread3->setColumnWidthChars(2, 28);
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    Text1->setFixedHeight(40);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(vaSpread3, 1);
    inner->addWidget(Text1);
    (new QVBoxLayout(this))->addWidget(frame);
    setFixedSize(540, 420);
}

void frmAlvilmoitus::showRecord(const RecordRows& rows, const QString& state) {
    showRecordRows(vaSpread3, rows);
    Text1->setPlainText(state);
    setModal(false);
    show();
    raise();
}

}  // namespace kx::filings::vat
