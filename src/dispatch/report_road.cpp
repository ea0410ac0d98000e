// The report command: reading the menu lines, the criteria dialog, the
// selection formula and SQL condition, the report's own rules, and the
// choice of output.

#include "dispatch/report_road.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/delivery_commands.h"
#include "dispatch/invoice_selection.h"
#include "dispatch/report_email.h"
#include "dispatch/report_output.h"
#include "dispatch/report_road_p.h"
#include "dispatch/report_runner.h"
#include "dispatch/report_selections.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;
namespace style = platform::ui::style;

namespace {

ReportRun*& currentRun() {
    static ReportRun* run = nullptr;
    return run;
}

// A step of the road under the central error handler; leaving ends the
// command with the dialog unloaded.
void roadStep(const std::function<void()>& body) {
    if (core::runStep(body) == core::StepResult::Abandoned) stopReport();
}

QString joinAnd(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + u" And "_s + b;
}

void readCommand(ReportRun& run) {
    const QString& text = run.values.toimintokomento;
    const QString file = reportFileOf(text);
    if (file.isEmpty()) {
        restoreDefaultPointer();
        platform::ui::MsgBox(u"Raporttia ei ole määritelty."_s, style::Information);
        stopReport();
    }
    if (file != u"FINVOICE.RPT" && !report::findDefinition(file, reportFolders())) {
        restoreDefaultPointer();
        if (core::englishEdition())
            core::TranslMsgBox(u"Report definition file not found.| ("_s + file + u")"_s,
                               style::Information);
        else
            platform::ui::MsgBox(u"Raporttitiedostoa '"_s + file + u"' ei löydy!"_s,
                                 style::Information);
        stopReport();
    }
    roadStep([&] {
        platform::db::Database db;
        core::AvaaTietokanta(db);
        try {
            run.command = readReportCommand(text, run.values.funktio, run.caption, db);
        } catch (const CommandRefused& refused) {
            restoreDefaultPointer();
            platform::ui::MsgBox(refused.message, style::Information);
            stopReport();
        }
    });
}

void renamePayeeCriteria(CriteriaClauses& clauses) {
    for (CriteriaClause& c : clauses.clauses)
        if (c.field == u"Palkansaajat.HenkiloNro") c.field = u"Palkat.PalkkaId"_s;
}

void combineWithDialog(ReportRun& run, RptRajaus& dialog) {
    CriteriaResults results = dialog.results();
    if (dialog.windowTitle() == u"Palkkaerittelyt palkansaajille") {
        renamePayeeCriteria(results.all);
        renamePayeeCriteria(results.textRows);
    }
    run.valintakaava = joinAnd(run.command.kiinteaValinta, results.all.formula());
    run.criteria = run.command.funktio == u"REPORT VIIVAKOODI" ? results.textRows : results.all;
    run.destinationWord = dialog.destination();
    run.tulostuskohde = destinationCode(run.destinationWord);
}

// The fixed WHERE lines and the dialog's criteria, as Jet text and bound.
void buildSqlCondition(ReportRun& run) {
    const QString jet = joinAnd(run.command.kiinteaEhto, run.criteria.jetText()).trimmed();
    run.sqlEhtoText = jet.isEmpty() ? QString() : u" WHERE "_s + jet;
    const report::SqlCondition fixed = run.command.kiinteaEhtoSql;
    const report::SqlCondition dialog = run.criteria.boundSql();
    run.sqlEhto = fixed;
    if (!dialog.jetSql.isEmpty()) {
        run.sqlEhto.jetSql = fixed.jetSql.isEmpty()
                                 ? dialog.jetSql
                                 : u"("_s + fixed.jetSql + u") AND "_s + dialog.jetSql;
        run.sqlEhto.parameters << dialog.parameters;
    }
}

void withRows(ReportRun& run, RptRajaus& dialog) {
    QString caption = run.values.otsikko;
    caption.remove(u'&');
    dialog.setWindowTitle(core::englishEdition() ? core::TranslText(caption) : caption);
    if (dialog.tag == RptRajaus::kNoDisplay) {
        dialog.cmdOk_Click();
    } else {
        roadStep([&] { LueRaporttirajaus(dialog, run.command.viimeinenRivi); });
        if (run.command.funktio == u"REPORTTOFILE") {
            dialog.CmdToWindow->setText(u"Tiedonsiirto"_s);
            dialog.CmdToPrinter->hide();
        }
        dialog.acceptCheck = criteriaRequirement(run);
        dialog.exec();
        dialog.acceptCheck = {};
        if (isDeliveryCommandWord(run.command.funktio) &&
            run.command.funktio != u"REPORT FINVOICE" &&
            run.command.funktio != u"REPORT FINVOICE-SVEA")
            runRoutine(run, run.command.funktio, {}, QString::fromLatin1(kDeliveryHandOver));
        if (dialog.destination().isEmpty()) stopReport();
        roadStep([&] { TallennaRaporttirajaus(dialog, run.command.viimeinenRivi); });
    }
    combineWithDialog(run, dialog);
    buildSqlCondition(run);
}

void withoutRows(ReportRun& run, RptRajaus& dialog) {
    run.valintakaava = run.command.kiinteaValinta;
    // The command's WHERE lines are its whole SQL condition.
    run.criteria = {};
    buildSqlCondition(run);
    QString caption = run.values.otsikko;
    caption.remove(u'&');
    dialog.setWindowTitle(core::englishEdition() ? core::TranslText(caption) : caption);
    dialog.Frame1->setTitle(QString());
    dialog.Label1[0]->setText(caption);
    dialog.Label1[0]->show();
    dialog.exec();
    run.destinationWord = dialog.destination();
    if (run.destinationWord.isEmpty()) stopReport();
    run.tulostuskohde = destinationCode(run.destinationWord);
}

QString rowText(int row, bool second) {
    RptRajaus* d = RptRajaus::loaded();
    if (!d) return {};
    return (second ? d->Text2[row] : d->Text1[row])->text();
}

void payrollPrecomputations(ReportRun& run) {
    shell::MDIForm1* main = shell::MDIForm1::instance();
    if (!main || !main->tag().toUpper().startsWith(u"PALKAT")) return;
    const QString& file = run.command.raporttiTiedosto;
    const bool sums = file == u"TILIERITTELY.RPT" || file == u"KPERITTELY.RPT" ||
                      file == u"KPERITTELY2014.RPT";
    if (!sums) return;
    showWaitPointer();
    runRoutine(run, u"HaePalkkasummat"_s);
    if (file != u"TILIERITTELY.RPT") runRoutine(run, u"JaaKustannuspaikoille"_s);
    restoreDefaultPointer();
}

void companyMemoFields() {
    const QString kind = core::OhjelmaKoodi.toUpper();
    QString table;
    if (kind == u"INVOI") table = u"company"_s;
    static const QStringList finnish = {u"LASKU"_s, u"VESIL"_s, u"SOPIM"_s, u"JASEN"_s, u"KAUKO"_s};
    if (finnish.contains(kind)) table = u"yhtio"_s;
    if (!table.isEmpty()) roadStep([&] { core::AlustaMemokentat(table); });
}

void requireDates(bool needFrom, const QString& finnish) {
    if ((!needFrom || !rowText(0, false).isEmpty()) && !rowText(0, true).isEmpty()) return;
    restoreDefaultPointer();
    tellReport(finnish, u"You must enter a date range to print this report."_s);
    stopReport();
}

void rulesByFile(ReportRun& run) {
    const QString& file = run.command.raporttiTiedosto;
    if (file == u"PVKIR1.RPT") {
        if (run.sqlEhtoText.contains(u"Päiväkirja.Tyvikoodi")) run.raporttiKaavat << u"NaytaKirjauserot='0'"_s;
    } else if (file == u"INVOICEFORM1.RPT" || file == u"SHIPMENTFORM1.RPT" ||
               file == u"REMINDER.RPT") {
        run.kaannaTekstit = false;
        roadStep([] { core::SetCustomerLanguages(); });
    } else if (file == u"FINVOICE.RPT" || file == u"LASKVK1.RPT" || file == u"LASKLOM2.RPT" ||
               file == u"PALKKAERITTELY.RPT") {
        // A selection without invoices goes on to the e-invoice writer,
        // which says so and writes nothing.
        if (file == u"FINVOICE.RPT")
            computeBarcodes(run, isDeliveryCommandWord(run.command.funktio));
        if (isDeliveryCommandWord(run.command.funktio)) {
            const OpenResult step = runRoutine(run, run.command.funktio);
            if (step.flag != 0) stopReport();
            if (step.accepted) stopReport(false);
            run.finvoiceFile = step.answer;
        }
    } else if (file == u"ALV1.RPT" || file == u"ALV2010.RPT" || file == u"VAT1.RPT") {
        requireDates(true,
                     u"Raportti tulostetaan valittavan päivän mukaan. Rajaa tulostus antamalla "
                     "päiväykset, mistä alkaen ja mihin saakka raportti lasketaan ja tulostetaan."_s);
        runRoutine(run, u"AlvTiedotTositteille"_s, {rowText(0, false), rowText(0, true)});
    } else if (file == u"KPTALAR.RPT" || file == u"KPTALAR2.RPT" || file == u"KPTULOS2.RPT" ||
               file == u"DEPARTMENTS_PL1.RPT") {
        requireDates(false,
                     u"Raportti tulostetaan valittavan päivän mukaan. Rajaa tulostus antamalla "
                     "päiväys, mihin saakka raportti lasketaan ja tulostetaan."_s);
        const QStringList dates{rowText(0, false), rowText(0, true)};
        {
            // A cancelled or refused computation prints nothing.
            RunningFlagGuard guard;
            if (!runRoutine(run, u"LaskeKustannuspaikat"_s, dates).accepted) stopReport();
        }
        RptRajaus& dialog = *RptRajaus::loaded();
        // The period reaches the report through the row's pair of formula
        // values, whose literals the emptied boxes keep.
        dialog.Text1[0]->clear();
        dialog.Text2[0]->clear();
        run.firstRowCarriesPeriod = true;
        dialog.cmdOk_Click();
        run.valintakaava = joinAnd(run.command.kiinteaValinta, dialog.results().all.formula());
    }
}

void cleanSelection(ReportRun& run) {
    QString v = core::SiistiTeksti(run.valintakaava);
    if (v.size() > 4 && v.right(4).toLower() == u" and") v.chop(4);
    v.replace(u"{{"_s, u"{"_s).replace(u"}}"_s, u"}"_s);
    run.valintakaava = v;
}

void titleAndRanges(ReportRun& run) {
    const bool english = core::englishEdition();
    if (!run.command.raporttiOtsikko.isEmpty())
        run.raporttiKaavat << (english ? u"Report name="_s : u"RaportinNimi="_s) +
                                  report::formulaText(run.command.raporttiOtsikko);
    RptRajaus* dialog = RptRajaus::loaded();
    for (int n = 1; n <= 5; ++n) {
        if (run.command.raporttiMuuttujat[n - 1] <= 0) continue;
        const CriteriaRow row = dialog ? dialog->row(n - 1) : CriteriaRow{};
        const QString name = (english ? u"Range"_s : u"Rajaus"_s) + QString::number(n);
        // A date the user cleared is no criterion, so the report must not
        // name it either: its box keeps the date it had, which would head
        // the report with a range it was not run with.
        const bool kept = n == 1 && run.firstRowCarriesPeriod;
        auto literal = [&](const CriteriaBox& box) {
            return row.kind == RowKind::Date && box.text.trimmed().isEmpty() && !kept
                       ? QString()
                       : box.formulaLiteral;
        };
        run.raporttiKaavat << name + u"1="_s + literal(row.from);
        run.raporttiKaavat << name + u"2="_s + literal(row.to);
    }
}

void chooseOutput(ReportRun& run) {
    if (run.command.funktio == u"REPORTTOFILE") {
        runFileTransfer(run);
        return;
    }
    if (run.destinationWord == u"EMail" || run.destinationWord == u"ReportToEMail") {
        runRoutine(run, QString::fromLatin1(kReportByEmail), {}, run.destinationWord);
        return;
    }
    if (run.destinationWord == u"ToFile") {
        runToFile(run);
        return;
    }
    if (run.command.raporttiTiedosto != u"FINVOICE.RPT")
        TulostaRaportti(run.raporttipolku, run.valintakaava, run.tulostuskohde, QString(), 0,
                        run.lajittelukentat, run.raporttiKaavat, run.caption, run.kaannaTekstit);
    restoreDefaultPointer();
    RptRajaus::unload();
}

void removePeriodMarkers(ReportRun& run) {
    if (!run.periodComputed) return;
    run.periodComputed = false;
    if (const Opener* opener = findOpener(u"RemovePeriodMarkers"_s)) {
        OpenRequest request;
        request.target = u"RemovePeriodMarkers"_s;
        request.show = ShowKind::Run;
        const auto call = opener->open;
        roadStep([&] { call(request); });
    }
}

void runRoad(ReportRun& run) {
    readCommand(run);
    run.lajittelukentat = run.command.lajittelukentat;
    run.raporttiKaavat = run.command.raporttiKaavat;
    RptRajaus& dialog = RptRajaus::load();
    dialog.setUpRows(run.command);
    restoreDefaultPointer();
    if (run.command.viimeinenRivi >= 0)
        withRows(run, dialog);
    else
        withoutRows(run, dialog);

    const QString file = run.command.raporttiTiedosto;
    std::optional<QString> path = report::findDefinition(file, reportFolders());
    if (!path && !isDeliveryCommandWord(run.command.funktio)) stopReport(false);
    payrollPrecomputations(run);
    companyMemoFields();
    rulesByFile(run);
    run.raporttipolku = path.value_or(file);
    cleanSelection(run);
    titleAndRanges(run);
    runPeriodRules(run);
    // The report is read into its pages as it is made: the period's marker
    // rows are needed only that long, and a print leaves the journal as it
    // found it, whichever way the output ends.
    try {
        chooseOutput(run);
    } catch (...) {
        removePeriodMarkers(run);
        throw;
    }
    removePeriodMarkers(run);
}

}  // namespace

const ReportRun* currentReportRun() { return currentRun(); }

int destinationCode(const QString& word) {
    if (word == u"Printer") return 1;
    if (word == u"ToFile") return 2;
    if (word == u"EMail" || word == u"ReportToEMail") return 9;
    return 0;
}

OpenResult runRoutine(ReportRun& run, const QString& target, const QStringList& values,
                      const QString& argument) {
    const Opener* opener = findOpener(target);
    if (!opener) {
        showNotBuilt(run.caption, target);
        stopReport();
    }
    OpenRequest request;
    request.target = target;
    request.show = ShowKind::Run;
    request.command = run.values;
    request.values = values;
    request.argument = argument.isEmpty() ? run.sqlEhto.jetSql : argument;
    request.parameters = run.sqlEhto.parameters;
    const auto call = opener->open;
    OpenResult result;
    roadStep([&] { result = call(request); });
    return result;
}

void computeBarcodes(ReportRun& run, bool writerFollows) {
    const OpenResult r = runRoutine(run, u"LaskeViivakoodit"_s);
    if (r.answer != u"VIRHE") return;
    if (r.flag == kBarcodesNoInvoice) {
        if (writerFollows) return;
        restoreDefaultPointer();
        tellReport(u"Laskuja ei löydy."_s, u"No invoices found."_s);
    }
    stopReport();
}

void tellReport(const QString& finnish, const QString& english) {
    if (core::englishEdition())
        core::TranslMsgBox(english, style::Information);
    else
        platform::ui::MsgBox(finnish, style::Information);
}

void runReportCommand(const CommandValues& values) {
    ReportRun run;
    run.values = values;
    run.caption = values.otsikko;
    run.caption.remove(u'&');
    run.kaannaTekstit = values.kaannaTekstit;
    ReportRun* outer = currentRun();
    currentRun() = &run;
    try {
        runRoad(run);
    } catch (const StopReport& stop) {
        restoreDefaultPointer();
        if (stop.unloadDialog) RptRajaus::unload();
    } catch (...) {
        currentRun() = outer;
        throw;
    }
    currentRun() = outer;
}

void registerReportRoad() {
    registerReportEmail();
    registerDeliveryCommands();
    registerInvoiceSelection();
    registerOpener(QString::fromLatin1(kReportRoute), Opener{[](const OpenRequest& r) {
                                                                  runReportCommand(r.command);
                                                                  return OpenResult{};
                                                              },
                                                              {}});
    registerOpener(u"ValitseTulostin"_s, Opener{[](const OpenRequest&) {
                                                    OpenResult result;
                                                    result.accepted = ValitseTulostin();
                                                    return result;
                                                },
                                                {}});
    registerOpener(u"RptRajaus"_s, Opener{[](const OpenRequest&) {
                                              RptRajaus::load();
                                              return OpenResult{};
                                          },
                                          [] { RptRajaus::unload(); }});
}

}  // namespace kx::dispatch
