// The product and price import: fixed-width product and price records read
// by their layouts, delimited lines of six and seven items, the new, changed
// and unchanged marks, what a store run writes, and that a check run counts
// exactly what the store run then writes.

#include "imports_fixture.h"

#include "invoicing/imports/import_text.h"
#include "invoicing/imports/product_import.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace kx::invoicing::imports;
namespace ui = kx::platform::ui;

namespace {

class ProductImport : public kx::test::ImportsDb {
  protected:
    void SetUp() override {
        ImportsDb::SetUp();
        if (IsSkipped()) return;
        db.execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Alennusryhma, Tuoteryhm, Nimike, Yks, "
            "Yks_hinta_netto, Yks_hinta, Alv_pros) VALUES ('ABC123', 'AR12', 'G1', 'Vanha nimi', "
            "'M', 1, 1.24, 24)");
        db.execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Alennusryhma, Tuoteryhm, Nimike, Yks, "
            "Yks_hinta_netto, Yks_hinta, Alv_pros) VALUES ('P2', 'A', 'RY', 'Tuote P2', 'kpl', 8, "
            "9.92, 24)");
    }
    QString fixture(const QString& name) {
        return decodeImportBytes(
            kx::test::readFileBytes(kx::test::fixturePath("invoicing/imports/" + name)));
    }
    // Each line's grid row (columns joined by "|") as the window would show it.
    ProductRunOutcome runText(const QString& text, RunMode mode, ImportSlot slot, bool net,
                              QStringList* grid = nullptr) {
        ProductRunHooks hooks;
        hooks.showLine = [grid](const ClassifiedLine& c) {
            if (grid) *grid << c.cells.join(u'|');
        };
        return ImportText(db, text, mode, slot, net, catalogue, hooks);
    }
    QStringList products() {
        return rows(
            "SELECT Tuotekoodi, Alennusryhma, Tuoteryhm, Nimike, Yks, Yks_hinta_netto, Yks_hinta, "
            "Alv_pros FROM Tuotteet ORDER BY Tuotekoodi");
    }
    static std::array<int, 4> counts(int other, int added, int changed, int unchanged) {
        return {other, added, changed, unchanged};
    }
    ProductCatalogue catalogue;
};

TEST(ProductRecords, SplitRowReadsTheLayouts) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    const QStringList product = importLines(decodeImportBytes(
        kx::test::readFileBytes(kx::test::fixturePath("invoicing/imports/tuotteet.ovt"))));
    const QStringList price = importLines(decodeImportBytes(
        kx::test::readFileBytes(kx::test::fixturePath("invoicing/imports/hinnat.ovt"))));
    ASSERT_EQ(product.size(), 5);
    ASSERT_EQ(price.size(), 4);
    const QStringList empty(6);
    EXPECT_EQ(SplitRow(product[0], ImportSlot::Products), empty);  // not a data record
    // The name and its continuation with a blank between, 7-bit letters as ä, ö.
    EXPECT_EQ(SplitRow(product[1], ImportSlot::Products),
              QStringList({"ABC123", "", "Kaapeli MMJ 3x1,5 Sähkökaapeli", "AR12", "M", ""}));
    EXPECT_EQ(SplitRow(product[2], ImportSlot::Products), empty);  // "SWE"
    // Code 132 of the DOS code page becomes "ä".
    EXPECT_EQ(SplitRow(product[3], ImportSlot::Products),
              QStringList({"NEW77", "", "Käsikytkin", "RY9", "KPL", ""}));
    // Prices in hundredths; a price of 0 is none.
    EXPECT_EQ(SplitRow(price[0], ImportSlot::Prices),
              QStringList({"ABC123", "", "", "", "M", "12,40"}));
    EXPECT_EQ(SplitRow(price[1], ImportSlot::Prices), QStringList({"P2", "", "", "", "kpl", ""}));
    EXPECT_EQ(SplitRow(price[2], ImportSlot::Prices),
              QStringList({"XYZ9", "", "", "", "KPL", "5,50"}));
    EXPECT_EQ(SplitRow(price[3], ImportSlot::Prices), empty);
    // A product record is no price record.
    EXPECT_EQ(SplitRow(product[1], ImportSlot::Prices).value(5), QString());
    kx::core::setUserLocale(std::nullopt);
}

TEST_P(ProductImport, FixedWidthProductFileCheckCountsWhatTheStoreWrites) {
    const QString text = fixture("tuotteet.ovt");
    QStringList checked, stored;
    const ProductRunOutcome check =
        runText(text, RunMode::Check, ImportSlot::Products, true, &checked);
    EXPECT_EQ(check.counts, counts(2, 1, 1, 1));
    EXPECT_EQ(products().size(), 2);  // the check writes nothing
    const ProductRunOutcome store =
        runText(text, RunMode::Store, ImportSlot::Products, true, &stored);
    EXPECT_EQ(store.counts, check.counts);
    EXPECT_EQ(stored, checked);
    // The group and the name take their columns; the stored discount group and
    // price fill the record's gaps, so only the group made ABC123 change.
    EXPECT_EQ(checked, QStringList({
                           "ABC123||AR12|Kaapeli MMJ 3x1,5 Sähkökaapeli|M|1,00|||X",
                           "NEW77||RY9|Käsikytkin|KPL|||X|",
                           "P2||RY|Tuote P2|kpl|8,00|||-",
                       }));
    EXPECT_EQ(products(), QStringList({
                              "ABC123|AR12|AR12|Kaapeli MMJ 3x1,5 Sähkökaapeli|M|1.00|1.24|24.00",
                              "NEW77|-|RY9|Käsikytkin|KPL|-|-|-",
                              "P2|A|RY|Tuote P2|kpl|8.00|9.92|24.00",
                          }));
    EXPECT_EQ(productSummary(store, "tuotteet.ovt"),
              QStringLiteral("Tiedosto tuotteet.ovt\n\nTietokantaan lisättiin tietoja 1 kpl.\n"
                             "Päivitettiin tietoja 1 kpl.\nTietoja, joissa ei ole tapahtunut "
                             "muutosta, oli 1 kpl\nMuita rivejä oli 2 kpl"));
}

TEST_P(ProductImport, FixedWidthPriceFileInBothPriceBases) {
    const QString text = fixture("hinnat.ovt");
    for (const bool net : {true, false}) {
        kx::platform::db::Transaction scope;
        ProductCatalogue fresh;
        std::swap(catalogue, fresh);
        const ProductRunOutcome check = runText(text, RunMode::Check, ImportSlot::Prices, net);
        const ProductRunOutcome store = runText(text, RunMode::Store, ImportSlot::Prices, net);
        EXPECT_EQ(check.counts, counts(1, 1, 1, 1)) << net;
        EXPECT_EQ(store.counts, check.counts) << net;
        // A zero price keeps P2's prices; XYZ9 without a VAT rate gets no derived price.
        EXPECT_EQ(
            products(),
            net ? QStringList({"ABC123|AR12|G1|Vanha nimi|M|12.40|15.38|24.00",
                               "P2|A|RY|Tuote P2|kpl|8.00|9.92|24.00", "XYZ9|-|-|-|KPL|5.50|-|-"})
                : QStringList({"ABC123|AR12|G1|Vanha nimi|M|10.00|12.40|24.00",
                               "P2|A|RY|Tuote P2|kpl|8.00|9.92|24.00", "XYZ9|-|-|-|KPL|-|5.50|-"}))
            << net;
        scope.rollback();
    }
}

struct DelimitedCase {
    const char* what;
    bool net;
    QString text;
    std::array<int, 4> counts;
    QStringList grid;      // the rows shown
    QStringList products;  // Tuotteet after the store run
};

const QString kStoredABC = QStringLiteral("ABC123|AR12|G1|Vanha nimi|M|1.00|1.24|24.00");
const QString kStoredP2 = QStringLiteral("P2|A|RY|Tuote P2|kpl|8.00|9.92|24.00");

const DelimitedCase kDelimitedCases[] = {
    // The price examples: seven items set the rate, and the price of the
    // other basis is derived from it.
    {"net_basis_seven_items",
     true,
     "P1;;;Nimi P1;kpl;10,00;24",
     {0, 1, 0, 0},
     {"P1|||Nimi P1|kpl|10,00|24|X|"},
     {kStoredABC, "P1|-|-|Nimi P1|kpl|10.00|12.40|24.00", kStoredP2}},
    {"gross_basis_seven_items",
     false,
     "P1;;;Nimi P1;kpl;12,40;24",
     {0, 1, 0, 0},
     {"P1|||Nimi P1|kpl|12,40|24|X|"},
     {kStoredABC, "P1|-|-|Nimi P1|kpl|10.00|12.40|24.00", kStoredP2}},
    // Six items: the stored rate drives the derived price; an empty discount
    // group never clears the stored one, though it counts as a change.
    {"six_items_keep_the_rate",
     true,
     "P2;;RY;Tuote P2;kpl;9,00",
     {0, 0, 1, 0},
     {"P2||RY|Tuote P2|kpl|9,00|||X"},
     {kStoredABC, "P2|A|RY|Tuote P2|kpl|9.00|11.16|24.00"}},
    // An empty price takes the stored one and compares equal; double quotes
    // vanish before the split.
    {"empty_price_and_quotes_unchanged",
     true,
     "P2;A;RY;Tuote P2;kpl;\r\n\"P2\";\"A\";\"RY\";\"Tuote P2\";\"kpl\";\"8,00\";\"24\"",
     {0, 0, 0, 2},
     {"P2|A|RY|Tuote P2|kpl|8,00|||-", "P2|A|RY|Tuote P2|kpl|8,00|24||-"},
     {kStoredABC, kStoredP2}},
    // TAB over ";": the ";" stays in the name; too few items and an empty
    // code are other lines.
    {"tab_over_semicolon_and_other_lines",
     true,
     "p2\tA\tRY\tTuote; P2\tkpl\t8,00\r\nP3\tx\ty\r\n\tA\tRY\tN\tkpl\t1,00",
     {2, 0, 1, 0},
     {"p2|A|RY|Tuote; P2|kpl|8,00|||X"},
     {kStoredABC, "P2|A|RY|Tuote; P2|kpl|8.00|9.92|24.00"}},
    // A code longer than its field is a problem of its line, not a store.
    {"code_too_long",
     true,
     "KOODI-YLI-16-MERKKIA;;;N;kpl;1,00",
     {1, 0, 0, 0},
     {},
     {kStoredABC, kStoredP2}},
};

TEST_P(ProductImport, DelimitedLinesMarkCountAndStore) {
    for (const DelimitedCase& c : kDelimitedCases) {
        kx::platform::db::Transaction scope;  // each case on the products as they were
        ProductCatalogue fresh;
        std::swap(catalogue, fresh);
        QStringList checked;
        const ProductRunOutcome check =
            runText(c.text, RunMode::Check, ImportSlot::Products, c.net, &checked);
        const ProductRunOutcome store =
            runText(c.text, RunMode::Store, ImportSlot::Products, c.net);
        EXPECT_EQ(check.counts, c.counts) << c.what;
        EXPECT_EQ(store.counts, c.counts) << c.what;
        EXPECT_EQ(checked, c.grid) << c.what;
        EXPECT_EQ(products(), c.products) << c.what;
        const QStringList problems =
            QString::fromLatin1(c.what) == u"code_too_long"
                ? QStringList{"Rivi 1: Tuotekoodi 'KOODI-YLI-16-MERKKIA' on pidempi kuin 16 "
                              "merkkiä, tuotetta ei tallenneta."}
                : QStringList();
        EXPECT_EQ(store.problems, problems) << c.what;
        EXPECT_EQ(check.problems, problems) << c.what;
        scope.rollback();
    }
}

// The products are read once for the window: a later run finds what an
// earlier one added, and an interruption keeps what was stored before it.
TEST_P(ProductImport, LaterRunFindsTheEarlierAndInterruptionKeepsTheStored) {
    const QString text = "N1;;;Uusi;kpl;1,00;24\r\nN2;;;Toinen;kpl;2,00;24";
    ProductRunHooks hooks;
    hooks.interrupted = [] { return true; };  // confirmed after the first line
    const ProductRunOutcome first =
        ImportText(db, text, RunMode::Store, ImportSlot::Products, true, catalogue, hooks);
    EXPECT_EQ(first.mode, RunMode::Interrupted);
    EXPECT_EQ(first.counts, counts(0, 1, 0, 0));
    EXPECT_TRUE(
        productSummary(first, "x.txt").startsWith("Tietojen luku keskeytettiin.\nTiedosto x.txt"));
    const ProductRunOutcome again =
        ImportText(db, text, RunMode::Check, ImportSlot::Products, true, catalogue);
    EXPECT_EQ(again.counts, counts(0, 1, 0, 1));
    EXPECT_EQ(products().size(), 3);
}

KX_BACKENDS(ProductImport);

}  // namespace
