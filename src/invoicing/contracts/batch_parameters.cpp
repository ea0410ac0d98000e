#include "invoicing/contracts/batch_parameters.h"

#include "core/date_entry.h"
#include "core/field_validation.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kx::invoicing {

namespace {

// The field lengths of the invoice header that the texts go into.
constexpr int kMaksuehtoLength = 28;
constexpr int kToimitusLength = 28;
constexpr int kViitteemme2Length = 28;

QString misfit(const QString& caption, const QString& why) {
    return u"Tarkista kohta '"_s + caption + u"': "_s + why + u"\nLaskuja ei muodostettu."_s;
}

}  // namespace

QStringList boxCaptions(BatchWindow window) {
    return {window == BatchWindow::Laskutustiedot ? u"Seuraava lasku"_s : u"Seuraava laskunumero"_s,
            u"Laskun päiväys"_s,
            u"Maksuehto"_s,
            u"Eräpäivä"_s,
            u"Laskutus, lisätieto"_s,
            u"Laskutus ajalta"_s,
            u"Viivästyskorko"_s};
}

QString boxRefusal(int box, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (box == 6) {
        bool ok = false;
        core::TekstiRahaksi(t, &ok);
        if (!ok || !core::isEntryNumber(t)) return u"'"_s + text + u"' ei ole luku."_s;
    } else if (box == 2 && core::isEntryDate(t)) {
        return u"'"_s + text + u"' on päivämäärä; maksuehto alkaa maksuajan päivillä "
               "(esimerkiksi 14 pv netto)."_s;
    }
    return {};
}

QString boxRefusalMessage(BatchWindow window, int box, const QString& text) {
    const QString why = boxRefusal(box, text);
    if (why.isEmpty()) return {};
    return u"Tarkista kohta '"_s + boxCaptions(window)[box] + u"': "_s + why;
}

std::optional<BatchParameters> parseBatchBoxes(const BatchBoxes& boxes, BatchWindow window,
                                               QString* error) {
    const QStringList caption = boxCaptions(window);
    auto fail = [&](int box, const QString& why) -> std::optional<BatchParameters> {
        if (error) *error = misfit(caption[box], why);
        return std::nullopt;
    };
    BatchParameters p;
    p.paivays = core::parseDateText(boxes.text[1].trimmed());
    if (!p.paivays.isValid()) return fail(1, u"'"_s + boxes.text[1] + u"' ei ole päivämäärä."_s);
    p.erapv = core::parseDateText(boxes.text[3].trimmed());
    if (!p.erapv.isValid()) return fail(3, u"'"_s + boxes.text[3] + u"' ei ole päivämäärä."_s);
    auto tooLong = [](const QString& t, int n) { return t.size() > n; };
    const QString tooLongText = u"teksti on pidempi kuin %1 merkkiä."_s;
    if (tooLong(boxes.text[2], kMaksuehtoLength)) return fail(2, tooLongText.arg(kMaksuehtoLength));
    if (tooLong(boxes.text[4], kToimitusLength)) return fail(4, tooLongText.arg(kToimitusLength));
    if (tooLong(boxes.text[5], kViitteemme2Length))
        return fail(5, tooLongText.arg(kViitteemme2Length));
    for (int box : {2, 6})
        if (const QString why = boxRefusal(box, boxes.text[size_t(box)]); !why.isEmpty())
            return fail(box, why);
    p.maksuehto = boxes.text[2];
    p.toimitus = boxes.text[4];
    p.viitteemme2 = boxes.text[5];
    const QString korko = boxes.text[6].trimmed();
    if (!korko.isEmpty()) {
        p.viivKorko = core::TekstiRahaksi(korko).toDouble();
    }
    return p;
}

int termDays(const QString& maksuehto) {
    const double n = core::leadingNumber(maksuehto.trimmed());
    if (!std::isfinite(n) || n < 0 || n > 36500) return 0;
    return int(n);
}

std::optional<QString> dueDateText(const QString& paivays, const QString& maksuehto) {
    const QDate date = core::parseDateText(paivays.trimmed());
    if (!date.isValid()) return std::nullopt;
    return date.addDays(termDays(maksuehto)).toString(core::GetShortDateFormat());
}

QString batchSettingsFile() { return core::YhtionTiedosto(u"I_Create.txt"_s); }

void readBatchSettings(const QString& path, BatchWindow window, BatchBoxes& boxes) {
    const QStringList caption = boxCaptions(window);
    for (int i : {2, 4, 5, 6}) boxes.text[size_t(i)] = core::LueTiedostoAsetus(path, caption[i]);
}

void saveBatchSettings(const QString& path, BatchWindow window, const BatchBoxes& boxes) {
    const QStringList caption = boxCaptions(window);
    for (int i = 0; i < 7; ++i)
        core::TallennaTiedostoAsetus(path, caption[i], boxes.text[size_t(i)]);
}

SalesSettings readSalesSettings(const QString& path) {
    SalesSettings s;
    s.enabled = core::LueTiedostoAsetus(path, u"Myyntiseuranta"_s).trimmed() == u"1"_s;
    auto read = [&](const QString& key, QString& into) {
        const QString v = core::LueTiedostoAsetus(path, key);
        if (!v.isEmpty()) into = v;
    };
    read(u"Oletusmyyjä"_s, s.defaultSeller);
    read(u"Ohitettava tuotekoodi"_s, s.excludedPrefix);
    const QString prefixes = core::LueTiedostoAsetus(path, u"Myyntituotteet"_s);
    if (!prefixes.isEmpty()) {
        s.productPrefixes.clear();
        for (const QString& p : prefixes.split(u',', Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) s.productPrefixes << p.trimmed();
    }
    for (const QString& pair :
         core::LueTiedostoAsetus(path, u"Myyjän korvaus"_s).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype at = pair.indexOf(u'>');
        if (at >= 0) s.sellerReplacements.append({pair.left(at), pair.mid(at + 1)});
    }
    return s;
}

}  // namespace kx::invoicing
