// The invoice window on the shipped demo company: header, customer,
// delivery address and rows. With KX_SCREENSHOT_DIR set, the window's
// picture is saved there as Laskut.png for a look at the layout.

#include "register_window_fixture.h"

#include <QPixmap>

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
    w->resize(1100, 760);
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(text(w, "Text1", 0)->text().isEmpty());
    EXPECT_FALSE(display(w, "NIMI", "R 1")->text().isEmpty());
    EXPECT_FALSE(field(w, "Paivays")->text().isEmpty());
    EXPECT_GT(w->grid1()->lastDataRow(), 0);
    EXPECT_TRUE(w->grid1()->isVisible());
    const QByteArray dir = qgetenv("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(dir) + "/Laskut.png"));
    core::TietokantaPolku.clear();
}
