// The period and balance report commands: the period's bounds read back
// from the selection formula, the balances computed for it, and the
// pre-computations and formula values chosen by the command word and by
// the report file.

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/openers.h"
#include "dispatch/report_road_p.h"
#include "platform/report/report.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;

// The date after the first occurrence of marker ("<= Date(" or ">= Date("),
// in the short date form; empty when the formula has none.
QString boundAfter(const QString& formula, const QString& marker) {
    const qsizetype at = formula.indexOf(marker);
    if (at < 0) return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = formula.indexOf(u')', start);
    if (end < 0) return {};
    const QStringList parts = formula.mid(start, end - start).split(u',');
    if (parts.size() != 3) return {};
    const QDate date(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                     parts[2].trimmed().toInt());
    if (!date.isValid()) return {};
    return date.toString(core::GetShortDateFormat());
}

QString rowText(int row, bool second) {
    RptRajaus* d = RptRajaus::loaded();
    if (!d) return {};
    return (second ? d->Text2[row] : d->Text1[row])->text();
}

void noRange(const QString& finnish) {
    restoreDefaultPointer();
    tellReport(finnish, u"Please select a date range for data selection."_s);
    stopReport();
}

void periodComputation(ReportRun& run) {
    const QString& word = run.command.funktio;
    if (word != u"REPORT KIRJAUSKAUSI" && word != u"REPORT PERIOD") return;
    const QString end = boundAfter(run.valintakaava, u"<= Date("_s);
    if (end.isEmpty()) noRange(u"Merkitse tulostusta varten aikaväli, jolta tiedot haetaan."_s);
    QString start = boundAfter(run.valintakaava, u">= Date("_s);
    if (start.isEmpty()) start = runRoutine(run, u"TilivuodenAlkuPvm"_s).answer;
    if (start.isEmpty()) noRange(u"Merkitse päivä, mistä alkaen tiedot haetaan."_s);

    if (core::englishEdition()) {
        if (!run.valintakaava.toLower().contains(u"{journal.debit_credit}<>0"))
            run.valintakaava = u"("_s + run.valintakaava + u") or ({accounts.account} > '')"_s;
    } else if (!run.valintakaava.toUpper().contains(u"{PÄIVÄKIRJA.VIENTI MK}<>0")) {
        run.valintakaava = u"("_s + run.valintakaava + u") or ({Päiväkirja.Tosite} = -1)"_s;
    }

    {
        // Whether the period was computed is the computation's own answer: a
        // stopped or refused one leaves no flag behind to block the next.
        RunningFlagGuard guard;
        const OpenResult computed = runRoutine(run, u"KaudenLaskenta"_s, {start, end});
        run.periodComputed = computed.accepted;
        if (!computed.accepted) stopReport();
    }
    const QString& file = run.command.raporttiTiedosto;
    if (file == u"TILIT5.RPT") {
        run.valintakaava = run.command.kiinteaValinta;
    } else if (file == u"TILIT52.RPT") {
        RunningFlagGuard guard;
        if (runRoutine(run, u"VertailuKuukaudet"_s, {start, end}).flag != 0) stopReport();
        run.valintakaava = run.command.kiinteaValinta;
    }
}

QString fileNameOf(const ReportRun& run) {
    return core::TiedostonimiPolusta(run.raporttipolku).toUpper();
}

void maxAccountNumber(ReportRun& run) {
    const QString prefix = fileNameOf(run).left(5);
    if (prefix != u"TILIT" && prefix != u"KPTUL" && prefix != u"KPTAL" && prefix != u"PRTUL")
        return;
    run.raporttiKaavat << u"{@MaxTilinumero}="_s + runRoutine(run, u"MaxTilinumero"_s).answer;
}

const QString kPaymentStatusEnglish =
    u"The payments of the invoices are calculated up to the selected invoice date. Please enter "
    "the invoice date to where the payment total is calculated and printed."_s;

void tellPaymentStatusDate(const QString& english) {
    restoreDefaultPointer();
    const QString finnish =
        u"Maksamattomat laskut tulostetaan valittavan toimituspäivän mukaan. Rajaa tulostus "
        "antamalla päiväys, mihin saakka maksutilanne lasketaan ja tulostetaan."_s;
    if (english.isEmpty())
        platform::ui::MsgBox(finnish, style::Information);
    else
        tellReport(finnish, english);
}

void paymentStatusMessage(const QString& english) {
    tellPaymentStatusDate(english);
    stopReport();
}

void byCommandWord(ReportRun& run) {
    const QString& word = run.command.funktio;
    if (word == u"REPORT VIIVAKOODI") {
        computeBarcodes(run, false);
    } else if (word == u"REPORT PAYMENT_BALANCE_INVOICE_DATE") {
        QStringList dates{QString(), QString()};
        if (core::englishEdition()) {
            dates = {rowText(0, false), rowText(0, true)};
            if (dates[1].isEmpty()) paymentStatusMessage(kPaymentStatusEnglish);
        }
        runRoutine(run, u"MyyntienMaksutilanne"_s, dates, u"0"_s);
    } else if (word == u"REPORT MAKSUTILANNE-TOIMITUSPÄIVÄ") {
        if (rowText(1, true).isEmpty()) paymentStatusMessage({});
        runRoutine(run, u"MyyntienMaksutilanne"_s, {rowText(1, false), rowText(1, true)}, u"1"_s);
    } else if (word == u"REPORT MAKSUTILANNE-OSTOPÄIVÄ") {
        if (rowText(1, true).isEmpty()) paymentStatusMessage({});
        runRoutine(run, u"OstojenMaksutilanne"_s, {rowText(1, true), rowText(1, true)});
    }
}

void byReportFile(ReportRun& run) {
    static const QStringList accountReports = {
        u"TILIT1.RPT"_s, u"TILIT2.RPT"_s, u"TILIT3.RPT"_s,  u"TILIT4.RPT"_s, u"TILIT5.RPT"_s,
        u"TILIT52.RPT"_s, u"TILIT6.RPT"_s, u"TILIT7.RPT"_s, u"TILIT8.RPT"_s};
    static const QStringList balanceReports = {u"BALANCE_AND_PL1.RPT"_s, u"BALANCE_AND_PL2.RPT"_s,
                                               u"BALANCE_AND_PL3.RPT"_s, u"BALANCE_AND_PL8.RPT"_s};
    const QString file = fileNameOf(run);
    if (accountReports.contains(file)) {
        run.raporttiKaavat << u"TilikaudenTulosTeksti="_s +
                                  platform::report::formulaText(
                                      runRoutine(run, u"YlinTiliryhmaNimi"_s).answer);
        run.raporttiKaavat << u"ViimeinenKk="_s + runRoutine(run, u"ViimeinenTositePvm"_s).answer;
    } else if (balanceReports.contains(file)) {
        run.raporttiKaavat << u"LastMonth="_s + runRoutine(run, u"ViimeinenTositePvm"_s).answer;
    } else if (file == u"VUOSI_ILMOITUS.RPT") {
        const QDate from = core::parseDateText(rowText(0, false));
        const QDate to = core::parseDateText(rowText(0, true));
        if (!from.isValid() || !to.isValid() || from.year() != to.year()) {
            platform::ui::MsgBox(u"Voit tulostaa vuosi-ilmoituksen vain yhdeltä vuodelta kerrallaan. "
                                 "Muuta päiväysrajaus ja yritä uudelleen."_s,
                                 style::Information);
            RptRajaus* dialog = RptRajaus::loaded();
            if (dialog) dialog->hide();
            stopReport(false);
        }
        const QStringList values{rowText(0, false), rowText(0, true), QString()};
        runRoutine(run, u"PaivitaSuorituslajit"_s, values);
        runRoutine(run, u"PaivitaSvMaksuvahennys"_s, values);
    }
}

}  // namespace

std::function<bool(RptRajaus&)> criteriaRequirement(const ReportRun& run) {
    const QString& word = run.command.funktio;
    int row = -1;
    QString english;
    if (word == u"REPORT MAKSUTILANNE-TOIMITUSPÄIVÄ" || word == u"REPORT MAKSUTILANNE-OSTOPÄIVÄ") {
        row = 1;
    } else if (word == u"REPORT PAYMENT_BALANCE_INVOICE_DATE" && core::englishEdition()) {
        row = 0;
        english = kPaymentStatusEnglish;
    }
    if (row < 0) return {};
    // The date up to which the payments are computed is asked for where it
    // is typed: the dialog stays open with what the user already gave.
    return [row, english](RptRajaus& dialog) {
        if (row >= dialog.rowCount() || !dialog.Text2[row]->text().trimmed().isEmpty()) return true;
        tellPaymentStatusDate(english);
        dialog.Text2[row]->setFocus();
        return false;
    };
}

void runPeriodRules(ReportRun& run) {
    periodComputation(run);
    maxAccountNumber(run);
    byCommandWord(run);
    byReportFile(run);
}

}  // namespace kx::dispatch
