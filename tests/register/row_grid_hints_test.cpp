// The row grid's hints in both editions, by the kind of column and event.

#include "register/rows/row_grid_hints.h"

#include <gtest/gtest.h>

using namespace kx;
using reg::HintEvent;

TEST(RowGridHints, TheTableOfBothEditions) {
    const reg::HintColumn relation{true, false, false, false}, delivery{false, true, false, false},
        pick{false, false, true, false}, header{false, false, false, true}, other{};
    struct Case {
        reg::HintColumn column;
        HintEvent event;
        bool english;
        const char* hint;
    } cases[] = {
        {relation, HintEvent::Focus, false, "Haku luettelosta = Control-Enter"},
        {relation, HintEvent::Pointer, false, "Haku luettelosta = Control-Enter"},
        {delivery, HintEvent::Pointer, false, "Toimitustiedot = Oikeanpuoleinen painike"},
        {delivery, HintEvent::CellMove, false, "Toimitustiedot = Oikeanpuoleinen painike"},
        {pick, HintEvent::Focus, false, "Rivin poisto=Alt-Delete"},
        {pick, HintEvent::Pointer, false, "Hakulistan ylläpito = Control-Enter"},
        {pick, HintEvent::CellMove, false, "Hakulistan ylläpito = Control-Enter"},
        {header, HintEvent::Pointer, false, "Poista rivi=Alt-Delete  Lisää rivi=Alt-Insert"},
        {other, HintEvent::Focus, false, "Rivin poisto=Alt-Delete"},
        {other, HintEvent::Pointer, false, ""},
        {other, HintEvent::CellMove, false, "Rivin poisto=Alt-Delete"},
        {relation, HintEvent::Pointer, true, "Pick from the list (Control-Enter)"},
        {header, HintEvent::Pointer, true, "Delete row (Alt-Delete)"},
        {delivery, HintEvent::Focus, true, "Delete row (Alt-Delete)"},
        {other, HintEvent::Pointer, true, "Delete row (Alt-Delete)"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(reg::rowGridHint(k.event, k.column, k.english), QString::fromUtf8(k.hint)) << k.hint;
}
