#include "filings/efiling/frmLahetetyt.h"

#include "core/database.h"
#include "filings/efiling/tyvi_log.h"
#include "platform/grid/spread_grid.h"
#include "runtime/frm_tiedot.h"
#include "shell/MDIForm1.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

frmLahetetyt::frmLahetetyt(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmLahetetyt"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* menuBar = new QMenuBar(this);
    nayta = menuBar->addMenu(u"Näytä"_s);
    nayta->addAction(u"Näytä lähetetyt tiedot"_s, this, [this] { menuNayta_Click(); });
    vaSpread2 = new platform::grid::SpreadGrid(this);
    vaSpread2->setObjectName(u"vaSpread2"_s);
    vaSpread2->setColumnCount(6);
    vaSpread2->setRowCount(0);
    vaSpread2->setProtect(true);
    vaSpread2->setBlockLocked({-1, -1, -1, -1}, true);
    vaSpread2->setColumnWidthChars(2, 14);
    vaSpread2->setColumnWidthChars(5, 12);
    vaSpread2->setColumnWidthChars(6, 18);
    auto& events = vaSpread2->events();
    events.doubleClick = [this](const platform::grid::ClickEvent& e) {
        if (e.row > 0) menuNayta_Click();
    };
    events.rightClick = [this](const platform::grid::ClickEvent& e) {
        nayta->popup(vaSpread2->viewport()->mapToGlobal(e.pos));
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(vaSpread2);
    resize(640, 360);
}

void frmLahetetyt::HaeTyviLahetykset(const QString& lomakenumero) {
    vaSpread2->setRowCount(0);
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) || !db.isOpen()) return;
    QList<TyviLahetysRivi> rows;
    try {
        rows = efiling::HaeTyviLahetykset(db, lomakenumero);
    } catch (const std::exception&) {
        // A listing that fails leaves the grid empty; the window says nothing.
        return;
    }
    vaSpread2->setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const TyviLahetysRivi& row : rows) {
        ++r;
        const QString texts[] = {row.id,           row.kohdekausi, row.ilmoitusjakso,
                                 row.lomakenumero, row.lomake,     lahetysaikaTeksti(row.lahetysaika)};
        for (int c = 0; c < 6; ++c) vaSpread2->setText(c + 1, r, texts[c]);
    }
    if (r > 0) vaSpread2->setActiveCell(1, r);
}

void frmLahetetyt::menuNayta_Click() {
    const int row = vaSpread2->activeRow();
    if (row <= 0 || row > vaSpread2->rowCount()) return;
    const QString id = vaSpread2->text(1, row);
    QString content;
    platform::db::Database db;
    if (core::AvaaTietokanta(db) && db.isOpen()) {
        try {
            content = HaeTyviTallennettuAineisto(db, id);
        } catch (const std::exception&) {
            content.clear();
        }
    }
    runtime::frmTiedot text(this);
    text.setWindowTitle(u"Lähetetyt tiedot"_s);
    text.Text1->setPlainText(content);
    text.exec();
}

void naytaLahetetyt(const QString& lomakenumero, const QString& otsikko) {
    frmLahetetyt window(shell::MDIForm1::instance());
    window.setWindowTitle(otsikko);
    window.HaeTyviLahetykset(lomakenumero);
    window.exec();
}

}  // namespace kx::filings::efiling
