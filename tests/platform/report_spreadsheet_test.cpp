// The workbook of a report read back: one row per band instance, numbers
// with their exact amounts, dates as date cells, texts as strings.

#include "db_test_support.h"
#include "report_test_support.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

using namespace kx::platform;
using namespace kx::platform::report;

namespace {

QByteArray entry(const QString& archive, const char* name) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char buffer[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0) out.append(buffer, int(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

struct Cell {
    QString type;   // the t attribute: "s" shared string, "b" boolean, empty number
    QString value;  // <v>
    bool styled = false;
};

// Rows of cells of the first sheet, as the sheet's XML holds them.
std::vector<std::vector<Cell>> sheetRows(const QByteArray& xml) {
    std::vector<std::vector<Cell>> rows;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "sheet1.xml", nullptr, 0);
    if (!doc) return rows;
    auto named = [](xmlNodePtr n, const char* name) {
        return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0;
    };
    auto attribute = [](xmlNodePtr n, const char* name) {
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        const QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
        xmlFree(v);
        return s;
    };
    for (xmlNodePtr data = xmlDocGetRootElement(doc)->children; data; data = data->next) {
        if (!named(data, "sheetData")) continue;
        for (xmlNodePtr row = data->children; row; row = row->next) {
            if (!named(row, "row")) continue;
            rows.emplace_back();
            for (xmlNodePtr c = row->children; c; c = c->next) {
                if (!named(c, "c")) continue;
                Cell cell{attribute(c, "t"), {}, !attribute(c, "s").isEmpty()};
                for (xmlNodePtr v = c->children; v; v = v->next)
                    if (named(v, "v")) {
                        xmlChar* t = xmlNodeGetContent(v);
                        cell.value = QString::fromUtf8(reinterpret_cast<const char*>(t));
                        xmlFree(t);
                    }
                rows.back().push_back(cell);
            }
        }
    }
    xmlFreeDoc(doc);
    return rows;
}

class ReportSpreadsheet : public kx::test::BackendTest {};

TEST_P(ReportSpreadsheet, CellsAreTypedWithExactAmountsAndDates) {
    kx::test::TempFolder folder;
    const auto db = open(makeDatabase(
        QStringLiteral("laskut.mdb"),
        {QStringLiteral(
             "CREATE TABLE [Laskut] ([Laskunro] LONG, [Pvm] DATETIME, [Summa] CURRENCY)"),
         QStringLiteral("INSERT INTO [Laskut] VALUES (1, #2024-12-31#, 1234.56)"),
         QStringLiteral("INSERT INTO [Laskut] VALUES (2, #2025-01-02#, 0.1)")}));
    Report report =
        kx::test::openDefinition(folder, QStringLiteral("LISTA.RPT"), QStringLiteral(R"(kxreport 1
[report]
title = Laskut 2024/2025: [kaikki]
[data]
from = Laskut
sort = +{Laskut.Laskunro}
[report-header]
text x=0 : Lasku
[detail]
field x=0 : {Laskut.Laskunro}
field x=10 format="dd.mm.yyyy" : {Laskut.Pvm}
field x=20 format="#,##0.00" : {Laskut.Summa}
)"));
    const auto doc = run(report, kx::test::contextFor(db));
    const QString file = folder.file(QStringLiteral("laskut.xlsx"));
    writeSpreadsheet(*doc, file);

    EXPECT_TRUE(entry(file, "xl/workbook.xml").contains("name=\"Laskut 2024_2025_ _kaikki_\""));
    const auto rows = sheetRows(entry(file, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(rows.size(), 3u);  // the report header and two details
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].type, QStringLiteral("s"));
    ASSERT_EQ(rows[1].size(), 3u);
    EXPECT_EQ(rows[1][0].type, QString());
    EXPECT_EQ(rows[1][0].value, QStringLiteral("1"));
    // 31.12.2024 is day 45657 of Excel's calendar, shown with the date format.
    EXPECT_EQ(rows[1][1].type, QString());
    EXPECT_EQ(rows[1][1].value, QStringLiteral("45657"));
    EXPECT_TRUE(rows[1][1].styled);
    EXPECT_EQ(rows[1][2].value, QStringLiteral("1234.56"));
    EXPECT_EQ(rows[2][2].value, QStringLiteral("0.1"));
    EXPECT_TRUE(entry(file, "xl/styles.xml").contains("formatCode=\"#,##0.00\""));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(SQLite, ReportSpreadsheet, ::testing::Values(kx::test::Backend::SQLite),
                         ::kx::test::backendName);
