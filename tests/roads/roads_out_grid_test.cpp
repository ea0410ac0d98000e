// The roads out of a grid's number cell, walked as a user walks them: an
// amount typed with a key the cell refuses, then Tab, the window's close
// button and both answers to its question, or the text mended. Each case
// starts the program in a folder of its own and reads the database after.

#include "billing_basis_road.h"
#include "bookkeeping_road.h"
#include "invoicing/metered/readings_window.h"
#include "invoicing/payments/payments_window.h"
#include "lasku_road.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace bk = kx::bookkeeping;
using kx::test::press;
using kx::test::typeText;

namespace {

enum class Window { RentPayment, RentInvoiceRow, VoucherDebit, MeterReading };
enum class Out {
    TabThenCloseYes,   // Tab, then the close button, "Kyllä" to its question
    TabThenCloseNo,    // the same answered "Ei": the window stays, then Esc and close
    CloseAtOnce,       // the close button while the cell is still being typed
    MendThenClose,     // Tab, the text typed again whole, Tab, the close button
    TabThenRecordKey,  // Tab, then Ctrl+PageUp and the toolbar's "next": the cell stays
};

class RoadsOutOfGrid : public kx::test::BookkeepingRoad {
  protected:
    // The window open and its grid's number cell reached, ready for typing.
    kx::platform::grid::SpreadGrid* openAt(Window window) {
        switch (window) {
            case Window::RentPayment:
            case Window::RentInvoiceRow:
                return openRent(window);
            case Window::VoucherDebit:
                return openVoucher();
            case Window::MeterReading:
                return openReadings();
        }
        return nullptr;
    }
    // What the window stored of the amount.
    QStringList stored(Window window) {
        switch (window) {
            case Window::RentPayment:
                return rows(u"SELECT Lasku_nro, Maksut_mk FROM Maksut"_s);
            case Window::RentInvoiceRow:
                return rows(
                    u"SELECT Nimike, [Yhteensä mk] FROM Laskurivit WHERE Laskunumero > "
                    "1001 ORDER BY Rivi"_s);
            case Window::VoucherDebit:
                return rows(u"SELECT Tili, [Vienti mk] FROM Päiväkirja ORDER BY Rivi"_s);
            case Window::MeterReading:
                return rows(
                    u"SELECT MittariID, Lukema FROM Lukemat WHERE Paivays > #1/1/2026# "
                    "ORDER BY MittariID"_s);
        }
        return {};
    }
    // The question the window's close asks about what it would not store.
    static QString closeQuestion(Window window) {
        return window == Window::RentPayment
                   ? u"Maksun kirjaus kesken.  Suljetaanko tallentamatta maksurivin tietoja."_s
                   : u"Suljetaanko tallentamatta tietoja."_s;
    }
    static QString caption(Window window) {
        switch (window) {
            case Window::RentPayment:
                return u"Maksettu"_s;
            case Window::RentInvoiceRow:
                return u"Veroton"_s;
            case Window::VoucherDebit:
                return u"Debet"_s;
            case Window::MeterReading:
                return u"Lukema"_s;
        }
        return {};
    }

    // A new rent invoice of the tenant A1 at its first row's text; the
    // window opens at the invoice there is, so another is asked for.
    kx::platform::grid::SpreadGrid* newInvoice(bool another) {
        kx::reg::RegisterWindow* invoices = openRegister({u"Vuokrat"_s, u"Laskut"_s});
        if (!invoices) return nullptr;
        if (another) pressButton(invoices, u"uusi"_s);
        typeAll(invoices, {{"Paivays", u"25.1.2026"_s}, {"As_nro", u"A1"_s}});
        auto* grid = invoices->grid1();
        if (!grid) return nullptr;
        kx::test::clickCell(*grid, 2, 1);
        return grid;
    }
    // A new rent company with its name and account, and the tenant A1.
    bool startRent() {
        if (!start(u"VUOKR_tie_ulos"_s)) return false;
        kx::reg::RegisterWindow* company = openRegister({u"Perustiedot"_s, u"Laskuttajatiedot"_s});
        if (!company) return false;
        typeAll(company,
                {{"Nimi", u"Vuokratalo Koivu Oy"_s}, {"P_tili_1", u"FI49 5000 9420 0287 30"_s}});
        closeFront();
        kx::reg::RegisterWindow* tenants =
            openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
        if (!tenants) return false;
        typeAll(tenants, {{"Asiakasnumero", u"A1"_s}, {"Nimi", u"Liisa Lahtinen"_s}});
        closeFront();
        return true;
    }

  private:
    // A rent company with the tenant A1 and its invoice 1001; then the
    // payment window at a new payment of 1001 in its amount, or a new
    // invoice at its first row's amount.
    kx::platform::grid::SpreadGrid* openRent(Window window) {
        if (!startRent()) return nullptr;
        kx::platform::grid::SpreadGrid* grid = newInvoice(false);
        if (!grid) return nullptr;
        typeText(u"Vuokra, helmikuu 2026\t720\t0\t"_s);
        closeFront();
        if (rows(u"SELECT Laskunro FROM Laskut"_s) != QStringList{u"1001.00"_s}) return nullptr;
        prompts().clear();
        if (window == Window::RentInvoiceRow) {
            grid = newInvoice(true);
            if (grid) typeText(u"Vesimaksu\t"_s);
            return grid;
        }
        choose({u"Vuokrat"_s, u"Maksujen kirjaus"_s});
        auto* w = front<kx::invoicing::MaksunKirjausIkkuna>();
        if (!w) return nullptr;
        reach(w);
        kx::test::clickCell(*w->Spread1, 1, 1);
        typeText(u"1001\t\t1910\t\t\t"_s);
        return w->Spread1;
    }

    // A new company's voucher of 12.12.2026 at its first row's debit.
    kx::platform::grid::SpreadGrid* openVoucher() {
        if (!start(u"KIRJA_tie_ulos"_s)) return nullptr;
        newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2026"_s, u"Tie Ulos Oy"_s);
        bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
        if (!w) return nullptr;
        prompts().clear();
        typeDate(w, u"12.12.2026"_s);
        kx::test::clickCell(*w->Spread1, bk::VcAccount, 1);
        typeText(u"7000\t"_s);
        kx::test::clickCell(*w->Spread1, bk::VcDebit, 1);
        return w->Spread1;
    }
    // The water demo's readings grid at the first meter's new reading.
    kx::platform::grid::SpreadGrid* openReadings() {
        if (!startOnDemo(u"VESIL_tie_ulos"_s)) return nullptr;
        choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
        auto* r = front<kx::invoicing::metered::MittLukemat>();
        if (!r || r->vaSpread1->rowCount() < 1) return nullptr;
        reach(r);
        prompts().clear();
        kx::test::clickCell(*r->vaSpread1, 7, 1);
        typeText(u"31.3.2026\t"_s);
        return r->vaSpread1;
    }
};

// A number cell dropped a key it refused, showed its hint and committed the
// rest: "54O,00" (the letter O for a zero) booked a payment of 54,00,
// "82O,00" gave a rent row of 82,00, "1.250,00" a debit of 1,25 and "15l2,4"
// a reading of 152,4. The cell stores only a number typed whole: leaving it
// says "Numerotieto … on virheellinen." as the forms do, and nothing of it
// is stored on any road out until the text is mended. The hint stands alone
// under the cell, with no tooltip over it to take the next click.
TEST_F(RoadsOutOfGrid, ANumberTypedWithARefusedKeyIsStoredOnNoRoadOut) {
    struct Case {
        Window window;
        Out out;
        const char16_t* typed;
        const char16_t* mended;  // typed again whole, for MendThenClose
        QStringList stored;      // what is stored at the end; empty: what stood before
    };
    const Case cases[] = {
        {Window::RentPayment, Out::TabThenCloseYes, u"54O,00", u"", {}},
        {Window::RentPayment, Out::CloseAtOnce, u"54O,00", u"", {}},
        {Window::RentPayment, Out::TabThenCloseNo, u"54O,00", u"", {}},
        {Window::RentPayment, Out::MendThenClose, u"54O,00", u"540,00", {u"1001.00|540.00"_s}},
        {Window::RentInvoiceRow, Out::TabThenCloseYes, u"82O,00", u"", {}},
        {Window::RentInvoiceRow, Out::TabThenCloseNo, u"82O,00", u"", {}},
        {Window::RentInvoiceRow, Out::TabThenRecordKey, u"82O,00", u"", {}},
        {Window::RentInvoiceRow, Out::MendThenClose, u"82O,00", u"820,00", {u"Vesimaksu|820.00"_s}},
        {Window::VoucherDebit, Out::TabThenCloseYes, u"1.250,00", u"", {}},
        {Window::VoucherDebit, Out::CloseAtOnce, u"1.250,00", u"", {}},
        {Window::VoucherDebit, Out::TabThenCloseNo, u"1.250,00", u"", {}},
        {Window::MeterReading, Out::TabThenCloseYes, u"15l2,4", u"", {}},
        {Window::MeterReading, Out::TabThenCloseNo, u"15l2,4", u"", {}},
        {Window::MeterReading, Out::MendThenClose, u"15l2,4", u"1512,4", {u"1.00|1512.40"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caption(c.window).toStdString() + " " + std::to_string(int(c.out)) + " " +
                     QString::fromUtf16(c.typed).toStdString());
        kx::platform::grid::SpreadGrid* grid = openAt(c.window);
        ASSERT_NE(grid, nullptr) << toldSoFar().toStdString();
        // What stood before the amount was typed (the readings grid writes its
        // row as the date is left).
        const QStringList before = stored(c.window);
        typeText(QString::fromUtf16(c.typed));
        auto* hint = grid->findChild<QLabel*>(u"kxRefusedKeyHint"_s);
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_FALSE(QToolTip::isVisible()) << "a tooltip over the hint";
        prompts().clear();
        const auto told = [this] {
            int n = 0;
            for (const auto& shown : prompts().shown())
                n += shown.prompt.startsWith(u"Numerotieto '"_s) &&
                     shown.prompt.endsWith(u"' on virheellinen."_s);
            return n;
        };
        if (c.out != Out::CloseAtOnce) {
            typeText(u"\t"_s);
            EXPECT_EQ(told(), 1) << toldSoFar().toStdString();
            EXPECT_TRUE(grid->isEditing()) << "the refused number left the cell";
            EXPECT_EQ(stored(c.window), before) << "stored as the cell was left";
        }
        if (c.out == Out::MendThenClose) {
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(QString::fromUtf16(c.mended) + u'\t');
            EXPECT_FALSE(grid->isEditing());
        }
        // The data window the grid is in: a window of the work area, or one
        // of its own.
        QPointer<QWidget> window = grid;
        while (!window->isWindow() && !qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            window = window->parentWidget();
        const auto closeIt = [this, &window] {
            if (!window) return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
                reach(sub);
                sub->close();
            } else {
                window->close();
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        if (c.out == Out::TabThenRecordKey) {
            // Told again at each key, and the edit stays with its text.
            const QString kept = grid->text(grid->activeColumn(), grid->activeRow());
            press(Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_EQ(told(), 2) << toldSoFar().toStdString();
            auto* w = qobject_cast<kx::reg::RegisterWindow*>(window.data());
            ASSERT_NE(w, nullptr);
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
            EXPECT_EQ(told(), 3) << toldSoFar().toStdString();
            EXPECT_TRUE(grid->isEditing());
            EXPECT_EQ(grid->text(grid->activeColumn(), grid->activeRow()), kept);
            EXPECT_EQ(stored(c.window), before) << toldSoFar().toStdString();
        }
        const bool closedAfterTab = c.out == Out::TabThenCloseYes || c.out == Out::TabThenCloseNo ||
                                    c.out == Out::TabThenRecordKey;
        if (closedAfterTab) {
            prompts().clear();
            prompts().answer(answer::Ok);  // the refusal again
        }
        prompts().answer(c.out == Out::TabThenCloseNo ? answer::No : answer::Yes);
        prompts().answer(answer::Yes);
        if (c.out == Out::CloseAtOnce) {
            prompts().dropAnswers();
            prompts().answer(answer::Ok);   // the refusal
            prompts().answer(answer::Yes);  // close without it
        }
        const QString typed = grid->text(grid->activeColumn(), grid->activeRow());
        closeIt();
        if (c.out == Out::CloseAtOnce) EXPECT_EQ(told(), 1) << toldSoFar().toStdString();
        // The close button on the refused number left in its cell kept the
        // window, or let it go, without a word: the refusal is told again and
        // the close asks; Ei is back in the cell with its text.
        if (closedAfterTab) {
            EXPECT_EQ(told(), 1) << toldSoFar().toStdString();
            EXPECT_TRUE(wasTold(closeQuestion(c.window))) << toldSoFar().toStdString();
            const bool kept = c.out == Out::TabThenCloseNo;
            EXPECT_EQ(bool(window) && window->isVisible(), kept) << toldSoFar().toStdString();
            if (kept) {
                EXPECT_TRUE(grid->isEditing());
                EXPECT_EQ(grid->text(grid->activeColumn(), grid->activeRow()), typed);
                QWidget* focused = QApplication::focusWidget();
                EXPECT_TRUE(focused && grid->isAncestorOf(focused))
                    << "the focus is not in the cell";
            }
        }
        EXPECT_EQ(stored(c.window), c.stored.isEmpty() ? before : c.stored)
            << toldSoFar().toStdString();
        if (c.out == Out::TabThenCloseNo) {
            // Still open with the edit; given up, nothing is stored either.
            ASSERT_TRUE(window);
            EXPECT_TRUE(window->isVisible());
            prompts().dropAnswers();
            if (grid->isEditing()) press(Qt::Key_Escape);
            // An invoice's row typed since it was read goes with the next Esc.
            if (c.window == Window::RentInvoiceRow) press(Qt::Key_Escape);
            prompts().answer(answer::Yes);
            closeIt();
            EXPECT_EQ(stored(c.window), before) << toldSoFar().toStdString();
        }
        prompts().dropAnswers();
        closeProgram();
    }
}

// A pasted amount was rounded twice (0,125031 stood as 0,12), and at an
// exact half a grid cell and a form field disagreed (2,005 gave 2,00 in the
// cell, 2,01 in the field); the field also took "+12" and "10-" (as -10),
// which the cell refuses. Pasted into a rent invoice row's amount, as from a
// spreadsheet, and typed into the tenant's housing allowance, a number gives
// one amount in both, or is refused by both.
TEST_F(RoadsOutOfGrid, APastedRowAmountAndATypedFieldAmountAreReadAlike) {
    struct Case {
        const char16_t* text;
        const char16_t* stored;  // in both; "" when both refuse it
    };
    const Case cases[] = {
        {u"0,125031", u"0.13"}, {u"2,005", u"2.01"}, {u"1 234,565", u"1234.57"},
        {u"+12", u""},          {u"10-", u""},
    };
    ASSERT_TRUE(startRent()) << toldSoFar().toStdString();
    bool another = false;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString wanted = QString::fromUtf16(c.stored);
        SCOPED_TRACE(text.toStdString());
        prompts().clear();
        // The field: typed over, Tab; a refusal keeps what was stored.
        kx::reg::RegisterWindow* tenants =
            openRegister({u"Perustiedot"_s, u"Vuokralaiset ja asunnot"_s});
        ASSERT_NE(tenants, nullptr);
        const QString allowanceBefore = one(u"SELECT Asumistuki FROM Vuokralaiset"_s);
        typeInto(tenants, u"Asumistuki"_s, text + u'\t');
        EXPECT_EQ(wasTold(u"Numerotieto 'Asumistuki' on virheellinen."_s), wanted.isEmpty())
            << toldSoFar().toStdString();
        prompts().answer(answer::Cancel);  // the stored value back, if asked
        prompts().answer(answer::Yes);
        closeFront();
        prompts().dropAnswers();
        EXPECT_EQ(one(u"SELECT Asumistuki FROM Vuokralaiset"_s),
                  wanted.isEmpty() ? allowanceBefore : wanted)
            << toldSoFar().toStdString();
        // The cell: a row's text, then the amount pasted into the cell after it.
        kx::platform::grid::SpreadGrid* grid = newInvoice(another);
        another = true;
        ASSERT_NE(grid, nullptr) << toldSoFar().toStdString();
        typeText(u"Vesimaksu\t"_s);
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid->value(3, 1), wanted);
        prompts().answer(answer::Yes);
        closeFront();
        prompts().dropAnswers();
        const QString row =
            one(u"SELECT [Yhteensä mk] FROM Laskurivit WHERE Laskunumero = (SELECT "
                "Max(Laskunumero) FROM Laskurivit) AND Nimike = 'Vesimaksu'"_s);
        if (!wanted.isEmpty())
            EXPECT_EQ(row, wanted) << toldSoFar().toStdString();
        else
            EXPECT_TRUE(row == u"<none>"_s || row == u"-"_s || row == u"0.00"_s)
                << row.toStdString();
    }
}

}  // namespace

namespace {

class SalesRowsOut : public kx::test::LaskuRoad {
  protected:
    // The grid's column bound to the field.
    static int columnOf(kx::platform::grid::SpreadGrid* grid, const QString& field) {
        const QStringList fields = grid->property("columnFields").toStringList();
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) return i + 1;
        return 0;
    }
    // Invoice 1001 typed, and a second one begun with "Tee uusi lasku".
    void beginSecondInvoice(QPointer<kx::reg::RegisterWindow>& w) {
        ASSERT_NO_FATAL_FAILURE(startWithCustomers());
        ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
        w = openRegister({u"Myynti"_s, u"Laskut"_s});
        ASSERT_TRUE(w);
        bool fresh = false;
        choosePopupItem(u"Tee uusi lasku"_s, &fresh);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        ASSERT_TRUE(fresh);
    }
    // The rows of the invoice, as "item|quantity".
    QStringList rowsOf(const QString& invoice) {
        return rows(u"SELECT Nimike, Maara FROM Ajorivit WHERE Lasku_nro = "_s + invoice +
                    u" ORDER BY Rivi"_s);
    }
};

// Esc did not give up a new row: a sales invoice row's product and quantity
// typed and given up with Esc stayed, stored and printed as a 0,00 line that
// went into the e-invoice too, and that no key, menu or button deleted.
// Esc gives up the cell's edit, and an Esc after it the row typed since the
// invoice was read; the rows stored stay, and a stored row goes with
// Alt+Delete.
TEST_F(SalesRowsOut, EscGivesUpANewRowAndAStoredRowCanBeDeleted) {
    ASSERT_NO_FATAL_FAILURE(startWithCustomers());
    ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
    ASSERT_EQ(rowsOf(u"1001"_s), QStringList{u"Suunnittelu|2.00"_s}) << toldSoFar().toStdString();

    // A second invoice: a row typed whole, then a half row given up.
    kx::reg::RegisterWindow* w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    // "Lisää uusi" asks what the new invoice takes from the one on screen.
    bool fresh = false;
    choosePopupItem(u"Tee uusi lasku"_s, &fresh);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    ASSERT_TRUE(fresh);
    typeAll(w, {{"Paivays", QDate::currentDate().toString(u"d.M.yyyy"_s)}, {"As_nro", u"1"_s}});
    ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, u"Asennus"_s, u"50"_s, u"3"_s, u"25,5"_s));
    ASSERT_NO_FATAL_FAILURE(typeInCell(w->grid1(), u"Nimike"_s, 2, u"Tarvikkeet\t"_s));
    ASSERT_NO_FATAL_FAILURE(typeInCell(w->grid1(), u"Maara"_s, 2, u"4"_s));
    ASSERT_TRUE(w->grid1()->isEditing());
    press(Qt::Key_Escape);  // the quantity's edit
    const int item = columnOf(w->grid1(), u"Nimike"_s);
    EXPECT_EQ(w->grid1()->text(item, 2), u"Tarvikkeet"_s);
    press(Qt::Key_Escape);  // the row
    EXPECT_EQ(w->grid1()->lastDataRow(), 1);
    EXPECT_EQ(w->grid1()->text(item, 1), u"Asennus"_s) << "a row typed whole stays";
    closeFront();
    EXPECT_EQ(rowsOf(u"1002"_s), QStringList{u"Asennus|3.00"_s}) << toldSoFar().toStdString();

    // A stored row: Esc leaves it, Alt+Delete deletes it.
    w = openRegister({u"Myynti"_s, u"Laskut"_s});
    ASSERT_NE(w, nullptr);
    if (text(w, u"Laskunro"_s) != u"1001"_s)
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"Laskunro"_s), u"1001"_s);
    ASSERT_NO_FATAL_FAILURE(typeInCell(w->grid1(), u"Nimike"_s, 1, QString()));
    press(Qt::Key_Escape);
    EXPECT_EQ(w->grid1()->lastDataRow(), 1) << "Esc gave up a stored row";
    prompts().answer(answer::Yes);  // the unlock question, if the invoice is locked
    press(Qt::Key_Delete, Qt::AltModifier);
    if (w->grid1()->lastDataRow() == 1) press(Qt::Key_Delete, Qt::AltModifier);
    prompts().dropAnswers();
    EXPECT_EQ(w->grid1()->lastDataRow(), 0) << toldSoFar().toStdString();
    prompts().answer(answer::Yes);
    closeFront();
    prompts().dropAnswers();
    EXPECT_EQ(rowsOf(u"1001"_s), QStringList()) << toldSoFar().toStdString();
}

// A price typed with the letter O for a zero ("54O,00") into a sales
// invoice's row, told at Tab and acknowledged: the window's close button then
// kept the window without a word until Esc was pressed. The close tells the
// refusal again and asks "Suljetaanko tallentamatta tietoja.": Ei is back in
// the cell with its text, Kyllä closes and stores nothing of the invoice.
TEST_F(SalesRowsOut, ARefusedPriceLeftInItsCellIsToldAgainAtTheClose) {
    QPointer<kx::reg::RegisterWindow> w;
    ASSERT_NO_FATAL_FAILURE(beginSecondInvoice(w));
    typeAll(w, {{"Paivays", QDate::currentDate().toString(u"d.M.yyyy"_s)}, {"As_nro", u"1"_s}});
    kx::platform::grid::SpreadGrid* grid = w->grid1();
    ASSERT_NO_FATAL_FAILURE(typeInCell(grid, u"Nimike"_s, 1, u"Asennus\t"_s));
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInCell(grid, u"Yks_hinta"_s, 1, u"54O,00\t"_s));
    const QString refusal = u"Numerotieto '"_s;
    const auto refusals = [this, &refusal] {
        int n = 0;
        for (const auto& shown : prompts().shown()) n += shown.prompt.startsWith(refusal);
        return n;
    };
    ASSERT_EQ(refusals(), 1) << toldSoFar().toStdString();
    ASSERT_TRUE(grid->isEditing());
    const int price = columnOf(grid, u"Yks_hinta"_s);
    const QString typed = grid->text(price, 1);
    for (const int reply : {answer::No, answer::Yes}) {
        SCOPED_TRACE(reply == answer::Yes ? "Kyllä" : "Ei");
        prompts().clear();
        prompts().answer(answer::Ok);
        prompts().answer(reply);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_EQ(refusals(), 1) << toldSoFar().toStdString();
        EXPECT_TRUE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
        EXPECT_EQ(bool(w) && w->isVisible(), reply == answer::No) << toldSoFar().toStdString();
        if (reply == answer::No) {
            EXPECT_TRUE(grid->isEditing());
            EXPECT_EQ(grid->activeColumn(), price);
            EXPECT_EQ(grid->text(price, 1), typed);
            QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(focused && grid->isAncestorOf(focused)) << "the focus is not in the cell";
        }
        EXPECT_EQ(rowsOf(u"1002"_s), QStringList()) << toldSoFar().toStdString();
    }
    EXPECT_EQ(rows(u"SELECT Laskunro FROM Laskut"_s), QStringList{u"1001.00"_s});
}

// An invoice begun with "Tee uusi lasku", dated and given a row but no
// customer, closed with Ei to "Asiakasnumero puuttuu." and Kyllä to closing
// without saving, stayed as a numbered header with nothing else in it,
// listed as a 0,00 invoice: the close's refused save rolled its row back
// but still counted it as stored, and the give-up kept the header for the
// user's. Closing without saving, or Esc, Esc in a field after a close the
// user turned back from, leaves nothing of it, header or rows.
TEST_F(SalesRowsOut, AnInvoiceGivenUpWithItsRowsLeavesNothing) {
    const struct {
        const char* road;
        bool escEsc;
    } cases[] = {{"close, Ei, Kyllä", false}, {"close, Ei, Ei; Esc, Esc", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        if (n++ > 0) closeProgram();
        QPointer<kx::reg::RegisterWindow> w;
        ASSERT_NO_FATAL_FAILURE(beginSecondInvoice(w));
        ASSERT_EQ(text(w, u"Laskunro"_s), u"1002"_s);
        typeAll(w, {{"Paivays", QDate::currentDate().toString(u"d.M.yyyy"_s)}});
        ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, u"Asennus"_s, u"50"_s, u"5"_s));
        prompts().clear();
        prompts().answer(answer::No);
        prompts().answer(c.escEsc ? answer::No : answer::Yes);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_TRUE(wasTold(u"Asiakasnumero puuttuu."_s)) << toldSoFar().toStdString();
        EXPECT_TRUE(wasTold(u"Suljetaanko tallentamatta tietoja."_s)) << toldSoFar().toStdString();
        if (c.escEsc) {
            ASSERT_TRUE(w && w->isVisible()) << toldSoFar().toStdString();
            typeInto(w, u"Paivays"_s, u"1.1.2026"_s);
            press(Qt::Key_Escape);
            press(Qt::Key_Escape);
            EXPECT_EQ(text(w, u"Laskunro"_s), u"1001"_s) << toldSoFar().toStdString();
            EXPECT_EQ(w->grid1()->text(columnOf(w->grid1(), u"Nimike"_s), 1), u"Suunnittelu"_s);
            ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        }
        EXPECT_FALSE(w && w->isVisible()) << toldSoFar().toStdString();
        EXPECT_EQ(rows(u"SELECT Laskunro, Yht_mk FROM Laskut"_s), QStringList{u"1001.00|251.00"_s})
            << toldSoFar().toStdString();
        EXPECT_EQ(rowsOf(u"1002"_s), QStringList()) << toldSoFar().toStdString();
        EXPECT_EQ(rowsOf(u"1001"_s), QStringList{u"Suunnittelu|2.00"_s});
        kx::test::expectRoadInvariants(prompts());
    }
}

}  // namespace

namespace {

class BillingRowsOut : public kx::test::BillingBasisRoad {
  protected:
    // A water company with the customer 1001, its meter 1001 and the fee
    // type VESI.
    void startWithMeter() {
        ASSERT_TRUE(start(u"VESIL_rivit"_s)) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeCustomerMeterAndFeeType());
        prompts().clear();
    }
    QStringList billingRows() {
        return rows(
            u"SELECT Asiakasnum, MittariID, Nimike, Maara FROM Laskutusrivit ORDER BY ID"_s);
    }
};

// A half-typed billing row was stored: a meter's standing row given its
// meter and fee type, its quantity typed and given up with Esc, Esc, was
// stored at the close button; a contract billing row opened empty with only
// its item typed was stored of customer 0, and its Poista stayed grey. A
// billing row without its customer (a standing row without its meter or fee
// type) is stored only when the user says so at the question, Esc with
// nothing left to give back in a field gives up the row "Lisää uusi" added
// and the window shows the stored one again,
// and every stored row can be deleted.
TEST_F(BillingRowsOut, ABillingRowWithoutWhatMakesItARowIsStoredOnlyWhenTheUserSaysSo) {
    ASSERT_NO_FATAL_FAILURE(startWithMeter());
    struct Case {
        const char16_t* menu;
        std::vector<std::pair<const char*, const char16_t*>>
            typed;                // the last one given up with Esc
        const char16_t* missing;  // the question's field
        int answer;
        QStringList stored;
    };
    const Case cases[] = {
        {u"Mittarien laskutusperusteet",
         {{"MaksulajiID", u"VESI\t"}, {"Maara", u"60\t"}},
         u"Mittari",
         answer::No,
         {}},
        {u"Laskutusrivit", {{"Nimike", u"Huolto\t"}}, u"Asiakasnumero", answer::No, {}},
        {u"Laskutusrivit",
         {{"Asiakasnum", u"1001\t"}, {"Nimike", u"Huolto\t"}, {"Maara", u"2\t"}},
         u"",
         answer::Yes,
         {u"1001.00|0.00|Huolto|2.00"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.menu).toStdString() + " " + c.typed.back().first);
        prompts().clear();
        kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, QString::fromUtf16(c.menu)});
        ASSERT_NE(w, nullptr);
        for (const auto& [column, keys] : c.typed)
            ASSERT_NO_FATAL_FAILURE(
                typeInto(w, QString::fromLatin1(column), QString::fromUtf16(keys)));
        const QString missing = QString::fromUtf16(c.missing);
        prompts().answer(c.answer);
        prompts().answer(answer::Yes);  // close without saving
        closeFront();
        prompts().dropAnswers();
        if (!missing.isEmpty())
            EXPECT_TRUE(wasTold(missing + u" puuttuu.\n\nTallennetaanko tiedot silti?"_s))
                << toldSoFar().toStdString();
        EXPECT_EQ(billingRows(), c.stored) << toldSoFar().toStdString();
    }
    // A second row "Lisää uusi" added, half typed and given up with Esc,
    // Esc: the window is back on the stored row, and nothing else is stored.
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(text(w, u"Nimike"_s), u"Huolto"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeInto(w, u"Nimike"_s, u"Lisätyö\t"_s);
    typeInto(w, u"Maara"_s, u"3"_s);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(text(w, u"Nimike"_s), u"Huolto"_s);
    prompts().answer(answer::Yes);
    closeFront();
    prompts().dropAnswers();
    EXPECT_EQ(billingRows(), QStringList{u"1001.00|0.00|Huolto|2.00"_s})
        << toldSoFar().toStdString();
    // The stored row is deleted in its own window.
    w = openRegister({u"Perustiedot"_s, u"Laskutusrivit"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(text(w, u"Nimike"_s), u"Huolto"_s);
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"poista"_s));
    prompts().dropAnswers();
    closeFront();
    EXPECT_EQ(billingRows(), QStringList()) << toldSoFar().toStdString();
}

}  // namespace
