// The pay slip's opening: its data sources bound to the company, the checks
// that may refuse it, the first pay of an empty company, the pay types and
// the lists of its boxes, and the refresh of those lists.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/text.h"
#include "dispatch/handover.h"
#include "payroll/help_texts.h"
#include "payroll/income_types.h"
#include "payroll/pay_math.h"
#include "payroll/pay_rules.h"
#include "payroll/pay_store.h"
#include "payroll/upgrades.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/withholding.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/caption_rows.h"
#include "runtime/standard_icons.h"
#include "shell/MDIForm1.h"

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;

void Palkkaformi::Form_Load() {
    tag = u"startup"_s;
    core::LueIkkunanSijainti(kSection, this);
    prepareGrid();
    try {
        for (platform::DataControl* d : {&Data1, &Data2, &Data3, &Data4, &Data5, &Data6, &Data7})
            core::AsetaDataYhteys(*d);
        Data1.setRecordSource(
            u"Select erittelyid, rivinro, palkkaid, '', selitys, tulolaji, tili, kp, kpl, amk, "
            "mk,laskukentta, palkkalajiid From erittely WHERE palkkaid = 0 Order By RiviNro"_s);
        Data1.refresh();
        if (!openingChecks()) return;
        loadPayTypes();
        LueComboListat();
        for (int m = 1; m <= 12; ++m) Combo1[3]->addItem(QString::number(m));
        // The filled lists widen their boxes to their longest choice; a
        // canvas grown by it widens the window along.
        QWidget* canvas = findChild<QScrollArea*>()->widget();
        const int before = canvas->width();
        runtime::spreadRowsByCaptions(canvas);
        if (canvas->width() > before) resize(width() + canvas->width() - before, height());
        ForminLukitus(true);
        (void)Data2.recordset().field(u"VerotonLuontoisetu"_s);
        button(u"lista"_s)->setVisible(false);
        button(u"paivita"_s)->setVisible(false);
        button(u"lisaarivi"_s)->setEnabled(false);
        button(u"poistarivi"_s)->setEnabled(false);
        button(u"lajittele"_s)->setToolTip(u"Lajittele nimen mukaan"_s);
        Data3.refresh();
        if (Data3.recordset().eof() || !Data3.recordset().value(u"Maksupv"_s).toDate().isValid())
            dispatch::LatausKeskeytetty = true;
        PaivitaTulolajit(db());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        dispatch::LatausKeskeytetty = true;
    }
}

// Steps from the first year shown to the name list; false when the opening
// stops.
bool Palkkaformi::openingChecks() {
    Data5.refresh();
    db::Recordset& company = Data5.recordset();
    int firstYear = 2000;
    if (!company.eof() && !company.value(u"Vuosi"_s).isNull()) {
        firstYear = int(company.money(u"Vuosi"_s).toDouble());
        if (firstYear > QDate::currentDate().year() + 2 || firstYear < 2000) {
            ui::MsgBox(u"Tarkista yhtiötietoihin merkitty vuosiluku "_s +
                           QString::number(firstYear) + u"\r\n\r\nKeskeytys!"_s,
                       ui::style::Information);
            dispatch::LatausKeskeytetty = true;
            return false;
        }
    }
    if (!company.eof()) {
        const Money limit = company.money(u"TELRaja"_s);
        if (limit.isZero() || limit == *Money::parse(u"1200")) {
            Data5.database().execute(u"UPDATE Yhtio SET TELRaja = 60.57"_s);
            Data5.refresh();
        }
    }
    const bool yearNamed = !company.eof() && !company.value(u"Vuosi"_s).isNull();
    const int shownFrom = firstYearOfPaysShown(yearNamed ? firstYear : 0);
    Data2.setRecordSource(u"select * from Palkat where Maksupv >= #1/1/"_s +
                          QString::number(shownFrom) + u"# Order By PalkkaId"_s);
    lajittelu->clear();
    button(u"lajittele"_s)->setToolTip(kSortByName);
    Data2.refresh();
    Data3.refresh();
    Data6.refresh();
    db::Recordset& start = Data3.recordset();
    firstPay_.reset();
    // The missing payment date is told once, naming where it is entered,
    // though both the first pay and the shown years need it.
    bool toldNoStartDate = false;
    const auto tellNoStartDate = [&toldNoStartDate] {
        if (toldNoStartDate) return;
        toldNoStartDate = true;
        ui::MsgBox(startDataPaymentDateMissing(), ui::style::Information, u"Palkanlaskenta"_s);
    };
    if (Data2.recordset().recordCount() < 1) {
        FirstPay first;
        if (!start.eof()) {
            first.maksupv = start.value(u"Maksupv"_s).toDate();
            first.kuukausi = int(start.value(u"Kuukausi"_s).toInt());
            first.veropaivia = int(start.value(u"Veropaivia"_s).toInt());
            first.tyopaivia = int(start.value(u"Tyopaivia"_s).toInt());
            first.ajalta = start.value(u"Ajalta"_s).toText();
        }
        if (!first.maksupv.isValid()) {
            tellNoStartDate();
            first.maksupv = QDate::currentDate();
        }
        firstPay_ = first;
        Text4->setText(u"1"_s);
    } else {
        Data2.recordset().moveLast();
        Text4->setText(QString::number(Data2.recordset().absolutePosition() + 1));
    }
    const QDate last =
        firstPay_ ? firstPay_->maksupv : Data2.recordset().value(u"Maksupv"_s).toDate();
    QDate cutOff(2000, 1, 1);
    int startYear = 0;
    if (last.isValid() && last.year() < 1905) {
        startYear = 2000;
    } else if (last.isValid()) {
        cutOff = QDate(last.year(), last.month(), 1);
        const QDate startDate = start.eof() ? QDate() : start.value(u"Maksupv"_s).toDate();
        if (startDate.isValid())
            startYear = startDate.year();
        else
            tellNoStartDate();
    }
    if (startYear > 0 && startYear < shownFrom) {
        ui::MsgBox(
            u"Yhtiötiedoissa on vuosiluku "_s + QString::number(firstYear) +
                u". Se määrää, mistä vuodesta alkaen palkat näkyvät laskentaikkunalla.\r\n\r\n"
                "Palkanmaksun aloitustiedoissa on palkanmaksupäivän vuosiluku "_s +
                QString::number(startYear) +
                u".\r\n\r\nKorjaa joko yhtiötiedoissa oleva vuosi tai aloitustiedoissa "
                "oleva palkanmaksupäivä.\r\n\r\nKeskeytys!"_s,
            ui::style::Information, u"Palkanlaskenta"_s);
        dispatch::LatausKeskeytetty = true;
        return false;
    }
    Data4.setRecordSource(
        u"Select * From Palkansaajat Where (TyosuhteenPaatt IS NULL) OR TyosuhteenPaatt > #"_s +
        cutOff.toString(u"MM/dd/yyyy"_s) + u"# Order By Nimi"_s);
    Data4.refresh();
    TaytaComboPalkans();
    Data4.setRecordSource(kEmployeesAll);
    Data4.refresh();
    return true;
}

void Palkkaformi::loadPayTypes() {
    payTypes_.clear();
    for (db::Recordset rs = db().openRecordset(
             u"SELECT PalkkalajiId, PalkkalajiNro, Palkkalaji, Tulolaji, Laskentatapa, KTA1, "
             "Laskentaperuste FROM "
             "Palkkalajit WHERE Palkkalaji > '' ORDER BY PalkkalajiId"_s,
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        payTypes_.insert(
            rs.value(1).toText(),
            {rs.value(0).toInt(), rs.value(2).toText(), QString(), rs.value(3).toText(),
             rs.value(4).toText(), rs.value(5).toText(),
             rs.value(6).isNull() ? Money() : Money::fromReal(rs.value(6).toDouble())});
}

void Palkkaformi::LueComboListat() {
    try {
        DataKoodit.setDatabaseName(Data1.databaseName());
        DataKoodit.setConnect(Data1.connect());
        const bool english = core::KieliKoodi == u"UK";
        const QString nameField = english ? u"code_name"_s : u"KoodiNimi"_s;
        const QString textField = english ? u"code_text"_s : u"KoodiTeksti"_s;
        DataKoodit.setRecordSource(u"Select "_s + nameField + u","_s + textField + u" From "_s +
                                   (english ? u"codes"_s : u"Koodit"_s));
        DataKoodit.refresh();
        db::Recordset& rs = DataKoodit.recordset();
        if (rs.eof()) return;
        for (QComboBox* box : Combo1) {
            const QString boxTag = box->property("tag").toString();
            if (boxTag.size() <= 2) continue;
            const QString list = boxTag.mid(2).toUpper();
            if (list.contains(u'.')) continue;
            // A map lookup over the rows, never a criterion built of text.
            bool found = false;
            QString text;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                if (rs.value(0).toText() == list) {
                    found = true;
                    text = rs.value(1).toText();
                    break;
                }
            if (!found) continue;
            box->clear();
            box->addItem(QString());
            for (const QString& part : text.split(u'\n')) box->addItem(core::SiistiTeksti(part));
        }
    } catch (const platform::Error&) {
        // The lists after a failure keep what they had.
    }
}

// The settings texts of the lists live in the working folder, and only
// there: a tag is never taken as a path of its own.
QString Palkkaformi::settingsText(const QString& name) {
    return core::TyoKansio.isEmpty() ? name : QDir(core::TyoKansio).filePath(name);
}

void Palkkaformi::fillList(QComboBox* box, const QString& file) {
    const QString path = settingsText(file);
    QString text;
    if (core::TiedostoOlemassa(path)) {
        try {
            text = core::readTextFile(path);
        } catch (const platform::Error& e) {
            // A text that cannot be read leaves the list as it was.
            ui::MsgBox(e.text(), ui::style::Exclamation);
            return;
        }
    }
    box->setProperty("tag", file);
    box->clear();
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        box->addItem(core::SiistiTeksti(line));
}

void Palkkaformi::FormDataRefresh() {
    tag = u"startup"_s;
    try {
        Data5.refresh();
        Data3.refresh();
        Data4.refresh();
        Data6.refresh();
        loadPayTypes();
        fillList(Combo1[1], u"pankit.txt"_s);
        fillList(Combo1[2], u"verom.txt"_s);
        TaytaComboPalkans();
        fillList(Combo1[4], u"elake.txt"_s);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        dispatch::LatausKeskeytetty = true;
    }
}

}  // namespace kx::payroll
