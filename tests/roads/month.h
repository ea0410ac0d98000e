#pragma once

// The steps a month of work brings beside a kind's happy road, as a person
// takes them: a window opened and closed with nothing typed, an invoice row
// typed wrong, saved, and corrected when the invoice is shown again, and a
// credit note that takes back what an invoice billed. Any road fixture takes
// them on: AMonth<ThatRoad>.

#include "company_content.h"
#include "common/grid_typing.h"
#include "common/screenshot.h"
#include "common/typing.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"

#include <QDate>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <functional>

namespace kx::test {

// A click on the grid's cell of the column bound to the field, the keys.
inline void typeInGridColumn(platform::grid::SpreadGrid* grid, const QString& field, int row,
                             const QString& keys) {
    ASSERT_NE(grid, nullptr);
    const QStringList fields = grid->property("columnFields").toStringList();
    int col = 0;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) col = i + 1;
    ASSERT_GT(col, 0) << field.toStdString() << " not in " << fields.join(u',').toStdString();
    if (!grid->window()->isActiveWindow()) activate(*grid->window());
    clickCell(*grid, col, row);
    typeText(keys);
}

// An invoice row typed into the grid's row: the item, its unit price and
// quantity, and the VAT rate when one is given.
inline void typeInvoiceRow(platform::grid::SpreadGrid* grid, int row, const QString& item,
                           const QString& price, const QString& quantity,
                           const QString& vat = {}) {
    ASSERT_NO_FATAL_FAILURE(typeInGridColumn(grid, QStringLiteral("Nimike"), row, item + u'\t'));
    ASSERT_NO_FATAL_FAILURE(
        typeInGridColumn(grid, QStringLiteral("Yks_hinta"), row, price + u'\t'));
    ASSERT_NO_FATAL_FAILURE(
        typeInGridColumn(grid, QStringLiteral("Maara"), row, quantity + u'\t'));
    if (!vat.isEmpty())
        ASSERT_NO_FATAL_FAILURE(
            typeInGridColumn(grid, QStringLiteral("Alv_pros"), row, vat + u'\t'));
}

// Steps for the popup menu the next click opens: its item of the caption
// chosen with the keyboard, the flag set; any other menu closed.
inline std::function<void(QWidget*)> popupChooser(const QString& caption, bool* chosen) {
    return [caption, chosen](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == caption) {
                *chosen = true;
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    };
}

template <class RoadKind>
class AMonth : public RoadKind {
  protected:
    // The main window as it stands, kept under the kind's name and the step's.
    void keepStep(const QString& step) {
        QString name = core::OhjelmaKoodi.toLower() + QStringLiteral("_month_") + step + QStringLiteral(".png");
        name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_.]+")), QStringLiteral("_"));
        keepPicture(this->main(), name.toLatin1().constData(), QSize(1280, 900));
    }

    // The window an item opens, closed as its close button closes it with
    // nothing typed: the company is as it was, and nothing was asked.
    void openAndCloseUntouched(const QStringList& menu) {
        SCOPED_TRACE(menu.join(QStringLiteral(" > ")).toStdString());
        const Content before = contentOf(core::TietokantaPolku);
        const std::size_t told = this->prompts().shown().size();
        ASSERT_NO_FATAL_FAILURE(this->choose(menu));
        ASSERT_NE(this->frontWindow(), nullptr) << this->toldSoFar().toStdString();
        keepStep(QStringLiteral("untouched_") + menu.last().toLower());
        ASSERT_NO_FATAL_FAILURE(this->closeFront());
        EXPECT_EQ(this->prompts().shown().size(), told) << this->toldSoFar().toStdString();
        EXPECT_EQ(changesBetween(before, contentOf(core::TietokantaPolku)), QString());
    }

    // The register window of the menu, shown on the record whose key field
    // holds the value: "Näytä ensimmäinen", then "Näytä seuraava" until it
    // is there, as a user pages through a few records.
    reg::RegisterWindow* openOn(const QStringList& menu, const QString& keyField,
                                const QString& key) {
        reg::RegisterWindow* w = this->openRegister(menu);
        if (!w) return nullptr;
        [&] { ASSERT_NO_FATAL_FAILURE(this->pressButton(w, QStringLiteral("ensimmainen"))); }();
        for (int i = 0; i < 20 && this->text(w, keyField) != key; ++i) {
            QAction* next = w->button(QStringLiteral("seuraava"));
            if (!next || !next->isEnabled()) break;
            [&] { ASSERT_NO_FATAL_FAILURE(this->pressButton(w, QStringLiteral("seuraava"))); }();
        }
        EXPECT_EQ(this->text(w, keyField), key) << this->toldSoFar().toStdString();
        return this->text(w, keyField) == key ? w : nullptr;
    }

    // A new invoice in the invoice window of the menu: "Lisää uusi" and
    // "Tee uusi lasku" when the window shows one already, the date and the
    // customer typed, then the item's row.
    void typeNewInvoice(const QStringList& menu, const QString& customer, const QString& item,
                        const QString& price, const QString& quantity, const QString& vat) {
        reg::RegisterWindow* w = this->openRegister(menu);
        ASSERT_NE(w, nullptr);
        if (!this->text(w, QStringLiteral("Laskunro")).isEmpty()) {
            bool fresh = false;
            this->onWindow(QStringLiteral("MnuPopUp"),
                           popupChooser(QStringLiteral("Tee uusi lasku"), &fresh));
            ASSERT_NO_FATAL_FAILURE(this->pressButton(w, QStringLiteral("uusi")));
            ASSERT_TRUE(fresh);
        }
        RoadKind::typeAll(
            w, {{"Paivays", QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))},
                {"As_nro", customer}});
        ASSERT_NO_FATAL_FAILURE(typeInvoiceRow(w->grid1(), 1, item, price, quantity, vat));
        keepStep(QStringLiteral("invoice_") + item.toLower());
        ASSERT_NO_FATAL_FAILURE(this->closeFront());
    }

    // One cell of an invoice's first row typed over when the invoice is
    // shown again, and the invoice left.
    void correctInvoiceRow(const QStringList& menu, const QString& number, const QString& field,
                           const QString& keys) {
        reg::RegisterWindow* w = openOn(menu, QStringLiteral("Laskunro"), number);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInGridColumn(w->grid1(), field, 1, keys));
        keepStep(QStringLiteral("corrected_") + number);
        ASSERT_NO_FATAL_FAILURE(this->closeFront());
    }

    // Every invoice as number|customer|net|total|open, by number.
    QStringList invoiceTotals() const {
        return this->rows(QStringLiteral(
            "SELECT Laskunro, As_nro, ALV_netto, Yht_mk, Maksamatta FROM Laskut ORDER BY Laskunro"));
    }
    // One invoice's net|VAT|total|open.
    QString invoiceAmounts(const QString& number) const {
        return this->one(
            QStringLiteral("SELECT ALV_netto, Alv_mk, Yht_mk, Maksamatta FROM Laskut WHERE "
                           "Laskunro = ") +
            number);
    }
};

}  // namespace kx::test
