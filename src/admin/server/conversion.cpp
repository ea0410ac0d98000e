#include "admin/server/conversion.h"

#include "admin/server/schema_names.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "platform/db/database_file.h"
#include "platform/db/odbc_connect.h"
#include "platform/db/pass_through.h"
#include "platform/db/recordset.h"

#include <QCollator>
#include <QDir>
#include "platform/error.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::server {

namespace db = platform::db;
using platform::Value;

namespace {

// The company name of a file, read as the kind reads its current database;
// the current database and the period text are put back afterwards.
QString companyNameOf(const QString& path, const QString& kind) {
    const QString savedPath = core::TietokantaPolku;
    const int savedKind = core::TietokantaTyyppi;
    const QString savedPeriod = core::TilikausiTeksti;
    core::TietokantaPolku = path;
    core::TietokantaTyyppi = 0;
    QString name = core::HaeYhtionNimi(kind);
    core::TietokantaPolku = savedPath;
    core::TietokantaTyyppi = savedKind;
    core::TilikausiTeksti = savedPeriod;
    return name == u"ERROR" ? QString() : name;
}

QStringList databaseFiles(const QString& folder, const QString& prefix) {
    QStringList names;
    const QStringList all = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& n : all)
        if (n.startsWith(prefix, Qt::CaseInsensitive) &&
            n.endsWith(db::databaseExtension(), Qt::CaseInsensitive))
            names << n;
    return names;
}

}  // namespace

const QList<InstallationKind>& installationKinds() {
    static const QList<InstallationKind> kinds{
        {u"PALKA"_s, u"PALKA"_s, u"Palkat"_s, u"Palkanlaskenta"_s, u"Palkat"_s},
        {u"LASKU"_s, u"LASKU"_s, u"Myynti"_s, u"Laskutus ja myyntireskontra"_s, u"Laskut"_s},
        {u"KIRJA"_s, u"KP"_s, u"Kirjanpito"_s, u"Kirjanpito"_s, u"KP"_s},
        {u"KIRJA"_s, u"MALLI"_s, u"Kirjanpito"_s, u"Kirjanpito"_s, u"Malli"_s},
        {u"OSTOT"_s, u"OSTOT"_s, u"Ostot"_s, u"Ostoreskontra"_s, u"Ostot"_s},
        {u"VESIL"_s, u"VESIL"_s, u"Zavudirezozu"_s, u"Vesilaskutus"_s, u"Vesilaskut"_s},
        {u"JASEN"_s, u"JASEN"_s, u"Jasenrekisteri"_s, u"Jäsenrekisteri"_s, u"Jasenrekisteri"_s},
        {u"SOPIM"_s, u"SOPIM"_s, u"Sopimuslaskutus"_s, u"Sopimuslaskutus"_s, u"Sopimuslaskut"_s},
        {u"INVOI"_s, u"INVOI"_s, u"Invoicing"_s, u"Invoicing"_s, u"Invoices"_s},
        {u"VUOKR"_s, u"VUOKR"_s, u"Vuokrat"_s, u"Vuokrat"_s, u"Vuokrat"_s},
    };
    return kinds;
}

QString installationFolder() {
    QDir dir(core::programFolder());
    dir.cdUp();
    return dir.absolutePath() + u'/';
}

QList<ListedCompany> listInstallation(const QString& root) {
    QList<ListedCompany> rows;
    for (const InstallationKind& k : installationKinds()) {
        const QString folder = QDir(root).filePath(k.folder);
        QStringList names = databaseFiles(folder, k.prefix);
        // The kind's main database leads its list.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].toUpper().contains(u"4700.MDB"_s)) {
                names.move(i, 0);
                break;
            }
        }
        int number = 0;
        for (const QString& n : names) {
            ListedCompany row;
            row.kind = &k;
            row.path = QDir(folder).filePath(n);
            row.company = companyNameOf(row.path, k.kind);
            row.number = QString::number(++number).rightJustified(4, u'0');
            rows << row;
        }
    }
    return rows;
}

QList<ListedCompany> listWorkingFolder(const QString& folder, const QString& kind) {
    static const InstallationKind none;
    const QString prefix = kind == u"KIRJA" ? u"KP"_s : kind;
    const InstallationKind* listed = &none;
    for (const InstallationKind& k : installationKinds())
        if (k.kind == kind && k.prefix == prefix) listed = &k;
    QList<ListedCompany> rows;
    int number = 0;
    for (const QString& n : databaseFiles(folder, prefix)) {
        ListedCompany row;
        row.kind = listed;
        row.path = QDir(folder).filePath(n);
        row.company = companyNameOf(row.path, kind);
        row.number = QString::number(++number).rightJustified(4, u'0');
        rows << row;
    }
    QCollator collator(QLocale(QLocale::Finnish, QLocale::Finland));
    std::stable_sort(rows.begin(), rows.end(), [&](const ListedCompany& a, const ListedCompany& b) {
        return collator.compare(a.company, b.company) < 0;
    });
    return rows;
}

QString registeredSchema(db::Database& server, const QString& kind, const QString& company,
                         int year) {
    try {
        return lookupCompanySchema(server, kind, company, year);
    } catch (const platform::Error&) {
        return {};
    }
}

int booksYear(const QString& companyFile) {
    try {
        db::Database file = db::Database::open(companyFile, {.exclusive = false, .readOnly = true});
        db::Recordset rs = file.openRecordset(u"SELECT [Kausi (Vuosi)], [Tilivuoden päättpv] FROM [Määrittelyt]"_s,
                                              db::RecordsetType::Snapshot);
        if (rs.eof()) return 0;
        const QString text = rs.value(u"Kausi (Vuosi)"_s).toText().trimmed();
        const platform::Value end = rs.value(u"Tilivuoden päättpv"_s);
        rs.close();
        file.close();
        bool ok = false;
        const int y = text.toInt(&ok);
        if (ok && text.size() == 4 && y > 0) return y;
        if (ok && text.size() == 2) return 2000 + y;
        if (!end.isNull() && end.toDate().isValid()) return end.toDate().year();
    } catch (const platform::Error&) {
    }
    return 0;
}

QString conversionRefusal(const QString& companyFile, const QString& kind,
                          const QString& connectText, int* year) {
    if (year) *year = 0;
    if (schemaFamily(kind).isEmpty())
        return u"Ohjelmalle "_s + kind + u" ei muodosteta palvelimen skeeman nimeä. Yhtiötä ei siirretty."_s;
    if (schemaFamily(kind) == u"BK") {
        const int y = booksYear(companyFile);
        if (y == 0)
            return u"Kirjanpidon tilivuotta ei saatu luettua tietokannasta "_s + companyFile +
                   u". Yhtiötä ei siirretty."_s;
        if (year) *year = y;
    }
    try {
        db::Database server = db::Database::openServer(connectText);
        const auto rows = db::passThrough(server, u"SELECT DATABASE()"_s);
        server.close();
        if (rows.empty() || !rows.front().front() || rows.front().front()->isEmpty())
            return u"ODBC-tietolähteellä ei ole oletustietokantaa, johon palvelimen yhtiöt "
                   u"(SCHEMANAMES) kirjataan. Anna tietokanta ODBC-tietolähteen asetuksissa tai "
                   u"kirjautumisessa. Yhtiötä ei siirretty."_s;
    } catch (const platform::Error& e) {
        return db::scrubOdbcSecrets(e.text());
    }
    return {};
}

bool schemaHoldsRows(db::Database& server, const QString& schema) {
    const auto tables = db::passThrough(
        server, u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"_s,
        {Value(schema)});
    for (const auto& t : tables) {
        if (!t.front()) continue;
        QString name = *t.front();
        QString s = schema;
        const QString qualified = u'`' + s.replace(u"`"_s, u"``"_s) + u"`.`"_s +
                                  name.replace(u"`"_s, u"``"_s) + u'`';
        if (!db::passThrough(server, u"SELECT 1 FROM "_s + qualified + u" LIMIT 1"_s).empty())
            return true;
    }
    return false;
}

QString fillAgainText(const QString& company, const QString& schema) {
    return u"Palvelimen tietokannassa "_s + schema + u" on jo yhtiön "_s + company +
           u" tietoja.\n\nTyhjennetäänkö sen taulut ja siirretäänkö tiedot uudelleen?"_s;
}

ConversionOutcome convertCompany(const QString& companyFile, const QString& company,
                                 const QString& kind, const QString& referencePath,
                                 const QString& connectText, const FillAgainQuestion& fillAgain) {
    ConversionOutcome out;
    int year = 0;
    out.message = conversionRefusal(companyFile, kind, connectText, &year);
    if (!out.message.isEmpty()) return out;
    bool heldRows = false;
    try {
        db::Database server = db::Database::openServer(connectText);
        const QString before = registeredSchema(server, kind, company, year);
        heldRows = !before.isEmpty() && schemaExists(server, before) && schemaHoldsRows(server, before);
        server.close();
    } catch (const platform::Error& e) {
        out.message = db::scrubOdbcSecrets(e.text());
        return out;
    }
    out.build = PaivitaPalvelinTietokanta(referencePath, connectText, company, kind, year);
    out.schema = out.build.schema;
    if (!out.build.done) {
        out.message = out.build.refusal;
        return out;
    }
    if (heldRows && !(fillAgain && fillAgain(company, out.schema))) {
        out.cancelled = true;
        return out;
    }
    out.transfer = SiirraTiedotPalvelimelle(companyFile, connectText, out.schema);
    if (!out.transfer.done) {
        out.message = out.transfer.failure;
        return out;
    }
    out.done = true;
    return out;
}

}  // namespace kx::admin::server
