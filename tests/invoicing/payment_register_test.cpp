// A payment typed into the payment register ("Maksut") on the sales demo
// company: the invoice it names is left paid, and a payment moved to another
// invoice leaves both invoices' paid and unpaid totals the sums of their
// payments.

#include "register/register_window_fixture.h"

#include "invoicing/payments/payments_openers.h"

using namespace kx;
namespace db = kx::platform::db;

namespace {

class PaymentRegister : public test::RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        invoicing::registerPaymentOpeners();
        const QString ext = db::databaseExtension();
        path = folder + "Laskut001" + ext;
        ASSERT_TRUE(QFile::copy(test::dataPath("demo/LASKU_demo" + ext), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
    }
    // Paid and unpaid of the invoice, as "paid/unpaid".
    QString totals(int invoice) {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset(
            "SELECT Maksut_mk, Maksamatta FROM Laskut WHERE Laskunro = " + QString::number(invoice),
            db::RecordsetType::Snapshot);
        return rs.value(0).toMoney().toText(2) + u'/' + rs.value(1).toMoney().toText(2);
    }
    QString path;
};

}  // namespace

TEST_F(PaymentRegister, ATypedPaymentPaysItsInvoiceAndAMovedOneMovesItsSum) {
    ASSERT_EQ(totals(1003), "0.00/207.01");
    ASSERT_EQ(totals(1006), "0.00/1807.78");
    reg::RegisterWindow* w = open("Maksut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_TRUE(w->button("uusi")->isEnabled());
    w->Toolbar1_ButtonClick("uusi");
    QApplication::processEvents();
    type(field(w, "Lasku_nro"), "1003");
    type(field(w, "Maksupv"), "1.3.2026");
    type(field(w, "Maksut_mk"), "207,01");
    type(field(w, "Pankki"), "1910");
    type(field(w, "Ark_tunnus"), "99");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(totals(1003), "207.01/0.00") << messages().join("\n").toStdString();

    // The payment belonged to another invoice: both follow.
    type(field(w, "Lasku_nro"), "1006");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(totals(1003), "0.00/207.01");
    EXPECT_EQ(totals(1006), "207.01/1600.77");
}
