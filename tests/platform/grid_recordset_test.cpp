#include "platform/grid/spread_grid.h"

#include "db_test_support.h"

#include <gtest/gtest.h>

using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
using kx::platform::grid::SpreadGrid;

TEST(GridRecordset, ARowPerRecordAndTheCurrentRecordFollowsTheActiveRow) {
    kx::test::TempFolder dir;
    const QString path = kx::test::makeDatabase(
        dir, QStringLiteral("LASKU001.mdb"),
        {"CREATE TABLE [Asiakkaat] ([ID] LONG, [Nimi] TEXT(40), [Saldo] CURRENCY)",
         "INSERT INTO [Asiakkaat] VALUES (1, 'Yhtiö Oy', 1250.5)",
         "INSERT INTO [Asiakkaat] VALUES (2, 'Kauppa Ky', -3)",
         "INSERT INTO [Asiakkaat] VALUES (3, 'Paja', 0)"});
    Database db = Database::open(path);
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        Recordset rs =
            db.openRecordset(QStringLiteral("SELECT * FROM [Asiakkaat] ORDER BY [ID]"), type);
        SpreadGrid grid;
        grid.setNumberCharacters(u',', QChar(0x00A0));
        grid.setRecordset(rs);
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.columnCount(), 3);
        EXPECT_EQ(grid.text(2, 0), QStringLiteral("Nimi"));
        EXPECT_EQ(grid.blockText({1, 1, 3, 3}),
                  QStringLiteral("1\tYhtiö Oy\t1250,50\r\n2\tKauppa Ky\t-3,00\r\n3\tPaja\t0,00"));
        EXPECT_EQ(grid.activeRow(), 1);
        grid.setActiveCell(2, 3);
        EXPECT_EQ(rs.value(QStringLiteral("Nimi")).toText(), QStringLiteral("Paja"));
        grid.setActiveCell(1, 2);
        EXPECT_EQ(rs.value(QStringLiteral("ID")).toInt(), 2);
    }
    // An empty recordset gives an empty grid with its headings.
    Recordset none = db.openRecordset(QStringLiteral("SELECT * FROM [Asiakkaat] WHERE [ID] < 0"));
    SpreadGrid grid;
    grid.setRecordset(none);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.text(3, 0), QStringLiteral("Saldo"));
}
