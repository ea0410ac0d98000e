#include "invoicing/metered/readings_form.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "invoicing/metered/meters.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"
#include "register/actions/definition_actions.h"
#include "register/fields/column_behaviours.h"
#include "register/register_window.h"
#include "runtime/controls.h"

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

qint64 idOf(QLineEdit* box) {
    bool ok = false;
    const qint64 id = box ? box->text().trimmed().toLongLong(&ok) : 0;
    return ok ? id : 0;
}

// Whether the meter has a reading row other than the one on screen.
bool meterHasOtherReadings(reg::RegisterWindow& w, const QString& meter, const QString& own) {
    bool ok = false;
    const qint64 id = meter.trimmed().toLongLong(&ok);
    if (!ok) return true;
    try {
        return metered::meterHasOtherReadings(w.Data1.database(), id, own.trimmed().toLongLong());
    } catch (const platform::Error&) {
        // Without the answer nothing is moved: the reading stays as typed.
        return true;
    }
}

// A new reading of a meter that has readings continues from the last one:
// the previous date and reading are the meter's last stored ones. Left
// empty, the reading was stored as consumption from 0 (1400 after 1480 was
// billed as 1400), and a reading below the last one was never asked about.
void previousFromMeter(reg::RegisterWindow& w) {
    QLineEdit* previous = boxOf(w, u"EdLukema"_s);
    QLineEdit* previousDate = boxOf(w, u"EdPaivays"_s);
    QLineEdit* meter = boxOf(w, u"MittariID"_s);
    if (!previous || !previousDate || !meter || previous->isReadOnly()) return;
    if (!previous->text().trimmed().isEmpty() || !previousDate->text().trimmed().isEmpty()) return;
    const qint64 id = idOf(meter);
    if (id <= 0) return;
    std::optional<LastReading> last;
    try {
        last = lastReading(w.Data1.database(), id, idOf(boxOf(w, u"LukemaID"_s)));
    } catch (const platform::Error&) {
        return;
    }
    if (!last) return;
    put(previousDate, last->paivays.toString(core::GetShortDateFormat()));
    put(previous, last->lukema.format(core::userLocale(), 4, false));
}

void meterLeft(QWidget* window, int) {
    previousFromMeter(*static_cast<reg::RegisterWindow*>(window));
}

// A meter's first reading typed as its reading of the day, with no previous
// reading beside it, was billed at the first balancing as consumption from
// 0 (the whole meter reading, "lukema 0 - 1200"). The first reading of a
// meter is usually its start, so the user is asked: a start reading moves
// to the previous date and reading, and the first balancing bills from it;
// a new meter that really starts from 0 keeps the reading as typed.
bool startReadingAsked(reg::RegisterWindow& w, QLineEdit* reading, QLineEdit* previous, int d) {
    QLineEdit* previousDate = boxOf(w, u"EdPaivays"_s);
    QLineEdit* date = boxOf(w, u"Paivays"_s);
    QLineEdit* meter = boxOf(w, u"MittariID"_s);
    QLineEdit* key = boxOf(w, u"LukemaID"_s);
    if (!previousDate || !date || !meter) return false;
    if (!previous->text().trimmed().isEmpty() || !previousDate->text().trimmed().isEmpty())
        return false;
    const Money uusi = core::TekstiRahaksi(reading->text());
    if (uusi <= Money()) return false;
    if (meterHasOtherReadings(w, meter->text(), key ? key->text() : QString())) return false;
    const QLocale& locale = core::userLocale();
    const QString day = date->text().trimmed();
    if (!askStartReading(uusi, day, StartReadingPlace::Form)) return false;
    put(previousDate, day);
    put(previous, reading->text());
    put(date, QString());
    put(reading, QString());
    if (QLineEdit* consumption = boxOf(w, u"Kulutus"_s))
        DataControl::setControlText(consumption, Money().format(locale, d, false));
    return true;
}

// The consumption as the reading rule gives it: the reading less the
// previous one when there is a reading, 0 otherwise. The form's own
// calculation subtracts regardless, so a start reading typed alone (the
// previous reading, no reading yet) was stored as a negative consumption.
void consumptionByRule(reg::RegisterWindow& w, int d) {
    QLineEdit* consumption = boxOf(w, u"Kulutus"_s);
    QLineEdit* previous = boxOf(w, u"EdLukema"_s);
    QLineEdit* reading = boxOf(w, u"Lukema"_s);
    if (!consumption || !previous || !reading) return;
    const Money k =
        kulutus(core::TekstiRahaksi(previous->text()), core::TekstiRahaksi(reading->text()));
    DataControl::setControlText(consumption, k.format(core::userLocale(), d, false));
}

int readingDecimals() { return core::OhjelmaKoodi == u"KAUKO"_s ? 4 : 2; }

void previousReadingLeft(QWidget* window, int) {
    consumptionByRule(*static_cast<reg::RegisterWindow*>(window), readingDecimals());
}

// A refused reading takes back the date typed for it: the record's date is
// again the one it holds. Left behind, the date was stored with reading 0
// when the window closed, and the next balancing billed from 0; on a record
// with a reading, the reading put back was stored with the refused one's date.
void dateBack(reg::RegisterWindow& w) {
    QLineEdit* date = boxOf(w, u"Paivays"_s);
    if (!date || !DataControl::dataChanged(date)) return;
    platform::db::Recordset& rs = w.Data1.recordset();
    QString stored;
    const int f = rs.fieldIndex(u"Paivays"_s);
    if (f >= 0 && rs.editMode() != platform::db::EditMode::Adding && !rs.value(f).isNull())
        stored = DataControl::formatValue(rs.value(f), rs.field(f).type());
    DataControl::setControlText(date, stored);
    DataControl::setDataChanged(date, false);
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
    const int d = readingDecimals();
    // Typed without the meter being left (its box filled by the list), the
    // reading still continues from the meter's last one.
    previousFromMeter(w);
    if (startReadingAsked(w, reading, previous, d)) return;
    const Money ed = core::TekstiRahaksi(previous->text());
    const Money uusi = core::TekstiRahaksi(reading->text());
    if (uusi <= Money() || uusi >= ed) {
        consumptionByRule(w, d);
        return;
    }
    const QLocale& locale = core::userLocale();
    const int answer = ui::MsgBox(
        u"Uusi lukema "_s + readingText(uusi, d) + u" on pienempi kuin edellinen lukema "_s +
            readingText(ed, d) +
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
    dateBack(w);
    // The consumption of the reading put back, by the rule: none without a
    // reading. Taken as the reading less the previous one, a record with no
    // reading yet was left with -3400 and stored so as the record was left.
    consumptionByRule(w, d);
    reading->setFocus();
    reading->selectAll();
}

// The caption of a field's label, for the messages that name the field.
QString captionOf(reg::RegisterWindow& w, QLineEdit* box, const QString& column) {
    QObject* label =
        runtime::controlElement(&w, u"Label1"_s, box->property(runtime::IndexProperty).toInt());
    const QString caption = label ? label->property("text").toString().trimmed() : QString();
    return caption.isEmpty() ? column : caption;
}

// A reading record is written with its reading and its date together: a
// reading the form refused left the date typed for it, and the close
// stored the date alone, one more open period of the meter. Refused, the
// record stays unwritten on screen and a close asks whether to go without
// saving it.
bool readingWhole(reg::RegisterWindow& w) {
    QLineEdit* date = boxOf(w, u"Paivays"_s);
    QLineEdit* reading = boxOf(w, u"Lukema"_s);
    if (!date || !reading) return true;
    const QString typed = reading->text().trimmed();
    const QString refusal = halfReadingRefusal(
        !date->text().trimmed().isEmpty(), core::TekstiRahaksi(typed), !typed.isEmpty(),
        captionOf(w, date, u"Paivays"_s), captionOf(w, reading, u"Lukema"_s));
    if (refusal.isEmpty()) return true;
    ui::MsgBox(refusal, ui::style::Exclamation);
    QLineEdit* missing = date->text().trimmed().isEmpty() ? date : reading;
    missing->setFocus();
    missing->selectAll();
    return false;
}

}  // namespace

void registerReadingsForm() {
    reg::DefinitionActions actions;
    actions.mayWrite << &readingWhole;
    reg::addDefinitionActions(kDefinition, std::move(actions));
    reg::ColumnBehaviour b;
    b.definition = kDefinition;
    b.fieldExit = readingLeft;
    reg::registerColumnBehaviour(u"Lukema"_s, b);
    b.fieldExit = previousReadingLeft;
    reg::registerColumnBehaviour(u"EdLukema"_s, b);
    b.fieldExit = meterLeft;
    reg::registerColumnBehaviour(u"MittariID"_s, b);
}

}  // namespace kx::invoicing::metered
