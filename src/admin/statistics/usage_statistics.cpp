#include "admin/statistics/usage_statistics.h"

#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::statistics {

namespace {

namespace db = platform::db;

// The four counts, the dates bound as parameters. Each gives one record per
// calendar month that has entries: the year, the month and the count.
QString countQuery(Counted counted) {
    switch (counted) {
        case Counted::JournalEntries:
            return u"SELECT YEAR([Päiväys]) AS Vv, MONTH([Päiväys]) AS Kk, COUNT([Vienti nro]) "
                   "AS Lkm FROM Päiväkirja WHERE Tosite > -1 AND Päiväys >= ? AND Päiväys <= ? "
                   "GROUP BY YEAR(Päiväys), MONTH(Päiväys)"_s;
        case Counted::Pays:
            return u"SELECT YEAR(MaksuPv) AS Vv, MONTH(MaksuPv) AS Kk, COUNT(PalkkaId) AS Lkm "
                   "FROM Palkat WHERE Maksupv >= ? AND Maksupv <= ? "
                   "GROUP BY YEAR(Maksupv), MONTH(Maksupv)"_s;
        case Counted::Invoices:
            return u"SELECT YEAR(Paivays) AS Vv, MONTH(Paivays) AS Kk, COUNT(Id) AS Lkm FROM "
                   "Laskut WHERE Paivays >= ? AND Paivays <= ? "
                   "GROUP BY YEAR(Paivays), MONTH(Paivays)"_s;
        case Counted::PurchaseInvoices:
            return u"SELECT YEAR(Paivays) AS Vv, MONTH(Paivays) AS Kk, COUNT(NRO) AS Lkm FROM "
                   "OSTOLASK WHERE Paivays >= ? AND Paivays <= ? "
                   "GROUP BY YEAR(Paivays), MONTH(Paivays)"_s;
    }
    return {};
}

QString companyQuery(const StatisticsKind& kind) {
    if (kind.code == u"KIRJA"_s) return u"SELECT [Yhtiön nimi] AS Yhtionimi FROM [Määrittelyt]"_s;
    return u"SELECT Nimi AS Yhtionimi FROM Yhtio"_s;
}

const StatisticsKind* kindOfFile(const QString& upperName) {
    if (!upperName.endsWith(u".MDB"_s)) return nullptr;
    for (const StatisticsKind& k : statisticsKinds()) {
        if (k.code == u"KIRJA"_s ? upperName.startsWith(u"KP"_s) : upperName.left(5) == k.code)
            return &k;
    }
    return nullptr;
}

}  // namespace

const std::vector<StatisticsKind>& statisticsKinds() {
    static const std::vector<StatisticsKind> kinds = {
        {u"PALKA"_s, u"Palkat"_s, u"PALKA"_s, u"Palkanlaskenta"_s, Counted::Pays},
        {u"LASKU"_s, u"Myynti"_s, u"LASKU"_s, u"Laskutus ja myyntireskontra"_s, Counted::Invoices},
        {u"KIRJA"_s, u"Kirjanpito"_s, u"KP"_s, u"Kirjanpito"_s, Counted::JournalEntries},
        {u"OSTOT"_s, u"Ostot"_s, u"OSTOT"_s, u"Ostoreskontra"_s, Counted::PurchaseInvoices},
        {u"VESIL"_s, u"Zavudirezozu"_s, u"VESIL"_s, u"Vesilaskutus"_s, Counted::Invoices},
        {u"KAUKO"_s, u"Kaukolampo"_s, u"KAUKO"_s, u"Kaukolämpö"_s, Counted::Invoices},
        {u"JASEN"_s, u"Jasenrekisteri"_s, u"JASEN"_s, u"Jäsenrekisteri"_s, Counted::Invoices},
        {u"SOPIM"_s, u"Sopimuslaskutus"_s, u"SOPIM"_s, u"Sopimuslaskutus"_s, Counted::Invoices},
    };
    return kinds;
}

DateRange Aikavali(const QDate& reference, int months) {
    const QDate first(reference.year(), reference.month(), 1);
    return {first.addMonths(-months), first.addDays(-1)};
}

DateRange presetRange(Preset preset, const QDate& today) {
    switch (preset) {
        case Preset::PreviousYear:
            return Aikavali(QDate(today.year(), 1, 1), 12);
        case Preset::Last3Months:
            return Aikavali(today, 3);
        case Preset::Last12Months:
            break;
    }
    return Aikavali(today, 12);
}

namespace {

struct FoundDatabase {
    QString entry;  // as listed: folder + "/" + the name in upper case
    QString path;   // the file itself
};

std::vector<FoundDatabase> foundDatabases(const QString& baseFolder) {
    std::vector<FoundDatabase> found;
    const QDir base(baseFolder);
    const QStringList folders = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const StatisticsKind& kind : statisticsKinds()) {
        for (const QString& folder : folders) {
            if (folder.compare(kind.folder, Qt::CaseInsensitive) != 0) continue;
            QDir dir(base.filePath(folder));
            dir.setNameFilters({kind.prefix + db::databaseFilePattern()});
            for (const QString& name : dir.entryList(QDir::Files))
                found.push_back({dir.path() + u'/' + name.toUpper(), dir.filePath(name)});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundDatabase& a, const FoundDatabase& b) {
                         return a.entry.compare(b.entry, Qt::CaseInsensitive) < 0;
                     });
    return found;
}

}  // namespace

QStringList findStatisticsDatabases(const QString& baseFolder) {
    QStringList entries;
    for (const FoundDatabase& f : foundDatabases(baseFolder)) entries << f.entry;
    return entries;
}

QStringList statisticsPatterns(const QString& baseFolder) {
    QStringList patterns;
    QString base = baseFolder;
    while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
    for (const StatisticsKind& kind : statisticsKinds())
        patterns << base + u'/' + kind.folder + u'/' + kind.prefix + db::databaseFilePattern();
    return patterns;
}

QString notFoundInPlacesMessage(const QString& what, const QStringList& patterns) {
    return what + u" Tietokantoja haettiin näistä kansioista:\r\n\r\n"_s +
           patterns.join(u"\r\n"_s);
}

qint64 CompanyRow::total() const {
    qint64 sum = 0;
    for (const auto& [month, count] : counts) sum += count;
    return sum;
}

std::vector<CompanyRow> HaeKayttoTilastot(const QString& baseFolder, const DateRange& range) {
    std::vector<CompanyRow> rows;
    for (const FoundDatabase& found : foundDatabases(baseFolder)) {
        const QString name = QFileInfo(found.entry).fileName();
        const StatisticsKind* kind = kindOfFile(name);
        if (!kind) continue;
        CompanyRow row{kind->title, {}, name};
        const QString& path = found.path;
        try {
            db::Database database = db::Database::open(path, {.readOnly = true});
            {
                db::Recordset company =
                    database.openRecordset(companyQuery(*kind), db::RecordsetType::Snapshot);
                if (!company.eof()) row.company = company.field(0).value().toText();
            }
            db::Recordset counts =
                database.openRecordset(countQuery(kind->counted), db::RecordsetType::Snapshot,
                                       {platform::Value(range.from), platform::Value(range.to)});
            while (!counts.eof()) {
                const int year = int(counts.field(0).value().toInt());
                const int month = int(counts.field(1).value().toInt());
                if (month >= 1 && month <= 12)
                    row.counts[year * 100 + month] += counts.field(2).value().toInt();
                counts.moveNext();
            }
            counts.close();
            database.close();
        } catch (const std::exception&) {
            // Never the current company's figures in its place: the row says
            // that this database could not be read.
            row.counts.clear();
            row.unreadable = true;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList sumColumnHeaders(SumLevel level, const DateRange& range) {
    switch (level) {
        case SumLevel::Month:
            return {u"Tammi"_s, u"Helmi"_s, u"Maalis"_s, u"Huhti"_s, u"Touko"_s,  u"Kesä"_s,
                    u"Heinä"_s, u"Elo"_s,   u"Syys"_s,   u"Loka"_s,  u"Marras"_s, u"Joulu"_s};
        case SumLevel::Quarter:
            return {u"1. nelj."_s, u"2. nelj."_s, u"3. nelj."_s, u"4. nelj."_s};
        case SumLevel::Year: {
            QStringList years;
            for (int y = range.from.year(); y <= range.to.year(); ++y) years << QString::number(y);
            return years;
        }
    }
    return {};
}

std::vector<qint64> sumCells(const CompanyRow& row, SumLevel level, const DateRange& range) {
    const qsizetype columns = sumColumnHeaders(level, range).size();
    std::vector<qint64> cells(size_t(columns), 0);
    for (const auto& [key, count] : row.counts) {
        const int year = key / 100;
        const int month = key % 100;
        qsizetype column = 0;
        switch (level) {
            case SumLevel::Month:
                column = month - 1;
                break;
            case SumLevel::Quarter:
                column = (month - 1) / 3;
                break;
            case SumLevel::Year:
                column = year - range.from.year();
                break;
        }
        if (column >= 0 && column < columns) cells[size_t(column)] += count;
    }
    return cells;
}

std::vector<ProgramRow> programRows(const std::vector<CompanyRow>& companies, SumLevel level,
                                    const DateRange& range) {
    std::vector<ProgramRow> rows;
    for (const CompanyRow& c : companies) {
        if (rows.empty() || rows.back().title != c.title) {
            ProgramRow row{c.title,
                           std::vector<qint64>(size_t(sumColumnHeaders(level, range).size()), 0)};
            rows.push_back(std::move(row));
        }
        ProgramRow& sum = rows.back();
        const std::vector<qint64> cells = sumCells(c, level, range);
        for (size_t i = 0; i < cells.size(); ++i) sum.cells[i] += cells[i];
        sum.total += c.total();
    }
    return rows;
}

}  // namespace kx::admin::statistics
