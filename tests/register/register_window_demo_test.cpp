// The invoice window on the shipped demo company: header, customer,
// delivery address and rows, whose sums are the totals. With KX_SCREENSHOT_DIR set, the window's
// picture is saved there as Laskut.png for a look at the layout.

#include "register_window_fixture.h"

#include "register/rows/grid_sums.h"

#include <QPixmap>
#include <QRegularExpression>

using namespace kx;
using kx::test::RegisterWindowTest;

TEST_F(RegisterWindowTest, TheInvoiceWindowOnTheDemoCompany) {
    const QString ext = platform::db::databaseExtension();
    const QString path = folder + "Laskut001" + ext;
    ASSERT_TRUE(QFile::copy(kx::test::dataPath("demo/LASKU_demo" + ext), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    core::TietokantaTyyppi = 0;
    core::TietokantaPolku = path;
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->resize(1400, 760);
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(text(w, "Text1", 0)->text().isEmpty());
    EXPECT_FALSE(display(w, "NIMI", "R 1")->text().isEmpty());
    EXPECT_FALSE(field(w, "Paivays")->text().isEmpty());
    EXPECT_GT(w->grid1()->lastDataRow(), 0);
    EXPECT_TRUE(w->grid1()->isVisible());
    // The first invoice has three rows; its totals are their column sums.
    w->Toolbar1_ButtonClick("ensimmainen");
    QApplication::processEvents();
    auto* g = w->grid1();
    ASSERT_EQ(g->lastDataRow(), 3);
    const QStringList fields = g->property("columnFields").toStringList();
    for (const char* column : {"Al_veroton", "Alv_mk", "Yht_mk"}) {
        const int col = int(fields.indexOf(QRegularExpression(QString("^%1$").arg(column),
                                                              QRegularExpression::CaseInsensitiveOption))) + 1;
        ASSERT_GT(col, 0) << column;
        QStringList cells;
        for (int row = 1; row <= g->rowCount(); ++row) cells << g->text(col, row);
        EXPECT_FALSE(reg::columnSumText(cells).isEmpty()) << column;
        const char* header = QByteArray(column) == "Al_veroton" ? "ALV_netto" : column;
        EXPECT_EQ(field(w, header)->text(), reg::columnSumText(cells)) << column;
    }
    const QByteArray dir = qgetenv("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(dir) + "/Laskut.png"));
    }
    core::TietokantaPolku.clear();
}
