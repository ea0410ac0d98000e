#include "bookkeeping/companies/KPitoYhtiot.h"

#include "bookkeeping/companies/company_admin.h"
#include "bookkeeping/companies/company_openers.h"
#include "dispatch/command_call.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/translation.h"
#include "dispatch/openers.h"
#include "dispatch/report_road.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"
#include "shell/command_dispatch.h"
#include "shell/program_kinds.h"
#include "runtime/controls.h"
#include "platform/db/recordset.h"
#include "core/error_handler.h"
#include "shell/shell_context.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

// The user's stop request, confirmed: Cancel withdraws it and the operation
// goes on.
bool stopRequested() {
    QApplication::processEvents();
    if (!dispatch::ToimintoKaynnissa) return false;
    if (platform::ui::MsgBox(u"Keskeytetäänkö käynnissä oleva toiminto?"_s,
                             style::OkCancel | style::Exclamation, u"Keskeytys"_s) ==
        platform::ui::answer::Ok)
        return true;
    dispatch::ToimintoKaynnissa = false;
    return false;
}

// A company file the database engine cannot open (a damaged file) is named
// in the administration list's question: Yes passes it by, No ends the list
// with the rows made so far.
bool skipUnopenedFile(const QString& file) {
    QApplication::restoreOverrideCursor();
    if (core::englishEdition())
        return platform::ui::MsgBox(u"Cannot open database "_s + file + u".\n\nContinue?"_s,
                                    style::YesNo | style::Exclamation) == platform::ui::answer::Yes;
    return platform::ui::MsgBox(u"Tiedosto/tietokanta "_s + file +
                                    u" ei toimi tietokoneessa olevilla tietokannan "
                                    "käsittelyohjelmilla. Tätä tietokantaa ei voi käyttää.\n\n"
                                    "Jatketaanko?"_s,
                                style::YesNo | style::Exclamation,
                                u"Kirjanpidon yhtiöiden/tietokantojen luettelo"_s) ==
           platform::ui::answer::Yes;
}

}  // namespace

KPitoYhtiot::KPitoYhtiot(bool english, QWidget* parent, bool administration)
    : QDialog(parent), administration_(administration), english_(english) {
    setObjectName(u"KPitoYhtiot"_s);
    setWindowTitle(administration ? (english ? u"Company administration"_s
                                             : u"Yhtiötietojen ylläpito"_s)
                                  : (english ? u"Select Company"_s : u"Yhtiön valinta"_s));
    auto* layout = new QVBoxLayout(this);
    Spread1 = new QTableWidget(0, 5, this);
    Spread1->setHorizontalHeaderLabels(
        english ? QStringList{u"File name"_s, u"Period"_s, u"Year"_s, u"No"_s, u"Company name"_s}
                : QStringList{u"Tiedosto"_s, u"Tilikausi"_s, u"Vuosi"_s, u"Nro"_s,
                              u"Yhtiön nimi"_s});
    Spread1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Spread1->setSelectionMode(QAbstractItemView::SingleSelection);
    Spread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Spread1->verticalHeader()->hide();
    Spread1->horizontalHeader()->setStretchLastSection(true);
    if (!administration)
        for (int c = 0; c < 3; ++c) Spread1->setColumnHidden(c, true);
    connect(Spread1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    layout->addWidget(Spread1);
    Panel3D2 = new QWidget(this);
    auto* buttons = new QHBoxLayout(Panel3D2);
    auto button = [&](const QString& fi, const QString& en, const QString& tip) {
        auto* b = new QPushButton(english ? en : fi, Panel3D2);
        if (english && !tip.isEmpty()) b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    Command3D1 = button(u"&Uusi yhtiö"_s, u"&New"_s, u"Create new company"_s);
    Command3D2 = button(u"P&oisto"_s, u"&Delete"_s, u"Delete database"_s);
    Command3D3 = button(u"&Huolto"_s, u"&Compact"_s, u"Repair and Compact database"_s);
    Command3D5 = button(u"&Yhtiötiedot"_s, u"&Edit"_s,
                        u"Edit company name and accounting period information"_s);
    Command3D6 = button(u"&Päivitys"_s, u"&Update"_s, u"Update database structure"_s);
    Command3D7 = button(u" &Uusi malli"_s, u"New &templ."_s, u"Create new template"_s);
    cmdExit = button(u"&Keskeytys"_s, u"&Cancel"_s, {});
    connect(Command3D1, &QPushButton::clicked, this, [this] { newDatabase(false); });
    connect(Command3D7, &QPushButton::clicked, this, [this] { newDatabase(true); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(Command3D3, &QPushButton::clicked, this, [this] { compactSelected(); });
    connect(Command3D5, &QPushButton::clicked, this, [this] { editSelected(); });
    connect(Command3D6, &QPushButton::clicked, this, [this] { updateSelected(); });
    // The stop button shows only while an operation runs; it asks the
    // operation to stop, it does not close the window.
    connect(cmdExit, &QPushButton::clicked, this, [] { dispatch::ToimintoKaynnissa = true; });
    cmdExit->hide();
    Panel3D2->setVisible(administration);
    layout->addWidget(Panel3D2);
    Panel3D3 = new QLabel(this);
    layout->addWidget(Panel3D3);
    resize(administration ? 640 : 273, 300);
    core::LueIkkunanSijainti(section(), this);
}

KPitoYhtiot::~KPitoYhtiot() { core::TallennaIkkunanSijainti(section(), this); }

QString KPitoYhtiot::section() const { return u"["_s + windowTitle() + u"]"_s; }

void KPitoYhtiot::setRows(const QList<CompanyRow>& rows, const QString& currentFile) {
    Spread1->setRowCount(static_cast<int>(rows.size()));
    const QString currentNumber = QFileInfo(currentFile).fileName().toUpper().mid(2, 2);
    for (int r = 0; r < rows.size(); ++r) {
        const CompanyRow& row = rows[r];
        const QStringList cells{row.file, row.periodTitle, row.year, row.number, row.name};
        for (int c = 0; c < 5; ++c) Spread1->setItem(r, c, new QTableWidgetItem(cells[c]));
        const bool current =
            administration_
                ? row.file.compare(QFileInfo(currentFile).fileName(), Qt::CaseInsensitive) == 0
                : !currentNumber.isEmpty() && row.number == currentNumber;
        if (current) Spread1->selectRow(r);
    }
    Spread1->resizeColumnToContents(0);
    Panel3D3->setText(english_ ? u"%1 companies"_s.arg(rows.size())
                               : u"%1 yhtiötä"_s.arg(rows.size()));
}

void KPitoYhtiot::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dispatch::ToimintoKaynnissa = true;
        if (administration_) return;  // a stop request, not a close
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        Spread1->currentRow() >= 0) {
        chooseRow(Spread1->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void KPitoYhtiot::chooseRow(int row) {
    if (row < 0 || !Spread1->item(row, 0)) return;
    chosen_ = Spread1->item(row, 0)->text();
    accept();
}

QString KPitoYhtiot::selectedFile() const {
    const int r = Spread1->currentRow();
    return r >= 0 && Spread1->item(r, 0) ? Spread1->item(r, 0)->text() : QString();
}

void KPitoYhtiot::refill() {
    setRows(HaeYhtiolista(core::TyoKansio, english_, skipUnopenedFile), core::TietokantaPolku);
}

void KPitoYhtiot::newDatabase(bool asTemplate) {
    dispatch::ToimintoKaynnissa = false;
    const int r = Spread1->currentRow();
    // Without a listed database to copy, the kind's shipped standard chart
    // is the source, so an emptied folder can still start a company.
    QString source = selectedFile();
    const QString sourceYear = r >= 0 && Spread1->item(r, 2) ? Spread1->item(r, 2)->text() : QString();
    QString sourceName = r >= 0 && Spread1->item(r, 4) ? Spread1->item(r, 4)->text() : QString();
    if (source.isEmpty()) {
        source = shell::templateDatabasePath(english_ ? u"BOOKK"_s : u"KIRJA"_s);
        sourceName = english_ ? u"Template 001"_s : u"Malliyhtiö 001"_s;
        if (!QFileInfo(source).isFile()) {
            platform::ui::MsgBox(english_ ? u"Select the database the new one is made from."_s
                                          : u"Valitse ensin tietokanta, jonka mukaan uusi "
                                            "tietokanta muodostetaan."_s,
                                 style::Information);
            return;
        }
    }
    const NewDatabasePlan plan =
        asTemplate ? planTemplate(source, sourceName, sourceYear) : planCompany(source, sourceName, sourceYear);
    if (plan.target.isEmpty()) return;
    if (platform::ui::MsgBox(plan.confirmation, style::YesNo | style::Exclamation, plan.title) !=
        platform::ui::answer::Yes)
        return;
    dispatch::ToimintoKaynnissa = false;
    cmdExit->show();
    for (QPushButton* b : {Command3D1, Command3D2, Command3D3, Command3D5, Command3D6, Command3D7})
        b->setEnabled(false);
    Spread1->setEnabled(false);
    const NewDatabase made = luoTietokanta(
        core::TyoKansio, source, plan.target, plan.name, plan.year, english_,
        [] { return stopRequested(); },
        [this](const QString& table) {
            Panel3D3->setText(table + (english_ ? u" - verifying..."_s
                                                : u" - tietojen tarkistus. Odota..."_s));
            QApplication::processEvents();
        });
    for (QPushButton* b : {Command3D1, Command3D2, Command3D3, Command3D5, Command3D6, Command3D7})
        b->setEnabled(true);
    Spread1->setEnabled(true);
    cmdExit->hide();
    Panel3D3->clear();
    if (made.done) {
        if (english_)
            platform::ui::MsgBox(u"New database created.\n\nDatabase = "_s + made.path,
                                 style::Information, u"Creating a new database"_s);
        else
            platform::ui::MsgBox(u"Tietokanta uutta yhtiötä varten muodostettu.\n\nYhtiönumero = "_s +
                                     plan.number + u"\nTietokanta = "_s + made.path,
                                 style::Information, u"Uuden yhtiön avaus"_s);
    } else if (!made.cancelled) {
        platform::ui::MsgBox(made.failure, style::Exclamation, plan.title);
    }
    refill();
    if (made.done)
        for (int row = 0; row < Spread1->rowCount(); ++row)
            if (Spread1->item(row, 0) &&
                Spread1->item(row, 0)->text().compare(plan.target, Qt::CaseInsensitive) == 0)
                Spread1->selectRow(row);
}

bool KPitoYhtiot::refusedAsPresent(const QString& target, bool asTemplate, const QString& title) {
    if (!core::TiedostoOlemassa(core::resolveFileCase(core::TyoPolku(target)))) return false;
    if (english_)
        platform::ui::MsgBox((asTemplate ? u"File  "_s : u"File "_s) + target +
                                 (asTemplate ? u" exists. Cannot create new template."_s
                                             : u" exists. Cannot create file for the new company."_s),
                             style::Exclamation, title);
    else
        platform::ui::MsgBox(u"Löytyi tiedosto: "_s + target +
                                 (asTemplate ? u". Uutta malliyhtiötä ei voi avata."_s
                                             : u". Uutta yhtiötä ei voi avata."_s),
                             style::Exclamation, title);
    return true;
}

KPitoYhtiot::NewDatabasePlan KPitoYhtiot::planCompany(const QString& source,
                                                      const QString& sourceName,
                                                      const QString& sourceYear) {
    NewDatabasePlan plan;
    plan.title = english_ ? u"Creating a new company"_s : u"Uuden yhtiön avaus"_s;
    plan.year = QString::number(QDate::currentDate().year());
    for (;;) {
        const std::optional<QString> answer = platform::ui::InputBox(
            english_ ? u"Enter the first financial year of the new company."_s
                     : u"Anna uuden yhtiön 1. tilivuosi."_s,
            english_ ? u"Year"_s : u"Tilivuosi"_s, plan.year);
        if (!answer || answer->trimmed().isEmpty()) return {};
        plan.year = answer->trimmed();
        if (uudenYhtionVuosiOk(plan.year)) break;
        if (english_)
            platform::ui::MsgBox(u"Year "_s + plan.year + u" - error."_s, style::Exclamation,
                                 u"The first financial year of the new company"_s);
        else
            platform::ui::MsgBox(u"Vuosiluku virheellinen."_s, style::Exclamation,
                                 u"Uuden yhtiön 1. tilivuosi"_s);
    }
    const QString target = vapaaYhtionimi(core::TyoKansio, english_ ? u"BK"_s : u"KP"_s, plan.year);
    if (target.isEmpty()) {
        platform::ui::MsgBox(english_ ? u"The last used company number is 99. New companies "
                                        "cannot be created."_s
                                      : u"Kirjanpidossa on avattu 99 yhtiötä. Uusia yhtiöitä "
                                        "ei voi tallentaa."_s,
                             style::Information, plan.title);
        return {};
    }
    plan.number = target.mid(2, 2);
    const std::optional<QString> answer = platform::ui::InputBox(
        english_ ? u"Enter the name of the new company."_s : u"Anna uuden yhtiön nimi."_s,
        english_ ? u"Company name"_s : u"Yhtiön nimi"_s,
        (english_ ? u"Company "_s : u"Yhtiö "_s) + plan.number);
    if (!answer || answer->trimmed().isEmpty()) return {};
    plan.name = answer->trimmed();
    if (refusedAsPresent(target, false, plan.title)) return {};
    const QString file = QFileInfo(source).fileName().toUpper();
    const bool fromCompany = file.startsWith(u"KP"_s) || file.startsWith(u"BK"_s);
    QString first;
    if (english_)
        first = fromCompany ? u"Creating new database. The Chart of Accounts is created similar "
                              "to the company '%1', year %2."_s.arg(sourceName, sourceYear)
                            : u"Creating new database. The Chart of Accounts is created from "
                              "selected company."_s;
    else
        first = fromCompany ? u"Luodaan tietokanta uutta yhtiötä varten. Tilikartta avataan "
                              "'%1':n vuoden %2' tilikartan mukaisena."_s.arg(sourceName, sourceYear)
                            : u"Luodaan tietokanta uutta yhtiötä varten. Tilikartta avataan "
                              "'%1' tilikartan mukaisena."_s.arg(sourceName);
    plan.confirmation =
        english_ ? first + u"\n\nCompany name = %1\nCompany no = %2\nDatabase = %3\nThe first "
                           "year = %4\n\nContinue?"_s.arg(plan.name, plan.number, target, plan.year)
                 : first + u"\n\nUuden yhtiön nimi = %1\nYhtiönumero = %2\nTietokanta = %3\n"
                           "1. tilivuosi = %4\n\nJatketaanko?"_s.arg(plan.name, plan.number,
                                                                    target, plan.year);
    plan.target = target;
    return plan;
}

KPitoYhtiot::NewDatabasePlan KPitoYhtiot::planTemplate(const QString& source,
                                                       const QString& sourceName,
                                                       const QString& sourceYear) {
    NewDatabasePlan plan;
    plan.title = english_ ? u"Creating a new template"_s : u"Uuden malliyhtiön avaus"_s;
    plan.year = QString::number(QDate::currentDate().year());
    const QString target = vapaaMallinimi(core::TyoKansio, english_);
    if (target.isEmpty()) {
        platform::ui::MsgBox(english_ ? u"The last used number of the template is 99. New "
                                        "template cannot be created."_s
                                      : u"Suurin käytössä oleva malliyhtiön numero on 99. Uusia "
                                        "malliyhtiöitä ei voi tallentaa."_s,
                             style::Information, plan.title);
        return {};
    }
    plan.number = target.mid(english_ ? 8 : 5, 3);
    plan.name = (english_ ? u"Template "_s : u"Malliyhtiö "_s) + plan.number;
    if (refusedAsPresent(target, true, plan.title)) return {};
    const bool fromCompany = QFileInfo(source).fileName().toUpper().startsWith(english_ ? u"BK"_s
                                                                                       : u"KP"_s);
    if (english_)
        plan.confirmation = u"Creating new database. The Chart of Accounts is created from "
                            "selected database.\n\nCompany name = %1\nCompany no = %2\n"
                            "Database = %3\nThe first year = %4\n\nContinue?"_s
                                .arg(plan.name, plan.number, target, plan.year);
    else if (fromCompany)
        plan.confirmation = u"Luodaan tietokanta uutta malliyhtiötä varten. Tilikartta avataan "
                            "'%1':n vuoden %2' tilikartan mukaisena.\n\nUuden malliyhtiön nimi = "
                            "%3\nYhtiönumero = %4\nTietokanta = %5\n\n\nJatketaanko?"_s
                                .arg(sourceName, sourceYear, plan.name, plan.number, target);
    else
        plan.confirmation = u"Luodaan tietokanta uutta malliyhtiötä varten. Tilikartta avataan "
                            "'%1':n tilikartan mukaisena.\n\nUuden yhtiön nimi = %2\n"
                            "Yhtiönumero = %3\nTietokanta = %4\n1. tilivuosi = %5\n\n"
                            "Jatketaanko?"_s.arg(sourceName, plan.name, plan.number, target,
                                                 plan.year);
    plan.target = target;
    return plan;
}

void KPitoYhtiot::deleteSelected() {
    dispatch::ToimintoKaynnissa = false;
    const int r = Spread1->currentRow();
    if (r < 0 || !Spread1->item(r, 0)) return;
    const QString file = Spread1->item(r, 0)->text();
    const QString year = Spread1->item(r, 2)->text();
    const QString company = Spread1->item(r, 4)->text();
    auto say = [this](const QString& fi, const QString& en, int icon, const QString& title) {
        return english_ ? core::TranslMsgBox(en, icon, title) : platform::ui::MsgBox(fi, icon, title);
    };
    if (file.compare(core::TiedostonimiPolusta(core::TietokantaPolku), Qt::CaseInsensitive) == 0) {
        say(u"Et voi poistaa käytössä olevaa tietokantaa.\r\n\r\nValitse ensin jokin toinen yhtiö "
            "tai tilivuosi ja yritä sen jälkeen uudelleen."_s,
            u"You cannot delete the database which is in use.\r\n\r\nPlease select another "
            "company or accounting period and try again."_s,
            style::Information, {});
        return;
    }
    const QString title = english_ ? u"Deleting database"_s : u"Kirjanpitotietojen poisto"_s;
    const int ask = style::YesNo | style::Critical | style::DefaultButton2;
    if (say(u"Yhtiö: %1\nTilikausi: %2\nTiedosto: %3\n\nHuom. Kun tiedosto poistetaan, poistuvat "
            "samalla kaikki yhtiön vuoden %2 kirjanpitotiedot.\n\nJatketaanko?"_s.arg(company, year, file),
            u"Company: %1\nAccounting period: %2\nFile: %3\n\nContinue?"_s.arg(company, year, file),
            ask, title) != platform::ui::answer::Yes)
        return;
    const QString backupName = file.left(file.size() - 3) + u"bak"_s;
    const QString backup = core::resolveFileCase(QDir(core::TyoKansio).filePath(backupName));
    if (QFileInfo::exists(backup) && QFileInfo(backup).size() == 0) QFile::remove(backup);
    const bool older = QFileInfo::exists(backup);
    QString fi = u"Tietokantatiedosto '%1' poistetaan.\nTiedosto säilytetään varmistuskopiona nimellä "
                 "'%2'"_s.arg(file, backupName);
    QString en = u"Database file '%1' will be deleted.\nThe backup file is saved by the name '%2'"_s.arg(
        file, backupName);
    if (older) {
        fi += u"\nEntinen samanniminen varmistuskopio poistetaan."_s;
        en += u"\nThe previous backup file with the same name will be deleted."_s;
    }
    if (say(fi + u"\n\nOletko varma?"_s, en + u"\n\nAre you sure?"_s, ask, title) !=
        platform::ui::answer::Yes)
        return;
    const QString failure = poistaTietokanta(core::TyoKansio, file, core::TietokantaPolku);
    if (!failure.isEmpty())
        platform::ui::MsgBox(failure, style::Exclamation, title);
    else
        say(u"Tietokanta/tiedosto: %1 poistettu."_s.arg(file),
            u"Database file: %1 is deleted."_s.arg(file), style::Exclamation, title);
    refill();
}

void KPitoYhtiot::compactSelected() {
    dispatch::ToimintoKaynnissa = false;
    const QString file = selectedFile();
    if (file.isEmpty()) return;
    const QString title = english_ ? u"Database service"_s : u"Tietokannan huolto"_s;
    const int ask = style::YesNo | style::Critical | style::DefaultButton2;
    const QString question =
        english_ ? u"Database Repair and Compact\n\nContinue?"_s
                 : u"Tämä toiminto tarkistaa ja tiivistää tietokannan '%1'.\n\nJatketaanko?"_s.arg(file);
    if (platform::ui::MsgBox(question, ask, title) != platform::ui::answer::Yes) return;
    QString path = core::resolveFileCase(QDir(core::TyoKansio).filePath(file));
    // A file another program holds open is not compacted under it.
    if (core::TarkistaTietokantatiedosto(path) != core::dbcheck::Ok) {
        platform::ui::MsgBox(u"Tietokanta %1 on käytössä. Tietokantaa ei voi tiivistää."_s.arg(file),
                             style::Exclamation, title);
        return;
    }
    Panel3D3->setText(english_ ? u"Database service. Wait..."_s
                               : u"Tietokannan huolto, tiedosto '%1'. Odota..."_s.arg(file));
    core::TiivistaJaKorjaa(path, true);
    QApplication::processEvents();
    platform::ui::MsgBox(english_ ? u"Database Repair and Compact Completed."_s
                                  : u"Tietokannan '%1' huolto suoritettu."_s.arg(file),
                         style::Information, title);
    refill();
}

void KPitoYhtiot::editSelected() {
    const int r = Spread1->currentRow();
    if (r < 0 || !Spread1->item(r, 0)) return;
    const CompanyRow row{Spread1->item(r, 0)->text(), Spread1->item(r, 1)->text(),
                         Spread1->item(r, 2)->text(), Spread1->item(r, 3)->text(),
                         Spread1->item(r, 4)->text()};
    // The edited database becomes the current one and stays so.
    valitseYhtio(row, core::TyoKansio, core::IniTiedosto, currentAccess());
    const QString current = core::resolveFileCase(QDir(core::TyoKansio).filePath(row.file));
    if (QFileInfo(core::TietokantaPolku).fileName().compare(row.file, Qt::CaseInsensitive) != 0)
        return;  // it did not open, or the user has no access: nothing to edit
    core::TietokantaPolku = current;
    int id = 0;
    try {
        platform::db::Database db = platform::db::Database::open(current, {.readOnly = true});
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT [ID] FROM %1"_s.arg(u"["_s + companyRecordNames(english_).table + u"]"_s),
            platform::db::RecordsetType::Snapshot);
        if (!rs.eof()) id = static_cast<int>(rs.value(0).toInt());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    shell::CommandArguments a;
    a.otsikko = english_ ? u"Edit Company name and accounting period"_s
                         : u"Yhtiön nimi- ja tilikausitiedot"_s;
    a.modal = 1;
    // The record is picked by its key, never by a name typed into the text.
    a.criterion = u"ID = %1"_s.arg(id);
    a.openCaption = english_ ? u"Company xxx name and accounting period"_s : u"Määrittelyt"_s;
    shell::SuoritaToiminto(a);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"Main_sub2") {
            runtime::setTag(window, u"Suljetaan"_s);
            window->close();
            delete window;
            break;
        }
    if (shell::MDIForm1* main = shell::MDIForm1::instance()) core::PaivitaTilarivi(main);
    refill();
}

void KPitoYhtiot::updateSelected() {
    const QString file = selectedFile();
    if (file.isEmpty()) return;
    if (!core::structureUpdateInstalled()) {
        dispatch::showNotBuilt(Command3D6->text().remove(u'&'), u"PaivitaTietokanta"_s);
        return;
    }
    QString path = core::resolveFileCase(QDir(core::TyoKansio).filePath(file));
    core::PaivitaTietokanta(path, u"show_msg"_s);
}

CompanyAccess currentAccess() {
    return companyAccess(core::TyoKansio, core::EtaPalvelu && shell::PalveluKayttaja,
                         shell::WindowsKayttaja);
}

bool valitseYhtio(const CompanyRow& row, const QString& folder, const QString& iniPath,
                  const CompanyAccess& access) {
    if (!access.allows(row.file)) {
        platform::ui::MsgBox(u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty "
                             "oikeuksia yhtiöihin."_s,
                             style::Exclamation);
        return false;
    }
    const QString path = core::resolveFileCase(QDir(folder).filePath(row.file));
    if (QFileInfo(path).fileName().compare(core::TiedostonimiPolusta(core::TietokantaPolku),
                                           Qt::CaseInsensitive) == 0)
        return false;
    try {
        platform::db::Database::open(path).close();
    } catch (const platform::Error&) {
        platform::ui::MsgBox(u"Tiedostoa ei voi avata: %1."_s.arg(row.file), style::Exclamation);
        return false;
    }
    core::TietokantaPolku = path;
    core::NykyinenYhtio = row.name;
    LastSelectedYear(iniPath, row.file.mid(2, 2), row.file.mid(4, 4));
    return true;
}

void registerCompanySelection() {
    const dispatch::Opener* existing = dispatch::findOpener(u"YhtionValinta"_s);
    const dispatch::Opener chart = existing ? *existing : dispatch::Opener{};
    dispatch::Opener opener;
    opener.open = [chart](const dispatch::OpenRequest& request) {
        if (request.argument == u"Tilit"_s)
            return chart.open ? chart.open(request) : dispatch::OpenResult{};
        if (request.argument != u"Yhtiö"_s && request.argument != u"Company"_s)
            return dispatch::OpenResult{};
        dispatch::ToimintoKaynnissa = false;
        if (IkkunatJaivatAuki()) return dispatch::OpenResult{};
        const bool english = core::englishEdition();
        const bool remote = core::EtaPalvelu && shell::PalveluKayttaja;
        const CompanyAccess access = currentAccess();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QList<CompanyRow> rows;
        try {
            rows = ValitseYhtioLista(
                core::TyoKansio, english, core::IniTiedosto, access,
                [english](const QString& file) {
                    const QString q =
                        english ? u"Cannot open database %1.\n\nContinue?"_s.arg(file)
                                : u"Tiedostoa ei voi avata: %1.\n\nJatketaanko?"_s.arg(file);
                    return platform::ui::MsgBox(q, style::YesNo | style::Information) ==
                           platform::ui::answer::Yes;
                });
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        if (rows.isEmpty()) {
            if (core::OhjelmaKoodi == u"BOOKK"_s)
                platform::ui::MsgBox(u"Company data not found. Open a new company from menu "
                                     "'Company administration'."_s,
                                     style::Exclamation);
            else if (core::OhjelmaKoodi == u"KIRJA"_s)
                platform::ui::MsgBox(
                    remote ? u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty oikeuksia "
                             "yhtiöihin."_s
                           : u"Yhtiötietoja ei löydy. Avaa uudet yhtiöt kohdasta "
                             "'Yhtiötietojen ylläpito'."_s,
                    style::Exclamation);
            return dispatch::OpenResult{};
        }
        KPitoYhtiot window(english, shell::MDIForm1::instance());
        window.setRows(rows, core::TietokantaPolku);
        window.exec();
        dispatch::OpenResult out;
        for (const CompanyRow& row : rows)
            if (row.file == window.chosenFile() &&
                valitseYhtio(row, core::TyoKansio, core::IniTiedosto, access)) {
                if (shell::MDIForm1* main = shell::MDIForm1::instance())
                    core::PaivitaTilarivi(main);
                core::TarkistaTietokantaversio();
                out.accepted = true;
            }
        return out;
    };
    opener.unload = chart.unload;
    dispatch::registerOpener(u"YhtionValinta"_s, opener);

    // The administration: the dispatcher has the list built first, then
    // shows the window modally.
    static QList<CompanyRow> listed;
    dispatch::Opener list;
    list.open = [](const dispatch::OpenRequest&) {
        listed.clear();
        const CompanyAccess access = currentAccess();
        for (const CompanyRow& row :
             HaeYhtiolista(core::TyoKansio, core::englishEdition(), skipUnopenedFile))
            if (row.number.isEmpty() || access.allows(row.file)) listed << row;
        return dispatch::OpenResult{};
    };
    dispatch::registerOpener(u"HaeYhtiolista"_s, list);
    dispatch::Opener admin;
    admin.open = [](const dispatch::OpenRequest&) {
        const bool english = core::englishEdition();
        KPitoYhtiot window(english, shell::MDIForm1::instance(), true);
        window.setRows(listed, core::TietokantaPolku);
        window.exec();
        dispatch::OpenResult out;
        // A file that does not open was named when the list was made; here
        // it is passed by, so a choice listed after it is still found.
        const QList<CompanyRow> rows =
            HaeYhtiolista(core::TyoKansio, english, [](const QString&) { return true; });
        for (const CompanyRow& row : rows)
            if (!window.chosenFile().isEmpty() && row.file == window.chosenFile() &&
                valitseYhtio(row, core::TyoKansio, core::IniTiedosto, currentAccess())) {
                if (shell::MDIForm1* main = shell::MDIForm1::instance())
                    core::PaivitaTilarivi(main);
                core::TarkistaTietokantaversio();
                out.accepted = true;
            }
        return out;
    };
    dispatch::registerOpener(u"KPitoYhtiot"_s, admin);
}

}  // namespace kx::bookkeeping
