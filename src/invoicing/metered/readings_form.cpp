#include "invoicing/metered/readings_form.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/datacontrol/data_control.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/register_window.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace {

using platform::DataControl;
using platform::Money;
namespace ui = platform::ui;

const QString kDefinition = u"LUKEMAT.FLD"_s;

QLineEdit* boxOf(reg::RegisterWindow& w, const QString& column) {
    for (auto* e : w.findChildren<QLineEdit*>(u"Text1"_s))
        if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0) return e;
    return nullptr;
}

void put(QLineEdit* box, const QString& text) {
    DataControl::setControlText(box, text);
    DataControl::setDataChanged(box, true);
}

// A reading below the last one is a changed meter or a mistyped reading: a
// changed meter starts from 0, so its consumption is the new reading; a
// mistake gets the reading it replaced back and the box keeps the focus. A
// negative consumption was once stored without a word.
void readingLeft(QWidget* window, int field) {
    auto& w = *static_cast<reg::RegisterWindow*>(window);
    QLineEdit* reading = w.text1(field);
    QLineEdit* previous = boxOf(w, u"EdLukema"_s);
    if (!reading || !previous) return;
    const Money ed = core::TekstiRahaksi(previous->text());
    const Money uusi = core::TekstiRahaksi(reading->text());
    if (uusi <= Money() || uusi >= ed) return;
    const int d = core::OhjelmaKoodi == u"KAUKO"_s ? 4 : 2;
    const QLocale& locale = core::userLocale();
    const int answer = ui::MsgBox(
        u"Uusi lukema "_s + uusi.format(locale, d, false) + u" on pienempi kuin edellinen lukema "_s +
            ed.format(locale, d, false) +
            u".\n\nOnko mittari vaihdettu? Kyllä: uusi mittari alkaa lukemasta 0 ja kulutus on "
            "uusi lukema. Ei: lukema on virheellinen eikä sitä tallenneta."_s,
        ui::style::YesNo | ui::style::Question | ui::style::DefaultButton2, u"Mittarilukema"_s);
    if (answer == ui::answer::Yes) {
        put(previous, Money().format(locale, d, false));
        if (QLineEdit* consumption = boxOf(w, u"Kulutus"_s))
            DataControl::setControlText(consumption, uusi.format(locale, d, false));
        return;
    }
    put(reading, w.state.KentanAlkuteksti);
    if (QLineEdit* consumption = boxOf(w, u"Kulutus"_s))
        DataControl::setControlText(
            consumption, (core::TekstiRahaksi(w.state.KentanAlkuteksti) - ed).format(locale, d, false));
    reading->setFocus();
    reading->selectAll();
}

}  // namespace

void registerReadingsForm() {
    reg::ColumnBehaviour b;
    b.definition = kDefinition;
    b.fieldExit = readingLeft;
    reg::registerColumnBehaviour(u"Lukema"_s, b);
}

}  // namespace kx::invoicing::metered
