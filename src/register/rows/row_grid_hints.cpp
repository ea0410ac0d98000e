// Hints of the row grid.

#include "register/rows/row_grid_hints.h"

#include "core/translation.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

QString rowGridHint(HintEvent event, const HintColumn& c, bool english) {
    if (english) {
        if (c.relation) return core::TranslTextByVal(u"Pick from the list"_s) + u" (Control-Enter)"_s;
        return core::TranslTextByVal(u"Delete row"_s) + u" (Alt-Delete)"_s;
    }
    if (c.relation) return u"Haku luettelosta = Control-Enter"_s;
    if (c.delivery) return u"Toimitustiedot = Oikeanpuoleinen painike"_s;
    if (c.pickList)
        return event == HintEvent::Focus ? u"Rivin poisto=Alt-Delete"_s : u"Hakulistan ylläpito = Control-Enter"_s;
    if (c.rowHeader)
        return event == HintEvent::Pointer ? u"Poista rivi=Alt-Delete  Lisää rivi=Alt-Insert"_s : QString();
    return event == HintEvent::Pointer ? QString() : u"Rivin poisto=Alt-Delete"_s;
}

}  // namespace kx::reg
