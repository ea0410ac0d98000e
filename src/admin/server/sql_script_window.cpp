// frmSQLScript and the openers of the three server windows.

#include "admin/server/server_windows.h"
#include "admin/server/sql_statements.h"
#include "core/context.h"
#include "dispatch/company_files.h"
#include "dispatch/openers.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
namespace style = platform::ui::style;

namespace {

QPlainTextEdit* box(QWidget* parent) {
    auto* b = new QPlainTextEdit(parent);
    b->setLineWrapMode(QPlainTextEdit::NoWrap);
    return b;
}

// The reference script of a kind, made from its reference structure.
QString referenceScriptOf(const QString& kind) {
    const QString path = core::shippedDataFolder() + u"templates/"_s + kind + u"/Update.mdb"_s;
    if (!QFileInfo(path).isFile()) return {};
    try {
        db::Database d = db::Database::open(path, {.exclusive = false, .readOnly = true});
        const QString text = referenceScriptText(d);
        d.close();
        return text;
    } catch (const platform::Error&) {
        return {};
    }
}

}  // namespace

frmSQLScript::frmSQLScript(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmSQLScript"_s);
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // The window speaks the edition's language.
    const bool english = core::KieliKoodi == u"UK"_s;
    setWindowTitle(english ? u"SQLScript"_s : u"SQL-lauseet"_s);
    cmdRetrieveScripts = new QPushButton(
        english ? u"Retrieve CREATE TABLE and CREATE INDEX SQL Scripts - from UPDATE.MDB"_s
                : u"Hae CREATE TABLE- ja CREATE INDEX -lauseet - UPDATE.MDB:stä"_s,
        this);
    cmdRetrieveCurrentScripts = new QPushButton(
        english ? u"Retrieve CREATE TABLE and CREATE INDEX SQL Scripts - from Current MDB"_s
                : u"Hae CREATE TABLE- ja CREATE INDEX -lauseet - nykyisestä tietokannasta"_s,
        this);
    cmdLueLauseet = new QPushButton(english ? u"Show the SQL statement at the cursor."_s
                                            : u"Näytä kursorin kohdalla oleva sql-lause."_s,
                                    this);
    buttons->addWidget(cmdRetrieveScripts);
    buttons->addWidget(cmdRetrieveCurrentScripts);
    buttons->addWidget(cmdLueLauseet);
    layout->addLayout(buttons);
    txtSQL = box(this);
    layout->addWidget(txtSQL, 2);
    auto* references = new QGridLayout;
    const std::pair<QPlainTextEdit**, QString> boxes[] = {
        {&txtSQLPalkat, u"Palkat"_s},   {&txtSQLLaskut, u"Laskut"_s}, {&txtSQLKirjanpito, u"Kirjanpito"_s},
        {&txtSQLOstot, u"Ostot"_s},     {&txtSQLVesi, u"Vesi"_s},     {&txtSQLVuokrat, u"Vuokrat"_s}};
    int column = 0;
    for (const auto& [target, label] : boxes) {
        references->addWidget(new QLabel(label, this), 0, column);
        *target = box(this);
        (*target)->setReadOnly(true);
        references->addWidget(*target, 1, column++);
    }
    layout->addLayout(references, 1);
    resize(1000, 700);
    connect(cmdRetrieveScripts, &QPushButton::clicked, this, [this] { cmdRetrieveScripts_Click(); });
    connect(cmdRetrieveCurrentScripts, &QPushButton::clicked, this,
            [this] { cmdRetrieveCurrentScripts_Click(); });
    connect(cmdLueLauseet, &QPushButton::clicked, this, [this] { cmdLueLauseet_Click(); });
}

void frmSQLScript::Form_Load() {
    txtSQLPalkat->setPlainText(referenceScriptOf(u"PALKA"_s));
    txtSQLLaskut->setPlainText(referenceScriptOf(u"LASKU"_s));
    txtSQLKirjanpito->setPlainText(referenceScriptOf(u"KIRJA"_s));
    txtSQLOstot->setPlainText(referenceScriptOf(u"OSTOT"_s));
}

void frmSQLScript::showScriptOf(const QString& path) {
    txtSQL->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        platform::ui::MsgBox(u"Tietokantaa "_s + path + u" ei löydy."_s, style::Information,
                             windowTitle());
        return;
    }
    try {
        db::Database d = db::Database::open(path, {.exclusive = false, .readOnly = true});
        const ServerScript script = RetrieveScripts(d);
        d.close();
        txtSQL->setPlainText(script.text);
        QGuiApplication::clipboard()->setText(script.text);
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(e.text(), style::Critical, windowTitle());
    }
}

void frmSQLScript::cmdRetrieveScripts_Click() { showScriptOf(dispatch::referenceDatabase()); }

void frmSQLScript::cmdRetrieveCurrentScripts_Click() { showScriptOf(core::TietokantaPolku); }

void frmSQLScript::cmdLueLauseet_Click() {
    const StatementSpan span = LueLause(txtSQL->toPlainText(), txtSQL->textCursor().position());
    QTextCursor c = txtSQL->textCursor();
    c.setPosition(span.start);
    c.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    txtSQL->setTextCursor(c);
    platform::ui::MsgBox(span.statement.isEmpty() ? u"Kursorin kohdalla ei ole SQL-lausetta."_s
                                                  : span.statement,
                         style::Information, windowTitle());
}

namespace {

// One window of each kind at a time, loaded on its first opening.
template <typename Window>
dispatch::Opener windowOpener() {
    static QPointer<Window> window;
    return {[](const dispatch::OpenRequest& request) {
                if (!window) {
                    window = new Window;
                    window->setAttribute(Qt::WA_DeleteOnClose);
                    if constexpr (requires { window->Form_Load(); }) window->Form_Load();
                }
                if (request.show == dispatch::ShowKind::Modeless ||
                    request.show == dispatch::ShowKind::Modal) {
                    window->show();
                    window->raise();
                    window->activateWindow();
                }
                return dispatch::OpenResult{};
            },
            [] {
                if (window) window->close();
            }};
}

}  // namespace

void registerServerWindows() {
    dispatch::registerOpener(u"frmDBConversion"_s, windowOpener<frmDBConversion>());
    dispatch::registerOpener(u"frmSQLDbConversion"_s,
                             windowOpener<frmSQLDbConversion>());
    dispatch::registerOpener(u"frmSQLScript"_s, windowOpener<frmSQLScript>());
}

}  // namespace kx::admin::server
