// The English invoicing kind's road: a newcomer starts the program in an
// empty working folder, reads the manual, types the company, a customer and
// an invoice, previews the invoice and saves it as PDF.

#include "common/grid_typing.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "invariants.h"
#include "invoicing/payments/payments_window.h"
#include "month.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "register/register_window.h"
#include "road_outputs.h"
#include "runtime/pdf_viewer_x_form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;

namespace {

class InvoiRoad : public kx::test::RoadOutputs {
  protected:
    // The text box of the register window bound to the column.
    static QLineEdit* fieldOf(QWidget* w, const QString& column) {
        for (auto* e : w->findChildren<QLineEdit*>(u"Text1"_s))
            if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    }
    static QComboBox* listOf(QWidget* w, const QString& column) {
        for (auto* e : w->findChildren<QComboBox*>(u"Combo1"_s))
            if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
                return e;
        return nullptr;
    }
    // A click into the field, its old text selected, the new one typed.
    static void typeInto(QWidget* w, const QString& column, const QString& text) {
        QLineEdit* box = fieldOf(w, column);
        ASSERT_NE(box, nullptr) << "no field " << column.toStdString();
        click(box);
        box->selectAll();
        typeText(text + u"\t"_s);
    }
    // The list of the column clicked and opened with F4, stepped up or down with
    // the arrow keys to the entry and taken with Enter.
    static void chooseInList(QWidget* w, const QString& column, const QString& entry) {
        QComboBox* list = listOf(w, column);
        ASSERT_NE(list, nullptr) << "no list " << column.toStdString();
        const int wanted = list->findText(entry);
        ASSERT_GE(wanted, 0) << entry.toStdString() << " not in the list";
        click(list);
        press(Qt::Key_F4);
        QApplication::processEvents();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000))
            << "the list did not open";
        for (int steps = list->count(); view->currentIndex().row() != wanted && steps > 0; --steps)
            QTest::keyClick(view, view->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(list->currentText(), entry);
    }
    static QWidget* toolButton(kx::reg::RegisterWindow* w, const QString& key) {
        QAction* a = w->button(key);
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            if (QWidget* b = a ? bar->widgetForAction(a) : nullptr) return b;
        return nullptr;
    }
    // A customer typed field by field and saved in Basic data › Customers.
    void typeCustomer(const std::vector<std::pair<QString, QString>>& fields) {
        kx::reg::RegisterWindow* customers = openRegister({u"Basic data"_s, u"Customers"_s});
        ASSERT_NE(customers, nullptr);
        for (const auto& [column, typed] : fields)
            ASSERT_NO_FATAL_FAILURE(typeInto(customers, column, typed));
        click(toolButton(customers, u"tallenna"_s));
        closeFront();
    }
    // The invoice's first row typed cell by cell, each left with Tab.
    static void typeFirstRow(kx::reg::RegisterWindow* invoices,
                             const std::vector<std::pair<QString, QString>>& cells) {
        for (const auto& [column, typed] : cells)
            ASSERT_NO_FATAL_FAILURE(
                kx::test::typeInGridColumn(invoices->grid1(), column, 1, typed + u"\t"_s));
    }
    // Customer 1, Bristol Works Ltd.
    void typeCustomer() {
        typeCustomer({{u"customer_id"_s, u"1"_s}, {u"name"_s, u"Bristol Works Ltd"_s}});
    }
    // The toolbar's Preview with the first form of its list, the question of
    // saving the invoice first answered Yes.
    kx::platform::report::PreviewWindow* previewFirstForm(kx::reg::RegisterWindow* invoices) {
        onWindow(u"MnuPopUp"_s, [](QWidget* w) {
            auto* menu = static_cast<QMenu*>(w);
            menu->actions().at(0)->trigger();
            menu->close();
        });
        prompts().answer(answer::Yes);
        click(toolButton(invoices, u"esikatsele"_s));
        return shownPreview();
    }
    // "Add new" and the popup's first item, "Create new invoice".
    void startNewInvoice(kx::reg::RegisterWindow* w) {
        onWindow(u"MnuPopUp"_s, [](QWidget* popup) {
            auto* menu = static_cast<QMenu*>(popup);
            menu->actions().at(0)->trigger();
            menu->close();
        });
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    }
    // Numbers typed on a desktop with English number settings, where the
    // comma separates thousands; the settings before come back at the end.
    struct BritishNumbers {
        QLocale before = kx::core::userLocale();
        BritishNumbers() {
            kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        }
        ~BritishNumbers() { kx::core::setUserLocale(before); }
        BritishNumbers(const BritishNumbers&) = delete;
        BritishNumbers& operator=(const BritishNumbers&) = delete;
    };
    static QString queryText(kx::platform::db::Database& db, const QString& sql) {
        auto rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
};

TEST_F(InvoiRoad, ANewEnglishCompanyPrintsACompleteFirstInvoice) {
    ASSERT_TRUE(start(u"Invoicing"_s)) << toldSoFar().toStdString();

    // The starter has the lists and the invoice forms' words its demo has.
    {
        kx::platform::db::Database db = openCompany();
        EXPECT_EQ(queryText(db, u"SELECT invoice FROM dictionary WHERE language_code = 'ENG'"_s),
                  u"INVOICE"_s);
        EXPECT_EQ(queryText(db, u"SELECT COUNT(*) FROM dictionary"_s), u"4"_s);
        for (const QString& list :
             {u"Country"_s, u"Language"_s, u"Currency_code"_s, u"Currency"_s, u"Bank_ref_calc"_s})
            EXPECT_FALSE(
                queryText(db, u"SELECT code_text FROM codes WHERE code_name = '"_s + list + u"'"_s)
                    .isEmpty())
                << list.toStdString();
    }

    // The manual opens in the program's own viewer, with no desktop viewer.
    choose({u"Help"_s, u"Manual (PDF)"_s});
    kx::runtime::PDFViewerXForm* viewer = kx::runtime::PDFViewerXForm::sharedInstance();
    ASSERT_NE(viewer, nullptr) << toldSoFar().toStdString();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_GT(viewer->pageCount(), 0);
    EXPECT_EQ(viewer->windowTitle(), u"INVOI.pdf"_s);
    viewer->close();
    ASSERT_TRUE(kx::test::activate(main()));
    // F1 in the main window opened nothing, though the guide says F1 opens
    // it in any window: it opens the same guide, as F1 does in a data window.
    QApplication::processEvents();
    viewer = kx::runtime::PDFViewerXForm::sharedInstance();
    ASSERT_TRUE(viewer == nullptr || !viewer->isVisible());
    // With no data window open nothing in the window has the focus: the key
    // goes to the window itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &main(), Qt::Key_F1);
    QApplication::processEvents();
    viewer = kx::runtime::PDFViewerXForm::sharedInstance();
    ASSERT_NE(viewer, nullptr) << toldSoFar().toStdString();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), u"INVOI.pdf"_s);
    viewer->close();
    ASSERT_TRUE(kx::test::activate(main()));

    // The company: its three address lines are named as the forms print them.
    choose({u"Basic data"_s, u"Company"_s});
    auto* company = front<kx::reg::RegisterWindow>();
    ASSERT_NE(company, nullptr) << toldSoFar().toStdString();
    kx::test::keepPicture(main(), "invoi_road_company.png", QSize(1280, 900));
    for (const auto& [column, caption] :
         {std::pair{u"street_address"_s, u"Street address"_s}, {u"post_town"_s, u"Post town"_s}}) {
        QLineEdit* box = fieldOf(company, column);
        ASSERT_NE(box, nullptr);
        bool named = false;
        for (auto* label : company->findChildren<QLabel*>())
            named = named || (label->text().compare(caption, Qt::CaseInsensitive) == 0 &&
                              label->isVisible());
        EXPECT_TRUE(named) << column.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"name"_s, u"Albion Tools Ltd"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"address"_s, u"Unit 4"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"street_address"_s, u"1 High Street"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"post_town"_s, u"LONDON"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"post_code"_s, u"SW1A 1AA"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"info_1"_s, u"Company no 01234567"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"info_2"_s, u"VAT GB123456789"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"bank_account_1"_s, u"GB29NWBK60161331926819"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"bank_account_2"_s, u"NWBKGB2L"_s));
    ASSERT_NO_FATAL_FAILURE(chooseInList(company, u"currency_code"_s, u"GBP"_s));
    // The invoices get bank references checked with the Finnish weights.
    ASSERT_NO_FATAL_FAILURE(chooseInList(company, u"bank_ref_calc"_s, u"1 Finnish"_s));
    click(toolButton(company, u"tallenna"_s));
    closeFront();
    {
        kx::platform::db::Database db = openCompany();
        EXPECT_EQ(queryText(db, u"SELECT street_address FROM company"_s), u"1 High Street"_s);
        EXPECT_EQ(queryText(db, u"SELECT post_town FROM company"_s), u"LONDON"_s);
        EXPECT_EQ(queryText(db, u"SELECT currency_code FROM company"_s), u"GBP"_s);
        EXPECT_EQ(queryText(db, u"SELECT bank_ref_calc FROM company"_s), u"1 Finnish"_s);
    }

    // A customer with no language or currency of its own.
    choose({u"Basic data"_s, u"Customers"_s});
    auto* customers = front<kx::reg::RegisterWindow>();
    ASSERT_NE(customers, nullptr) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"name"_s, u"Bristol Works Ltd"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"street_address"_s, u"2 Quay Road"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"post_town"_s, u"BRISTOL"_s));
    click(toolButton(customers, u"tallenna"_s));
    closeFront();

    // The first invoice: the customer and one row, previewed at once.
    choose({u"Invoicing"_s, u"Invoices"_s});
    auto* invoices = front<kx::reg::RegisterWindow>();
    ASSERT_NE(invoices, nullptr) << toldSoFar().toStdString();
    kx::test::keepPicture(main(), "invoi_road_invoice.png", QSize(1280, 900));
    const QDate today = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"date"_s, today.toString(u"d.M.yyyy"_s)));
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(chooseInList(invoices, u"payment_terms"_s, u"14"_s));
    kx::platform::grid::SpreadGrid* grid = invoices->grid1();
    const QStringList fields = grid->property("columnFields").toStringList();
    const int description = int(fields.indexOf(u"PRODUCT_NAME"_s)) + 1;
    ASSERT_GT(description, 0) << fields.join(u',').toStdString();
    click(grid->viewport(), grid->visualRect(grid->model()->index(0, description - 1)).center());
    typeText(u"Consulting\t\t\t\t100\t2"_s);

    onWindow(u"MnuPopUp"_s, [](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        menu->actions().at(0)->trigger();
        menu->close();
    });
    click(toolButton(invoices, u"esikatsele"_s));
    expectAllWindowsHandled();
    kx::platform::report::PreviewWindow* preview = shownPreview();
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    {
        kx::platform::db::Database db = openCompany();
        EXPECT_EQ(queryText(db, u"SELECT currency_code FROM invoices"_s), u"GBP"_s);
        EXPECT_EQ(queryText(db, u"SELECT COUNT(*) FROM invoice_rows"_s), u"1"_s);
    }
    // Due in the 14 days of the terms chosen.
    const QDate due = today.addDays(14);
    EXPECT_EQ(one(u"SELECT Format(due_date, 'yyyy-mm-dd') FROM invoices"_s),
              due.toString(Qt::ISODate));

    // Saved as PDF from the preview under the name it proposes.
    const QString proposed = savePreviewAsPdf(preview);
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_FALSE(proposed.contains(u'/'));
    const QString printed = pdfText(folder() + proposed);
    for (const QString& word :
         {u"INVOICE"_s, u"Date"_s, u"Due date"_s, u"Total"_s, u"IBAN"_s, u"Unit 4"_s,
          u"1 High Street"_s, u"SW1A 1AA LONDON"_s, u"VAT GB123456789"_s, u"GB29 NWBK"_s,
          u"Bristol Works Ltd"_s, u"Consulting"_s, u"GBP"_s, due.toString(u"d.M.yyyy"_s)})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                            << printed.toStdString();
    // The English form has no bank barcode: the bank reference made as the
    // invoice was printed and the whole IBAN stand in its text instead.
    const QString reference = one(u"SELECT bank_reference FROM invoices"_s);
    ASSERT_FALSE(reference.isEmpty() || reference == u"-"_s || reference == u"<none>"_s)
        << toldSoFar().toStdString();
    // Invoice 1001 with the Finnish weights from the right: 1·7 + 0·3 + 0·1
    // + 1·7 = 14, check digit 6.
    EXPECT_EQ(reference, u"10016"_s);
    EXPECT_TRUE(QString(printed).remove(u' ').contains(reference))
        << reference.toStdString() << " not in:\n"
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"GB29 NWBK 6016 1331 9268 19"_s)) << printed.toStdString();
    const QString total = one(u"SELECT total_incl_vat FROM invoices"_s);
    const QString invoiceNo = one(u"SELECT invoice_id FROM invoices"_s).section(u'.', 0, 0);
    preview->close();
    closeFront();

    // A part payment typed by hand in the English payment window; the
    // invoice's open amount falls by it.
    ASSERT_NO_FATAL_FAILURE(typePayment(invoiceNo, u"50"_s, {u"Payments"_s, u"Payment entry"_s}));
    EXPECT_EQ(rows(u"SELECT invoice_id, payment, account FROM payments"_s),
              QStringList{invoiceNo + u".00|50.00|1910"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT total_incl_vat, payments_total, unpaid FROM invoices"_s),
              QStringList{total + u"|50.00|"_s + QString::number(total.toDouble() - 50, 'f', 2)})
        << toldSoFar().toStdString();

    // Two reports from the menu, their criteria typed: the invoices unpaid
    // up to a due date a year ahead, and the day's payment journal.
    reportSays({u"Reports"_s, u"Payments"_s, u"Unpaid invoices by due date"_s},
               {{0, true, today.addYears(1).toString(u"d.M.yyyy"_s)}}, u"unpaid.pdf"_s,
               "invoi_road_unpaid.png",
               {u"Unpaid invoices by due date"_s, invoiceNo, due.toString(u"d.M.yyyy"_s),
                u"Bristol Works Ltd"_s, u"200,00"_s, u"50,00"_s, u"150,00"_s});
    reportSays(
        {u"Reports"_s, u"Payments"_s, u"Payment journal by date"_s},
        {{0, false, today.toString(u"d.M.yyyy"_s)}, {0, true, today.toString(u"d.M.yyyy"_s)}},
        u"payments.pdf"_s, "invoi_road_payments.png",
        {u"Payment journal by date"_s, invoiceNo, u"Bristol Works Ltd"_s, u"1910"_s, u"50,00"_s});

    // A second payment typed to the end of its row and the window closed at
    // once: the complete row is stored, without the question of a row left
    // incomplete (whose "Yes" used to drop it).
    {
        choose({u"Payments"_s, u"Payment entry"_s});
        auto* entry = front<kx::invoicing::MaksunKirjausIkkuna>();
        ASSERT_NE(entry, nullptr) << toldSoFar().toStdString();
        reach(entry);
        kx::test::clickCell(*entry->Spread1, 1, 1);
        typeText(invoiceNo + u"\t\t1910\t\t\t25"_s);
        const int asked = int(prompts().shown().size());
        closeFront();
        EXPECT_EQ(int(prompts().shown().size()), asked) << toldSoFar().toStdString();
        EXPECT_FALSE(wasTold(u"Payment entry row is incomplete"_s)) << toldSoFar().toStdString();
    }
    EXPECT_EQ(rows(u"SELECT invoice_id, payment, account FROM payments ORDER BY payment"_s),
              (QStringList{invoiceNo + u".00|25.00|1910"_s, invoiceNo + u".00|50.00|1910"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT payments_total FROM invoices"_s), QStringList{u"75.00"_s})
        << toldSoFar().toStdString();

    // The same form from the reports menu: the criteria dialog speaks English
    // on every button.
    QStringList buttons;
    onWindow(u"RptRajaus"_s, [&](QWidget* w) {
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->isVisible()) buttons << b->text();
        auto* from = w->findChild<QLineEdit*>(u"Text1_0"_s);
        if (from) {
            click(from);
            typeText(u"1001"_s);
        }
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->objectName() == u"cmdCancel") click(b);
    });
    choose({u"Reports"_s, u"Invoices"_s, u"Invoice form1"_s});
    expectAllWindowsHandled();
    EXPECT_TRUE(buttons.contains(u"To file"_s)) << buttons.join(u", "_s).toStdString();
    for (const QString& b : buttons) EXPECT_FALSE(b.contains(u"Tiedosto"_s)) << b.toStdString();

    // A second company made from the menu starts with the same lists and words.
    prompts().answer(answer::Yes);
    prompts().type(u"Second Ltd"_s);
    prompts().answer(answer::Ok);
    choose({u"Tools"_s, u"Create new company"_s});
    const QStringList companies =
        QDir(folder()).entryList({u"*002.mdb"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    ASSERT_EQ(companies.size(), 1) << toldSoFar().toStdString();
    kx::platform::db::Database second =
        kx::platform::db::Database::open(folder() + companies.first(), {.readOnly = true});
    EXPECT_EQ(queryText(second, u"SELECT COUNT(*) FROM dictionary"_s), u"4"_s);
    EXPECT_EQ(queryText(second, u"SELECT total FROM dictionary WHERE language_code = 'ENG'"_s),
              u"Total"_s);
    EXPECT_FALSE(
        queryText(second, u"SELECT code_text FROM codes WHERE code_name = 'Country'"_s).isEmpty());
    EXPECT_EQ(queryText(second, u"SELECT COUNT(*) FROM currencies"_s), u"5"_s);
    kx::test::expectRoadInvariants(prompts());
}

// The company's list of bank reference methods offered "2 None", which the
// leading number made the Finnish 7-3-1 weights: a company that chose no
// reference still printed one on every invoice. "None" now means none.
TEST_F(InvoiRoad, TheBankReferenceChosenForTheCompanyIsTheOneItsInvoicesGet) {
    const struct {
        const char *method, *reference;
    } cases[] = {{"1 Finnish", "10016"}, {"0 None", "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        closeProgram();
        ASSERT_TRUE(start(u"Invoicing"_s)) << toldSoFar().toStdString();
        kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
        ASSERT_NE(company, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(company, u"name"_s, u"Albion Tools Ltd"_s));
        ASSERT_NO_FATAL_FAILURE(
            chooseInList(company, u"bank_ref_calc"_s, QString::fromLatin1(c.method)));
        click(toolButton(company, u"tallenna"_s));
        closeFront();
        EXPECT_EQ(one(u"SELECT bank_ref_calc FROM company"_s), QString::fromLatin1(c.method));
        kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
        ASSERT_NE(invoices, nullptr);
        ASSERT_NO_FATAL_FAILURE(
            typeInto(invoices, u"date"_s, QDate::currentDate().toString(u"d.M.yyyy"_s)));
        // Something of the user's own: the dates and terms a new invoice is
        // given alone leave it untouched.
        ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"our_reference"_s, u"Order 1"_s));
        // The invoice is written as its window closes.
        prompts().answer(answer::Yes);
        closeFront();
        EXPECT_EQ(rows(u"SELECT invoice_id, bank_reference FROM invoices"_s),
                  QStringList{u"1001.00|"_s + QString::fromLatin1(c.reference)})
            << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

// ---- the report export dialog speaks English -----------------------------------------
// "To file" of an English report opened "Raportin vienti" with "Vie
// tiedostoon" and Finnish captions and file types.
TEST_F(InvoiRoad, AReportSavedToFileIsAskedForInEnglish) {
    ASSERT_TRUE(start(u"Invoicing_export"_s)) << toldSoFar().toStdString();
    QStringList shown;
    bool asked = false;
    onWindow(u"RptRajaus"_s, [&](QWidget* criteria) {
        onWindow(u"rptExport"_s, [&](QWidget* w) {
            asked = true;
            kx::test::keepPicture(*w, "invoi_road_export_dialog.png", w->size());
            shown << w->windowTitle();
            for (auto* l : w->findChildren<QLabel*>()) shown << l->text();
            for (auto* b : w->findChildren<QAbstractButton*>()) shown << b->text() << b->toolTip();
            for (auto* c : w->findChildren<QComboBox*>())
                for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
            static_cast<QDialog*>(w)->reject();
        });
        for (auto* b : criteria->findChildren<QPushButton*>())
            if (b->objectName() == u"CmdToFile") click(b);
        for (auto* b : criteria->findChildren<QPushButton*>())
            if (b->objectName() == u"cmdCancel") click(b);
    });
    choose({u"Reports"_s, u"Invoices"_s, u"Invoice form1"_s});
    expectAllWindowsHandled();
    ASSERT_TRUE(asked) << toldSoFar().toStdString();
    shown.removeAll(QString());
    EXPECT_EQ(shown, (QStringList{u"Export report"_s, u"Folder and file name"_s, u"File type"_s,
                                  u"Change folder"_s, u"&Export to file"_s, u"PDF file (.pdf)"_s,
                                  u"Excel file (.xlsx)"_s}));
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: what a month brings beside the first invoice ----------------
using InvoiMonth = kx::test::AMonth<InvoiRoad>;

TEST_F(InvoiMonth, AMonthOfWorkWithAWrongPriceCorrectedACreditNoteAndWindowsLeftUntouched) {
    ASSERT_TRUE(start(u"Invoicing_month"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCustomer());

    SCOPED_TRACE("windows opened and closed untouched");
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Basic data"_s, u"Products"_s}));
    ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched({u"Basic data"_s, u"Customers"_s}));

    // An invoice of one row for customer 1: the row's text, then its price
    // and quantity further along the row; written as its window closes.
    const auto typeInvoice = [this](kx::reg::RegisterWindow* w, const QString& item,
                                    const QString& price, const QString& quantity) {
        ASSERT_NO_FATAL_FAILURE(
            typeInto(w, u"date"_s, QDate::currentDate().toString(u"d.M.yyyy"_s)));
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"customer_id"_s, u"1"_s));
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(w->grid1(), u"product_name"_s, 1, item + u'\t'));
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(w->grid1(), u"unit_price"_s, 1, price + u'\t'));
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(w->grid1(), u"amount"_s, 1, quantity + u'\t'));
        prompts().answer(answer::Yes);
        closeFront();
    };
    const QString totals =
        u"SELECT invoice_id, customer_id, total_excl_vat, unpaid FROM invoices "
        "ORDER BY invoice_id"_s;

    SCOPED_TRACE("an invoice typed with a wrong price, saved");
    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInvoice(invoices, u"Consulting"_s, u"1000"_s, u"2"_s));
    ASSERT_EQ(rows(totals), QStringList{u"1001.00|1.00|2000.00|2000.00"_s})
        << toldSoFar().toStdString();

    SCOPED_TRACE("the price corrected when the invoice is shown again");
    invoices = openOn({u"Invoicing"_s, u"Invoices"_s}, u"invoice_id"_s, u"1001"_s);
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"unit_price"_s, 1, u"100\t"_s));
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_EQ(rows(totals), QStringList{u"1001.00|1.00|200.00|200.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT row, unit_price, amount, total_excl_vat FROM invoice_rows"_s),
              QStringList{u"1.00|100.00|2.00|200.00"_s});

    SCOPED_TRACE("a credit note for one day's consulting not given");
    invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(startNewInvoice(invoices));
    ASSERT_NO_FATAL_FAILURE(typeInvoice(invoices, u"Consulting, credit"_s, u"100"_s, u"-1"_s));
    EXPECT_EQ(rows(totals),
              (QStringList{u"1001.00|1.00|200.00|200.00"_s, u"1002.00|1.00|-100.00|-100.00"_s}))
        << toldSoFar().toStdString();

    SCOPED_TRACE("a payment typed, rows left incomplete, the payment deleted");
    const QStringList payments{u"Payments"_s, u"Payment entry"_s};
    ASSERT_NO_FATAL_FAILURE(typePayment(u"1001"_s, u"150"_s, payments));
    ASSERT_EQ(rows(u"SELECT invoice_id, payment FROM payments"_s), QStringList{u"1001.00|150.00"_s})
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(slipsAtPayments(payments, u"1002"_s, u"SELECT COUNT(*) FROM payments"_s,
                                            u"Payment entry row is incomplete."_s));
    EXPECT_EQ(rows(totals),
              (QStringList{u"1001.00|1.00|200.00|200.00"_s, u"1002.00|1.00|-100.00|-100.00"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a foreign customer's invoice: the stored exchange rate and the company's interest ----
// A USD customer's invoice kept the rate 1.000000 the new invoice had before
// the customer was typed, though the exchange rates held 1.085 for USD, and
// the invoice printed "Interest % 0" though the company's interest was 11.5.
TEST_F(InvoiMonth, AForeignCustomersInvoiceTakesTheStoredRateAndTheCompanysInterest) {
    ASSERT_TRUE(start(u"Invoicing_rates"_s)) << toldSoFar().toStdString();
    // The company typed on a desktop with English number settings, where the
    // comma separates thousands.
    const BritishNumbers british;
    kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
    ASSERT_NE(company, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"name"_s, u"Albion Tools Ltd"_s));
    ASSERT_NO_FATAL_FAILURE(chooseInList(company, u"currency_code"_s, u"EUR"_s));
    // "11,5" and "5,00" with the comma of a Finnish keyboard were read as
    // 115.00 and 500.00 without a word: the comma groups thousands here.
    // They are refused and told, and the point's "11.5" is taken.
    for (const auto& [column, typed, corrected] :
         {std::tuple{u"interest_rate"_s, u"11,5"_s, u"11.5"_s},
          {u"reminder_charge_1"_s, u"5,00"_s, u"5.00"_s}}) {
        SCOPED_TRACE(column.toStdString());
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(company, column, typed));
        EXPECT_TRUE(wasTold(u"'"_s + typed + u"' is not a number"_s)) << toldSoFar().toStdString();
        EXPECT_TRUE(wasTold(u"decimals follow a point, as in 11.5"_s)) << toldSoFar().toStdString();
        // The refused text is not kept: the field shows what it had before.
        EXPECT_EQ(text(company, column), QString());
        ASSERT_NO_FATAL_FAILURE(typeInto(company, column, corrected));
    }
    // The business ID and the BIC the guide asks for have their fields; a
    // business ID with a wrong check digit is refused where it is typed.
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"business_id"_s, u"1572860-1"_s));
    EXPECT_TRUE(wasTold(u"The check digit of the business ID is wrong."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(company, u"business_id"_s), QString());
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"business_id"_s, u"1572860-0"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"bic"_s, u"OKOYFIHH"_s));
    click(toolButton(company, u"tallenna"_s));
    closeFront();
    ASSERT_EQ(one(u"SELECT interest_rate FROM company"_s), u"11.50"_s) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT reminder_charge_1 FROM company"_s), u"5.00"_s);
    EXPECT_EQ(one(u"SELECT business_id, bic FROM company"_s), u"1572860-0|OKOYFIHH"_s);
    kx::core::setUserLocale(british.before);

    kx::reg::RegisterWindow* rates =
        openOn({u"Basic data"_s, u"Exchange rates"_s}, u"code"_s, u"USD"_s);
    ASSERT_NE(rates, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        typeInto(rates, u"rate"_s, u"1"_s + kx::core::GetDecimalSeparator() + u"085"_s));
    click(toolButton(rates, u"tallenna"_s));
    closeFront();
    ASSERT_EQ(one(u"SELECT Format(rate, '0.000') FROM currencies WHERE code = 'USD'"_s),
              u"1.085"_s);

    kx::reg::RegisterWindow* customers = openRegister({u"Basic data"_s, u"Customers"_s});
    ASSERT_NE(customers, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"name"_s, u"Boston Gears Inc"_s));
    ASSERT_NO_FATAL_FAILURE(chooseInList(customers, u"currency_code"_s, u"USD"_s));
    click(toolButton(customers, u"tallenna"_s));
    closeFront();

    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        typeInto(invoices, u"date"_s, QDate::currentDate().toString(u"d.M.yyyy"_s)));
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    kx::test::keepPicture(main(), "invoi_road_foreign_invoice.png", QSize(1280, 900));
    EXPECT_EQ(text(invoices, u"currency_code"_s), u"USD"_s);
    // Both shown in the user's number format.
    const QString point = kx::core::GetDecimalSeparator();
    EXPECT_EQ(text(invoices, u"currency_rate"_s), u"1"_s + point + u"085000"_s);
    EXPECT_EQ(text(invoices, u"interest_rate"_s), u"11"_s + point + u"5"_s);
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"product_name"_s, 1, u"Gears\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"unit_price"_s, 1, u"100\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"amount"_s, 1, u"2\t"_s));
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_EQ(rows(u"SELECT currency_code, Format(currency_rate, '0.000'), interest_rate "
                   "FROM invoices"_s),
              QStringList{u"USD|1.085|11.50"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// Numbers typed on a desktop with English number settings, where the comma
// groups thousands. A comma typed for decimals in the invoice's and the
// payment's amount cells was dropped in silence: 1,5 became 15 and 5,00
// became 500, while the forms refused the same text. The grids refuse it as
// the forms do, with their message, and the cursor stays in the cell for the
// number typed with a point. A letter in the product's price is explained as
// the same kind of value is in the company's form.
TEST_F(InvoiMonth, ACommaTypedForDecimalsIsRefusedInTheGridsAsInTheForms) {
    ASSERT_TRUE(start(u"Invoicing_commas"_s)) << toldSoFar().toStdString();
    const BritishNumbers british;
    ASSERT_NO_FATAL_FAILURE(typeCustomer());
    const QString reason =
        u"is not a number; decimals follow a point, as in 11.5, and a comma only separates "
        "thousands, as in 1,250.00."_s;

    // The product's price and the company's reminder charge: one message.
    kx::reg::RegisterWindow* products = openRegister({u"Basic data"_s, u"Products"_s});
    ASSERT_NE(products, nullptr);
    click(toolButton(products, u"uusi"_s));
    for (const QString& typed : {u"4O0.00"_s, u"4,00"_s}) {
        SCOPED_TRACE(typed.toStdString());
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(products, u"price_excl_vat"_s, typed));
        EXPECT_TRUE(wasTold(u"Error (Price excl. VAT): '"_s + typed + u"' "_s + reason))
            << toldSoFar().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(typeInto(products, u"price_excl_vat"_s, u"400.00"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(products, u"name"_s, u"Gearbox"_s));
    click(toolButton(products, u"tallenna"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT name, price_excl_vat FROM products"_s), u"Gearbox|400.00"_s)
        << toldSoFar().toStdString();

    // The invoice's row: the price and the quantity with a comma refused, then
    // typed again in the same cell with a point.
    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    kx::platform::grid::SpreadGrid* grid = invoices->grid1();
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(grid, u"product_name"_s, 1, u"Consulting\t"_s));
    const QStringList fields = grid->property("columnFields").toStringList();
    for (const auto& [column, typed, corrected] :
         {std::tuple{u"unit_price"_s, u"5,00"_s, u"5.00"_s}, {u"amount"_s, u"1,5"_s, u"1.5"_s}}) {
        SCOPED_TRACE(typed.toStdString());
        const int col = int(fields.indexOf(column.toUpper())) + 1;
        ASSERT_GT(col, 0) << fields.join(u',').toStdString();
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(kx::test::typeInGridColumn(grid, column, 1, typed + u"\t"_s));
        EXPECT_TRUE(
            wasTold(u"Error ("_s + grid->text(col, 0) + u"): '"_s + typed + u"' "_s + reason))
            << toldSoFar().toStdString();
        EXPECT_EQ(grid->activeColumn(), col);
        EXPECT_EQ(grid->activeRow(), 1);
        typeText(corrected + u"\t"_s);
    }
    // A letter in the price of the row: told once, with the number as typed
    // and why, as the forms tell it; a bare "Error (Price)" came twice.
    {
        const int col = int(fields.indexOf(u"UNIT_PRICE"_s)) + 1;
        const QString before = grid->value(col, 1);
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(grid, u"unit_price"_s, 1, u"54O,00\t"_s));
        ASSERT_EQ(prompts().shown().size(), 1u) << toldSoFar().toStdString();
        EXPECT_TRUE(wasTold(u"Error ("_s + grid->text(col, 0) + u"): '54O,00' "_s + reason))
            << toldSoFar().toStdString();
        press(Qt::Key_Escape);
        EXPECT_EQ(grid->value(col, 1), before);
    }
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_EQ(rows(u"SELECT unit_price, amount, total_excl_vat FROM invoice_rows"_s),
              QStringList{u"5.00|1.50|7.50"_s})
        << toldSoFar().toStdString();
    const QString invoiceNo = one(u"SELECT invoice_id FROM invoices"_s).section(u'.', 0, 0);

    // The payment: 5,00 refused in its cell, 5.00 stored.
    choose({u"Payments"_s, u"Payment entry"_s});
    auto* entry = front<kx::invoicing::MaksunKirjausIkkuna>();
    ASSERT_NE(entry, nullptr) << toldSoFar().toStdString();
    reach(entry);
    kx::test::clickCell(*entry->Spread1, 1, 1);
    prompts().clear();
    typeText(invoiceNo + u"\t\t1910\t\t\t5,00\t"_s);
    EXPECT_TRUE(wasTold(u"'5,00' "_s + reason)) << toldSoFar().toStdString();
    typeText(u"5.00\n"_s);
    closeFront();
    EXPECT_EQ(rows(u"SELECT invoice_id, payment FROM payments"_s),
              QStringList{invoiceNo + u".00|5.00"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A month's slips in the English edition: the customer window opened on an
// empty table and closed untouched used to leave empty customers behind (and
// the "+" beside the invoice's customer put one of them on the invoice); an
// unknown customer number was taken in silence. Neither is stored.
TEST_F(InvoiRoad, AnUntouchedCustomerWindowAndAnUnknownCustomerStoreNothing) {
    ASSERT_TRUE(start(u"Invoicing"_s)) << toldSoFar().toStdString();
    kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
    ASSERT_NE(company, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"name"_s, u"Albion Tools Ltd"_s));
    click(toolButton(company, u"tallenna"_s));
    closeFront();

    kx::reg::RegisterWindow* customers = openRegister({u"Basic data"_s, u"Customers"_s});
    ASSERT_NE(customers, nullptr);
    click(toolButton(customers, u"uusi"_s));
    click(toolButton(customers, u"uusi"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM customers"_s), u"0.00"_s) << toldSoFar().toStdString();

    customers = openRegister({u"Basic data"_s, u"Customers"_s});
    ASSERT_NE(customers, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"name"_s, u"Bristol Works Ltd"_s));
    click(toolButton(customers, u"tallenna"_s));
    closeFront();
    EXPECT_EQ(rows(u"SELECT customer_id, name FROM customers"_s),
              QStringList{u"1.00|Bristol Works Ltd"_s})
        << toldSoFar().toStdString();

    // A new customer's IBAN that fails its check is told in English and
    // never stored (the customers' IBAN used to take any text); a valid one
    // is stored as typed.
    customers = openRegister({u"Basic data"_s, u"Customers"_s});
    ASSERT_NE(customers, nullptr);
    click(toolButton(customers, u"uusi"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"IBAN1"_s, u"FI21 1234 5600 0007 86\t"_s));
    // Named as it was typed, not as the account part without its blanks.
    EXPECT_TRUE(wasTold(u"Bank account FI21 1234 5600 0007 86 is invalid"_s))
        << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"virheellinen"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(customers, u"IBAN1"_s), QString());
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"IBAN1"_s, u"FI21 1234 5600 0007 85\t"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(customers, u"name"_s, u"Cardiff Steel Ltd\t"_s));
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT name, IBAN1 FROM customers ORDER BY customer_id"_s),
        (QStringList{u"Bristol Works Ltd|-"_s, u"Cardiff Steel Ltd|FI21 1234 5600 0007 85"_s}))
        << toldSoFar().toStdString();

    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(
        typeInto(invoices, u"date"_s, QDate::currentDate().toString(u"d.M.yyyy"_s)));
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"9999"_s));
    EXPECT_TRUE(wasTold(u"9999 not found."_s)) << toldSoFar().toStdString();
    kx::test::keepPicture(main(), "invoi_road_unknown_customer.png", QSize(1280, 900));
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_EQ(rows(u"SELECT invoice_id, customer_id FROM invoices"_s),
              QStringList{u"1001.00|1.00"_s})
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM customers"_s), u"2.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// The English credit note was headed "INVOICE 1001" and asked "Outstanding"
// with a due date and a payment box. It is headed as a credit note and asks
// no payment.
TEST_F(InvoiMonth, ACreditNotePrintsAsACreditNoteAndAsksNoPayment) {
    ASSERT_TRUE(start(u"Invoicing_credit"_s)) << toldSoFar().toStdString();
    kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
    ASSERT_NE(company, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"name"_s, u"Albion Tools Ltd"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"bank_account_1"_s, u"GB29NWBK60161331926819"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"business_id"_s, u"1572860-0"_s));
    click(toolButton(company, u"tallenna"_s));
    closeFront();
    // The company menu still named the company "1. Company 001" after it was
    // renamed: it names it by the name just saved.
    EXPECT_EQ(companyItems(), QStringList{u"1. Albion Tools Ltd"_s});
    ASSERT_NO_FATAL_FAILURE(typeCustomer());

    // The first invoice of the new company comes dated today: only the
    // customer and the row are typed.
    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NE(fieldOf(invoices, u"date"_s), nullptr);
    EXPECT_EQ(kx::core::parseDateText(fieldOf(invoices, u"date"_s)->text()), QDate::currentDate());
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(kx::test::typeInGridColumn(invoices->grid1(), u"product_name"_s, 1,
                                                       u"Consulting, credit\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"unit_price"_s, 1, u"150.60\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"amount"_s, 1, u"-1\t"_s));
    kx::platform::report::PreviewWindow* preview = previewFirstForm(invoices);
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    ASSERT_EQ(one(u"SELECT invoice_id, total_incl_vat FROM invoices"_s), u"1001.00|-150.60"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(date(u"SELECT [date] FROM invoices"_s), QDate::currentDate());
    const QString pdf = folder() + u"credit1001.pdf"_s;
    ASSERT_NO_FATAL_FAILURE(savePreviewTo(preview, pdf));
    const QString printed = pdfText(pdf);
    // A credit note carries the seller's VAT number as an invoice does; it
    // printed none, its payment box with the business ID being left out.
    for (const QString& word : {u"CREDIT NOTE 1001"_s, u"Bristol Works Ltd"_s,
                                u"Consulting, credit"_s, u"-150,60"_s, u"VAT number FI15728600"_s})
        EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                            << printed.toStdString();
    // The new company's currency was empty, and every invoice printed
    // "Currency" with nothing after it: a new company's money is the euro.
    EXPECT_TRUE(printed.contains(QRegularExpression(u"Currency +EUR"_s))) << printed.toStdString();
    // A credit note asks no payment: no due date and no terms of payment.
    for (const QString& word :
         {u"INVOICE"_s, u"Outstanding"_s, u"Due date"_s, u"Terms of payment"_s})
        EXPECT_FALSE(printed.contains(word)) << word.toStdString() << " in:\n"
                                             << printed.toStdString();
    preview->close();
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// Design hours sold at 0 % to a VAT-registered German buyer printed the goods
// text "Intra-Community supply, reverse charge (... art. 138 and 196)": a row
// typed in hours is a service, whose reverse charge is articles 44 and 196.
TEST_F(InvoiMonth, DesignHoursSoldToAnEuBuyerPrintTheReverseChargeOfAService) {
    ASSERT_TRUE(start(u"Invoicing_eu"_s)) << toldSoFar().toStdString();
    kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
    ASSERT_NE(company, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(company, u"business_id"_s, u"1572860-0"_s));
    click(toolButton(company, u"tallenna"_s));
    closeFront();
    ASSERT_NO_FATAL_FAILURE(typeCustomer({{u"customer_id"_s, u"2"_s},
                                          {u"name"_s, u"Berliner Gestaltung GmbH"_s},
                                          {u"vat_code"_s, u"DE812345673"_s}}));

    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"2"_s));
    ASSERT_NO_FATAL_FAILURE(typeFirstRow(invoices, {{u"product_name"_s, u"Design work"_s},
                                                    {u"unit"_s, u"h"_s},
                                                    {u"unit_price"_s, u"80"_s},
                                                    {u"amount"_s, u"10"_s},
                                                    {u"vat_percent"_s, u"0"_s}}));
    kx::platform::report::PreviewWindow* preview = previewFirstForm(invoices);
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    ASSERT_EQ(one(u"SELECT invoice_id, total_incl_vat, vat FROM invoices"_s),
              u"1001.00|800.00|0.00"_s)
        << toldSoFar().toStdString();
    const QString pdf = folder() + u"eu1001.pdf"_s;
    ASSERT_NO_FATAL_FAILURE(savePreviewTo(preview, pdf));
    QString printed = pdfText(pdf);
    printed.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    EXPECT_TRUE(printed.contains(
        u"VAT 0 %: Reverse charge, the customer accounts for the VAT (VAT Directive 2006/112/EC "
        "art. 44 and 196)."_s))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"art. 138"_s)) << printed.toStdString();
    // Of the seller only the business ID was printed: an intra-Community
    // supply carries both parties' VAT numbers.
    EXPECT_TRUE(printed.contains(u"Business ID 1572860-0 VAT number FI15728600"_s))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"DE812345673"_s)) << printed.toStdString();
    preview->close();
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// An invoice copied with "New invoice - copy basic data, customer and
// products" lost its rows' 0 % VAT rate: the grid shows a stored zero
// empty and the copy stored the empty cell as no rate. The copy keeps it.
TEST_F(InvoiMonth, AnInvoiceCopiedWithItsProductsKeepsTheirZeroVatRate) {
    ASSERT_TRUE(start(u"Invoicing_copy"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCustomer());
    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(typeFirstRow(invoices, {{u"product_name"_s, u"Books"_s},
                                                    {u"unit_price"_s, u"20"_s},
                                                    {u"amount"_s, u"2"_s},
                                                    {u"vat_percent"_s, u"0"_s}}));
    // Shown again, its rows come from the database, the 0 % shown empty.
    closeFront();
    invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_EQ(text(invoices, u"invoice_id"_s), u"1001"_s) << toldSoFar().toStdString();
    bool copied = false;
    onWindow(
        u"MnuPopUp"_s,
        kx::test::popupChooser(u"New invoice - copy basic data, customer and products"_s, &copied));
    ASSERT_NO_FATAL_FAILURE(pressButton(invoices, u"uusi"_s));
    ASSERT_TRUE(copied);
    closeFront();
    EXPECT_EQ(rows(u"SELECT invoice_id, product_name, IIf(IsNull(vat_percent), 'none', "
                   "vat_percent), total_incl_vat FROM invoice_rows ORDER BY invoice_id"_s),
              (QStringList{u"1001.00|Books|0.00|40.00"_s, u"1002.00|Books|0.00|40.00"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace

// A new company's Company record left the bank reference method empty, which
// is no reference, and had no payment term: its first invoice was stored
// without a reference and printed a blank for it, and came with no terms of
// payment and a due date on the invoice date. A new company's invoices get
// their references from their numbers, and its first invoice the 14 days a
// new invoice of the demo takes, with the due date 14 days on.
TEST_F(InvoiMonth, ANewCompanysFirstInvoiceHasItsReferenceAndTheCompanysTerms) {
    ASSERT_TRUE(start(u"Invoicing"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCustomer());
    // The Company window shows the defaults the invoices use.
    kx::reg::RegisterWindow* company = openRegister({u"Basic data"_s, u"Company"_s});
    ASSERT_NE(company, nullptr);
    ASSERT_NE(listOf(company, u"bank_ref_calc"_s), nullptr);
    ASSERT_NE(listOf(company, u"payment_terms"_s), nullptr);
    EXPECT_EQ(listOf(company, u"bank_ref_calc"_s)->currentText(), u"1 Finnish"_s);
    EXPECT_EQ(listOf(company, u"payment_terms"_s)->currentText(), u"14"_s);
    closeFront();

    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    const QDate today = QDate::currentDate();
    ASSERT_NE(listOf(invoices, u"payment_terms"_s), nullptr);
    EXPECT_EQ(listOf(invoices, u"payment_terms"_s)->currentText(), u"14"_s);
    EXPECT_EQ(text(invoices, u"due_date"_s), today.addDays(14).toString(u"d.M.yyyy"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"product_name"_s, 1, u"Consulting\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"unit_price"_s, 1, u"100\t"_s));
    ASSERT_NO_FATAL_FAILURE(
        kx::test::typeInGridColumn(invoices->grid1(), u"amount"_s, 1, u"2\t"_s));
    keepStep(u"first_invoice_terms"_s);
    prompts().answer(answer::Yes);
    closeFront();
    EXPECT_EQ(rows(u"SELECT invoice_id, payment_terms, Format(due_date, 'yyyy-mm-dd'), "
                   "bank_reference FROM invoices"_s),
              QStringList{u"1001.00|14|"_s + today.addDays(14).toString(Qt::ISODate) + u"|10016"_s})
        << toldSoFar().toStdString();

    // The second invoice takes the term of the one on screen, as in the demo.
    invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    ASSERT_NO_FATAL_FAILURE(startNewInvoice(invoices));
    EXPECT_EQ(listOf(invoices, u"payment_terms"_s)->currentText(), u"14"_s);
    EXPECT_EQ(text(invoices, u"due_date"_s), today.addDays(14).toString(u"d.M.yyyy"_s));
    prompts().answer(answer::Yes);
    closeFront();
    kx::test::expectRoadInvariants(prompts());
}

// An invoice's unknown customer was told as its field was left, and again
// at each click on the window's close button, which then did nothing (the
// field took the focus back between the press and the release); once the
// field was mended, the first click still did nothing. The close asks once
// whether to close without saving, without telling the customer again, and
// one click closes the mended invoice.
TEST_F(InvoiRoad, AnUnknownCustomerIsToldOnceAndOneClickCloses) {
    ASSERT_TRUE(start(u"Invoicing_close"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeCustomer());
    kx::reg::RegisterWindow* invoices = openRegister({u"Invoicing"_s, u"Invoices"_s});
    ASSERT_NE(invoices, nullptr);
    const int before = int(prompts().shown().size());
    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1999"_s));
    ASSERT_EQ(int(prompts().shown().size()), before + 1) << toldSoFar().toStdString();
    EXPECT_EQ(prompts().shown().back().prompt.trimmed(), u"Customer id 1999 not found."_s);

    prompts().answer(answer::No);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    ASSERT_EQ(int(prompts().shown().size()), before + 2) << toldSoFar().toStdString();
    EXPECT_EQ(prompts().shown().back().prompt.trimmed(), u"Close without saving data?"_s);
    ASSERT_EQ(front<kx::reg::RegisterWindow>(), invoices);

    ASSERT_NO_FATAL_FAILURE(typeInto(invoices, u"customer_id"_s, u"1"_s));
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_EQ(front<kx::reg::RegisterWindow>(), nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(int(prompts().shown().size()), before + 2) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT invoice_id, customer_id FROM invoices"_s),
              QStringList{u"1001.00|1.00"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}
