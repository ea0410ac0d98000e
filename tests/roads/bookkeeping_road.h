#pragma once

// What the bookkeeping kinds' roads share: the company made in the company
// administration, the user's own accounts typed into its standard chart in
// the chart window, vouchers typed into the voucher window, reports saved
// as PDF from their previews, and the company database read to check.

#include "bookkeeping/chart/Tilinavaus.h"
#include "bookkeeping/companies/KPitoYhtiot.h"
#include "bookkeeping/journal/Kirjaus.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "road.h"

#include <QRegularExpression>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>

namespace kx::test {

namespace bk = bookkeeping;
using namespace Qt::Literals::StringLiterals;

// An account of the user's own as typed into the chart window: a row
// inserted with Alt+Insert above the account of the number "above", then
// the number, Tab, the name; then, where given, the usage code's caption,
// the VAT code's caption, the first letter of the row kind and the VAT
// percent.
struct ChartLine {
    const char16_t* above;
    const char16_t* number;
    const char16_t* name;
    const char16_t* usage = nullptr;
    const char16_t* vatCode = nullptr;
    const char16_t* kindKey = nullptr;
    const char16_t* vatRate = nullptr;
};

// A voucher of the month: its date typed into the date box, then its rows
// (account, debit, credit) each typed into the grid's next row.
struct VoucherLine {
    const char16_t* account;
    const char16_t* debit;
    const char16_t* credit;
};
struct Voucher {
    const char16_t* date;
    std::vector<VoucherLine> lines;
};

class BookkeepingRoad : public Road {
  protected:
    QStringList rows(const QString& sql) {
        QStringList out;
        auto db = openCompany();
        for (auto rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const auto v = rs.value(i);
                cells << (v.isNull()                                    ? u"-"_s
                          : v.kind() == kx::platform::Value::Kind::Text ? v.toText()
                                                                        : v.toMoney().toText(2));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    QString one(const QString& sql) {
        const QStringList r = rows(sql);
        return r.isEmpty() ? u"<none>"_s : r.first();
    }

    // The company administration: its new-company button on the starter's
    // row, the first year and the name typed into the questions, then the
    // new company chosen with Enter on its row.
    void newCompany(const QStringList& menu, const QString& year, const QString& name) {
        onWindow(u"KPitoYhtiot"_s, [&](QWidget* w) {
            auto* admin = static_cast<bk::KPitoYhtiot*>(w);
            ASSERT_GE(admin->Spread1->rowCount(), 1);
            click(admin->Spread1->viewport(),
                  admin->Spread1->visualItemRect(admin->Spread1->item(0, 4)).center());
            prompts().type(year);
            prompts().type(name);
            prompts().answer(platform::ui::answer::Yes);
            click(admin->Command3D1);
            int made = -1;
            for (int r = 0; r < admin->Spread1->rowCount(); ++r)
                if (admin->Spread1->item(r, 4) && admin->Spread1->item(r, 4)->text() == name)
                    made = r;
            ASSERT_GE(made, 0) << toldSoFar().toStdString();
            click(admin->Spread1->viewport(),
                  admin->Spread1->visualItemRect(admin->Spread1->item(made, 4)).center());
            press(Qt::Key_Return);
        });
        choose(menu);
        expectAllWindowsHandled();
    }

    // The chart window: each account of the user's own typed into a row of
    // its own inserted among the chart's rows, then the chart saved through
    // the window's menu (with the message that tells so, if any); the window
    // stays open.
    template <size_t N>
    void typeAccounts(const QStringList& menu, const ChartLine (&lines)[N], const QStringList& save,
                      const QString& saved) {
        choose(menu);
        auto* w = front<bk::Tilinavaus>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        w->resize(1000, 600);
        ASSERT_TRUE(activate(*w));
        for (const ChartLine& line : lines) {
            SCOPED_TRACE(QString::fromUtf16(line.number).toStdString());
            int row = 0;
            for (int r = 1; r <= w->Spread1->lastDataRow() && !row; ++r)
                if (w->Spread1->text(1, r) == QString::fromUtf16(line.above)) row = r;
            ASSERT_GT(row, 0) << "no account " << QString::fromUtf16(line.above).toStdString();
            clickCell(*w->Spread1, 1, row);
            press(Qt::Key_Insert, Qt::AltModifier);
            ASSERT_EQ(w->Spread1->text(1, row), QString()) << "no row was inserted";
            clickCell(*w->Spread1, 1, row);
            typeText(QString::fromUtf16(line.number) + u'\t' + QString::fromUtf16(line.name) +
                     u'\t');
            const std::pair<int, const char16_t*> more[] = {
                {5, line.usage}, {6, line.vatCode}, {7, line.kindKey}, {8, line.vatRate}};
            for (const auto& [col, text] : more) {
                if (!text) continue;
                clickCell(*w->Spread1, col, row);
                typeText(QString::fromUtf16(text) + u'\t');
            }
        }
        // The Finnish edition tells that the chart was saved; the English
        // one saves without a word.
        if (!saved.isEmpty()) prompts().answer(platform::ui::answer::Ok);
        chooseIn(w, save);
        if (!saved.isEmpty()) EXPECT_TRUE(wasTold(saved)) << toldSoFar().toStdString();
    }

    // A report of the menu item previewed for the dates typed into its
    // criteria and saved from the preview as a PDF under the name it
    // proposes; the PDF's text as pdftotext reads it.
    QString reportText(const QStringList& menu, const QString& from, const QString& to) {
        onWindow(u"RptRajaus"_s, [from, to](QWidget* w) {
            activate(*w);
            auto* first = w->findChild<QLineEdit*>(u"Text1_0"_s);
            auto* last = w->findChild<QLineEdit*>(u"Text2_0"_s);
            ASSERT_TRUE(first && last);
            for (auto [box, date] : {std::pair{first, from}, std::pair{last, to}}) {
                click(box);
                press(Qt::Key_A, Qt::ControlModifier);
                typeText(date);
            }
            click(w->findChild<QPushButton*>(u"CmdToWindow"_s));
        });
        choose(menu);
        expectAllWindowsHandled();
        kx::platform::report::PreviewWindow* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<kx::platform::report::PreviewWindow*>(top);
                p && p->isVisible())
                preview = p;
        if (!preview) {
            ADD_FAILURE() << "no preview of " << menu.join(u" / "_s).toStdString() << ": "
                          << toldSoFar().toStdString();
            return {};
        }
        activate(*preview);
        const QString proposed = savePreviewAsPdf(preview);
        preview->close();
        activate(main());
        if (proposed.isEmpty()) {
            ADD_FAILURE() << "no PDF saved from the preview";
            return {};
        }
        // One plain space between words and in the amounts' digit groups,
        // whatever the layout's columns.
        return pdfText(folder() + proposed)
            .replace(QChar(0x00A0), u' ')
            .replace(QChar(0x202F), u' ')
            .replace(QRegularExpression(u"[ \\t]+"_s), u" "_s);
    }

    bk::Kirjaus* openVouchers(const QStringList& menu) {
        choose(menu);
        auto* w = front<bk::Kirjaus>();
        EXPECT_NE(w, nullptr) << toldSoFar().toStdString();
        return w;
    }
    // The date box: a click, its text selected and the date typed over it.
    static void typeDate(bk::Kirjaus* w, const QString& date) {
        click(w->Text1[0]);
        press(Qt::Key_End);
        press(Qt::Key_Home, Qt::ShiftModifier);
        typeText(date + u'\t');
    }
    // A voucher of two rows typed on at once after the new voucher button,
    // without a click into the grid: the first row from the first account
    // cell, where the new voucher puts the cursor; the counter account
    // typed over the one proposed (the account of the journal's last row)
    // and "+" posting the difference to it; the voucher date last, which
    // the rows take.
    static void typeFromTheFirstRow(bk::Kirjaus* w, const Voucher& v, const QString& proposed) {
        ASSERT_EQ(v.lines.size(), 2u);
        const VoucherLine& first = v.lines[0];
        const VoucherLine& counter = v.lines[1];
        EXPECT_EQ(w->Text1[2]->text(), proposed);
        EXPECT_EQ(w->Spread1->activeRow(), 1);
        EXPECT_EQ(w->Spread1->activeColumn(), static_cast<int>(bk::VcAccount));
        // Tab goes from the account cell through the columns shown to the
        // debit cell.
        QString tabs;
        for (int col = bk::VcAccount + 1; col <= bk::VcDebit; ++col)
            if (w->Spread1->isColumnVisible(col) && w->Spread1->columnWidthChars(col) > 0)
                tabs += u'\t';
        typeText(QString::fromUtf16(first.account) + tabs + QString::fromUtf16(first.debit) +
                 u'\t');
        click(w->Text1[2]);
        press(Qt::Key_End);
        press(Qt::Key_Home, Qt::ShiftModifier);
        typeText(QString::fromUtf16(counter.account) + u'+');
        EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2), QString::fromUtf16(counter.account));
        EXPECT_EQ(w->Spread1->text(bk::VcCredit, 2), QString::fromUtf16(counter.credit) + u",00"_s);
        typeDate(w, QString::fromUtf16(v.date));
    }
    static void typeRow(bk::Kirjaus* w, int row, const VoucherLine& line) {
        clickCell(*w->Spread1, bk::VcAccount, row);
        typeText(QString::fromUtf16(line.account) + u'\t');
        if (*line.debit) {
            clickCell(*w->Spread1, bk::VcDebit, row);
            typeText(QString::fromUtf16(line.debit) + u'\t');
        }
        if (*line.credit) {
            clickCell(*w->Spread1, bk::VcCredit, row);
            typeText(QString::fromUtf16(line.credit) + u'\t');
        }
    }
    // The toolbar button of that name clicked.
    static void clickTool(bk::Kirjaus* w, const QString& name) {
        QAction* a = w->Toolbar1->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        ASSERT_TRUE(a->isEnabled()) << name.toStdString();
        click(w->Toolbar1->widgetForAction(a));
    }
    // A stray key in a voucher shown again, which is protected: a digit
    // typed into a stored row's account cell (refused, while the account
    // list beside the grid follows it) and Enter, and the same on the empty
    // row below; the grid, the footer and the journal stay as they were.
    void strayKeyPickInAProtectedVoucher(bk::Kirjaus* w, const QString& journalSql) {
        ASSERT_TRUE(w->MnuLock->isChecked());
        const QStringList journal = rows(journalSql);
        const int last = w->Spread1->lastDataRow();
        ASSERT_GE(last, 1);
        QStringList shown;
        for (int r = 1; r <= last; ++r)
            shown << w->Spread1->text(bk::VcAccount, r) + u'|' +
                         w->Spread1->text(bk::VcDescription, r);
        const QString footer = totals(w);
        for (const auto& [row, keys] :
             {std::pair{1, u"2\n"_s}, std::pair{last + 1, u"3\n"_s}, std::pair{last, u"19\t"_s}}) {
            SCOPED_TRACE(keys.toStdString());
            clickCell(*w->Spread1, bk::VcAccount, row);
            typeText(keys);
        }
        QStringList after;
        for (int r = 1; r <= last; ++r)
            after << w->Spread1->text(bk::VcAccount, r) + u'|' +
                         w->Spread1->text(bk::VcDescription, r);
        EXPECT_EQ(after, shown);
        EXPECT_EQ(w->Spread1->lastDataRow(), last);
        EXPECT_FALSE(w->Spread1->isChanged());
        EXPECT_EQ(totals(w), footer);
        EXPECT_EQ(rows(journalSql), journal);
    }

    // A new voucher whose first row is typed on an account the chart lacks:
    // the row is not stored while the bank row below it is, the footer
    // shows what the journal holds and the row is marked as not stored;
    // corrected to an account of the chart, the row is stored and the
    // voucher balances. The amount is 10,00; journalSql lists the new
    // voucher's rows as account|amount.
    struct UnknownAccount {
        QString date, unknown, account;
        QString journalSql;            // the new voucher's rows as account|amount, in row order
        QString unbalanced, balanced;  // the footers "debit/credit/difference"
        QString mark;                  // the refused row's tip
    };
    void correctAnUnknownAccount(bk::Kirjaus* w, const UnknownAccount& u) {
        const auto markOf = [w](int row) {
            return w->Spread1->model()
                ->index(row - 1, bk::VcAccount - 1)
                .data(Qt::ToolTipRole)
                .toString();
        };
        const QString voucher = w->Text1[1]->text();
        typeDate(w, u.date);
        const auto typeCell = [w](int col, int row, const QString& text) {
            clickCell(*w->Spread1, col, row);
            typeText(text + u'\t');
        };
        typeCell(bk::VcAccount, 1, u.unknown);
        typeCell(bk::VcDebit, 1, u"10"_s);
        typeCell(bk::VcAccount, 2, u"1910"_s);
        typeCell(bk::VcCredit, 2, u"10"_s);
        EXPECT_EQ(rows(u.journalSql), QStringList{u"1910|-10.00"_s});
        EXPECT_EQ(totals(w), u.unbalanced);
        EXPECT_EQ(markOf(1), u.mark);
        EXPECT_EQ(markOf(2), QString());
        kx::test::keepPicture(*w, "road_unknown_account.png", w->size());
        typeCell(bk::VcAccount, 1, u.account);
        EXPECT_EQ(rows(u.journalSql), (QStringList{u.account + u"|10.00"_s, u"1910|-10.00"_s}));
        EXPECT_EQ(totals(w), u.balanced);
        EXPECT_EQ(markOf(1), QString());
        clickTool(w, u"uusi"_s);
        EXPECT_NE(w->Text1[1]->text(), voucher);
    }
    // An amount typed with a letter slipped among its digits: "before" holds
    // the letter last, "after" the rest typed on. The cell refuses the
    // letter, keeps the digits typed so far and tells so under the cell
    // while the typing goes on and after the cell is left; leaving it says
    // the number is wrong and stores nothing, and the amount is typed again
    // whole. What the hint told.
    QString typeAmountWithALetter(bk::Kirjaus* w, int col, int row, const QString& before,
                                  const QString& after) {
        clickCell(*w->Spread1, col, row);
        typeText(before);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (editor) EXPECT_EQ(editor->text(), before.chopped(1));
        auto* told = w->Spread1->findChild<QLabel*>(u"kxRefusedKeyHint"_s);
        EXPECT_NE(told, nullptr);
        if (!told) return {};
        EXPECT_TRUE(told->isVisible());
        typeText(after);
        EXPECT_TRUE(told->isVisible()) << "gone while the typing goes on";
        kx::test::keepPicture(*w, "road_refused_key.png", w->size());
        // Leaving the cell says the number is not what was typed and stores
        // nothing of it ("20a0,00" stood as 200,00 though the user may have
        // meant 2000,00); the user types it again whole.
        const std::size_t shownBefore = prompts().shown().size();
        typeText(u"\t"_s);
        EXPECT_TRUE(told->isVisible()) << "gone as the cell was left";
        EXPECT_TRUE(w->Spread1->isEditing()) << "the refused number left the cell";
        EXPECT_EQ(prompts().shown().size(), shownBefore + 1);
        if (prompts().shown().size() == shownBefore + 1)
            EXPECT_TRUE(prompts().last().prompt.startsWith(u"Numerotieto '"_s) ||
                        prompts().last().prompt.startsWith(u"Error ("_s))
                << prompts().last().prompt.toStdString();
        const QString hint = told->text();
        prompts().clear();
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(before.chopped(1) + after + u'\t');
        EXPECT_FALSE(w->Spread1->isEditing());
        return hint;
    }
    static QString totals(const bk::Kirjaus* w) {
        return w->txtDebet->text() + u'/' + w->txtKredit->text() + u'/' + w->txtKirjausero->text();
    }
};

}  // namespace kx::test
