#include "bookkeeping/companies/company_files.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

QString upperName(const QString& name) { return QFileInfo(name).fileName().toUpper(); }

QString extensionUpper() { return platform::db::databaseExtension().toUpper(); }

int number(const QString& digits) { return digits.toInt(); }

// The names in folder (not its subfolders) whose upper-case form passes test.
QStringList scan(const QString& folder, const std::function<bool(const QString&)>& test) {
    // Every file is looked at, so that the extension matches in any case.
    QStringList out;
    for (const QString& e : QDir(folder).entryList(QDir::Files)) {
        const QString n = e.toUpper();
        if (n.endsWith(extensionUpper()) && test(n) && !out.contains(n)) out << n;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The file of folder named name in any letter case.
QString actualPath(const QString& folder, const QString& upper) {
    for (const QString& e : QDir(folder).entryList(QDir::Files))
        if (e.toUpper() == upper) return QDir(folder).filePath(e);
    return QDir(folder).filePath(upper);
}

struct RecordTexts {
    bool hasRow = false;
    int id = 0;
    QString name, title, year;
    bool hasDates = false;
};

RecordTexts readRecord(Database& db, const CompanyRecordNames& r) {
    Recordset rs = db.openRecordset(u"SELECT * FROM %1"_s.arg(sqlName(r.table)),
                                    RecordsetType::Snapshot);
    RecordTexts t;
    if (rs.eof()) return t;
    auto text = [&](const QString& f) {
        const Value v = rs.value(f);
        return v.isNull() ? QString() : v.toText();
    };
    t.hasRow = true;
    t.id = static_cast<int>(rs.value(u"ID"_s).toInt());
    t.name = text(r.name);
    t.title = text(r.periodTitle);
    t.year = text(r.period);
    t.hasDates = !rs.value(r.start).isNull() && !rs.value(r.end).isNull();
    return t;
}

void writeField(Database& db, const CompanyRecordNames& r, int id, const QString& field,
                const QString& value) {
    db.execute(u"UPDATE %1 SET %2 = ? WHERE [ID] = ?"_s.arg(sqlName(r.table), sqlName(field)),
               {value, id});
}

// Fills a record's empty texts with their defaults; returns the row as
// stored afterwards.
RecordTexts completeRecord(Database& db, const CompanyRecordNames& r, const QString& fileYear,
                           const QString& defaultName) {
    RecordTexts t = readRecord(db, r);
    if (!t.hasRow) {
        db.execute(u"INSERT INTO %1 (%2) VALUES (?)"_s.arg(sqlName(r.table), sqlName(r.name)),
                   {defaultName.isEmpty() ? Value() : Value(defaultName)});
        t = readRecord(db, r);
    } else if (t.name.isEmpty() && !defaultName.isEmpty()) {
        writeField(db, r, t.id, r.name, defaultName);
        t.name = defaultName;
    }
    if (!fileYear.isEmpty()) {
        if (t.title.isEmpty()) {
            writeField(db, r, t.id, r.periodTitle, fileYear);
            t.title = fileYear;
        }
        if (t.year.isEmpty()) {
            writeField(db, r, t.id, r.period, fileYear);
            t.year = fileYear;
        }
        // A record without its accounting year would leave the voucher
        // window no dates to check against: it gets the period's year.
        if (!t.hasDates && core::VainNumeroita(t.year) && t.year.size() == 4) {
            const int y = t.year.toInt();
            db.execute(u"UPDATE %1 SET %2 = ?, %3 = ? WHERE [ID] = ? AND %2 IS NULL AND %3 IS NULL"_s
                           .arg(sqlName(r.table), sqlName(r.start), sqlName(r.end)),
                       {QDate(y, 1, 1), QDate(y, 12, 31), t.id});
            t.hasDates = true;
        }
    }
    return t;
}

}  // namespace

const CompanyRecordNames& companyRecordNames(bool english) {
    static const CompanyRecordNames fi{u"Määrittelyt"_s,       u"Yhtiön nimi"_s,
                                       u"Kausi (Vuosi)"_s,     u"Kausi otsikoissa"_s,
                                       u"Tilivuoden alkupv"_s, u"Tilivuoden päättpv"_s};
    static const CompanyRecordNames en{u"Company"_s,    u"CompanyName"_s, u"Period"_s,
                                       u"PeriodTitle"_s, u"AccPeriod1"_s, u"AccPeriod2"_s};
    return english ? en : fi;
}

bool KantanimiOk(const QString& name) {
    const QString n = upperName(name);
    if (n.size() != 12 || !n.endsWith(extensionUpper())) return false;
    if (!n.startsWith(u"KP"_s) && !n.startsWith(u"BK"_s)) return false;
    if (!core::VainNumeroita(n.mid(2, 6))) return false;
    return number(n.mid(2, 2)) >= 1 && number(n.mid(4, 4)) >= 1990;
}

bool MallinimiOk(const QString& name, bool english) {
    const QString n = upperName(name);
    if (!n.endsWith(extensionUpper())) return false;
    if (english)
        return n.size() == 15 && n.startsWith(u"TEMPLATE"_s) && core::VainNumeroita(n.mid(8, 3));
    return n.size() == 12 && n.startsWith(u"MALLI"_s) && core::VainNumeroita(n.mid(5, 3));
}

NextYearName seuraavanVuodenNimi(const QString& currentPath, bool english) {
    const QString n = upperName(currentPath);
    NextYearName out;
    auto fail = [&] {
        out.failure = english
                          ? u"Invalid database file name '%1'. Cannot create database for next "
                            "accounting period."_s.arg(QFileInfo(currentPath).fileName())
                          : u"Yhtiön tietokantanimi on virheellinen '%1'. Yhtiölle ei voi avata "
                            "seuraavan vuoden tilejä."_s.arg(QFileInfo(currentPath).fileName());
        return out;
    };
    QString prefix, yearText;
    int width = 4;
    if (n.size() == 12) {
        prefix = n.left(4);
        yearText = n.mid(4, 4);
    } else if (n.size() == 10) {
        prefix = n.left(2);
        yearText = n.mid(2, 4);
    } else if (n.size() == 8) {
        prefix = n.left(2);
        yearText = n.mid(2, 2);
        width = 2;
    } else {
        return fail();
    }
    if (!core::VainNumeroita(yearText) || !n.endsWith(extensionUpper())) return fail();
    int next = yearText.toInt() + 1;
    if (width == 2) next %= 100;
    out.year = u"%1"_s.arg(next, width, 10, QLatin1Char('0'));
    out.name = prefix + out.year + extensionUpper();
    return out;
}

QString vapaaYhtionimi(const QString& folder, const QString& prefix, const QString& year) {
    const QStringList present = scan(folder, [&](const QString& n) {
        return KantanimiOk(n) && n.startsWith(prefix.toUpper());
    });
    for (int c = 1; c <= 99; ++c) {
        const QString part = prefix.toUpper() + u"%1"_s.arg(c, 2, 10, QLatin1Char('0'));
        const bool taken = std::any_of(present.begin(), present.end(),
                                       [&](const QString& n) { return n.startsWith(part); });
        if (!taken) return part + year + platform::db::databaseExtension().toUpper();
    }
    return {};
}

QString vapaaMallinimi(const QString& folder, bool english) {
    const QStringList present = templateFiles(folder, english);
    const QString stem = english ? u"TEMPLATE"_s : u"MALLI"_s;
    int highest = 0;
    for (const QString& n : present) highest = std::max(highest, n.mid(stem.size(), 3).toInt());
    if (highest >= 99) return {};
    return stem + u"%1"_s.arg(highest + 1, 3, 10, QLatin1Char('0')) + extensionUpper();
}

bool uudenYhtionVuosiOk(const QString& year) {
    return year.size() == 4 && core::VainNumeroita(year) && year.toInt() >= 2001 &&
           year.toInt() <= 2099;
}

bool CompanyAccess::allows(const QString& fileName) const {
    if (!accessText) return true;
    return accessText->toLower().contains(upperName(fileName).left(4).toLower());
}

CompanyAccess companyAccess(const QString& folder, bool remoteUser, const QString& userName) {
    CompanyAccess a;
    if (!remoteUser) return a;
    QString path = QDir(folder).filePath(u"usersdatabases.txt"_s);
    QString section = u"Databases"_s;
    a.accessText = QFileInfo::exists(path) ? core::LueAsetus(path, section, userName.toLower())
                                           : QString();
    return a;
}

QStringList companyFiles(const QString& folder, bool english) {
    const QString prefix = english ? u"BK"_s : u"KP"_s;
    return scan(folder, [&](const QString& n) { return n.startsWith(prefix) && KantanimiOk(n); });
}

QStringList templateFiles(const QString& folder, bool english) {
    return scan(folder, [&](const QString& n) { return MallinimiOk(n, english); });
}

QList<CompanyRow> HaeYhtiolista(const QString& folder, bool english,
                                const std::function<bool(const QString&)>& skip) {
    const CompanyRecordNames& r = companyRecordNames(english);
    const QString word = english ? u"Company "_s : u"Yhtiö "_s;
    QList<CompanyRow> out;
    QStringList names = companyFiles(folder, english);
    names += templateFiles(folder, english);
    for (const QString& file : names) {
        const bool company = KantanimiOk(file);
        CompanyRow row;
        row.file = file;
        row.number = company ? file.mid(2, 2) : QString();
        try {
            Database db = Database::open(actualPath(folder, file));
            const RecordTexts t =
                completeRecord(db, r, company ? file.mid(4, 4) : QString(), word + row.number);
            row.name = t.name;
            if (company) {
                row.periodTitle = t.title;
                row.year = t.year;
            }
        } catch (const platform::Error&) {
            if (skip && skip(file)) continue;
            break;
        }
        out << row;
    }
    return out;
}

QList<CompanyRow> ValitseYhtioLista(const QString& folder, bool english, const QString& iniPath,
                                    const CompanyAccess& access,
                                    const std::function<bool(const QString&)>& skip) {
    const CompanyRecordNames& r = companyRecordNames(english);
    QStringList names;
    for (const QString& n : companyFiles(folder, english))
        if (access.allows(n)) names << n;
    QList<CompanyRow> out;
    for (qsizetype i = 0; i < names.size();) {
        const QString number = names[i].mid(2, 2);
        qsizetype end = i;
        while (end < names.size() && names[end].mid(2, 2) == number) ++end;
        QString ini = iniPath;
        QString section = u"LastSelectedYear"_s;
        const QString remembered =
            iniPath.isEmpty() ? u"0000"_s : core::LueAsetus(ini, section, number, u"0000"_s);
        QString chosen = names[end - 1];
        for (qsizetype k = i; k < end; ++k)
            if (names[k].mid(4, 4) == remembered) {
                chosen = names[k];
                break;
            }
        i = end;
        try {
            Database db = Database::open(actualPath(folder, chosen));
            const RecordTexts t = completeRecord(db, r, chosen.mid(4, 4), QString());
            out << CompanyRow{chosen, t.title, t.year, number, t.name};
        } catch (const platform::Error&) {
            if (skip && skip(chosen)) continue;
            break;
        }
    }
    return out;
}

void LastSelectedYear(const QString& iniPath, const QString& number, const QString& year) {
    core::TallennaAsetus(iniPath, u"LastSelectedYear"_s, number, year);
}

QList<PeriodEntry> tilikaudet(const QString& currentPath, bool english) {
    const CompanyRecordNames& r = companyRecordNames(english);
    const QString current = upperName(currentPath);
    QList<PeriodEntry> out;
    if (current.size() != 12) return out;
    const QString folder = QFileInfo(currentPath).absolutePath();
    const QStringList names = scan(folder, [&](const QString& n) {
        return n.size() == 12 && n.startsWith(current.left(4));
    });
    for (const QString& file : names) {
        Database db = Database::open(actualPath(folder, file));
        const RecordTexts t = readRecord(db, r);
        out << PeriodEntry{t.name + u" "_s + t.year, file};
    }
    std::stable_sort(out.begin(), out.end(), [](const PeriodEntry& a, const PeriodEntry& b) {
        return a.text.right(4) < b.text.right(4);
    });
    return out;
}

}  // namespace kx::bookkeeping
