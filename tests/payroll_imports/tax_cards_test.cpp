// The tax cards of the persons a pay-row import adds: read from the file's
// tax-card fields, and the missing ones completed in one grid, so that an
// import of two hundred new persons makes their pays without the employee
// window once for each.

#include "payroll/imports/tax_cards.h"
#include "common/grid_typing.h"
#include "common/screenshot.h"
#include "dispatch/openers.h"
#include "payroll/demo_company.h"
#include "payroll/imports/VerokorttienTaydennys.h"
#include "payroll/imports/import_employees.h"
#include "payroll/imports/pay_import_window.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

// A valid identity code of a person born in 1985: the day and month from
// the number, the individual number after them, and its check character.
QString identityCode(int n) {
    const int day = 1 + n % 28, month = 1 + (n / 28) % 12, individual = 100 + n;
    const QString digits = u"%1%2%3%4"_s.arg(day, 2, 10, QChar(u'0'))
                               .arg(month, 2, 10, QChar(u'0'))
                               .arg(85)
                               .arg(individual, 3, 10, QChar(u'0'));
    const QString checks = u"0123456789ABCDEFHJKLMNPRSTUVWXY"_s;
    return digits.left(6) + u'-' + digits.mid(6) + checks[int(digits.toLongLong() % 31)];
}

class TaxCards : public kx::test::DemoPayrollCompany {
  protected:
    TaxCards() : DemoPayrollCompany(QLocale(QLocale::Finnish, QLocale::Finland)) {}
    QString card(const QString& sotu) {
        kx::platform::db::Recordset rs = database.openRecordset(
            u"SELECT Veromuoto, Perusprosentti, Lisaprosentti, Tuloraja FROM Palkansaajat WHERE Sotu = ?"_s,
            kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(sotu)});
        if (rs.eof()) return u"<none>"_s;
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << (rs.value(i).isNull() ? u"-"_s : rs.value(i).toMoney().toText(2));
        out[0] = rs.text(0);
        return out.join(u'|');
    }
    // The file written in the program's own text encoding, then read into the
    // window as a user does: its name typed, "Tuo" clicked.
    void readFile(im::frmPalkkojenTuonti1& window, const char* name, const QString& text) {
        const QString path = folder.file(name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kx::platform::encodeWindows1252(text));
        }
        window.Form_Load();
        ASSERT_TRUE(kx::test::activate(window));
        click(window.txtFilename);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(path);
        click(window.cmdImport);
    }
    // "Tallenna" of the window with the steps for the grid of the missing
    // cards, once it is up; true when the steps closed it.
    bool saveWithGrid(im::frmPalkkojenTuonti1& window,
                      const std::function<void(im::VerokorttienTaydennys&)>& steps) {
        bool completed = false;
        std::function<void()> complete = [&] {
            auto* grid =
                qobject_cast<im::VerokorttienTaydennys*>(QApplication::activeModalWidget());
            if (!grid) {
                // The prompts answer themselves; the grid comes after them.
                QTimer::singleShot(10, complete);
                return;
            }
            steps(*grid);
            completed = !grid->isVisible();
        };
        QTimer::singleShot(0, complete);
        click(window.cmdSaveToDB);
        return completed;
    }
    ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(TaxCards, TheFileCarriesTheCardsOfNewPersonsAndAWrongCardIsNotTaken) {
    const struct {
        const char *method, *base, *extra, *limit, *stored;
        bool missing;
    } cases[] = {
        {"KIINTEÄ TULORAJA", "20", "40", "30000", "KIINTEÄ TULORAJA|20.00|40.00|30000.00", false},
        {"kumulatiivinen", "12,5", "30", "", "KUMULATIIVINEN|12.50|30.00|-", false},
        {"", "20", "40", "30000", "|-|-|-", true},                   // no method: no card
        {"VERO", "20", "40", "30000", "|-|-|-", true},               // not a method of the list
        {"KIINTEÄ TULORAJA", "120", "40", "30000", "|-|-|-", true},  // a percentage over 100
        {"KIINTEÄ TULORAJA", "20", "40", "paljon", "|-|-|-", true},
    };
    std::vector<QStringList> rows;
    int n = 0;
    for (const auto& c : cases)
        rows.push_back({u"28.11.2025"_s, identityCode(n++), u"Uusi %1"_s.arg(n), u"100"_s,
                        u"Kuukausipalkka"_s, QString(), QString(), u"1"_s, u"2000"_s,
                        QString::fromUtf8(c.method), QString::fromUtf8(c.base),
                        QString::fromUtf8(c.extra), QString::fromUtf8(c.limit)});
    const im::ImportEmployeesResult result =
        im::addImportEmployees(database, im::ImportKind::PayRows, rows);
    EXPECT_EQ(result.added, 6);
    QStringList missing;
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const QString code = identityCode(n++);
        EXPECT_EQ(card(code), QString::fromUtf8(c.stored));
        if (c.missing) missing << code;
    }
    EXPECT_EQ(result.missingCodes, missing);
    EXPECT_FALSE(result.ready);
}

// Regression: an import of 200 new persons listed all their names in a
// message taller than the screen and saved no pay, and each tax card then
// needed the employee window once. Here the file carries the cards of 190;
// the ten others are typed into one grid (a wrong one refused first,
// naming the person), and the save run again makes the 200 pays.
TEST_F(TaxCards, TwoHundredNewPersonsGetTheirPaysWithTheMissingCardsTypedInOneGrid) {
    QString file;
    for (int i = 0; i < 200; ++i) {
        const bool carried = i >= 10;
        file += (u"28.11.2025;"_s + identityCode(i) + u";Uusi Tekijä "_s + QString::number(i) +
                 u";100;Kuukausipalkka;;;1;2000"_s +
                 (carried ? u";KIINTEÄ TULORAJA;15;35;40000"_s : u";;;;"_s) + u"\r\n"_s);
    }
    im::frmPalkkojenTuonti1 window;
    ASSERT_NO_FATAL_FAILURE(readFile(window, "uudet.csv", file));
    ASSERT_EQ(window.vaSpread_Input->text(10, 11), u"KIINTEÄ TULORAJA"_s);

    // The grid of the ten persons without a card: the first try has a
    // percentage over 100 and is refused; then all ten are typed right.
    int tries = 0;
    const bool completed = saveWithGrid(window, [&](im::VerokorttienTaydennys& g) {
        im::VerokorttienTaydennys* grid = &g;
        ASSERT_EQ(grid->Grid1->rowCount(), 10);
        EXPECT_EQ(grid->Grid1->text(1, 1), identityCode(0));
        EXPECT_EQ(grid->Grid1->text(2, 10), u"Uusi Tekijä 9"_s);
        for (int r = 1; r <= 10; ++r) {
            kx::test::clickCell(*grid->Grid1, 3, r);
            typeText(u"KIINTEÄ TULORAJA\n"_s);
            kx::test::clickCell(*grid->Grid1, 4, r);
            // Regression: an income limit of twenty digits threw "Ylivuoto"
            // out of the grid's typing and ended the program; the cell
            // refuses it as it refuses any number past its bounds.
            const bool tooLong = r == 5 && tries == 0;
            typeText((r == 4 && tries == 0 ? u"150"_s : u"18"_s) + u"\t38\t"_s +
                     (tooLong ? u"12345678901234567890"_s : u"30000"_s) + u"\n"_s);
            if (tooLong) {
                EXPECT_EQ(grid->Grid1->number(6, 5), std::nullopt);
                kx::test::clickCell(*grid->Grid1, 6, 5);
                typeText(u"30000\n"_s);
            }
        }
        ++tries;
        if (tries == 1) kx::test::keepPicture(*grid, "tax_card_grid.png", QSize(900, 420));
        click(grid->cmdTallenna);
        if (grid->isVisible()) {
            EXPECT_TRUE(prompts.last().prompt.startsWith(u"Verokortteja ei tallennettu."_s));
            EXPECT_TRUE(prompts.last().prompt.contains(
                u"Uusi Tekijä 3: Peruspros '150,00' on virheellinen."_s))
                << prompts.last().prompt.toStdString();
            EXPECT_EQ(card(identityCode(0)), u"|-|-|-"_s);  // nothing stored
            kx::test::clickCell(*grid->Grid1, 4, 4);
            typeText(u"18\n"_s);
            click(grid->cmdTallenna);
        }
    });
    ASSERT_TRUE(completed) << prompts.last().prompt.toStdString();
    EXPECT_EQ(prompts.last().prompt, u"Verokortit tallennettu 10 kpl."_s);
    EXPECT_EQ(card(identityCode(3)), u"KIINTEÄ TULORAJA|18.00|38.00|30000.00"_s);
    EXPECT_EQ(card(identityCode(150)), u"KIINTEÄ TULORAJA|15.00|35.00|40000.00"_s);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat WHERE Maksupv = #2025-11-28#"_s).toInt(), 0);

    // The list of the persons without a card came as one message.
    int lists = 0;
    for (const auto& shown : prompts.shown())
        if (shown.prompt.startsWith(u"Täydennä seuraavien palkansaajien verolaskentatiedot"_s))
            ++lists;
    EXPECT_EQ(lists, 1);

    prompts.clear();
    click(window.cmdSaveToDB);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkojen muodostus valmis.\r\nUusia palkkoja 200 kpl\r\nErittelyrivejä 200 kpl"_s);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Palkat WHERE Maksupv = #2025-11-28#"_s).toInt(), 200);
    window.close();
}

// An imported new person used to be made without a pension system or a bank
// account, and the grid asked only the card: his pays carried no TyEL and no
// unemployment contribution and could not be paid. He now gets the company's
// pension system, as a typed employee does, and the grid asks for what a pay
// takes: the card, the pension system and the account, which is checked as
// an IBAN.
TEST_F(TaxCards, TheGridAsksThePensionSystemAndTheAccountOfANewPerson) {
    const QString sotu = identityCode(7);
    im::frmPalkkojenTuonti1 window;
    ASSERT_NO_FATAL_FAILURE(readFile(
        window, "yksi.csv",
        u"28.11.2025;"_s + sotu + u";Uusi Eläkeläinen;100;Kuukausipalkka;;;1;2000;;;;\r\n"_s));
    const auto stored = [&] {
        return one(
            u"SELECT Elmperinta & '|' & Pankkitili & '|' & Veromuoto FROM Palkansaajat WHERE Sotu = '"_s +
            sotu + u"'"_s);
    };
    const bool completed = saveWithGrid(window, [&](im::VerokorttienTaydennys& grid) {
        EXPECT_EQ(grid.Grid1->text(7, 0), u"El.maksuperintä"_s);
        EXPECT_EQ(grid.Grid1->text(8, 0), u"Pankkitili"_s);
        EXPECT_EQ(grid.Grid1->text(7, 1), u"TYEL"_s);
        EXPECT_EQ(stored(), u"TYEL||"_s);
        kx::test::clickCell(*grid.Grid1, 3, 1);
        typeText(u"KIINTEÄ TULORAJA\n"_s);
        kx::test::clickCell(*grid.Grid1, 4, 1);
        typeText(u"18\t38\t30000\n"_s);
        // A wrong check digit is refused with his name, nothing stored.
        kx::test::clickCell(*grid.Grid1, 8, 1);
        typeText(u"FI21 1234 5600 0007 86\n"_s);
        click(grid.cmdTallenna);
        EXPECT_TRUE(grid.isVisible());
        EXPECT_TRUE(prompts.last().prompt.contains(
            u"Uusi Eläkeläinen: Pankkitili 'FI21 1234 5600 0007 86' on virheellinen"_s))
            << prompts.last().prompt.toStdString();
        EXPECT_EQ(stored(), u"TYEL||"_s);
        kx::test::clickCell(*grid.Grid1, 8, 1);
        typeText(u"FI21 1234 5600 0007 85\n"_s);
        click(grid.cmdTallenna);
    });
    ASSERT_TRUE(completed) << prompts.last().prompt.toStdString();
    EXPECT_EQ(stored(), u"TYEL|FI2112345600000785|KIINTEÄ TULORAJA"_s);
    window.close();
}

// The guide told the pay-row file's columns up to the unit price only, so a
// file made from it carried no tax card and every new person stopped the
// save. The guide's own example line, with the card in columns 10-13, is
// read, saved and makes the person, the card and the pay as the guide says.
TEST_F(TaxCards, TheGuidesExampleLineMakesThePersonTheCardAndThePay) {
    QFile guide(QStringLiteral(KX_SOURCE_DATA_DIR "/help/PALKA.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    QString example;
    for (const QString& line : QString::fromUtf8(guide.readAll()).split(u'\n'))
        if (line.contains(u"Esimerkkirivi"_s)) example = line.section(u'`', 1, 1);
    const QStringList fields = example.split(u';');
    ASSERT_EQ(fields.size(), 13) << example.toStdString();
    const QString sotu = fields[1];
    ASSERT_EQ(one(u"SELECT COUNT(*) FROM Palkansaajat WHERE Sotu = ?"_s, {sotu}).toInt(), 0);

    im::frmPalkkojenTuonti1 window;
    ASSERT_NO_FATAL_FAILURE(readFile(window, "esimerkki.csv", example + u"\r\n"_s));
    ASSERT_EQ(window.vaSpread_Input->rowCount(), 1);
    for (int c : {2, 3, 4, 10}) EXPECT_EQ(window.vaSpread_Input->text(c, 1), fields[c - 1]);
    EXPECT_EQ(window.vaSpread_Input->number(11, 1), kx::platform::Money::parse(fields[10]));

    prompts.clear();
    click(window.cmdSaveToDB);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkojen muodostus valmis.\r\nUusia palkkoja 1 kpl\r\nErittelyrivejä 1 kpl"_s);
    EXPECT_EQ(one(u"SELECT Nimi FROM Palkansaajat WHERE Sotu = ?"_s, {sotu}).toText(), fields[2]);
    EXPECT_EQ(card(sotu), u"KIINTEÄ TULORAJA|18.50|38.00|30000.00"_s);
    kx::platform::db::Recordset rs = database.openRecordset(
        u"SELECT e.Selitys, e.Kpl, e.Mk, p.Perusprosentti FROM (Erittely e INNER JOIN Palkat p "
        "ON p.PalkkaId = e.PalkkaId) INNER JOIN Palkansaajat h ON h.HenkiloId = p.HenkiloId "
        "WHERE h.Sotu = ?"_s,
        kx::platform::db::RecordsetType::Snapshot, {kx::platform::Value(sotu)});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(0), fields[4]);
    EXPECT_EQ(rs.value(1).toMoney().toText(2), u"1.00"_s);
    EXPECT_EQ(rs.value(2).toMoney().toText(2), u"3000.00"_s);
    EXPECT_EQ(rs.value(3).toMoney().toText(2), u"18.50"_s);
    window.close();
}
