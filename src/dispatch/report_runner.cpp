#include "dispatch/report_runner.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/handover.h"
#include "dispatch/logo_files.h"
#include "dispatch/openers.h"
#include "dispatch/report_output.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QCoreApplication>
#include <QProgressBar>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;
namespace style = platform::ui::style;

namespace {

QString folderOfKind(const QString& kind) {
    static const QHash<QString, QString> folders = {
        {u"KIRJA"_s, u"Kirjanpito"_s}, {u"LASKU"_s, u"Myynti"_s},    {u"OSTOT"_s, u"Ostot"_s},
        {u"PALKA"_s, u"Palkat"_s},     {u"BOOKK"_s, u"Bookkeeping"_s}, {u"INVOI"_s, u"Invoicing"_s},
        {u"SOPIM"_s, u"Sopimus"_s},    {u"JASEN"_s, u"Jasen"_s},     {u"VESIL"_s, u"Vesi"_s},
        {u"VUOKR"_s, u"Vuokra"_s},     {u"KAUKO"_s, u"Kaukolampo"_s}};
    return folders.value(kind.toUpper());
}

void showRunError(int number, const QString& description) {
    restoreDefaultPointer();
    platform::ui::MsgBox(u"Error "_s + QString::number(number) + u": "_s + description,
                         style::Information);
}

// Steps 2 to 9: the error handler's retry repeats the operation, ignore
// skips it; anything else ends the run without output after the run's own
// message. False when the run ends.
bool guarded(const std::function<void()>& operation) {
    for (;;) {
        int number = core::UnexpectedFailureNumber;
        QString description;
        try {
            operation();
            return true;
        } catch (const platform::Error& e) {
            number = e.number();
            description = e.text();
        } catch (const std::exception& e) {
            description = QString::fromUtf8(e.what());
        }
        const int pressed = core::KasitteleVirhe(number, description);
        if (pressed == platform::ui::answer::Retry) continue;
        if (pressed == platform::ui::answer::Ignore) return true;
        showRunError(number, description);
        return false;
    }
}

// Step 10: each failure is told and the run goes on with the next operation.
bool told(const std::function<void()>& operation) {
    try {
        operation();
        return true;
    } catch (const platform::Error& e) {
        showRunError(e.number(), e.text());
    } catch (const std::exception& e) {
        showRunError(core::UnexpectedFailureNumber, QString::fromUtf8(e.what()));
    }
    return false;
}

void setLogo(report::Report& r, const QString& logo) {
    for (report::Formula& f : r.formulas()) {
        if (f.name() == u"{@NAYTALOGO}" || f.name() == u"{@CompanyLogoVisible}") {
            f.setText(u"1"_s);
            break;
        }
    }
    r.addPicture(2, logo, 0, 0);
}

bool addSorts(report::Report& r, const report::RunContext& context, const QStringList& sorts) {
    for (int i = 1; i < sorts.size(); ++i) {
        const QString entry = sorts[i];
        QString key = entry;
        key.remove(u'+').remove(u'-');
        key = key.toUpper();
        const auto direction = entry.startsWith(u'-') ? report::SortDirection::Descending
                                                      : report::SortDirection::Ascending;
        if (!guarded([&] {
                for (const QString& field : r.fieldNames(context))
                    if (field.toUpper() == key) r.addSortField(field, direction);
            }))
            return false;
    }
    return true;
}

bool setFormulaValues(report::Report& r, const QStringList& values) {
    static const QString maxAccount = u"{@MaxTilinumero}"_s;
    for (report::Formula& f : r.formulas()) {
        for (int i = 0; i < values.size(); ++i) {
            const QString& entry = values[i];
            if (entry.isEmpty()) {
                if (i > 0) break;
                continue;
            }
            const qsizetype eq = entry.indexOf(u'=');
            if (eq < 0) continue;
            const QString name = entry.left(eq);
            const QString value = entry.mid(eq + 1);
            if (name == maxAccount) {
                if (f.name() == maxAccount && !guarded([&] { f.setText(value); })) return false;
                continue;
            }
            if (f.name() == u"{@"_s + name + u'}') {
                if (!guarded([&] { f.setText(value); })) return false;
                break;
            }
        }
    }
    return true;
}

bool translateTextsOf(report::Report& r) {
    for (report::TextObject* t : r.textObjects()) {
        const QString translated = core::TranslTextReport(t->text());
        if (translated != u"%") t->setText(translated);
    }
    return true;
}

bool prepareSubreports(report::Report& r, const QString& fileName, const QString& selection,
                       bool translate) {
    const QString upper = fileName.toUpper();
    const bool invoiceList = upper == u"LLUETT.RPT" || upper == u"LLUETT_MVERO.RPT";
    for (const QString& name : r.subreportNames()) {
        if (!guarded([&] {
                report::Report& sub = r.subreport(name);
                if (translate) translateTextsOf(sub);
                if (invoiceList && name == u"Alv_erittely - 01" && !selection.isEmpty()) {
                    const QString own = sub.selection().trimmed();
                    sub.setSelection(own.isEmpty() ? selection
                                                   : u"("_s + own + u") AND ("_s + selection +
                                                         u')');
                }
            }))
            return false;
    }
    return true;
}

report::RunContext runContext() {
    report::RunContext context;
    core::AvaaTietokanta(context.db);
    if (core::TietokantaTyyppi != 0) {
        const QString schema = core::SkeemaNimi + core::SkeemaErotin;
        context.tableName = [schema](const QString& table) {
            return schema + core::SqlNimi(table);
        };
    }
    context.locale = core::userLocale();
    context.printDate = QDate::currentDate();
    context.progress = [](int permille) {
        shell::MDIForm1* main = shell::MDIForm1::instance();
        if (!main || !main->pbRajaus) return;
        main->pbRajaus->setRange(0, 1000);
        main->pbRajaus->setValue(permille);
        main->pbRajaus->show();
        main->pbRajaus->repaint();
    };
    return context;
}

void hideProgress() {
    if (shell::MDIForm1* main = shell::MDIForm1::instance(); main && main->pbRajaus)
        main->pbRajaus->hide();
}

void writeFile(const report::Document& document, int code, const QString& file) {
    switch (report::exportFormatFor(code == 0 ? 31 : code, file)) {
        case report::ExportFormat::Pdf:
            report::writePdf(document, file);
            return;
        case report::ExportFormat::Spreadsheet:
            report::writeSpreadsheet(document, file);
            return;
        case report::ExportFormat::TabText:
            report::writeTabText(document, file);
            return;
        case report::ExportFormat::Html:
            report::writeHtml(document, file);
            return;
    }
}

}  // namespace

QStringList reportFolders() {
    const QString base = core::shippedDataFolder() + u"reports/"_s;
    QStringList folders;
    const QString own = folderOfKind(core::OhjelmaKoodi);
    if (!own.isEmpty()) folders << base + own;
    // Where a billing kind looks for what its own folder lacks, in order:
    // district heating bills by meter as water billing does, so it takes the
    // water forms before the sales ones; the other billing kinds go straight
    // to the sales folder.
    static const QHash<QString, QStringList> fallsBack = {
        {u"SOPIM"_s, {u"Myynti"_s}},
        {u"JASEN"_s, {u"Myynti"_s}},
        {u"VESIL"_s, {u"Myynti"_s}},
        {u"VUOKR"_s, {u"Myynti"_s}},
        {u"KAUKO"_s, {u"Vesi"_s, u"Myynti"_s}}};
    for (const QString& folder : fallsBack.value(core::OhjelmaKoodi.toUpper()))
        folders << base + folder;
    return folders;
}

int copiesToPrint() { return std::clamp<int>(TulostusKopiot, 1, 1000); }

namespace {

bool produce(const QString& reportFile, const QString& selection, int destination,
             const QString& exportFile, int exportFormat, const QStringList& sortFields,
             const QStringList& formulaValues, const QString& caption, bool translateTexts) {
    if (destination != 1 && destination != 2 && destination != 22) {
        if (!told([] { makeRoomForReportPreview(); })) return false;
    }
    const QString fileName = core::TiedostonimiPolusta(reportFile);
    std::optional<report::Report> r;
    if (!guarded([&] {
            const auto path = report::findDefinition(reportFile, reportFolders());
            if (!path)
                throw platform::Error(platform::errc::FileNotFound,
                                      (core::englishEdition() ? u"File not found: "_s
                                                              : u"Tiedostoa ei löydy: "_s) +
                                          reportFile);
            r.emplace(report::Report::open(*path));
        }) ||
        !r)
        return false;
    QString logo;
    if (!guarded([&] { logo = HaeLogotiedosto(fileName); })) return false;
    if (!logo.isEmpty() && !guarded([&] { setLogo(*r, logo); })) return false;
    if (!guarded([&] { r->setSelection(selection); })) return false;
    report::RunContext context;
    if (!guarded([&] { context = runContext(); })) return false;
    if (!addSorts(*r, context, sortFields)) return false;
    if (!setFormulaValues(*r, formulaValues)) return false;
    if (translateTexts && !guarded([&] { translateTextsOf(*r); })) return false;
    if (!prepareSubreports(*r, fileName, selection, translateTexts)) return false;

    std::shared_ptr<const report::Document> document;
    const bool ran = told([&] { document = report::run(*r, context); });
    hideProgress();
    if (!ran || !document) return false;
    // A letter per record with no record selected (a reminder run with
    // nothing overdue) is told, and nothing is shown, printed or written.
    if (document->nothingToPrint()) {
        restoreDefaultPointer();
        if (core::englishEdition())
            core::TranslMsgBox(u"Nothing to print: no record matches the selection."_s,
                               style::Information);
        else
            platform::ui::MsgBox(u"Ei tulostettavaa: rajaukseen ei osu yhtään tietoa."_s,
                                 style::Information);
        return false;
    }
    if (destination == 2 || destination == 22) {
        const bool written = told([&] { writeFile(*document, exportFormat, exportFile); });
        if (written && !core::englishEdition() && RptRajaus::loaded() &&
            RptRajaus::loaded()->destination() == u"ToFile") {
            restoreDefaultPointer();
            platform::ui::MsgBox(u"Raportti on tallennettu tiedostoon '"_s + exportFile + u"'."_s,
                                 style::Information);
        }
        core::PalaaOhjelmakansioon();
        return written;
    }
    if (destination == 1) return printReportCopies(*document, copiesToPrint());
    bool shown = false;
    told([&] { shown = showReportPreview(document, caption); });
    return shown;
}

}  // namespace

bool TulostaRaportti(const QString& reportFile, const QString& selection, int destination,
                     const QString& exportFile, int exportFormat, const QStringList& sortFields,
                     const QStringList& formulaValues, const QString& caption,
                     bool translateTexts) {
    const bool made = produce(reportFile, selection, destination, exportFile, exportFormat,
                              sortFields, formulaValues, caption, translateTexts);
    // A print that did not happen must not be recorded as printed.
    if (!made && destination == 1) LatausKeskeytetty = true;
    return made;
}

}  // namespace kx::dispatch
