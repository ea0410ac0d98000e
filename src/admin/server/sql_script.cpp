#include "admin/server/sql_script.h"

#include "admin/structure/structure_update.h"
#include "core/context.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/translation.h"
#include "platform/atomic_file.h"
#include "runtime/service_settings.h"
#include "platform/db/catalogue.h"
#include "platform/db/errors.h"
#include "platform/db/jet_format.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
namespace style = platform::ui::style;
using platform::Value;

namespace {

constexpr QChar Q = u'`';
const QString kCrLf = u"\r\n"_s;

// The payroll tables the web service keeps apart from the script.
bool leftOutOfPayroll(const QString& table) {
    static const QStringList left{u"kp-erittely"_s, u"palkkaryhmat"_s, u"tyosuhteet"_s,
                                  u"tyvi"_s, u"tyvilahetykset"_s};
    return left.contains(table.toLower());
}

QString quoted(const QString& name) { return Q + name + Q; }

// A text as a MySQL literal: the quote doubled and the backslash escaped, so
// that the server reads back exactly the text.
QString textLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (const QChar c : text) {
        if (c == u'\'') out += u"''"_s;
        else if (c == u'\\') out += u"\\\\"_s;
        else out += c;
    }
    out += u'\'';
    return out;
}

// "General number" with a point: no grouping, no trailing zeros.
QString generalNumber(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Int:
            return QString::number(v.toInt());
        case Value::Kind::Money: {
            QString s = v.toMoney().toText(4);
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
            return s == u"-0" ? u"0"_s : s;
        }
        case Value::Kind::Bool:
            return v.toBool() ? u"-1"_s : u"0"_s;
        default:
            return db::jet::formatNumber(v.toDouble(), u"General Number"_s, QLocale::c());
    }
}

bool isNumeric(db::FieldType t) {
    switch (t) {
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            return true;
        default:
            return false;
    }
}

// The column type, or the empty text for a type the script has none for.
QString columnType(const QString& table, const db::FieldDef& f) {
    switch (f.type) {
        case db::FieldType::Integer:
        case db::FieldType::Long:
            return u"INTEGER"_s;
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            if (table.compare(u"erittely"_s, Qt::CaseInsensitive) == 0 &&
                (f.name.compare(u"kpl"_s, Qt::CaseInsensitive) == 0 ||
                 f.name.compare(u"amk"_s, Qt::CaseInsensitive) == 0))
                return u"DECIMAL(14,4)"_s;
            return u"DECIMAL(12,2)"_s;
        case db::FieldType::Date:
            return u"DATE"_s;
        case db::FieldType::Text:
            return u"VARCHAR("_s + QString::number(f.size > 0 ? f.size : 255) + u')';
        case db::FieldType::Memo:
            return u"LONGTEXT"_s;
        case db::FieldType::Boolean:
            return u"TINYINT(1)"_s;
        default:
            return {};
    }
}

// One value of an INSERT's list.
QString valueText(const db::FieldDef& f, const Value& v) {
    if (f.name.compare(u"viivakoodi"_s, Qt::CaseInsensitive) == 0) return u"''"_s;
    if (v.isNull()) return u"Null"_s;
    if (f.type == db::FieldType::Boolean) return v.toBool() ? u"1"_s : u"0"_s;
    if (isNumeric(f.type)) return generalNumber(v);
    if (f.type == db::FieldType::Date)
        return u'\'' + v.toDate().toString(u"yyyy-MM-dd"_s) + u'\'';
    return textLiteral(v.toText());
}

// The default as a column modifier's value.
QString defaultText(const db::FieldDef& f) {
    const Value& v = f.defaultValue;
    if (v.isNull()) return {};
    if (f.type == db::FieldType::Boolean) return v.toBool() ? u"1"_s : u"0"_s;
    if (isNumeric(f.type) && v.isNumber()) return generalNumber(v);
    return textLiteral(v.toText());
}

// A payroll column's name: lower case, and "rivinro" is the service's "row".
QString payrollColumn(const QString& field) {
    const QString name = field.toLower();
    return name == u"rivinro" ? u"row"_s : name;
}

// The index's columns: the engine's sign of a descending column dropped,
// since the script's index has no order. The payroll form names them as its
// columns are named, so the index finds its renamed column.
QString indexColumns(const db::IndexDef& ix, bool payroll) {
    QStringList names;
    for (QString name : ix.fields) {
        if (name.startsWith(u'+') || name.startsWith(u'-')) name.remove(0, 1);
        name.remove(u'[');
        name.remove(u']');
        names << (payroll ? payrollColumn(name) : name);
    }
    return quoted(names.join(QString(Q) + u',' + Q));
}

QString line(const QString& name, const QString& definition) {
    return u' ' + quoted(name) + u' ' + definition + u',';
}

struct TableBlock {
    QString create;  // DROP and CREATE, ending with its CR LF
    QString scriptName;
};

const char* const kPalkansaajatExtra[] = {
    "palkat_ammattinimikkeet_keva_id INTEGER DEFAULT NULL",
    "palkat_ammattinimikkeet_tk_id INTEGER DEFAULT NULL", "ammattinimike2 VARCHAR(32) DEFAULT NULL"};
const char* const kPalkatExtra[] = {
    "matkakorvaus DECIMAL(12,2) DEFAULT NULL",   "ayjsmpros DECIMAL(12,2) DEFAULT NULL",
    "ayjsm DECIMAL(12,2) DEFAULT NULL",          "osaomttvakpros DECIMAL(12,2) DEFAULT NULL",
    "suojaosuus DECIMAL(12,2) DEFAULT NULL",     "lahdeverovahennys DECIMAL(12,2) DEFAULT NULL",
    "info0 VARCHAR(512) DEFAULT NULL",           "info1 VARCHAR(512) DEFAULT NULL"};

// " `name` definition," of one "name definition" text.
QString extraLine(const char* nameAndDefinition) {
    const QString text = QString::fromLatin1(nameAndDefinition);
    const qsizetype blank = text.indexOf(u' ');
    return line(text.left(blank), text.mid(blank + 1));
}

template <std::size_t N>
void appendExtras(QStringList& lines, const char* const (&extras)[N]) {
    for (const char* e : extras) lines << extraLine(e);
}

TableBlock createText(const db::TableDef& t, bool payroll, SqlScript& script) {
    const QString lowerName = t.name.toLower();
    TableBlock block;
    block.scriptName = payroll ? u"palkat_"_s + lowerName : t.name;
    QStringList lines;
    lines << u"DROP TABLE IF EXISTS "_s + quoted(block.scriptName) + u';' << QString()
          << u"CREATE TABLE "_s + quoted(block.scriptName) + u" ("_s;
    for (qsizetype i = 0; i < t.fields.size(); ++i) {
        const db::FieldDef& f = t.fields[i];
        QString type = columnType(t.name, f);
        if (type.isEmpty()) {
            script.problems << u"Tietokenttä "_s + t.name + u'.' + f.name + u". Tietotyyppiä "_s +
                                   QString::number(db::typeCode(f.type)) +
                                   u" ei ole määritelty."_s;
            type = u"NOT DEFINED"_s;
        }
        if (f.autoIncrement) type += u" AUTO_INCREMENT"_s;
        if (const QString d = defaultText(f); !d.isEmpty()) type += u" DEFAULT "_s + d;
        else if (payroll && type.contains(u"VARCHAR"_s)) type += u" DEFAULT ''"_s;
        lines << line(payroll ? payrollColumn(f.name) : f.name, type);
        if (payroll && i == 0) {
            lines << line(u"company_id"_s, u"INTEGER DEFAULT NULL"_s);
            if (lowerName == u"erittely")
                lines << line(u"palkkalajinro"_s, u"VARCHAR(10) DEFAULT NULL"_s);
        }
        if (payroll && i == t.fields.size() - 1) {
            if (lowerName == u"palkansaajat") appendExtras(lines, kPalkansaajatExtra);
            if (lowerName == u"palkat") appendExtras(lines, kPalkatExtra);
            lines << line(u"upd_timestamp"_s,
                          u"timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE "
                          u"CURRENT_TIMESTAMP"_s);
        }
    }
    for (const db::IndexDef& ix : t.indexes) {
        const QString kind = ix.primary  ? u"PRIMARY KEY"_s
                             : ix.unique ? u"UNIQUE"_s
                                         : u"INDEX"_s;
        lines << u' ' + kind + u" ("_s + indexColumns(ix, payroll) + u"),"_s;
    }
    if (payroll) lines << u" KEY  ("_s + quoted(u"company_id"_s) + u"),"_s;
    QString text = lines.join(kCrLf).trimmed();
    if (text.endsWith(u',')) text.chop(1);
    block.create = text + kCrLf + u") ENGINE=myisam DEFAULT CHARSET=latin1;"_s + kCrLf;
    return block;
}

QString payrollClosing(const QStringList& tables) {
    QStringList lines{
        QString(),
        u"-- UPDATE palkat_palkkalajit SET palkkalajinro = RIGHT(CONCAT('00', palkkalajinro), 3);"_s,
        QString(),
        u"-- UPDATE palkat_palkkalajit SET tulolaji = LEFT(tulolaji,3);"_s,
        QString(),
        u"-- UPDATE palkat_erittely t1 INNER JOIN palkat_palkkalajit t2 ON t1.palkkalajiid = "
        u"t2.palkkalajiid SET t1.palkkalajinro = t2.palkkalajinro;"_s,
        QString(),
        u"-- ALTER TABLE palkat_palkansaajat MODIFY COLUMN ammattikoodi VARCHAR(32) DEFAULT NULL;"_s,
        u"--"_s,
        u"-- Päivitetään ammattikoodit"_s,
        u"--"_s,
        u"-- UPDATE palkat_palkansaajat t1, palkat_ammattinimikkeet_tk t2 Set "
        u"t1.palkat_ammattinimikkeet_tk_id = t2.palkat_ammattinimikkeet_tk_id WHERE "
        u"t1.ammattikoodi = t2.ammattinimike_koodi;"_s,
        u"-- UPDATE palkat_palkansaajat t1, palkat_ammattinimikkeet_keva t2 Set "
        u"t1.palkat_ammattinimikkeet_keva_id = t2.palkat_ammattinimikkeet_keva_id WHERE "
        u"t1.ammattikoodi2 = t2.ammattinimike_koodi;"_s,
        QString(),
        QString(),
        QString()};
    for (const QString& t : tables)
        lines << u"ALTER TABLE "_s + t + u" CONVERT TO CHARACTER SET 'utf8' COLLATE 'utf8_swedish_ci';"_s;
    return lines.join(kCrLf) + kCrLf;
}

}  // namespace

bool hasSqlScriptForm(const QString& kind) {
    return kind == u"PALKA" || kind == u"LASKU" || kind == u"KIRJA" || kind == u"SOPIM";
}

SqlScript buildSqlScript(const db::Database& database, const QString& databaseName,
                         const QString& kind, const QDate& today) {
    SqlScript script;
    const bool payroll = kind == u"PALKA";
    const QString date = today.toString(u"yyyy-MM-dd"_s);
    QString text = u"-- CREATE DATABASE IF NOT EXISTS "_s + quoted(databaseName) + u';' + kCrLf +
                   u"-- USE "_s + quoted(databaseName) + u';' + kCrLf + kCrLf;
    QStringList converted;
    QString companyFields;
    QString companyValues;
    for (const QString& name : db::tableNames(database)) {
        if (payroll && leftOutOfPayroll(name)) continue;
        const db::TableDef t = db::tableDef(database, name);
        const TableBlock block = createText(t, payroll, script);
        converted << block.scriptName;
        text += kCrLf + block.create + kCrLf;
        const QString lowerName = t.name.toLower();
        const QString insert = u"INSERT INTO "_s + quoted(block.scriptName) + u" VALUES ("_s;
        db::Recordset rs = const_cast<db::Database&>(database).openRecordset(
            t.name, db::RecordsetType::Snapshot);
        while (!rs.eof()) {
            QStringList values;
            for (qsizetype i = 0; i < t.fields.size(); ++i) {
                values << valueText(t.fields[i], rs.value(t.fields[i].name));
                if (payroll && i == 0) {
                    values << u"1"_s;
                    if (lowerName == u"erittely") values << u"NULL"_s;
                }
            }
            if (payroll) {
                const int extra = lowerName == u"palkansaajat" ? 3 : lowerName == u"palkat" ? 8 : 0;
                for (int i = 0; i < extra; ++i) values << u"NULL"_s;
                values << u'\'' + date + u'\'';
            }
            const QString list = values.join(u", "_s);
            text += insert + list + u");"_s + kCrLf;
            if (payroll && lowerName == u"yhtio") {
                QStringList names;
                for (const db::FieldDef& f : t.fields) names << f.name.toLower();
                companyFields = names.join(u", "_s);
                companyValues = list;
            }
            rs.moveNext();
        }
        rs.close();
    }
    if (payroll) {
        text += payrollClosing(converted);
        // The company key that precedes the company number goes: the
        // service's company row has the number alone.
        companyFields.replace(u"yhtioid, "_s, QString());
        if (const qsizetype at = companyValues.indexOf(u"1, 1, "_s); at >= 0)
            companyValues.replace(at, 6, u"1, "_s);
        script.companyStatement = u"INSERT INTO "_s + quoted(u"company"_s) + u" (company_id, "_s +
                                  companyFields + u", upd_timestamp) VALUES ("_s + companyValues +
                                  u");"_s;
    }
    script.bytes = platform::encodeWindows1252(text);
    script.complete = script.problems.isEmpty();
    return script;
}

QString sqlScriptPath(const QString& databasePath) {
    if (!databasePath.contains(u".mdb"_s, Qt::CaseInsensitive)) return {};
    QString path = databasePath;
    return path.replace(u".mdb"_s, u".sql"_s, Qt::CaseInsensitive);
}

QString sqlScriptDatabaseName(const QString& databasePath) {
    QString name = QFileInfo(core::TiedostonimiPolusta(databasePath)).fileName().trimmed();
    return name.remove(u".mdb"_s);
}

QString webProgramsHost() {
    // The settings window's row first, then the program's INI file; the
    // program knows no host of its own.
    QString host = core::ReadUserSettingText(u"Web"_s, u"WebHost"_s).trimmed();
    QString path = core::IniTiedosto;
    QString section = u"Web"_s;
    if (host.isEmpty() && !path.isEmpty()) {
        try {
            host = core::LueAsetus(path, section, u"WebHost"_s).trimmed();
        } catch (const platform::Error&) {
            host.clear();
        }
    }
    return host;
}

QString webHostRefusal() {
    return u"Nettiohjelmien palvelinta ei ole asetettu, eikä mitään lähetetty. Merkitse "
           "palvelin kohtaan "_s +
           runtime::serviceSettingPlace(u"Web"_s, u"WebHost"_s) + u"."_s;
}

QString scriptNotAvailableMessage(const QString& kind) {
    QString program;
    if (kind == u"OSTOT") program = u"Ostoreskontraohjelma"_s;
    else if (kind == u"VUOKR") program = u"Vuokravalvontaohjelma"_s;
    else if (kind == u"VESIL") program = u"Vesilaskutusohjelma"_s;
    else if (kind == u"JASEN") program = u"Jäsenrekisteriohjelma"_s;
    else if (kind == u"KAUKO") program = u"Kaukolämpölaskutusohjelma"_s;
    return program + kCrLf + kCrLf +
           u"Tietokannan tietojen siirto. MS-Access -tietokanta ja tiedot siirretään "_s +
           (webProgramsHost().isEmpty() ? u"nettiohjelmien palvelimelle."_s
                                        : webProgramsHost() + u" -palvelimelle."_s) + kCrLf + kCrLf +
           u"Tietokannan konverson ei ole vielä käytettävissä tässä ohjelmaversiossa."_s;
}

bool MuodostaSqlSkripti(const QString& databasePath, QString& companyStatement) {
    const QString kind = core::OhjelmaKoodi;
    const bool english = core::KieliKoodi == u"UK";
    if (!hasSqlScriptForm(kind)) {
        platform::ui::MsgBox(scriptNotAvailableMessage(kind), style::Information);
        return false;
    }
    const QString scriptPath = sqlScriptPath(databasePath);
    if (!FileExists(databasePath)) {
        if (english)
            core::TranslMsgBox(u"File not found. Operation cancelled."_s + u" ("_s + databasePath +
                                   u')',
                               style::Critical);
        else
            platform::ui::MsgBox(u"Tietokantaa "_s + quoted(databasePath) + u" ei löydy.  Keskeytys!"_s,
                                 style::Critical);
        return false;
    }
    if (scriptPath.isEmpty()) {
        platform::ui::MsgBox(
            english ? core::TranslText(u"The database file name must end with .mdb; no script was "
                                       u"written."_s)
                    : u"Tietokannan nimen pitää päättyä .mdb, eikä skriptiä kirjoitettu: "_s +
                          databasePath,
            style::Critical);
        return false;
    }
    try {
        db::Database database = db::Database::open(databasePath, {.exclusive = false, .readOnly = true});
        SqlScript script = buildSqlScript(database, sqlScriptDatabaseName(databasePath), kind,
                                          QDate::currentDate());
        database.close();
        for (const QString& problem : script.problems)
            platform::ui::MsgBox(problem, style::Information, u"Tietokannan siirto"_s);
        if (!script.complete) return false;
        platform::writeFileAtomically(scriptPath, script.bytes);
        if (kind == u"PALKA") companyStatement = script.companyStatement;
        return true;
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(e.text(), style::Critical);
        return false;
    }
}

}  // namespace kx::admin::server
