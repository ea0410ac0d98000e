#include "filings/employer/PVuosiIlmoitus.h"

#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace ui = kx::platform::ui;
using platform::grid::SpreadGrid;

namespace {

const QString kDefaultFile = u"Vuilm.txt"_s;

void layOut(SpreadGrid* grid, const QList<FieldDefinition>& fields, int columns) {
    grid->setRowCount(static_cast<int>(fields.size()));
    grid->setColumnCount(columns);
    grid->clearBlock({1, 1, -1, -1});
    for (int row = 1; row <= fields.size(); ++row) {
        grid->setText(1, row, fields[row - 1].code);
        grid->setText(2, row, fields[row - 1].description);
    }
    grid->setText(1, 0, u"Tunnus"_s);
    grid->setText(2, 0, u"Tieto"_s);
    for (int col = 3; col <= columns; ++col) grid->setText(col, 0, QString());
}

RecordGridData readGrid(const SpreadGrid* grid, int lastColumn) {
    RecordGridData data;
    const int rows = grid->lastDataRow();
    for (int row = 1; row <= rows; ++row) {
        data.codes << grid->text(1, row);
        data.descriptions << grid->text(2, row);
    }
    for (int col = 3; col <= lastColumn; ++col) {
        QStringList column;
        for (int row = 1; row <= rows; ++row) column << grid->text(col, row);
        data.columns << column;
    }
    return data;
}

}  // namespace

bool kysyKahdestaRyhmasta(QWidget* parent, const QString& text, const QString& list) {
    QDialog dialog(parent);
    dialog.setWindowTitle(ui::applicationTitle());
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    auto* box = new QPlainTextEdit(list, &dialog);
    box->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(u"Kopioi"_s, QDialogButtonBox::ActionRole);
    buttons->addButton(u"Kyllä"_s, QDialogButtonBox::YesRole);
    buttons->addButton(u"Ei"_s, QDialogButtonBox::NoRole)->setDefault(true);
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [list] { QGuiApplication::clipboard()->setText(list); });
    bool yes = false;
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton* b) {
        const auto role = buttons->buttonRole(b);
        if (role == QDialogButtonBox::ActionRole) return;
        yes = role == QDialogButtonBox::YesRole;
        dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(box);
    layout->addWidget(buttons);
    dialog.resize(520, 360);
    dialog.exec();
    return yes;
}

PVuosiIlmoitus::PVuosiIlmoitus(QWidget* parent) : QWidget(parent) {
    setObjectName(u"PVuosiIlmoitus"_s);
    auto* fileLabel = new QLabel(u"Hakemisto/tiedosto"_s, this);
    Text0 = new QLineEdit(this);
    Text0->setToolTip(u"Hakemisto ja tiedosto, johon tyvi-tiedot  kirjoitetaan"_s);
    auto* yearLabel = new QLabel(u"Palkanmaksuvuosi"_s, this);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    cmdNayta = new QPushButton(u"&Näytä ja tallenna"_s, this);
    cmdTallenna = new QPushButton(u"&Tallenna muutokset"_s, this);
    SSTab1 = new QTabWidget(this);
    vaSpread1 = new SpreadGrid;
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread2 = new SpreadGrid;
    vaSpread2->setObjectName(u"vaSpread2"_s);
    SSTab1->addTab(vaSpread1, u"Palkansaajakohtainen erittely"_s);
    SSTab1->addTab(vaSpread2, u"Yhteenveto"_s);
    for (SpreadGrid* grid : {vaSpread1, vaSpread2}) {
        grid->setColumnCount(3);
        grid->setColumnWidthChars(1, 6);
        grid->setColumnWidthChars(2, 38);
    }

    auto* top = new QGridLayout;
    top->addWidget(fileLabel, 0, 0);
    top->addWidget(Text0, 0, 1);
    top->addWidget(cmdNayta, 0, 2);
    top->addWidget(yearLabel, 1, 0);
    top->addWidget(Combo1, 1, 1, Qt::AlignLeft);
    top->addWidget(cmdTallenna, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    resize(820, 560);

    twoGroups = [this](const QString& text, const QString& list) {
        return kysyKahdestaRyhmasta(this, text, list);
    };
    connect(cmdNayta, &QPushButton::clicked, this, [this] { cmdNayta_Click(); });
    connect(cmdTallenna, &QPushButton::clicked, this, [this] { cmdTallenna_Click(); });
}

void PVuosiIlmoitus::Form_Load() {
    SSTab1->setCurrentIndex(0);
    cmdTallenna->setEnabled(false);
}

void PVuosiIlmoitus::InitForm(const QString& otsikko) {
    setWindowTitle(otsikko);
    asetustiedosto_ = core::TyoPolku(core::YhtionTiedosto(u"ELMATYVI.FLD"_s));
    const QString name = core::LueTiedostoAsetus(asetustiedosto_, u"Tiedostonimi"_s);
    Text0->setText(name.isEmpty() ? kDefaultFile : name);
    const int y = QDate::currentDate().addDays(-182).year();
    Combo1->clear();
    for (int year = y - 2; year <= y + 1; ++year) Combo1->addItem(QString::number(year));
    Combo1->setCurrentText(QString::number(y));
    Combo1->setEnabled(true);
    SSTab1->setCurrentIndex(0);
    asetteleTaulukot();
}

bool PVuosiIlmoitus::asetteleTaulukot() {
    bool number = false;
    const int year = Combo1->currentText().trimmed().toInt(&number);
    if (number && year < 2016 &&
        ui::MsgBox(u"Ohjelma tekee vuosi-ilmoituksen verottajan vuoden 2016 määrityksen mukaisena "
                   "(palkanmaksuvuosi 2016). Jos muodostat ilmoituksen sitä edeltäviltä vuosilta, "
                   "niin ilmoituksen tiedot eivät välttämättä ole ko. palkanmaksuvuoden "
                   "määrittelyn mukaiset.\r\n\r\nJatketaanko?"_s,
                   ui::style::YesNo | ui::style::Information) != ui::answer::Yes)
        return false;
    // The record columns of an earlier build go too, so that a build with
    // fewer records leaves none of the old ones behind.
    layOut(vaSpread1, recordDefinition(u"VSPSERIE"_s), 3);
    layOut(vaSpread2, recordDefinition(u"VSPSVYHT"_s), 3);
    return true;
}

void PVuosiIlmoitus::naytaTietueet(const VuosiIlmoitus& built) {
    const int records = static_cast<int>(built.records.size());
    vaSpread1->setColumnCount(std::max(3, records + 2));
    for (int n = 0; n < records; ++n) {
        vaSpread1->setText(n + 3, 0, built.names.value(n));
        vaSpread1->setColumnWidthChars(n + 3, 16);
        const QStringList& values = built.records[n];
        for (int row = 0; row < values.size(); ++row)
            vaSpread1->setText(n + 3, row + 1, values[row]);
    }
    for (int row = 0; row < built.summary.size(); ++row)
        if (!built.summary[row].isEmpty()) vaSpread2->setText(3, row + 1, built.summary[row]);
}

void PVuosiIlmoitus::cmdNayta_Click() {
    ilmoitustiedosto_.clear();
    ilmoitusvuosi_.clear();
    if (windowTitle() != u"Vuosi-ilmoitus palkoista") return;
    if (!asetteleTaulukot()) return;
    const QString folder = Text0->text().trimmed();
    if (folder != Text0->text()) Text0->setText(folder);
    const QString yearText = Combo1->currentText();
    const auto choice = vuosiIlmoitusTiedosto(folder, yearText, QDate::currentDate());
    if (!choice) return;
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) || !db.isOpen()) return;
    const int year = yearText.trimmed().toInt();
    VuosiIlmoitus built;
    try {
        built = MuodostaVuosiIlmoitus(db, year, QDateTime::currentDateTime(), twoGroups);
    } catch (const platform::Error& e) {
        // The build leaves the grids as they were laid out.
        core::KasitteleVirhe(e);
        return;
    }
    naytaTietueet(built);
    if (!built.complete) return;
    ilmoitustiedosto_ = choice->path;
    ilmoitusvuosi_ = QString::number(year);
    if (tallenna(choice->replaceConfirmed)) cmdTallenna->setEnabled(true);
}

RecordGridData PVuosiIlmoitus::earnerData() const {
    return readGrid(vaSpread1, std::max(3, vaSpread1->lastDataColumn()));
}

RecordGridData PVuosiIlmoitus::summaryData() const { return readGrid(vaSpread2, 3); }

bool PVuosiIlmoitus::tallenna(bool replaceConfirmed) {
    if (ilmoitustiedosto_.isEmpty() || ilmoitusvuosi_.isEmpty()) return false;
    const QString folder = core::KansioPolusta(ilmoitustiedosto_);
    if (!folder.isEmpty()) core::LuoKansio(folder);
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) || !db.isOpen()) return false;
    if (!TallennaVuosiIlmoitus(db, ilmoitusvuosi_.toInt(), ilmoitustiedosto_, earnerData(),
                               summaryData(), replaceConfirmed))
        return false;
    ui::MsgBox(u"Vuosi-ilmoitus muodostettu.\n\nTiedostonimi "_s + ilmoitustiedosto_,
               ui::style::Information, windowTitle());
    return true;
}

void PVuosiIlmoitus::cmdTallenna_Click() { tallenna(false); }

void PVuosiIlmoitus::closeEvent(QCloseEvent* event) {
    if (!asetustiedosto_.isEmpty())
        core::TallennaTiedostoAsetus(asetustiedosto_, u"Tiedostonimi"_s, Text0->text());
    QWidget::closeEvent(event);
}

}  // namespace kx::filings::employer
