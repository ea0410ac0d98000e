#include "payroll/outputs/pension_windows.h"

#include "core/database.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "dispatch/openers.h"
#include "dispatch/window_opener.h"
#include "payroll/files/bank_records.h"
#include "payroll/files/tel_report.h"
#include "payroll/outputs/window_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::payroll::outputs {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Value;

namespace {

const QString kSection = u"Asetukset"_s;

QString setting(const QString& file, const QString& key, const QString& fallback) {
    QString path = core::TyoPolku(file);
    QString section = kSection;
    return core::LueAsetus(path, section, key, fallback);
}

void keep(const QString& file, const QString& key, const QString& value) {
    core::TallennaAsetus(core::TyoPolku(file), kSection, key, value);
}

void say(const QString& text) { ui::MsgBox(text, ui::style::OkOnly); }

// The window's frame of labelled fields above its button, its caption and
// its record box.
QVBoxLayout* framedLayout(QWidget* window, QGroupBox* frame, QPushButton* button,
                          const QString& boxCaption, QPlainTextEdit* box) {
    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    auto* side = new QVBoxLayout;
    side->addWidget(button);
    side->addStretch();
    top->addLayout(side);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(top);
    layout->addWidget(new QLabel(boxCaption, window));
    layout->addWidget(box, 1);
    return layout;
}

QLineEdit* addRow(QGroupBox* frame, QGridLayout* grid, const QString& label, QWidget* control) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, frame), row, 0);
    grid->addWidget(control, row, 1);
    return qobject_cast<QLineEdit*>(control);
}

const QStringList kTelPayKinds = {u"RAHAPALKKA"_s,      u"ASUNTOETU"_s,  u"VAPAA ASUNTOETU"_s,
                                  u"AUTON KÄYTTÖETU"_s, u"RAVINTOETU"_s, u"PUHELINETU"_s,
                                  u"MUU LUONTOISETU"_s};

// The TEL employees of the year by name, with their TEL pay and events.
std::vector<files::TelEmployee> telEmployees(db::Database& database, int year) {
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    QList<Value> params;
    QStringList marks;
    for (const QString& kind : kTelPayKinds) {
        params << Value(kind);
        marks << u"?"_s;
    }
    params << Value(first) << Value(last);
    db::Recordset rs = database.openRecordset(
        u"SELECT Palkansaajat.HenkiloId, Palkansaajat.Nimi, Palkansaajat.Sotu, "
        "Palkansaajat.TyosuhteenAlku, Palkansaajat.TyosuhteenPaatt, SUM(Erittely.Mk) FROM "
        "((Palkat INNER JOIN Erittely ON Erittely.PalkkaId = Palkat.PalkkaId) INNER JOIN "
        "Palkkalajit ON Palkkalajit.PalkkalajiId = Erittely.PalkkalajiId) INNER JOIN "
        "Palkansaajat ON Palkansaajat.HenkiloId = Palkat.HenkiloId WHERE Palkat.ElmPerinta = "
        "'TEL' AND Palkkalajit.Verollisuus IN ("_s +
            marks.join(u", "_s) +
            u") AND Palkat.Maksupv >= ? AND Palkat.Maksupv <= ? GROUP BY Palkansaajat.HenkiloId, "
            "Palkansaajat.Nimi, Palkansaajat.Sotu, Palkansaajat.TyosuhteenAlku, "
            "Palkansaajat.TyosuhteenPaatt ORDER BY Palkansaajat.Nimi"_s,
        db::RecordsetType::Snapshot, params);
    std::vector<files::TelEmployee> out;
    std::vector<std::int64_t> ids;
    for (; !rs.eof(); rs.moveNext()) {
        ids.push_back(rs.value(0).toInt());
        out.push_back({core::KentanArvo(rs, 2, 10).toText(), core::KentanArvo(rs, 1, 10).toText(),
                       rs.value(3).toDate(), rs.value(4).toDate(),
                       core::KentanArvo(rs, 5, 7).toMoney(), {}});
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        db::Recordset events = database.openRecordset(
            u"SELECT ElTapahtumakoodi, AlkPv, PaattPv FROM Elaketapahtumat WHERE "
            "Elakejarjestelma = 'TEL' AND HenkiloId = ? AND AlkPv >= ? AND AlkPv <= ?"_s,
            db::RecordsetType::Snapshot, {Value(ids[i]), Value(first), Value(last)});
        for (; !events.eof(); events.moveNext())
            out[i].events.push_back({int(core::KentanArvo(events, 0, 7).toInt()),
                                     events.value(1).toDate(), events.value(2).toDate()});
    }
    return out;
}

}  // namespace

FrmTel::FrmTel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmTel"_s);
    setWindowTitle(u"Koneellinen TEL-Ilmoitus"_s);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    TxtKohdevuosi = addRow(frame, grid, u"Vuosiansioiden kohdevuosi:"_s, new QLineEdit(frame));
    TxtKohdevuosi->setMaxLength(4);
    Combo1 = new QComboBox(frame);
    Combo1->addItems({u"Alkamisilmoitus"_s, u"Vuosi-ilmoitus"_s, u"Päättymisilmoitus"_s,
                      u"Siirto TaEL:sta TEL:n piiriin"_s, u"Osastosiirto"_s,
                      u"Eläkeryhmäsiirto"_s});
    Combo1->setCurrentIndex(1);
    Combo1->setEnabled(false);
    addRow(frame, grid, u"Toimenpide:"_s, Combo1);
    // No length limit: a whole path names the file, and a cut one would
    // write somewhere else.
    TxtTiedosto = addRow(frame, grid, u"Tiedoston nimi:"_s, new QLineEdit(frame));
    TxtTiedosto->setMinimumWidth(300);
    txtRahayksikko = addRow(frame, grid, u"Rahayksikkö:"_s, new QLineEdit(frame));
    txtRahayksikko->setMaxLength(4);
    Command1 = new QPushButton(u"&Tallenna"_s, this);
    Text3 = newRecordBox(this);
    framedLayout(this, frame, Command1, u"TEL-aineisto"_s, Text3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmTel::Form_Load() {
    core::LueIkkunanSijainti(u"[FrmTel]"_s, this);
    guarded([this] {
        TxtTiedosto->setText(setting(kTelSettings, u"Hakemistonimi"_s, {}));
        txtRahayksikko->setText(setting(kTelSettings, u"Rahayksikkö"_s, u"EURO"_s));
    });
    TxtKohdevuosi->setText(QString::number(QDate::currentDate().year()));
}

void FrmTel::Command1_Click() {
    Text3->clear();
    MuodostaTelIlmoitus();
}

void FrmTel::MuodostaTelIlmoitus() { guarded([this] { build(); }); }

void FrmTel::build() {
    files::TelReportInput input;
    input.year = TxtKohdevuosi->text();
    input.action = Combo1->currentText();
    input.currency = txtRahayksikko->text();
    bool numeric = false;
    const int year = input.year.toInt(&numeric);
    std::vector<files::TelEmployee> employees;
    db::Database database;
    if (input.year.size() == 4 && numeric) {
        core::AvaaTietokanta(database);
        employees = telEmployees(database, year);
        if (!employees.empty()) {
            db::Recordset company = database.openRecordset(u"SELECT TELVakuutus FROM Yhtio"_s,
                                                           db::RecordsetType::Snapshot);
            if (company.eof()) {
                say(u"TEL-Vakuutuksen numero on pakollinen!"_s);
                return;
            }
            input.insuranceNumber = core::KentanArvo(company, 0, 10).toText();
        }
    }
    const files::TelReport report = files::buildTelReport(input, employees);
    Text3->setPlainText(report.text);
    if (!report.ok) {
        say(report.message);
        return;
    }
    const QString path = TxtTiedosto->text();
    files::writeRecordFile(path, report.text);
    say(u"Tiedot on tallennettu tiedostoon "_s + path);
}

void FrmTel::closeEvent(QCloseEvent* event) {
    guarded([this] {
        keep(kTelSettings, u"Hakemistonimi"_s, TxtTiedosto->text());
        keep(kTelSettings, u"Rahayksikkö"_s, txtRahayksikko->text());
    });
    core::TallennaIkkunanSijainti(u"[FrmTel]"_s, this);
    event->accept();
}

FrmLel::FrmLel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmLel"_s);
    setWindowTitle(u"Koneellinen LEL/TaEL-tilitys"_s);
    auto* frame = new QGroupBox(u"Määrittelyt"_s, this);
    auto* grid = new QGridLayout(frame);
    const auto locked = [frame] {
        auto* edit = new QLineEdit(frame);
        edit->setReadOnly(true);
        edit->setStyleSheet(u"background-color: #e0e0e0"_s);
        return edit;
    };
    txtAsiakasnumero = addRow(frame, grid, u" Asiakasnumero:"_s, locked());
    txtLyTunnus = addRow(frame, grid, u"LY-tunnus:"_s, locked());
    TxtYhtio = addRow(frame, grid, u"Yhtiö:"_s, locked());
    Txtpvm = addRow(frame, grid, u"Lähetyspäivä:"_s, new QLineEdit(frame));
    TxtMaksukk = addRow(frame, grid, u"Palkanmaksukuukausi:"_s, new QLineEdit(u"0200"_s, frame));
    TxtTiedosto = addRow(frame, grid, u"Tiedoston nimi:"_s, new QLineEdit(frame));
    TxtTiedosto->setMinimumWidth(300);
    Combo1 = new QComboBox(frame);
    Combo1->setEditable(true);
    Combo1->addItems({u"LEL"_s, u"TaEL"_s});
    addRow(frame, grid, u"Tilitys:"_s, Combo1);
    txtRahayksikko = addRow(frame, grid, u"Rahayksikkö:"_s, new QLineEdit(frame));
    Command1 = new QPushButton(u"&Tallenna"_s, this);
    Text3 = newRecordBox(this);
    framedLayout(this, frame, Command1, u"LEL/TaEL-aineisto"_s, Text3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void FrmLel::Form_Load() {
    core::LueIkkunanSijainti(u"[FrmLel]"_s, this);
    guarded([this] {
        db::Database database;
        core::AvaaTietokanta(database);
        db::Recordset company = database.openRecordset(
            u"SELECT LELTunnus, LYTunnus, Nimi FROM Yhtio"_s, db::RecordsetType::Snapshot);
        if (company.eof()) {
            say(u"Virhetilanne. Yhtiötietoja ei löydy!"_s);
            return;
        }
        txtAsiakasnumero->setText(core::KentanArvo(company, 0, 10).toText());
        txtLyTunnus->setText(core::KentanArvo(company, 1, 10).toText());
        TxtYhtio->setText(core::KentanArvo(company, 2, 10).toText());
        const QDate today = QDate::currentDate();
        Txtpvm->setText(today.toString(core::GetShortDateFormat()));
        TxtMaksukk->setText(today.toString(u"MMyy"_s));
        TxtTiedosto->setText(setting(kLelSettings, u"Hakemistonimi"_s, {}));
        Combo1->setCurrentText(setting(kLelSettings, u"Tilitys"_s, u"LEL"_s));
        txtRahayksikko->setText(setting(kLelSettings, u"Rahayksikkö"_s, u"EURO"_s));
        loaded_ = true;
    });
}

void FrmLel::Command1_Click() { say(u"Toimintaa ei ole määritelty."_s); }

void FrmLel::closeEvent(QCloseEvent* event) {
    // After a failed opening the fields hold nothing read from the file, so
    // the kept settings stay as they were.
    if (loaded_) {
        guarded([this] {
            keep(kLelSettings, u"Hakemistonimi"_s, TxtTiedosto->text());
            keep(kLelSettings, u"Tilitys"_s, Combo1->currentText());
            keep(kLelSettings, u"Rahayksikkö"_s, txtRahayksikko->text());
        });
    }
    core::TallennaIkkunanSijainti(u"[FrmLel]"_s, this);
    event->accept();
}

void registerPensionReportWindows() {
    static QPointer<FrmTel> tel;
    static QPointer<FrmLel> lel;
    dispatch::registerOpener(u"FrmTel"_s, dispatch::windowOpener(tel));
    dispatch::registerOpener(u"FrmLel"_s, dispatch::windowOpener(lel));
}

}  // namespace kx::payroll::outputs
