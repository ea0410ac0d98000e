// The direct-debit and factoring windows as the dispatcher opens them: the
// selection and the ranges handed over, "&Näytä tiedot" filling the box,
// and the definitions kept when the window closes. Under xvfb-run with
// KX_SCREENSHOT_DIR set the windows are also saved as images.

#include "dispatch/invoice_selection.h"
#include "dispatch/openers.h"
#include "invoicing/bankfiles/direct_debit_openers.h"
#include "invoicing/bankfiles/direct_debit_window.h"
#include "invoicing/bankfiles/factoring_window.h"
#include "ledger_fixture.h"

#include "core/settings_texts.h"
#include "platform/secrets/secrets.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kx::test {
namespace {

using platform::Value;

void keepPicture(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

class BankFileWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        platform::secrets::setKeyFolder(ledger.folder.path() + "keys/");
        ledger.run("INSERT INTO Yhtio (Nimi) VALUES ('Demo Oy')");
        ledger.run(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Suoraveloitustili, Laskutustapa, Katuosoite, "
            "Postinro, Postitmp) VALUES (1, ?, 'FI21 1234 5600 0007 85', 'SUORAVELOITUS', "
            "'Kauppakatu 2', '00100', 'Helsinki')",
            {Value(QString::fromUtf8("Äijälä Oy"))});
        ledger.run(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Laskutustapa, Katuosoite, Postinro, Postitmp) "
            "VALUES (2, ?, 'FACTORING', 'Sähkötie 5', '33100', 'Tampere')",
            {Value(QString::fromUtf8("Sähkö Oy"))});
        for (int n = 1; n <= 4; ++n)
            ledger.run(
                "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Maksuehto, "
                "Pankkiviite) VALUES (?, ?, ?, ?, ?, '30 pv netto, 14 pv -2 %', '1232')",
                {Value(100 + n), Value(n <= 2 ? 1 : 2), Value(QDate(2026, 12, n)),
                 Value(QDate(2026, 12, 31)), Value(platform::Money::fromCents(n * 1250))});
        invoicing::registerDirectDebitAndFactoringWindows();
    }
    void TearDown() override {
        dispatch::resetOpeners();
        platform::secrets::setKeyFolder({});
    }
    // Opens the target as the dispatcher does after the criteria dialog and
    // runs check on the modal window.
    void open(const QString& target, bool factoring, const std::function<void(QDialog&)>& check) {
        const dispatch::Opener* opener = dispatch::findOpener(target);
        ASSERT_NE(opener, nullptr);
        const platform::report::SqlCondition condition = dispatch::invoiceSelectionCondition(
            {"Laskut.Paivays >= ? And Laskut.Paivays <= ?",
             {Value(QDate(2026, 12, 1)), Value(QDate(2026, 12, 31))}},
            factoring);
        dispatch::OpenRequest request;
        request.target = target;
        request.show = dispatch::ShowKind::Modal;
        request.tag = condition.jetSql;
        request.argument = condition.jetSql;
        request.parameters = condition.parameters;
        request.values = {"1.12.2026", "31.12.2026", "", ""};
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), target);
            check(*w);
            checked = true;
            w->close();
        });
        const auto open = opener->open;
        const auto unload = opener->unload;
        open(request);
        unload();
        EXPECT_TRUE(checked);
    }

    Ledger ledger;
};

TEST_F(BankFileWindows, SVELFRMShowsTheDirectDebitText) {
    core::TallennaTiedostoAsetus(invoicing::suoraveloitusAsetustiedosto(), "Hakemistonimi",
                                 ledger.folder.path() + "SV");
    open("SVELFRM", false, [&](QDialog& d) {
        auto& w = static_cast<invoicing::SVELFRM&>(d);
        EXPECT_EQ(w.windowTitle(), "Suoraveloitus");
        EXPECT_EQ(w.Text1[0]->text(), "1.12.2026");
        EXPECT_EQ(w.Text0[5]->text(), "EURO");
        EXPECT_EQ(w.Text0[0]->text(), ledger.folder.path() + "SV");
        w.Text0[1]->setText("OKOY");
        w.Text0[2]->setText("FI21 1234 5600 0007 85");
        w.Text0[3]->setText("123456789");
        w.Command2->click();
        const QStringList lines = w.Text3->toPlainText().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << w.Text3->toPlainText().toStdString();
        EXPECT_TRUE(lines[1].startsWith("3000001"));
        EXPECT_TRUE(lines[3].startsWith("9000003"));
        EXPECT_TRUE(ledger.prompts.shown().empty());
        w.resize(1000, 560);
        keepPicture(w, "SVELFRM.png");
    });
    EXPECT_EQ(core::LueTiedostoAsetus(invoicing::suoraveloitusAsetustiedosto(), "Laskuttajatunnus"),
              "123456789");
    EXPECT_TRUE(
        QDir(ledger.folder.path()).entryList({"SV*"}, QDir::Files | QDir::CaseSensitive).isEmpty());
}

TEST_F(BankFileWindows, LaSaatavaRahShowsTheTransferTextWithoutThePassword) {
    open("LaSaatavaRah", true, [&](QDialog& d) {
        auto& w = static_cast<invoicing::LaSaatavaRah&>(d);
        EXPECT_EQ(w.windowTitle(), "Laskusaatavarahoitus-aineiston luonti");
        EXPECT_EQ(w.Text0[3]->text(), "EUR");
        EXPECT_EQ(w.Text0[5]->echoMode(), QLineEdit::Password);
        w.Text0[0]->setText(ledger.folder.path() + "LR");
        w.Text0[1]->setText("7654321-0");
        w.Text0[2]->setText("12");
        w.Text0[4]->setText("op");
        w.Text0[5]->setText("abcd");
        w.Text0[6]->setText("AB");
        w.Text0[7]->setText("41");
        w.Command2->click();
        EXPECT_EQ(w.Text0[4]->text(), "OP");
        EXPECT_EQ(w.Text0[7]->text(), "41");
        const QString shown = w.Text3->toPlainText();
        const QStringList lines = shown.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 6) << shown.toStdString();
        EXPECT_EQ(lines[0].mid(79, 6), "******");
        EXPECT_FALSE(shown.contains("abcd"));
        EXPECT_TRUE(lines[1].contains("S[HK\\ OY"));
        EXPECT_TRUE(ledger.prompts.shown().empty());
        w.resize(1000, 600);
        keepPicture(w, "LaSaatavaRah.png");
    });
    const QString stored = core::LueTiedostoAsetus(invoicing::rahoitusAsetustiedosto(), "Salasana");
    EXPECT_TRUE(platform::secrets::isProtected(stored));
    EXPECT_EQ(platform::secrets::unprotect(stored), "abcd");
    EXPECT_EQ(core::LueTiedostoAsetus(invoicing::rahoitusAsetustiedosto(), "Rahoitusyhtiö"), "OP");
}

}  // namespace
}  // namespace kx::test
