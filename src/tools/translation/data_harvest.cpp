#include "tools/translation/data_harvest.h"

#include "core/builtin_texts.h"
#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "shell/shell_context.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kx::tools {

namespace {

constexpr int kGridRows = 1000;

// Sorted and compacted after a harvest; the grid keeps its 1000 rows.
void tidy(TranslatorTable& table) {
    JarjestaRivit(table);
    Pakkaa_Engl(table);
    table.setGridRowCount(std::max(kGridRows, table.dataRowCount()));
}

int leadingBlanks(const QString& line) {
    int n = 0;
    while (n < line.size() && line[n] == u' ') ++n;
    return n;
}

// "Invoices.Invoice_id" as "Invoices: Invoice id"; nothing unless the
// reference holds exactly one full stop.
QString fieldLabel(const QString& reference) {
    if (reference.count(u'.') != 1) return {};
    auto word = [](QString w) {
        w = w.left(1).toUpper() + w.mid(1).toLower();
        return w.replace(u'_', u' ');
    };
    const QStringList parts = reference.split(u'.');
    return word(parts[0]) + QStringLiteral(": ") + word(parts[1]);
}

// The field reference of a criteria line, or nothing.
QString criteriaReference(const QString& trimmed) {
    const QString upper = trimmed.toUpper();
    const bool plain = upper.startsWith(QStringLiteral("SELECTNUM")) ||
                       upper.startsWith(QStringLiteral("SELECTDATE")) ||
                       upper.startsWith(QStringLiteral("SELECTSTRING"));
    const bool combo = upper.startsWith(QStringLiteral("SELECTCOMBO"));
    const qsizetype eq = trimmed.indexOf(u'=');
    if ((!plain && !combo) || eq < 0) return {};
    const qsizetype next = trimmed.indexOf(u'=', eq + 1);
    QString reference = trimmed.mid(eq + 1, next < 0 ? -1 : next - eq - 1);
    if (combo) reference = reference.section(u' ', 0, 0);
    return reference;
}

}  // namespace

QStringList formColumnTitles(const QString& definition) {
    QStringList titles;
    for (const char* heading :
         {"[Main Table Columns]", "[Main Table Columns2]", "[Grid1 Columns]", "[Grid1 Columns2]"}) {
        const QString section = core::HaeOsio(QString::fromLatin1(heading), definition);
        if (section.isEmpty()) continue;
        for (const QString& line : section.split(u'\r')) {
            const QString text = line.startsWith(u'\n') ? line.mid(1) : line;
            if (text.startsWith(u'[')) continue;
            const QStringList fields = text.split(u',');
            if (fields.size() < 4) continue;
            const QString title = core::SiistiTeksti(fields[1]);
            if (!title.isEmpty()) titles << title;
        }
    }
    return titles;
}

QStringList englishFormDefinitions() {
    QStringList definitions;
    for (const char* name :
         {"Company.fld", "Customers.fld", "Delivery_addresses.fld", "Products.fld", "Invoices.fld"})
        definitions << core::fldText(QString::fromLatin1(name));
    return definitions;
}

void harvestFormTitles(TranslatorTable& table, const QStringList& definitions) {
    for (const QString& definition : definitions)
        for (const QString& title : formColumnTitles(definition)) {
            TranslatorTable::Row row;
            row[TranslatorTable::kFi - 1] = title;
            table.appendRow(row);
            table.changed = true;
        }
    tidy(table);
}

QStringList menuTexts(const QString& menuText) {
    QStringList lines = menuText.split(QStringLiteral("\r\n"));
    for (QString& line : lines) line.replace(u'\t', QStringLiteral("        "));
    QStringList gathered;
    for (const QString& line : lines) {
        if (line.startsWith(u'[') || line.startsWith(u'*')) continue;
        const int indent = leadingBlanks(line);
        if (indent >= 16 || (indent >= 4 && indent <= 7)) continue;
        const QString caption = line.trimmed();
        if (caption.isEmpty()) continue;
        gathered << (caption == u"-" && !gathered.isEmpty() ? QString() : caption);
    }
    for (const QString& line : lines) {
        if (line.startsWith(u'[') || line.startsWith(u'*') || leadingBlanks(line) < 16) continue;
        const QString reference = criteriaReference(line.trimmed());
        if (reference.isEmpty()) continue;
        if (gathered.isEmpty()) {
            gathered << reference;
            continue;
        }
        const QString label = fieldLabel(reference);
        if (!label.isEmpty()) gathered << label;
    }
    return gathered;
}

int harvestMenuTexts(TranslatorTable& table, const QString& menuText) {
    int added = 0;
    for (const QString& text : menuTexts(menuText)) {
        if (text.isEmpty()) continue;
        TranslatorTable::Row row;
        row[TranslatorTable::kFi - 1] = text;
        table.appendRow(row);
        ++added;
    }
    if (added) table.changed = true;
    tidy(table);
    return added;
}

QString harvestedMenuFile() {
    const QString own = core::resolveFileCase(QDir(core::TyoKansio).filePath(QStringLiteral("menu1.txt")));
    return QFile::exists(own) ? own : shell::ValikkoTiedosto;
}

const QStringList& reportFolders() {
    static const QStringList folders{QStringLiteral("Kirjanpito"), QStringLiteral("Myynti"),
                                     QStringLiteral("Ostot"),      QStringLiteral("Palkat"),
                                     QStringLiteral("Bookkeeping"), QStringLiteral("Invoicing")};
    return folders;
}

QStringList reportEntries(const QString& reportsFolder) {
    QStringList entries;
    for (const QString& folder : reportFolders()) {
        QDir dir(QDir(reportsFolder).filePath(folder));
        if (!dir.exists()) continue;
        dir.setNameFilters({QStringLiteral("*.rpt")});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QString& file : dir.entryList()) entries << folder + u'/' + file;
    }
    return entries;
}

int harvestReportTexts(TranslatorTable& table, const QString& reportsFolder, const QString& entry) {
    const QString path = QDir(reportsFolder).filePath(entry);
    if (!core::TiedostoOlemassa(path)) return 0;
    int added = 0;
    auto append = [&](platform::report::Report& report) {
        for (const platform::report::TextObject* object : report.textObjects()) {
            TranslatorTable::Row row;
            row[TranslatorTable::kFi - 1] = object->text();
            row[TranslatorTable::kModul - 1] = entry;
            table.appendRow(row);
            ++added;
        }
    };
    try {
        platform::report::Report report = platform::report::Report::open(path);
        append(report);
        for (const QString& name : report.subreportNames()) {
            try {
                append(report.subreport(name));
            } catch (const platform::Error&) {
                // A sub-report that cannot be read is passed over.
            }
        }
    } catch (const platform::Error&) {
        // A definition that cannot be read gives no texts.
    }
    if (added) table.changed = true;
    return added;
}

}  // namespace kx::tools
