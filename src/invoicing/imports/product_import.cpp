#include "invoicing/imports/product_import.h"

#include "core/error_handler.h"
#include "invoicing/imports/import_text.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <optional>

using namespace Qt::StringLiterals;
using kx::platform::db::Database;

namespace kx::invoicing::imports {

ClassifiedLine KasitteleRivi(Database& db, const QString& line, const LineSettings& settings,
                             RunMode mode, ProductCatalogue& catalogue, bool& abort) {
    abort = false;
    ClassifiedLine c = classifyLine(line, settings, catalogue);
    if (mode != RunMode::Store) return c;
    if (c.outcome != LineOutcome::New && c.outcome != LineOutcome::Changed) return c;
    const core::StepResult r = core::runWritingStep([&] { storeLine(db, c, settings, catalogue); });
    if (r == core::StepResult::Abandoned) abort = true;
    if (r == core::StepResult::Skipped)
        c.problem = u"Tuotetta '"_s + c.items.value(0) + u"' ei tallennettu."_s;
    return c;
}

ProductRunOutcome ImportText(Database& db, const QString& text, RunMode mode, ImportSlot slot,
                             bool netPrices, ProductCatalogue& catalogue,
                             const ProductRunHooks& hooks) {
    ProductRunOutcome out;
    out.mode = mode;
    if (!catalogue.loaded()) catalogue.load(db);
    const QStringList lines = importLines(text);
    LineSettings settings;
    settings.slot = slot;
    settings.netPrices = netPrices;
    if (!lines.isEmpty()) settings.delimiter = chooseSeparator(lines.first(), QString());
    std::optional<platform::db::WriteTransaction> tx;
    if (mode == RunMode::Store) tx.emplace(db);
    int number = 0;
    for (QString line : lines) {
        ++number;
        line.remove(u'"');
        bool abort = false;
        const ClassifiedLine c = KasitteleRivi(db, line, settings, mode, catalogue, abort);
        if (abort) {
            out.abandoned = true;
            break;
        }
        if (!c.problem.isEmpty())
            out.problems << u"Rivi "_s + QString::number(number) + u": "_s + c.problem;
        // A line that cannot be stored counts with the other lines, in the check
        // run too, so that the check's counts are what the store writes.
        const LineOutcome counted =
            c.problem.isEmpty() || c.outcome == LineOutcome::Other ? c.outcome : LineOutcome::Other;
        ++out.counts[std::size_t(counted)];
        if (!c.cells.isEmpty() && hooks.showLine) hooks.showLine(c);
        if (hooks.interrupted && hooks.interrupted()) {
            out.mode = RunMode::Interrupted;
            break;
        }
    }
    if (out.abandoned) {
        // Nothing of the run stays, and the products read for the window are
        // read again so that they match the table.
        if (tx) tx->rollback();
        catalogue.load(db);
        return out;
    }
    if (tx) tx->commit();
    return out;
}

QString productSummary(const ProductRunOutcome& o, const QString& name) {
    const auto n = [&](LineOutcome k) { return QString::number(o.counts[std::size_t(k)]); };
    QStringList lines;
    switch (o.mode) {
        case RunMode::Check:
            lines = {u"Tiedosto "_s + name,
                     QString(),
                     u"Tietokantaan lisättäviä tietoja "_s + n(LineOutcome::New) + u" kpl."_s,
                     u"Päivitettäviä tietoja "_s + n(LineOutcome::Changed) + u" kpl."_s,
                     u"Tietoja, joissa ei ole tapahtunut muutosta, löytyi "_s +
                         n(LineOutcome::Unchanged) + u" kpl"_s,
                     u"Muita rivejä "_s + n(LineOutcome::Other) + u" kpl"_s};
            break;
        case RunMode::Store:
            lines = {u"Tiedosto "_s + name,
                     QString(),
                     u"Tietokantaan lisättiin tietoja "_s + n(LineOutcome::New) + u" kpl."_s,
                     u"Päivitettiin tietoja "_s + n(LineOutcome::Changed) + u" kpl."_s,
                     u"Tietoja, joissa ei ole tapahtunut muutosta, oli "_s +
                         n(LineOutcome::Unchanged) + u" kpl"_s,
                     u"Muita rivejä oli "_s + n(LineOutcome::Other) + u" kpl"_s};
            break;
        case RunMode::Interrupted:
            lines = {
                u"Tietojen luku keskeytettiin."_s,
                u"Tiedosto "_s + name,
                QString(),
                u"Tietokantaan lisättäviä tietoja luettiin "_s + n(LineOutcome::New) + u" kpl."_s,
                u"Päivitettäviä tietoja "_s + n(LineOutcome::Changed) + u" kpl."_s,
                u"Tietoja, joissa ei ole tapahtunut muutosta, löytyi "_s +
                    n(LineOutcome::Unchanged) + u" kpl"_s,
                u"Muita rivejä "_s + n(LineOutcome::Other) + u" kpl"_s};
            break;
    }
    if (!o.problems.isEmpty()) lines << QString() << o.problems;
    return lines.join(u'\n');
}

QString productImportHelp() {
    return u"Tuotetiedot voidaan tuoda tekstitiedostosta, jossa tiedot ovat riveittäin.\n"
           "Kenttien erottimena voi olla puolipiste (;) tai tabulointimerkki (ascii 9).\n"
           "\n"
           "A-hinta on joko veroton hinta tai verollinen riippuen siitä, mikä on\n"
           "valittu laskentatavaksi laskuttajan tiedoissa.\n"
           "Jos laskentatapa on 'Alv-lisätään hintoihin', niin A-hinta on veroton.\n"
           "Jos laskentatapa on 'Alv-sisältyy hintoihin', niin A-hinta on verollinen.\n"_s;
}

}  // namespace kx::invoicing::imports
