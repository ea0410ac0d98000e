// Records stored without what makes them whole, and run windows that took
// any text for a number or a date. Each case is a window, the road out of
// it, the value typed or left out, and what the window stores.

#include "bookkeeping_road.h"
#include "common/grid_typing.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "invariants.h"
#include "invoicing/contracts/Laskujen_muodostus.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/metered/vesilaskut_window.h"
#include "invoicing/payments/payments_window.h"
#include "month.h"
#include "purchases/MakskirOstot.h"
#include "purchases/entry.h"
#include "road_outputs.h"

#include <QDate>
#include <QScopeGuard>
#include <functional>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

enum class Window {
    EnglishInvoice,
    FinnishInvoice,
    RentInvoice,
    PurchaseInvoice,
    PurchaseInvoiceWithoutBiller,
    PurchaseInvoiceWithoutDate,
    PurchaseInvoiceWithoutDueDate,
    PurchaseSumWithoutBiller
};
enum class RoadOut { CloseButton, NextRecordKey };

struct WholeCase {
    const char* name;
    Window window;
    RoadOut road;
    // The answers given, in turn, to the questions the road brings.
    std::vector<int> answers;
    // The first of those questions.
    QString asked;
    // The record and its row count as stored after the road ("" none).
    QString stored;
    // Whether the window stays open; the missing value is then typed and
    // the window closed, which stores whole.
    bool stays;
    QString storedWhole;
};

std::ostream& operator<<(std::ostream& out, const WholeCase& c) { return out << c.name; }

// A window's record typed by its rows: the record it refers to typed first
// in its own register, then the header fields, then the rows; the field that
// makes it whole, with its value; and what it stores, with its row count.
struct WholeWindow {
    QString folder;
    QStringList referredMenu;
    std::vector<std::pair<QString, QString>> referred;
    QStringList menu;
    std::vector<std::pair<QString, QString>> header;
    std::vector<std::vector<std::pair<QString, QString>>> rows;
    std::pair<const char*, QString> wholeField;
    QString storedSql;
};

WholeWindow purchaseInvoiceWithout(const char* column);

WholeWindow wholeWindow(Window window) {
    const QString day = QDate::currentDate().toString(u"d.M.yyyy"_s);
    switch (window) {
        case Window::EnglishInvoice:
            return {u"Invoicing_whole"_s,
                    {u"Basic data"_s, u"Customers"_s},
                    {{u"customer_id"_s, u"1"_s}, {u"name"_s, u"Bristol Works Ltd"_s}},
                    {u"Invoicing"_s, u"Invoices"_s},
                    {{u"date"_s, day}},
                    {{{u"product_name"_s, u"Consulting"_s},
                      {u"unit_price"_s, u"100"_s},
                      {u"amount"_s, u"2"_s}}},
                    {"customer_id", u"1"_s},
                    u"SELECT i.invoice_id, i.customer_id, i.total_incl_vat, (SELECT COUNT(*) "
                    "FROM invoice_rows r WHERE r.invoice_id = i.invoice_id) FROM invoices i"_s};
        case Window::FinnishInvoice:
            return {u"Myyntilaskutus_kokonainen"_s,
                    {u"Perustiedot"_s, u"Asiakkaat"_s},
                    {{u"Asiakasnum"_s, u"1"_s}, {u"Nimi"_s, u"Asiakas Aalto Oy"_s}},
                    {u"Myynti"_s, u"Laskut"_s},
                    {{u"Paivays"_s, day}},
                    {{{u"Nimike"_s, u"Suunnittelu"_s},
                      {u"Yks_hinta"_s, u"100"_s},
                      {u"Maara"_s, u"2"_s}}},
                    {"As_nro", u"1"_s},
                    u"SELECT l.Laskunro, l.As_nro, l.Yht_mk, (SELECT COUNT(*) FROM Ajorivit r "
                    "WHERE r.Lasku_nro = l.Laskunro) FROM Laskut l"_s};
        case Window::RentInvoice:
            return {u"VUOKR_kokonainen"_s,
                    {u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s},
                    {{u"Asiakasnumero"_s, u"A1"_s}, {u"Nimi"_s, u"Liisa Lahtinen"_s}},
                    {u"Vuokrat"_s, u"Laskut"_s},
                    {{u"Paivays"_s, day}},
                    {{{u"Nimike"_s, u"Vuokra"_s}, {u"Yhteensä mk"_s, u"500"_s}}},
                    {"As_nro", u"A1"_s},
                    u"SELECT l.Laskunro, l.As_nro, l.Yht_mk, (SELECT COUNT(*) FROM Laskurivit r "
                    "WHERE r.Laskunumero = l.Laskunro) FROM Laskut l"_s};
        case Window::PurchaseInvoiceWithoutBiller:
            return purchaseInvoiceWithout("AS_NRO_HAK");
        case Window::PurchaseInvoiceWithoutDate:
            return purchaseInvoiceWithout("PAIVAYS");
        case Window::PurchaseInvoiceWithoutDueDate:
            return purchaseInvoiceWithout("ERAPV");
        case Window::PurchaseSumWithoutBiller: {
            // A sum typed alone, no rows, and no biller.
            WholeWindow t = purchaseInvoiceWithout("AS_NRO_HAK");
            t.rows.clear();
            for (auto& [column, keys] : t.header)
                if (column == u"LASKU_MK") keys = u"50,00"_s;
            return t;
        }
        case Window::PurchaseInvoice:
            return {u"OSTOT_kokonainen"_s,
                    {u"Perustiedot"_s, u"Laskuttajat"_s},
                    {{u"HAKUNRO"_s, u"1"_s},
                     {u"NIMI"_s, u"Kivi & Puu Oy"_s},
                     {u"PANKKITILI"_s, u"FI56 4006 1000 0012 34"_s}},
                    {u"Ostoreskontra"_s, u"Ostolaskut"_s},
                    {{u"NRO"_s, u"1"_s},
                     {u"LASKUNRO"_s, u"K-1"_s},
                     {u"PAIVAYS"_s, day},
                     {u"AS_NRO_HAK"_s, u"1"_s},
                     {u"ERAPV"_s, QDate::currentDate().addDays(14).toString(u"d.M.yyyy"_s)}},
                    {{{u"TILI"_s, u"4000"_s}, {u"YHTEENSA"_s, u"1000,00"_s}},
                     {{u"TILI"_s, u"4000"_s}, {u"YHTEENSA"_s, u"255,00"_s}}},
                    {"LASKU_MK", u"1255,00"_s},
                    u"SELECT o.NRO, o.AS_NRO_HAK, (o.PAIVAYS IS NULL), (o.ERAPV IS NULL), "
                    "o.LASKU_MK, o.MAKSAMATTA, (SELECT COUNT(*) FROM ORIVIT r "
                    "WHERE r.LASKU_NRO = o.NRO) FROM OSTOLASK o"_s};
    }
    return {};
}

// The purchase invoice typed with its sum and without another field that
// makes it whole, which is then the one typed last.
WholeWindow purchaseInvoiceWithout(const char* column) {
    WholeWindow t = wholeWindow(Window::PurchaseInvoice);
    t.header.emplace_back(QString::fromLatin1(t.wholeField.first), t.wholeField.second);
    for (auto it = t.header.begin(); it != t.header.end(); ++it)
        if (it->first == QLatin1String(column)) {
            t.wholeField = {column, it->second};
            t.header.erase(it);
            break;
        }
    return t;
}

class RecordsRoad : public kx::test::RoadOutputs {
  protected:
    static void typeRow(kx::reg::RegisterWindow* w,
                        const std::vector<std::pair<QString, QString>>& cells, int row) {
        for (const auto& [column, keys] : cells)
            ASSERT_NO_FATAL_FAILURE(
                kx::test::typeInGridColumn(w->grid1(), column, row, keys + u'\t'));
    }
    static void typeFields(QWidget* w, const std::vector<std::pair<QString, QString>>& fields) {
        for (const auto& [column, keys] : fields)
            ASSERT_NO_FATAL_FAILURE(typeInto(w, column, keys + u'\t'));
    }
    // The kind started, what the record refers to typed, the window opened
    // and the record typed by its rows without the field that makes it
    // whole.
    kx::reg::RegisterWindow* typeWithoutTheWholeField(const WholeWindow& t) {
        EXPECT_TRUE(start(t.folder)) << toldSoFar().toStdString();
        kx::reg::RegisterWindow* w = openRegister(t.referredMenu);
        if (!w) return nullptr;
        typeFields(w, t.referred);
        closeFront();
        w = openRegister(t.menu);
        if (!w) return nullptr;
        typeFields(w, t.header);
        for (size_t r = 0; r < t.rows.size(); ++r) typeRow(w, t.rows[r], int(r) + 1);
        return w;
    }
    QString stored(const WholeWindow& t) const { return rows(t.storedSql).join(u';'); }
};

class WholeRecords : public RecordsRoad, public ::testing::WithParamInterface<WholeCase> {};

// An invoice typed by its rows and closed without a customer was stored
// billed to customer 0, in silence, in the English and the Finnish window;
// a purchase invoice typed by its rows without its sum was stored with no
// amount and no unpaid amount, and so never offered for payment. Each is
// asked about: Yes stores it as it is, No keeps it on screen.
const WholeCase kWholeCases[] = {
    {"EnglishCloseYes",
     Window::EnglishInvoice,
     RoadOut::CloseButton,
     {answer::Yes},
     u"Customer id is missing."_s,
     u"1001.00|0.00|200.00|1.00"_s,
     false,
     {}},
    {"EnglishCloseNoGivenUp",
     Window::EnglishInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::Yes},
     u"Customer id is missing."_s,
     {},
     false,
     {}},
    {"EnglishCloseNoKept",
     Window::EnglishInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Customer id is missing."_s,
     {},
     true,
     u"1001.00|1.00|200.00|1.00"_s},
    {"EnglishNextKeyNo",
     Window::EnglishInvoice,
     RoadOut::NextRecordKey,
     {answer::No},
     u"Customer id is missing."_s,
     {},
     true,
     u"1001.00|1.00|200.00|1.00"_s},
    {"FinnishCloseNoGivenUp",
     Window::FinnishInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::Yes},
     u"Asiakasnumero puuttuu."_s,
     {},
     false,
     {}},
    {"FinnishNextKeyNo",
     Window::FinnishInvoice,
     RoadOut::NextRecordKey,
     {answer::No},
     u"Asiakasnumero puuttuu."_s,
     {},
     true,
     u"1001.00|1.00|200.00|1.00"_s},
    {"RentCloseNoKept",
     Window::RentInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Vuokralainen puuttuu."_s,
     {},
     true,
     u"1001.00|A1|500.00|1.00"_s},
    {"PurchaseCloseNoGivenUp",
     Window::PurchaseInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::Yes},
     u"Laskun summa puuttuu."_s,
     {},
     false,
     {}},
    {"PurchaseCloseNoKept",
     Window::PurchaseInvoice,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Laskun summa puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    {"PurchaseNextKeyYes",
     Window::PurchaseInvoice,
     RoadOut::NextRecordKey,
     {answer::Yes},
     u"Laskun summa puuttuu."_s,
     u"1.00|1.00|0.00|0.00|0.00|0.00|2.00"_s,
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    // A purchase invoice typed by its rows and its sum, but without its
    // biller, its date or its due date, was stored on close without a word:
    // paid to nobody, booked on no day, listed and paid on no day.
    {"PurchaseNoBillerCloseYes",
     Window::PurchaseInvoiceWithoutBiller,
     RoadOut::CloseButton,
     {answer::Yes},
     u"Laskuttaja puuttuu."_s,
     u"1.00|0.00|0.00|0.00|1255.00|1255.00|2.00"_s,
     false,
     {}},
    {"PurchaseNoBillerCloseNoKept",
     Window::PurchaseInvoiceWithoutBiller,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Laskuttaja puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    {"PurchaseNoBillerNextKeyNo",
     Window::PurchaseInvoiceWithoutBiller,
     RoadOut::NextRecordKey,
     {answer::No},
     u"Laskuttaja puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    // A purchase invoice of a sum alone, without rows and without its
    // biller, was stored on close without a word: only the payment run said
    // "Laskuttajatietoa ei löydy".
    {"PurchaseSumNoBillerCloseYes",
     Window::PurchaseSumWithoutBiller,
     RoadOut::CloseButton,
     {answer::Yes},
     u"Laskuttaja puuttuu."_s,
     u"1.00|0.00|0.00|0.00|50.00|50.00|0.00"_s,
     false,
     {}},
    {"PurchaseSumNoBillerCloseNoKept",
     Window::PurchaseSumWithoutBiller,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Laskuttaja puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|50.00|50.00|0.00"_s},
    {"PurchaseSumNoBillerNextKeyNo",
     Window::PurchaseSumWithoutBiller,
     RoadOut::NextRecordKey,
     {answer::No},
     u"Laskuttaja puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|50.00|50.00|0.00"_s},
    {"PurchaseNoDateCloseYes",
     Window::PurchaseInvoiceWithoutDate,
     RoadOut::CloseButton,
     {answer::Yes},
     u"Päiväys puuttuu."_s,
     u"1.00|1.00|1.00|0.00|1255.00|1255.00|2.00"_s,
     false,
     {}},
    {"PurchaseNoDateCloseNoGivenUp",
     Window::PurchaseInvoiceWithoutDate,
     RoadOut::CloseButton,
     {answer::No, answer::Yes},
     u"Päiväys puuttuu."_s,
     {},
     false,
     {}},
    {"PurchaseNoDateNextKeyYes",
     Window::PurchaseInvoiceWithoutDate,
     RoadOut::NextRecordKey,
     {answer::Yes},
     u"Päiväys puuttuu."_s,
     u"1.00|1.00|1.00|0.00|1255.00|1255.00|2.00"_s,
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    {"PurchaseNoDueDateCloseYes",
     Window::PurchaseInvoiceWithoutDueDate,
     RoadOut::CloseButton,
     {answer::Yes},
     u"Eräpäivä puuttuu."_s,
     u"1.00|1.00|0.00|1.00|1255.00|1255.00|2.00"_s,
     false,
     {}},
    // The walk's road: its rows typed, the invoice was left by the close
    // with "Ei" and "Kyllä", and a header of nothing but its number stayed.
    {"PurchaseNoDueDateCloseNoGivenUp",
     Window::PurchaseInvoiceWithoutDueDate,
     RoadOut::CloseButton,
     {answer::No, answer::Yes},
     u"Eräpäivä puuttuu."_s,
     {},
     false,
     {}},
    {"PurchaseNoDueDateCloseNoKept",
     Window::PurchaseInvoiceWithoutDueDate,
     RoadOut::CloseButton,
     {answer::No, answer::No},
     u"Eräpäivä puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
    {"PurchaseNoDueDateNextKeyNo",
     Window::PurchaseInvoiceWithoutDueDate,
     RoadOut::NextRecordKey,
     {answer::No},
     u"Eräpäivä puuttuu."_s,
     {},
     true,
     u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s},
};

TEST_P(WholeRecords, ARecordWithRowsIsStoredWholeOrAfterAQuestion) {
    const WholeCase& c = GetParam();
    const WholeWindow t = wholeWindow(c.window);
    kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    prompts().clear();
    for (int a : c.answers) prompts().answer(a);
    if (c.road == RoadOut::CloseButton)
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    else
        press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_FALSE(prompts().shown().empty()) << "nothing asked";
    EXPECT_TRUE(prompts().shown().front().prompt.startsWith(c.asked)) << toldSoFar().toStdString();
    EXPECT_EQ(int(prompts().shown().size()), int(c.answers.size())) << toldSoFar().toStdString();
    EXPECT_EQ(stored(t), c.stored) << toldSoFar().toStdString();
    EXPECT_EQ(front<kx::reg::RegisterWindow>() == w, c.stays) << toldSoFar().toStdString();
    if (c.stays) {
        typeAll(w, {{t.wholeField.first, t.wholeField.second}});
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        EXPECT_EQ(front<kx::reg::RegisterWindow>(), nullptr) << toldSoFar().toStdString();
        EXPECT_EQ(stored(t), c.storedWhole) << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeRecords, ::testing::ValuesIn(kWholeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an invoice stored without its customer ------------------------------------------
// An English invoice stored without a customer, as the question allows, was
// left out of the invoice list, the sales and the unpaid invoices (their
// reports joined the invoice to its customer and dropped it): an amount owed
// that nothing showed. Each list shows it, with an empty customer name; the
// Finnish lists, which share the step, likewise.

// A report of the list and the criteria row of its last date, typed a year
// ahead (-1: no criteria typed).
struct ListedReport {
    QStringList menu;
    int untilRow;
};

struct ListedCase {
    const char* name;
    Window window;
    std::vector<ListedReport> reports;
};

std::ostream& operator<<(std::ostream& out, const ListedCase& c) { return out << c.name; }

class CustomerlessInvoice : public RecordsRoad, public ::testing::WithParamInterface<ListedCase> {};

const ListedCase kListedCases[] = {
    {"English",
     Window::EnglishInvoice,
     {{{u"Reports"_s, u"Payments"_s, u"Unpaid invoices by due date"_s}, 0},
      {{u"Reports"_s, u"Payments"_s, u"Unpaid invoices by customer"_s}, 0},
      {{u"Reports"_s, u"Payments"_s, u"Customer ledger"_s}, 0},
      {{u"Reports"_s, u"Invoices"_s, u"Invoice list by invoice no"_s}, -1},
      {{u"Reports"_s, u"Invoices"_s, u"Invoice list by customer"_s}, -1},
      {{u"Reports"_s, u"Sales analysis"_s, u"Sales by products"_s}, -1},
      {{u"Reports"_s, u"Sales analysis"_s, u"Sales by customers"_s}, -1}}},
    {"Finnish",
     Window::FinnishInvoice,
     {{{u"Raportit"_s, u"Avoimet laskut"_s}, 1},
      {{u"Raportit"_s, u"Laskuluettelo"_s}, -1},
      {{u"Raportit"_s, u"Laskuluettelo asiakkaittain"_s}, -1}}},
};

TEST_P(CustomerlessInvoice, IsListedInTheWindowAndEveryReportOfInvoices) {
    const ListedCase& c = GetParam();
    const WholeWindow t = wholeWindow(c.window);
    kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    ASSERT_TRUE(stored(t).startsWith(u"1001.00|"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(stored(t).contains(u"|200.00|"_s)) << stored(t).toStdString();

    // The window's list (F9) has its row.
    w = openRegister(t.menu);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(w, t.header.front().first, QString()));
    press(Qt::Key_F9);
    ASSERT_TRUE(w->Grid2->isVisible());
    ASSERT_EQ(w->Grid2->rowCount(), 1) << toldSoFar().toStdString();
    QStringList row;
    for (int col = 1; col <= w->Grid2->columnCount(); ++col) row << w->Grid2->text(col, 1);
    EXPECT_TRUE(row.contains(u"1001"_s)) << row.join(u'|').toStdString();
    press(Qt::Key_F9);
    closeFront();

    for (size_t i = 0; i < c.reports.size(); ++i) {
        const ListedReport& r = c.reports[i];
        SCOPED_TRACE(r.menu.join(u" > "_s).toStdString());
        QList<Criterion> until;
        if (r.untilRow >= 0)
            until.append(
                {r.untilRow, true, QDate::currentDate().addYears(1).toString(u"d.M.yyyy"_s)});
        reportSays(r.menu, until, u"list"_s + QString::number(i) + u".pdf"_s,
                   "customerless_invoice.png", {u"1001"_s, u"200,00"_s});
    }
    kx::test::expectRoadInvariants(prompts());
}

INSTANTIATE_TEST_SUITE_P(Editions, CustomerlessInvoice, ::testing::ValuesIn(kListedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an invoice's header totals and its rows --------------------------------------
// A walk saw the Invoices window's header boxes show another total than its
// rows. Each road by which a user changes the rows of an English invoice on
// a desktop with English number settings is walked in turn, and after each
// the header boxes show the rows' sum; so do the stored invoice and the
// invoice shown again.
TEST_F(RecordsRoad, TheInvoiceHeaderTotalsFollowItsRowsOnEveryRoad) {
    const QLocale before = kx::core::userLocale();
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto restore = qScopeGuard([before] { kx::core::setUserLocale(before); });
    WholeWindow t = wholeWindow(Window::EnglishInvoice);
    t.header = {};  // the new invoice comes dated today
    t.rows = {
        {{u"product_name"_s, u"Consulting"_s}, {u"unit_price"_s, u"1000"_s}, {u"amount"_s, u"1"_s}},
        {{u"product_name"_s, u"Travel"_s}, {u"unit_price"_s, u"20"_s}, {u"amount"_s, u"1"_s}},
        {{u"product_name"_s, u"Parking"_s}, {u"unit_price"_s, u"10"_s}, {u"amount"_s, u"1"_s}}};
    kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    typeAll(w, {{"customer_id", u"1"_s}});
    const auto headerShows = [&](const QString& total) {
        for (const QString& box :
             {u"total_excl_vat"_s, u"total_incl_vat"_s, u"currency_value"_s, u"unpaid"_s})
            EXPECT_EQ(text(w, box), total) << box.toStdString();
    };
    headerShows(u"1030.00"_s);
    kx::platform::grid::SpreadGrid* g = w->grid1();
    const struct {
        const char* road;
        std::function<void()> walk;
        QString total;
    } roads[] = {
        {"a price changed",
         [&] {
             typeRow(w, {{u"unit_price"_s, u"30"_s}}, 2);
         },
         u"1040.00"_s},
        {"a quantity changed",
         [&] {
             typeRow(w, {{u"amount"_s, u"2"_s}}, 3);
         },
         u"1050.00"_s},
        {"a quantity typed and given up with Esc",
         [&] {
             kx::test::typeInGridColumn(g, u"amount"_s, 3, u"5"_s);
             press(Qt::Key_Escape);
         },
         u"1050.00"_s},
        {"a row deleted with Alt+Delete",
         [&] {
             kx::test::typeInGridColumn(g, u"product_name"_s, 3, QString());
             press(Qt::Key_Escape);
             press(Qt::Key_Delete, Qt::AltModifier);
         },
         u"1030.00"_s},
        {"a new row given up with Esc",
         [&] {
             typeRow(w, {{u"product_name"_s, u"Extra"_s}, {u"unit_price"_s, u"5"_s}}, 3);
             kx::test::typeInGridColumn(g, u"amount"_s, 3, u"3"_s);
             press(Qt::Key_Escape);
             press(Qt::Key_Escape);
         },
         u"1030.00"_s},
        {"a discount typed",
         [&] {
             typeRow(w, {{u"discount_percent"_s, u"10"_s}}, 1);
         },
         u"930.00"_s},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        ASSERT_NO_FATAL_FAILURE(r.walk());
        headerShows(r.total);
    }
    EXPECT_EQ(g->lastDataRow(), 2);
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_EQ(stored(t), u"1001.00|1.00|930.00|2.00"_s) << toldSoFar().toStdString();
    w = openRegister(t.menu);
    ASSERT_NE(w, nullptr);
    headerShows(u"930.00"_s);
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a voucher's footer and its closing --------------------------------------------
// A voucher's footer showed a difference of 0,00 beside a red row the
// journal did not hold (an account the chart lacks), while the close and
// the new voucher button said the voucher had an unbalance. Both now name
// the row not saved, in the same words, and the cursor goes to it.
struct UnsavedCase {
    const char* name;
    bool english;
    bool byClose;  // the close button, else the new voucher button
    QString footer, note, told;
};

std::ostream& operator<<(std::ostream& out, const UnsavedCase& c) { return out << c.name; }

class UnsavedVoucherRow : public kx::test::BookkeepingRoad,
                          public ::testing::WithParamInterface<UnsavedCase> {};

const UnsavedCase kUnsavedCases[] = {
    {"FinnishClose", false, true, u"100,00/100,00/0,00"_s, u"Tallentamatta rivi 3: 95,60"_s,
     u"Tallentamatta rivi 3: 95,60. Tarkista viennit"_s},
    {"FinnishNewVoucher", false, false, u"100,00/100,00/0,00"_s, u"Tallentamatta rivi 3: 95,60"_s,
     u"Tallentamatta rivi 3: 95,60. Tarkista viennit"_s},
    {"EnglishClose", true, true, u"100,00/100,00/0,00"_s, u"Not saved: line 3, 95,60"_s,
     u"Not saved: line 3, 95,60. Please check line items."_s},
};

TEST_P(UnsavedVoucherRow, TheFooterAndTheCheckNameTheRowNotSaved) {
    const UnsavedCase& c = GetParam();
    QString journal;
    kx::bookkeeping::Kirjaus* w = nullptr;
    if (c.english) {
        ASSERT_TRUE(start(u"BOOKK_unsaved"_s)) << toldSoFar().toStdString();
        newCompany({u"Company"_s, u"Company administration"_s}, u"2025"_s, u"Rowbooks Ltd"_s);
        w = openVouchers({u"Journal entry and accounts"_s, u"Record Journal entries"_s});
        journal = u"SELECT account, debit_credit FROM journal WHERE receipt > 0 ORDER BY row"_s;
    } else {
        ASSERT_TRUE(start(u"KIRJA_tallentamatta"_s)) << toldSoFar().toStdString();
        w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
        journal = u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite > 0 ORDER BY Rivi"_s;
    }
    ASSERT_NE(w, nullptr);
    prompts().clear();
    typeDate(w, c.english ? u"3.2.2025"_s : QDate::currentDate().toString(u"d.M.yyyy"_s));
    typeRow(w, 1, {u"1910", u"100", u""});
    typeRow(w, 2, {u"2000", u"", u"100"});
    typeRow(w, 3, {u"9999", u"95,6", u""});
    EXPECT_EQ(totals(w), c.footer);
    EXPECT_EQ(w->lblTallentamatta->text(), c.note);
    EXPECT_EQ(toldSoFar(), QString());
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);  // closed without the row not saved
    if (c.byClose)
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    else
        clickTool(w, u"uusi"_s);
    ASSERT_FALSE(prompts().shown().empty());
    EXPECT_EQ(prompts().shown().front().prompt.trimmed(), c.told) << toldSoFar().toStdString();
    if (!c.byClose) {
        EXPECT_EQ(w->Spread1->activeRow(), 3);
        EXPECT_EQ(w->lblTallentamatta->text(), c.note);
    }
    EXPECT_EQ(rows(journal), (QStringList{u"1910|100.00"_s, u"2000|-100.00"_s}))
        << toldSoFar().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vouchers, UnsavedVoucherRow, ::testing::ValuesIn(kUnsavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the run windows' boxes ---------------------------------------------------------
// The metered run window took "Tammikuu" as the late-payment interest
// without a word and kept it for the next run, and read the payment term
// "8.1.2027" as an 8-day term, moving the due date by it; the contract
// batch window shares the boxes. A box is checked by its type when it is
// left: the refusal is told at once, the text stays to be mended, the due
// date does not follow it, the run does not start with it, and closing the
// window keeps the setting as it was.
enum class RunWindow { Metered, ContractBatch };
enum class RunRoad { Tab, RunButton };

struct BoxCase {
    const char* name;
    RunWindow window;
    int box;
    QString typed;
    RunRoad road;
    QString told;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

class RunWindowBoxes : public RecordsRoad, public ::testing::WithParamInterface<BoxCase> {
  protected:
    // The run window the menu opens, its boxes and its run button.
    std::pair<kx::invoicing::BatchBoxesPanel*, QPushButton*> openRunWindow(RunWindow window) {
        choose({u"Laskutus"_s, u"Laskujen muodostus"_s});
        if (window == RunWindow::Metered) {
            auto* w = front<kx::invoicing::metered::Vesilaskut>();
            if (!w) return {};
            reach(w);
            return {w->Frame1, w->Command1};
        }
        auto* w = front<kx::invoicing::Laskujen_muodostus>();
        if (!w) return {};
        reach(w);
        return {w->Frame1, w->Command1};
    }
};

const QString kNoNumber = u"Tarkista kohta 'Viivästyskorko': 'Tammikuu' ei ole luku."_s;
const QString kDateForTerm =
    u"Tarkista kohta 'Maksuehto': '8.1.2027' on päivämäärä; maksuehto alkaa maksuajan "
    "päivillä (esimerkiksi 14 pv netto)."_s;

const BoxCase kBoxCases[] = {
    {"MeteredInterestTab", RunWindow::Metered, 6, u"Tammikuu"_s, RunRoad::Tab, kNoNumber},
    {"MeteredTermTab", RunWindow::Metered, 2, u"8.1.2027"_s, RunRoad::Tab, kDateForTerm},
    {"MeteredInterestRun", RunWindow::Metered, 6, u"Tammikuu"_s, RunRoad::RunButton, kNoNumber},
    {"ContractInterestTab", RunWindow::ContractBatch, 6, u"Tammikuu"_s, RunRoad::Tab, kNoNumber},
    {"ContractTermRun", RunWindow::ContractBatch, 2, u"8.1.2027"_s, RunRoad::RunButton,
     kDateForTerm},
};

TEST_P(RunWindowBoxes, ABoxTakesOnlyATextOfItsType) {
    const BoxCase& c = GetParam();
    ASSERT_TRUE(start(c.window == RunWindow::Metered ? u"VESIL_ruudut"_s : u"SOPIM_ruudut"_s))
        << toldSoFar().toStdString();
    auto [boxes, run] = openRunWindow(c.window);
    ASSERT_NE(boxes, nullptr) << toldSoFar().toStdString();
    const QString before = boxes->box(c.box)->text();
    const QString due = boxes->box(3)->text();
    prompts().clear();
    click(boxes->box(c.box));
    press(Qt::Key_A, Qt::ControlModifier);
    if (c.road == RunRoad::Tab) {
        typeText(c.typed + u'\t');
    } else {
        typeText(c.typed);
        prompts().answer(answer::Ok);
        prompts().answer(answer::Ok);
        click(run);
    }
    ASSERT_FALSE(prompts().shown().empty()) << "nothing told";
    EXPECT_EQ(prompts().shown().front().prompt, c.told) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"Jatketaanko?"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(boxes->box(c.box)->text(), c.typed);
    EXPECT_EQ(boxes->box(3)->text(), due);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Laskut"_s), u"0.00"_s);
    closeOtherWindows();
    if (frontWindow()) closeFront();
    // The setting is what it was: the next opening shows it.
    std::tie(boxes, run) = openRunWindow(c.window);
    ASSERT_NE(boxes, nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(boxes->box(c.box)->text(), before);
}

INSTANTIATE_TEST_SUITE_P(RunWindows, RunWindowBoxes, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the payment entry ---------------------------------------------------------------
// The amount of a payment row emptied and the window's close button clicked:
// in the English payment entry the first click only said "Payment amount is
// incorrect" and left the window open, and the close question came at the
// second click. After a payment was deleted there, the sum box still
// counted it.
class PaymentEntry : public RecordsRoad {
  protected:
    // Customer 1 and invoice 1001 of 200,00 to it typed in the window's kind,
    // the payment window open.
    kx::invoicing::MaksunKirjausIkkuna* openOnAnInvoice(Window window) {
        const WholeWindow t = wholeWindow(window);
        kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
        if (!w) return nullptr;
        typeAll(w, {{t.wholeField.first, t.wholeField.second}});
        closeFront();
        EXPECT_EQ(stored(t).section(u'|', 0, 0), u"1001.00"_s) << toldSoFar().toStdString();
        choose(window == Window::EnglishInvoice ? QStringList{u"Payments"_s, u"Payment entry"_s}
                                                : QStringList{u"Myynti"_s, u"Maksujen kirjaus"_s});
        auto* entry = front<kx::invoicing::MaksunKirjausIkkuna>();
        if (entry) reach(entry);
        return entry;
    }
};

// Both editions' payment windows share the step. What a click of the close
// button tells, in turn (each answered, the last Yes), and the count of the
// payments stored.
struct EmptiedCase {
    const char* name;
    Window window;
    QStringList told;
    QString countSql;
};

std::ostream& operator<<(std::ostream& out, const EmptiedCase& c) { return out << c.name; }

class PaymentWindows : public PaymentEntry, public ::testing::WithParamInterface<EmptiedCase> {};

const EmptiedCase kEmptiedCases[] = {
    {"English",
     Window::EnglishInvoice,
     {u"Payment entry row is incomplete."_s},
     u"SELECT COUNT(*) FROM payments"_s},
    // The Finnish window tells the zero amount too, at the same click.
    {"Finnish",
     Window::FinnishInvoice,
     {u"Maksu 0 e.  Virhe."_s, u"Maksun kirjaus kesken."_s},
     u"SELECT COUNT(*) FROM Maksut"_s},
};

TEST_P(PaymentWindows, AnEmptiedAmountIsAskedAboutAtTheFirstClickOfTheCloseButton) {
    const EmptiedCase& c = GetParam();
    kx::invoicing::MaksunKirjausIkkuna* entry = openOnAnInvoice(c.window);
    ASSERT_NE(entry, nullptr) << toldSoFar().toStdString();
    kx::test::clickCell(*entry->Spread1, 1, 1);
    typeText(u"1001\t\t1910\t\t\t"_s);
    // The open amount proposed, rubbed out in its cell, the cell still open.
    QTest::mouseDClick(entry->Spread1->viewport(), Qt::LeftButton, Qt::NoModifier,
                       entry->Spread1->cellRect(6, 1).center() - entry->Spread1->viewport()->pos());
    QApplication::processEvents();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    prompts().clear();
    for (int i = 1; i < c.told.size(); ++i) prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    ASSERT_EQ(int(prompts().shown().size()), int(c.told.size())) << toldSoFar().toStdString();
    for (int i = 0; i < c.told.size(); ++i)
        EXPECT_TRUE(prompts().shown()[size_t(i)].prompt.startsWith(c.told[i]))
            << toldSoFar().toStdString();
    EXPECT_FALSE(entry->isVisible()) << toldSoFar().toStdString();
    EXPECT_EQ(one(c.countSql), u"0.00"_s) << toldSoFar().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, PaymentWindows, ::testing::ValuesIn(kEmptiedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaymentEntry, TheSumBoxCountsNoDeletedPayment) {
    kx::invoicing::MaksunKirjausIkkuna* entry = openOnAnInvoice(Window::EnglishInvoice);
    ASSERT_NE(entry, nullptr) << toldSoFar().toStdString();
    kx::test::clickCell(*entry->Spread1, 1, 1);
    typeText(u"1001\t\t1910\t\t\t50\n"_s);
    ASSERT_EQ(rows(u"SELECT invoice_id, payment FROM payments"_s), QStringList{u"1001.00|50.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(entry->Panel3D4->text(), u"50,00"_s);
    kx::test::clickCell(*entry->Spread1, 1, 1);
    prompts().answer(answer::Yes);  // "This action deletes the payment. Continue?"
    click(entry->SSCommand_Poista);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM payments"_s), u"0.00"_s) << toldSoFar().toStdString();
    EXPECT_EQ(entry->Panel3D4->text(), u"0,00"_s);
    prompts().clear();
    closeFront();
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM payments"_s), u"0.00"_s) << toldSoFar().toStdString();
}

// A new payment row given up with Esc: a row whose payment date was refused
// ("31.02.2027") stayed after Esc twice and the close asked "Maksun kirjaus
// kesken..."; a row with only its invoice number typed was emptied by Esc
// but told "Laskunumero puuttuu.". Esc gives up a row typed since the rows
// were read, without a word, as the register's row grids do; the close then
// asks nothing and stores nothing.
struct GivenUpCase {
    const char* name;
    QString typed;   // from the invoice cell of the first row
    int told;        // the messages the typing itself tells (answered OK)
    int stored = 0;  // the rows the typing stores before the row given up
    Window window = Window::FinnishInvoice;
    QString table = u"Maksut"_s;
};

std::ostream& operator<<(std::ostream& out, const GivenUpCase& c) { return out << c.name; }

class PaymentRowsGivenUp : public PaymentEntry,
                           public ::testing::WithParamInterface<GivenUpCase> {};

const GivenUpCase kGivenUpCases[] = {
    {"RefusedDate", u"1001\t31.02.2027\t"_s, 1},
    {"InvoiceNumberBeingTyped", u"1001"_s, 0},
    {"InvoiceNumberLeft", u"1001\t"_s, 0},
    // A stored payment stays; only the row after it goes.
    {"AfterAStoredRow", u"1001\t\t1910\t\t\t50\n1001\t"_s, 0, 1},
    // The English window shares the step.
    {"English", u"1001\t"_s, 0, 0, Window::EnglishInvoice, u"payments"_s},
};

TEST_P(PaymentRowsGivenUp, EscGivesUpANewRowWithoutAWord) {
    const GivenUpCase& c = GetParam();
    QPointer<kx::invoicing::MaksunKirjausIkkuna> entry = openOnAnInvoice(c.window);
    ASSERT_NE(entry, nullptr) << toldSoFar().toStdString();
    kx::test::clickCell(*entry->Spread1, 1, 1);
    prompts().clear();
    for (int i = 0; i < c.told; ++i) prompts().answer(answer::Ok);
    typeText(c.typed);
    ASSERT_EQ(int(prompts().shown().size()), c.told) << toldSoFar().toStdString();
    prompts().clear();
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(toldSoFar(), QString());
    for (int col = 1; col <= 6; ++col)
        EXPECT_EQ(entry->Spread1->text(col, c.stored + 1), QString()) << col;
    if (c.stored > 0) {
        EXPECT_EQ(entry->Spread1->text(1, c.stored), u"1001"_s);
    }
    prompts().dropAnswers();
    closeFront();
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_FALSE(entry && entry->isVisible());
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM "_s + c.table), QString::number(c.stored) + u".00"_s);
}

INSTANTIATE_TEST_SUITE_P(Rows, PaymentRowsGivenUp, ::testing::ValuesIn(kGivenUpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a paid purchase invoice's rows ---------------------------------------------------
// A paid purchase invoice's amount changes only after a question, but its
// rows, against which the payment was booked, changed without one. They
// are asked about alike: "Ei" gives the stored rows back, "Kyllä" stores
// the change.
class PaidPurchaseRows : public WholeRecords {};

TEST_P(PaidPurchaseRows, ARowOfAPaidInvoiceChangesOnlyAfterTheQuestion) {
    const WholeCase& c = GetParam();
    const WholeWindow t = wholeWindow(Window::PurchaseInvoice);
    kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    typeAll(w, {{t.wholeField.first, t.wholeField.second}});
    closeFront();
    ASSERT_EQ(stored(t), u"1.00|1.00|0.00|0.00|1255.00|1255.00|2.00"_s)
        << toldSoFar().toStdString();
    // The invoice paid in the payment entry: its number, the bank account,
    // the unpaid amount proposed; stored as the window closes.
    choose({u"Ostoreskontra"_s, u"Maksujen kirjaus"_s});
    auto* payments = front<kx::purchases::MakskirOstot>();
    ASSERT_NE(payments, nullptr) << toldSoFar().toStdString();
    reach(payments);
    kx::test::clickCell(*payments->Spread1, kx::purchases::kPayInvoice, 1);
    typeText(u"1\t"_s);
    kx::test::clickCell(*payments->Spread1, kx::purchases::kPayAccount, 1);
    typeText(u"1910\t"_s);
    closeFront();
    ASSERT_EQ(stored(t), u"1.00|1.00|0.00|0.00|1255.00|0.00|2.00"_s) << toldSoFar().toStdString();

    w = openRegister(t.menu);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    prompts().clear();
    typeRow(w, {{u"YHTEENSA"_s, u"300,00"_s}}, 2);
    ASSERT_EQ(toldSoFar(), QString());
    for (int a : c.answers) prompts().answer(a);
    if (c.road == RoadOut::CloseButton)
        closeFront();
    else
        press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_FALSE(prompts().shown().empty()) << "nothing asked";
    // The sums group their thousands as the locale does.
    const QString asked = QString(prompts().shown().front().prompt)
                              .replace(QChar(0x00A0), u' ')
                              .replace(QChar(0x202F), u' ');
    EXPECT_TRUE(asked.startsWith(c.asked)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT RIVI, YHTEENSA FROM ORIVIT ORDER BY RIVI"_s).join(u';'), c.stored)
        << toldSoFar().toStdString();
    EXPECT_EQ(front<kx::reg::RegisterWindow>() == w, c.stays) << toldSoFar().toStdString();
    if (c.stays)
        EXPECT_EQ(kx::core::TekstiRahaksi(w->grid1()->text(8, 2)),
                  kx::platform::Money::fromUnits(c.storedWhole.toInt()));
    kx::test::expectRoadInvariants(prompts());
}

const QString kPaidRows =
    u"Laskulle on jo kirjattu maksuja 1 255,00. Laskun rivit muuttuvat, "
    "kirjattu 1 255,00 -> 1 300,00."_s;

const WholeCase kPaidRowCases[] = {
    {"CloseNo",
     Window::PurchaseInvoice,
     RoadOut::CloseButton,
     {answer::No},
     kPaidRows,
     u"1.00|1000.00;2.00|255.00"_s,
     true,
     u"255"_s},
    {"CloseYes",
     Window::PurchaseInvoice,
     RoadOut::CloseButton,
     {answer::Yes},
     kPaidRows,
     u"1.00|1000.00;2.00|300.00"_s,
     false,
     {}},
    {"NextKeyNo",
     Window::PurchaseInvoice,
     RoadOut::NextRecordKey,
     {answer::No},
     kPaidRows,
     u"1.00|1000.00;2.00|255.00"_s,
     true,
     u"255"_s},
};

INSTANTIATE_TEST_SUITE_P(Answers, PaidPurchaseRows, ::testing::ValuesIn(kPaidRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- Esc on a stored invoice ---------------------------------------------------------
// The rent invoice "uusi" added, typed, stored on leaving it and come back
// to, was taken away by Esc, Esc in a field, its rows left behind without
// it, as a purchase invoice was.
class StoredNewRecord : public RecordsRoad {
  protected:
    // Rent invoice 1001 typed whole, and a second one added with "uusi".
    kx::reg::RegisterWindow* addSecondRentInvoice(const WholeWindow& t) {
        kx::reg::RegisterWindow* w = typeWithoutTheWholeField(t);
        if (!w) return nullptr;
        typeFields(w, {{u"As_nro"_s, u"A1"_s}});
        pressButton(w, u"uusi"_s);
        return HasFatalFailure() ? nullptr : w;
    }
};

TEST_F(StoredNewRecord, EscDoesNotGiveUpARentInvoiceStoredOnLeavingIt) {
    const WholeWindow t = wholeWindow(Window::RentInvoice);
    kx::reg::RegisterWindow* w = addSecondRentInvoice(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    typeFields(w, t.header);
    typeFields(w, {{u"As_nro"_s, u"A1"_s}});
    typeRow(w, {{u"Nimike"_s, u"Vesi"_s}, {u"Yhteensä mk"_s, u"25"_s}}, 1);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    const QStringList stored{u"1001.00|A1|500.00|1.00"_s, u"1002.00|A1|25.00|1.00"_s};
    ASSERT_EQ(rows(t.storedSql), stored) << toldSoFar().toStdString();
    typeInto(w, u"Paivays"_s, u"1.1.2020"_s);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(text(w, u"Laskunro"_s), u"1002"_s);
    EXPECT_EQ(rows(t.storedSql), stored) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_EQ(rows(t.storedSql), stored) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Laskurivit"_s), QStringList{u"2.00"_s});
    kx::test::expectRoadInvariants(prompts());
}

// A rent invoice "uusi" added, given a row and no tenant, closed with Ei to
// "Vuokralainen puuttuu." and Kyllä to closing without saving, stayed as a
// numbered header: the refused save's rolled-back row counted as stored.
TEST_F(StoredNewRecord, ARentInvoiceClosedWithoutSavingLeavesNothing) {
    const WholeWindow t = wholeWindow(Window::RentInvoice);
    kx::reg::RegisterWindow* w = addSecondRentInvoice(t);
    ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
    ASSERT_EQ(text(w, u"Laskunro"_s), u"1002"_s);
    typeFields(w, t.header);
    typeRow(w, {{u"Nimike"_s, u"Vesi"_s}, {u"Yhteensä mk"_s, u"25"_s}}, 1);
    prompts().clear();
    prompts().answer(answer::No);
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_TRUE(wasTold(u"Vuokralainen puuttuu."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(front<kx::reg::RegisterWindow>(), nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(rows(t.storedSql), QStringList{u"1001.00|A1|500.00|1.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM Laskurivit"_s), QStringList{u"1.00"_s});
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
