/*
 * Turns a menu text into report items and runs them against a private copy of the demo database.
 * The constructor points core's shared settings at that copy and the destructor resets them, so
 * two live EnglishDemo objects would overwrite each other's context. Changes made through execute
 * or paymentStatusAt go through the same database handle that run hands to the report, so they
 * belong before the run that should show them.
 */
#include "english_reports_fixture.h"

#include "core/database.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>

namespace kx::test {

namespace report = platform::report;

// A line without "=" is remembered as the caption, FUNCTION opens an item under it, and the keys
// after that fill the newest item; before the first FUNCTION they are ignored.
std::vector<EnglishMenuItem> englishReportItems(const QString& menuFile) {
    const QString text = QString::fromUtf8(readFileBytes(menuFile));
    std::vector<EnglishMenuItem> items;
    QString caption;
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        // Only the first "=" splits the line, so "FORMULA=Report name='X'" keeps "Report name='X'"
        // whole as its value.
        const int eq = int(line.indexOf(u'='));
        const QString key = eq > 0 ? line.left(eq).trimmed().toUpper() : QString();
        const QString value = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
        if (key == u"FUNCTION") {
            items.push_back({caption, value, {}, {}, {}});
        } else if (key == u"REPORTFILE" && !items.empty()) {
            items.back().reportFile = value;
        } else if (key == u"FORMULA" && !items.empty()) {
            items.back().formulas << value;
        } else if (key.startsWith(u"SORTFIELD") && !items.empty()) {
            items.back().sorts << value;
        } else if (eq < 0) {
            caption = line;
        }
    }
    // This has to wait until the whole text is read, since an item's REPORTFILE line comes after
    // the FUNCTION line that creates it.
    std::erase_if(items, [](const EnglishMenuItem& i) { return i.reportFile.isEmpty(); });
    return items;
}

EnglishDemo::EnglishDemo() {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    core::OhjelmaKoodi = QStringLiteral("INVOI");
    core::KieliKoodi = QStringLiteral("UK");
    core::TyoKansio = folder.path();
    path = folder.file(QStringLiteral("Invoice001") + platform::db::databaseExtension());
    const QString demo =
        dataPath(QStringLiteral("demo/INVOI_demo") + platform::db::databaseExtension());
    // ADD_FAILURE marks the test failed but does not stop it, so the constructor carries on to the
    // open below.
    if (!QFile::copy(demo, path)) ADD_FAILURE() << "no demo company at " << demo.toStdString();
    // QFile::copy carries the source's permissions over, so a read-only demo file would otherwise
    // give a copy that tests cannot update.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    core::TietokantaPolku = path;
    db = platform::db::Database::open(path);
}

EnglishDemo::~EnglishDemo() {
    db = platform::db::Database();
    core::resetContext();
    core::setUserLocale(std::nullopt);
}

std::shared_ptr<const report::Document> EnglishDemo::run(const QString& file,
                                                         const QString& selection,
                                                         const QStringList& formulas) {
    return run(EnglishMenuItem{{}, {}, file, formulas, {}}, selection);
}

std::shared_ptr<const report::Document> EnglishDemo::run(const EnglishMenuItem& item,
                                                         const QString& selection) {
    const auto found = report::findDefinition(item.reportFile, {dataPath("reports/Invoicing")});
    if (!found) throw std::runtime_error("no report file " + item.reportFile.toStdString());
    report::Report r = report::Report::open(*found);
    report::RunContext c;
    c.db = db;
    // Independent of the Finnish user locale set in the constructor; the fixed print date keeps
    // output the same on any day.
    c.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    c.printDate = QDate(2025, 7, 1);
    r.setSelection(selection);
    for (const QString& value : item.formulas) {
        // "Report name='Unpaid'" sets the formula {@Report name} to 'Unpaid', quotes included. The
        // name match is case-sensitive, and a name the report lacks changes nothing.
        const int eq = int(value.indexOf(u'='));
        for (report::Formula& f : r.formulas())
            if (f.name() == QStringLiteral("{@") + value.left(eq) + u'}')
                f.setText(value.mid(eq + 1));
    }
    // The runner's rule: a sort entry names a column of the data block, in
    // any case.
    for (const QString& sort : item.sorts) {
        // "-Invoices.Date" becomes {INVOICES.DATE} and sorts descending; a plus or no sign sorts
        // ascending.
        const QString key = u'{' + QString(sort).remove(u'+').remove(u'-').toUpper() + u'}';
        for (const QString& field : r.fieldNames(c))
            if (field.toUpper() == key)
                r.addSortField(field, sort.startsWith(u'-') ? report::SortDirection::Descending
                                                            : report::SortDirection::Ascending);
    }
    return report::run(r, c);
}

void EnglishDemo::paymentStatusAt(const QString& date) {
    QString start;
    QString end = date;
    invoicing::MyyntienMaksutilanne(db, invoicing::MaksuSkeema::english(), start, end, 0);
}

void EnglishDemo::execute(const QString& sql) { db.execute(sql); }

}  // namespace kx::test
