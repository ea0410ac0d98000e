#pragma once

// Helpers of the shipped-document tests: a shipped report definition run on
// a company database to a PDF, and what the checking tools read back from
// that PDF (its text, the barcodes on its 300 dpi page).

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStringList>

namespace kx::test {

inline QString demoCompanyPath(const QString& kind) {
    return dataPath(QStringLiteral("demo/") + kind + QStringLiteral("_demo") +
                    platform::db::databaseExtension());
}

inline platform::report::RunContext documentContext(const platform::db::Database& db) {
    platform::report::RunContext c;
    c.db = db;
    c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    c.printDate = QDate(2025, 3, 14);
    return c;
}

// The definition run with the given selection and formula values ("Name=value"
// as the runner sets them); the document is written to pdf.
inline std::shared_ptr<const platform::report::Document> runToPdf(const QString& definition,
                                                                  const platform::db::Database& db,
                                                                  const QString& selection,
                                                                  const QStringList& values,
                                                                  const QString& pdf) {
    platform::report::Report report = platform::report::Report::open(definition);
    report.setSelection(selection);
    for (const QString& entry : values) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        for (platform::report::Formula& f : report.formulas())
            if (f.name() == QStringLiteral("{@") + name + QStringLiteral("}"))
                f.setText(entry.section(QLatin1Char('='), 1));
    }
    auto document = platform::report::run(report, documentContext(db));
    platform::report::writePdf(*document, pdf);
    return document;
}

inline QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf) {
    return toolOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The codes zbarimg reads from the given page rendered at 300 dpi, one a line.
inline QStringList barcodesOnPage(const QString& pdf, int page, const TempFolder& folder) {
    const QString stem = folder.file(QStringLiteral("page"));
    toolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), pdf, stem});
    const QString out =
        toolOutput(QStringLiteral("zbarimg"),
                   {QStringLiteral("--raw"), QStringLiteral("-q"), stem + QStringLiteral(".png")});
    QStringList codes;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) codes << line.trimmed();
    return codes;
}

// Keeps a rendered page for looking at when KX_SCREENSHOT_DIR is set.
inline void keepPicture(const QString& pdf, const QString& name) {
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    toolOutput(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), pdf, QDir(dir).filePath(name)});
}

}  // namespace kx::test
