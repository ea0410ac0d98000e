#pragma once

// The steps a month of work brings beside a kind's happy road, as a person
// takes them: a window opened and closed with nothing typed, an invoice row
// typed wrong, saved, and corrected when the invoice is shown again, and a
// credit note that takes back what an invoice billed. Any road fixture takes
// them on: AMonth<ThatRoad>.

#include "company_content.h"
#include "common/grid_typing.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"

#include <QStringList>

namespace kx::test {

template <class RoadKind>
class AMonth : public RoadKind {
  protected:
    // The window an item opens, closed as its close button closes it with
    // nothing typed: the company is as it was, and nothing was asked.
    void openAndCloseUntouched(const QStringList& menu) {
        SCOPED_TRACE(menu.join(QStringLiteral(" > ")).toStdString());
        const Content before = contentOf(core::TietokantaPolku);
        const std::size_t told = this->prompts().shown().size();
        ASSERT_NO_FATAL_FAILURE(this->choose(menu));
        ASSERT_NE(this->frontWindow(), nullptr) << this->toldSoFar().toStdString();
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

    // A click on the grid's cell of the column bound to the field, the keys.
    static void typeInColumn(platform::grid::SpreadGrid* grid, const QString& field, int row,
                             const QString& keys) {
        ASSERT_NE(grid, nullptr);
        const QStringList fields = grid->property("columnFields").toStringList();
        int col = 0;
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0) col = i + 1;
        ASSERT_GT(col, 0) << field.toStdString() << " not in " << fields.join(u',').toStdString();
        RoadKind::reach(grid);
        clickCell(*grid, col, row);
        typeText(keys);
    }
};

}  // namespace kx::test
