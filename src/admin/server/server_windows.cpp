#include "admin/server/server_windows.h"

#include "admin/server/schema_names.h"
#include "admin/statistics/usage_statistics.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "dispatch/company_files.h"
#include "platform/db/database_file.h"
#include "platform/db/odbc_connect.h"
#include "platform/db/pass_through.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/frm_odbc_login.h"
#include "runtime/handover.h"
#include "runtime/server_login.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::grid::SpreadGrid;

namespace {

const QString kTransferTitle = u"Tietojen siirto SQL-tietokantaan"_s;

ServerWindowHooks defaultHooks() {
    ServerWindowHooks h;
    h.login = [] {
        runtime::frmODBCLogin dialog;
        dialog.LoginDatabase();
        return dialog.bAccepted && !core::YhteysMerkkijono.isEmpty();
    };
    h.showReport = [](const QString& caption, const QString& text) {
        runtime::EditoriTiedosto.clear();
        runtime::frmEditor editor;
        editor.setWindowTitle(caption);
        editor.setMaxLength(0);
        editor.visibleBox()->setPlainText(text);
        editor.visibleBox()->setReadOnly(true);
        editor.resetChanged(editor.visibleBox());
        editor.exec();
    };
    return h;
}

// A login when none was made; the login dialog empties the current path,
// which is put back.
bool ensureLogin() {
    if (!core::YhteysMerkkijono.isEmpty()) return true;
    const QString saved = core::TietokantaPolku;
    const int savedKind = core::TietokantaTyyppi;
    const bool ok = serverWindowHooks().login && serverWindowHooks().login();
    core::TietokantaPolku = saved;
    core::TietokantaTyyppi = savedKind;
    return ok && !core::YhteysMerkkijono.isEmpty();
}

// A read-only list with its headings and column widths in characters.
SpreadGrid* grid(QWidget* parent, const QList<std::pair<QString, double>>& columns) {
    auto* g = new SpreadGrid(parent);
    g->setColumnCount(int(columns.size()));
    g->setRowCount(0);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        g->setText(int(i) + 1, 0, columns[i].first);
        g->setColumnWidthChars(int(i) + 1, columns[i].second);
    }
    g->setLocked(-1, -1, true);
    g->setProtect(true);
    return g;
}

// The outcome of one company for the user: the build's summary, the report
// when there is one, and a line for the status.
QString reportOutcome(const ConversionOutcome& out, const QString& file) {
    if (!out.build.done) return out.message;
    const ServerBuildReport& r = out.build.report;
    QString text = serverBuildReportText(withoutPassword(core::YhteysMerkkijono), r);
    const QString transfer = out.transfer.reportText(file);
    if (!transfer.isEmpty()) text += (text.isEmpty() ? QString() : u"\r\n\r\n"_s) + transfer;
    if (!text.isEmpty() && serverWindowHooks().showReport)
        serverWindowHooks().showReport(u"Tietokannan päivitys"_s, text);
    if (out.cancelled) return u"Tietoja ei siirretty."_s;
    return out.done ? out.transfer.summary : out.message;
}

// The build's summary, and its warning when existing columns differ.
void showBuildMessages(const ServerBuildReport& report, bool summary) {
    if (summary)
        platform::ui::MsgBox(serverBuildSummary(report), style::Exclamation, u"Tietokannan päivitys"_s);
    const QString warning = serverBuildWarning(report);
    if (!warning.isEmpty())
        platform::ui::MsgBox(warning, style::Exclamation, QString::fromUtf16(kServerBuildWarningTitle));
}

QString instructionText() {
    return u"TIETOKANTOJEN KONVERSIO -  Microsoft Access -97 tietokantojen muutos "
           u"SQL-palvelintietokannoiksi.\r\n\r\n"
           u"VALMISTELUT:\r\n"
           u"Asenna SQL-palvelin ja sen ODBC-tietolähde ennen käyttöä. Palvelin voi olla MariaDB "
           u"tai MySQL.\r\n\r\n"
           u"MITÄ ET VOI TEHDÄ:\r\n"
           u"Tämä toiminta ei asenna palvelinta eikä ODBC-tietolähdettä, eikä sillä voi muokata "
           u"tai poistaa palvelimelle luotuja tietokantoja.\r\n\r\n"
           u"TOIMI SEURAAVASTI:\r\n"
           u"1. Tarkista, että ohjelman tietokannat näkyvät kohdassa \"Ohjelman kansio ja "
           u"Access -tietokannat/tiedostot\".\r\n"
           u"2. Paina \"Avaa ODBC-yhteys\" ja kirjaudu palvelimelle.\r\n"
           u"3. Paina \"Muunna ->\": yhtiö rekisteröidään palvelimelle, sen tietokanta luodaan "
           u"ohjelman mallitietokannan mukaan ja tiedot siirretään."_s;
}

}  // namespace

ServerWindowHooks& serverWindowHooks() {
    static ServerWindowHooks hooks = defaultHooks();
    return hooks;
}

void resetServerWindowHooks() { serverWindowHooks() = defaultHooks(); }

// ---- frmDBConversion --------------------------------------------------------

frmDBConversion::frmDBConversion(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmDBConversion"_s);
    setWindowTitle(u"Tietokantojen konversio - Access97 -> SQL-palvelintietokannat"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setStyleSheet(u"background: palette(window);"_s);
    layout->addWidget(Text1, 1);
    auto* row = new QHBoxLayout;
    auto* frame1 = new QGroupBox(u"Ohjelman kansio ja Access -tietokannat/tiedostot"_s, this);
    auto* f1 = new QVBoxLayout(frame1);
    txtApplicationPath = new QLineEdit(frame1);
    txtApplicationPath->setReadOnly(true);
    vaSpread1 = grid(frame1, {{u"Yhtiön nimi"_s, 26}, {u"Tiedosto"_s, 18}, {u"Päivitetty"_s, 11},
                              {u"Koko"_s, 10}});
    f1->addWidget(txtApplicationPath);
    f1->addWidget(vaSpread1);
    auto* buttons = new QVBoxLayout;
    cmdConnect = new QPushButton(u"&Avaa ODBC-yhteys"_s, this);
    cmdConnect->setToolTip(u"Muodosta Access-tietokannasta SQL-tietokanta"_s);
    cmdCreateDB = new QPushButton(u"&Muunna ->"_s, this);
    cmdCreateDB->setToolTip(u"Muodosta Access-tietokannasta SQL-tietokanta"_s);
    buttons->addWidget(cmdConnect);
    buttons->addWidget(cmdCreateDB);
    buttons->addStretch();
    auto* frame4 = new QGroupBox(u"ODBC-tietolähde ja SQL-tietokannat"_s, this);
    auto* f4 = new QVBoxLayout(frame4);
    txtBackupPath = new QLineEdit(frame4);
    txtBackupPath->setReadOnly(true);
    vaSpread2 = grid(frame4, {{u"Yhtiön nimi"_s, 30}, {u"SQL-tietokanta"_s, 16}});
    f4->addWidget(txtBackupPath);
    f4->addWidget(vaSpread2);
    row->addWidget(frame1, 1);
    row->addLayout(buttons);
    row->addWidget(frame4, 1);
    layout->addLayout(row, 2);
    lblFolder = new QLabel(this);
    lblStatus = new QLabel(this);
    layout->addWidget(lblFolder);
    layout->addWidget(lblStatus);
    resize(853, 590);
    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
    connect(cmdCreateDB, &QPushButton::clicked, this, [this] { cmdCreateDB_Click(); });
}

void frmDBConversion::Form_Load() {
    Text1->setPlainText(instructionText());
    txtApplicationPath->setText(core::TyoKansio);
    lblFolder->setText(u"Kansio: "_s + core::TyoKansio);
    Tietokannat_taulukkoon();
}

void frmDBConversion::Tietokannat_taulukkoon() {
    const QList<ListedCompany> rows = listWorkingFolder(txtApplicationPath->text(), core::OhjelmaKoodi);
    vaSpread1->setRowCount(int(rows.size()));
    const QLocale locale(QLocale::Finnish, QLocale::Finland);
    for (int i = 0; i < rows.size(); ++i) {
        const QFileInfo info(rows[i].path);
        vaSpread1->setText(1, i + 1, rows[i].company);
        vaSpread1->setText(2, i + 1, info.fileName());
        vaSpread1->setText(3, i + 1, locale.toString(info.lastModified().date(), QLocale::ShortFormat));
        vaSpread1->setText(4, i + 1, locale.toString(info.size()));
    }
    // What "Muunna ->" converts is the current company: its row is the one
    // selected to begin with.
    if (const int current = rowOfFile(core::TietokantaPolku)) vaSpread1->setActiveCell(1, current);
}

int frmDBConversion::rowOfFile(const QString& path) const {
    const QFileInfo file(path);
    if (path.isEmpty() ||
        QDir(file.absolutePath()).canonicalPath() != QDir(txtApplicationPath->text()).canonicalPath())
        return 0;
    for (int row = 1; row <= vaSpread1->rowCount(); ++row)
        if (vaSpread1->text(2, row).compare(file.fileName(), Qt::CaseInsensitive) == 0) return row;
    return 0;
}

void frmDBConversion::showServerCompanies(db::Database& server) {
    std::vector<db::PassThroughRow> rows;
    try {
        rows = db::passThrough(server, u"SELECT COMPANYNAME, SCHEMANAME FROM SCHEMANAMES ORDER BY ID"_s);
    } catch (const platform::Error&) {
        rows.clear();  // no company registered yet
    }
    vaSpread2->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        vaSpread2->setText(1, i + 1, rows[i][0].value_or(QString()));
        vaSpread2->setText(2, i + 1, rows[i][1].value_or(QString()));
    }
}

void frmDBConversion::cmdConnect_Click() {
    const QString saved = core::TietokantaPolku;
    if (core::HaeYhtionNimi() == u"ERROR") {
        platform::ui::MsgBox(u"Yhtiön nimen haku epäonnistui. Tietokanta "_s + saved,
                             style::Information, kTransferTitle);
        return;
    }
    if (!ensureLogin()) return;
    try {
        db::Database server = db::Database::openServer(core::YhteysMerkkijono);
        txtBackupPath->setText(withoutPassword(core::YhteysMerkkijono));
        showServerCompanies(server);
        server.close();
        lblStatus->setText(u"Yhteys palvelimeen avattu."_s);
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(db::scrubOdbcSecrets(e.text()), style::Critical, kTransferTitle);
    }
    core::TietokantaPolku = saved;
    core::TietokantaTyyppi = 0;
}

void frmDBConversion::cmdCreateDB_Click() {
    const QString saved = core::TietokantaPolku;
    const QString company = core::HaeYhtionNimi();
    if (company == u"ERROR") {
        platform::ui::MsgBox(u"Yhtiön nimen haku epäonnistui. Tietokanta "_s + saved,
                             style::Information, kTransferTitle);
        return;
    }
    // The conversion works on the current company alone: another row
    // selected is not converted in its place.
    const int selected = vaSpread1->activeRow();
    if (rowOfFile(saved) && selected >= 1 && selected <= vaSpread1->rowCount() &&
        selected != rowOfFile(saved)) {
        platform::ui::MsgBox(u"Valittu tietokanta "_s + vaSpread1->text(2, selected) +
                                 u" ei ole nykyinen tietokanta. Muunnetaan vain nykyinen "
                                 u"tietokanta "_s +
                                 saved + u"; avaa valitun yhtiön tietokanta ensin."_s,
                             style::Exclamation, kTransferTitle);
        return;
    }
    if (!ensureLogin()) return;
    const QString refusal = conversionRefusal(saved, core::OhjelmaKoodi, core::YhteysMerkkijono);
    if (!refusal.isEmpty()) {
        platform::ui::MsgBox(refusal, style::Exclamation, kTransferTitle);
        core::TietokantaPolku = saved;
        core::TietokantaTyyppi = 0;
        return;
    }
    const QString question =
        u"Tämä toiminta luo SQL-tietokannan ja siirtää tiedot nykyisestä tietokannasta uuteen "
        u"tietokantaan.\n\nYhtiö: "_s +
        company + u"\n\nNykyinen tietokanta: "_s + saved + u"\nUuden tietokannan ODBC-yhteys: "_s +
        withoutPassword(core::YhteysMerkkijono);
    if (platform::ui::MsgBox(question, style::OkCancel + style::Information, kTransferTitle) !=
        answer::Ok)
        return;
    const ConversionOutcome out = convertCompany(
        saved, company, core::OhjelmaKoodi, dispatch::referenceDatabase(), core::YhteysMerkkijono,
        [](const QString& c, const QString& schema) {
            return platform::ui::MsgBox(fillAgainText(c, schema), style::YesNo + style::Question,
                                        kTransferTitle) == answer::Yes;
        });
    if (out.build.done)
        showBuildMessages(out.build.report, true);
    else
        platform::ui::MsgBox(out.message, style::Critical, kTransferTitle);
    lblStatus->setText(reportOutcome(out, saved));
    if (out.build.done) core::SkeemaNimi = out.schema;
    core::SkeemaErotin.clear();
    try {
        db::Database server = db::Database::openServer(core::YhteysMerkkijono);
        showServerCompanies(server);
    } catch (const platform::Error&) {
        // The outcome above has said what went wrong.
    }
    core::TietokantaPolku = saved;
    core::TietokantaTyyppi = 0;
}

// ---- frmSQLDbConversion -----------------------------------------------------

frmSQLDbConversion::frmSQLDbConversion(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmSQLDbConversion"_s);
    setWindowTitle(u"Tietokantojen hallinta"_s);
    setWindowFlag(Qt::Window);
    root = installationFolder();
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout;
    cmdNayta = new QPushButton(u"Näytä tietokannat"_s, this);
    cmbCreateDb = new QPushButton(u"Luo SQL/ODBC-tietokanta ja siirrä tiedot - valittu yhtiö"_s, this);
    cmbCreateDbAll = new QPushButton(u"Luo SQL/ODBC-tietokanta ja siirrä tiedot - kaikki"_s, this);
    panel->addWidget(cmdNayta);
    panel->addWidget(cmbCreateDb);
    panel->addWidget(cmbCreateDbAll);
    panel->addStretch();
    layout->addLayout(panel);
    vaSpread1 = grid(this, {{u"Ohjelmisto"_s, 26}, {u"Yhtiön nimi"_s, 24}, {u"Tiedosto"_s, 34},
                            {u"SQL/ODBC Tunnus"_s, 16}, {u"SQL/ODBC Yhtiön numero"_s, 22},
                            {u"Tilanne"_s, 44}});
    layout->addWidget(vaSpread1, 1);
    StatusBar1 = new QLabel(u"Tietokantojen luonti ja tiedon siirto"_s, this);
    layout->addWidget(StatusBar1);
    resize(1280, 742);
    connect(cmdNayta, &QPushButton::clicked, this, [this] { cmdNayta_Click(); });
    connect(cmbCreateDb, &QPushButton::clicked, this, [this] { cmbCreateDb_Click(); });
    connect(cmbCreateDbAll, &QPushButton::clicked, this, [this] { cmbCreateDbAll_Click(); });
}

void frmSQLDbConversion::cmdNayta_Click() {
    rows_ = listInstallation(root);
    vaSpread1->setRowCount(int(rows_.size()));
    if (rows_.isEmpty()) {
        QStringList patterns;
        for (const InstallationKind& k : installationKinds())
            patterns << QDir(root).filePath(k.folder) + u'/' + k.prefix + u"*"_s +
                            db::databaseExtension();
        const QString text = statistics::notFoundInPlacesMessage(
            u"Yhtiöiden tietokantoja ei löytynyt."_s, patterns);
        StatusBar1->setText(u"Yhtiöiden tietokantoja ei löytynyt."_s);
        platform::ui::MsgBox(text, style::Information, windowTitle());
        return;
    }
    for (int i = 0; i < rows_.size(); ++i) {
        const ListedCompany& r = rows_[i];
        vaSpread1->setText(1, i + 1, r.kind->display);
        vaSpread1->setText(2, i + 1, r.company);
        vaSpread1->setText(3, i + 1, r.path);
        vaSpread1->setText(4, i + 1, r.kind->stem);
        vaSpread1->setText(5, i + 1, r.number);
        vaSpread1->setText(6, i + 1, QString());
    }
    NaytaTilanne();
}

void frmSQLDbConversion::NaytaTilanne() {
    if (!ensureLogin()) return;
    try {
        db::Database server = db::Database::openServer(core::YhteysMerkkijono);
        for (int i = 0; i < rows_.size(); ++i) {
            // The schema is the company's registered one, whatever its place
            // in the listing.
            const QString kind = rows_[i].kind->kind;
            const QString schema = registeredSchema(
                server, kind, rows_[i].company,
                schemaFamily(kind) == u"BK" ? booksYear(rows_[i].path) : 0);
            if (!schema.isEmpty())
                vaSpread1->setText(6, i + 1, u"Tietokanta: "_s + schema + u"  "_s + rows_[i].company);
        }
    } catch (const platform::Error& e) {
        StatusBar1->setText(db::scrubOdbcSecrets(e.text()));
    }
    core::TietokantaTyyppi = 0;
}

bool frmSQLDbConversion::SiirraTiedot(int row) {
    if (row < 1 || row > rows_.size()) return false;
    const ListedCompany& r = rows_[row - 1];
    const int pressed = platform::ui::MsgBox(
        u"Ohjelmisto: "_s + r.kind->display + u"\nYhtiö: "_s + r.company + u"\nTiedosto: "_s +
            r.path + u"\n\nSiirretäänkö tiedot SQL-tietokantaan?"_s,
        style::YesNo + style::Information, u"Tietojen siirto"_s);
    if (pressed != answer::Yes) return false;
    if (!ensureLogin()) return false;
    // The company file's own reference beside it, else the kind's.
    QString reference = core::resolveFileCase(core::KansioPolusta(r.path) + u"Update.mdb"_s);
    if (!QFileInfo(reference).isFile())
        reference = core::shippedDataFolder() + u"templates/"_s + r.kind->kind + u"/Update.mdb"_s;
    const QString saved = core::TietokantaPolku;
    const ConversionOutcome out = convertCompany(
        r.path, r.company, r.kind->kind, reference, core::YhteysMerkkijono,
        [](const QString& c, const QString& schema) {
            return platform::ui::MsgBox(fillAgainText(c, schema), style::YesNo + style::Question,
                                        u"Tietojen siirto"_s) == answer::Yes;
        });
    if (out.build.done) showBuildMessages(out.build.report, false);
    const QString shown = reportOutcome(out, r.path);
    StatusBar1->setText(shown);
    vaSpread1->setText(6, row,
                       out.done ? shown
                       : out.build.done ? u"Tietokanta luotu. Tiedon siirto keskeytyi."_s
                                        : shown);
    core::TietokantaPolku = saved;
    core::TietokantaTyyppi = 0;
    return out.done;
}

void frmSQLDbConversion::cmbCreateDb_Click() { SiirraTiedot(vaSpread1->activeRow()); }

void frmSQLDbConversion::cmbCreateDbAll_Click() {
    if (!ensureLogin()) return;
    for (int row = 1; row <= rows_.size(); ++row) {
        if (!SiirraTiedot(row)) {
            StatusBar1->setText(u"Toiminta keskeytynyt."_s);
            return;
        }
    }
    core::TietokantaTyyppi = 0;
}

void frmSQLDbConversion::closeEvent(QCloseEvent* event) {
    // The window goes; the program and the user's open work stay.
    runtime::SuljeOdbc();
    event->accept();
}

}  // namespace kx::admin::server
