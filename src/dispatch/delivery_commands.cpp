#include "dispatch/delivery_commands.h"

#include "core/company.h"
#include "core/database.h"
#include "core/text.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/report_command.h"
#include "dispatch/report_road_p.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;

namespace {

QString methodOf(int route) {
    static const QStringList methods = {u"APIX"_s, u"POSTITUSPALVELU"_s, QString::fromUtf8("SÄHKÖPOSTI")};
    return methods.value(route);
}

OpenResult openSendingWindow(const ReportRun& run, OpenRequest request) {
    request.target = u"frmPostitus"_s;
    request.command = run.values;
    const Opener* window = findOpener(request.target);
    if (!window) {
        showNotBuilt(run.caption, request.target);
        stopReport(false);
    }
    return window->open(request);
}

// Right after the dialog, before its cancel test: the rows and the method.
void handOverRows(const ReportRun& run, int route) {
    RptRajaus* d = RptRajaus::loaded();
    OpenRequest request;
    request.show = ShowKind::Load;
    for (int row : {0, 1}) {
        request.values << (d ? d->Text1[row]->text() : QString());
        request.values << (d ? d->Text2[row]->text() : QString());
    }
    request.values << methodOf(route);
    // The methods the window offers: the code list, "APIX" always among them.
    QStringList methods;
    core::HaeKoodit(u"Laskutustapa"_s, methods, u"APIX"_s);
    for (const QString& m : methods.mid(1)) request.values << m;
    request.tab = route == 2 ? 1 : 0;
    openSendingWindow(run, request);
}

OpenResult toSendingWindow(const ReportRun& run, int route) {
    OpenResult result;
    // With the e-mail button the invoices leave as a report by e-mail.
    if (run.tulostuskohde == 9) return result;
    const report::SqlCondition condition = deliveryCondition(run);
    OpenRequest request;
    request.show = ShowKind::Modeless;
    request.argument = condition.jetSql;
    request.parameters = condition.parameters;
    request.tag = run.command.raporttiTiedosto;
    request.formChoice = route;
    openSendingWindow(run, request);
    // The window is open; the command ends here, the dialog loaded, hidden.
    stopReport(false);
}

}  // namespace

report::SqlCondition deliveryCondition(const ReportRun& run) {
    report::SqlCondition condition = run.sqlEhto;
    condition.jetSql = condition.jetSql.trimmed();
    QString select = core::SiistiTeksti(run.command.kiinteaValinta);
    if (select.size() > 4 && select.right(4).toLower() == u" and") select.chop(4);
    select.replace(u"{{"_s, u"{"_s).replace(u"}}"_s, u"}"_s);
    if (select.trimmed().isEmpty()) return condition;
    report::RunContext context;
    core::AvaaTietokanta(context.db);
    const std::optional<report::SqlCondition> part =
        report::toSqlCondition(select, formulaTables(select), context);
    if (!part || part->jetSql.trimmed().isEmpty())
        throw platform::Error(platform::errc::InvalidProcedureCall,
                              u"Valintaehtoa ei voi käyttää laskujen valintaan: "_s + select);
    if (condition.jetSql.isEmpty()) return {part->jetSql.trimmed(), part->parameters};
    condition.jetSql = u"("_s + condition.jetSql + u") AND ("_s + part->jetSql.trimmed() + u')';
    condition.parameters << part->parameters;
    return condition;
}

bool eInvoiceFolderUsable(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable()) return true;
    platform::ui::MsgBox(u"Verkkolaskukansiota "_s + folder +
                             u" ei löydy. Luo ko. kansio tai korjaa kansion nimi "
                             "laskuttajatiedoissa kohdassa: Perustiedot/Laskuttajatiedot - "
                             "Verkkolaskukansio."_s,
                         platform::ui::style::Information);
    return false;
}

int deliveryRoute(const QString& commandWord) {
    if (commandWord == u"REPORT APIX") return 0;
    if (commandWord == u"REPORT POSTITUSPALVELU") return 1;
    if (commandWord == QString::fromUtf8("REPORT SÄHKÖPOSTI")) return 2;
    return -1;
}

void registerDeliveryCommands() {
    for (int route : {0, 1, 2}) {
        const QString word = u"REPORT "_s + methodOf(route);
        registerOpener(word, {[route](const OpenRequest& request) {
                                  const ReportRun* run = currentReportRun();
                                  if (!run) return OpenResult{};
                                  if (request.argument == QLatin1StringView(kDeliveryHandOver)) {
                                      handOverRows(*run, route);
                                      return OpenResult{};
                                  }
                                  return toSendingWindow(*run, route);
                              },
                              {}});
    }
}

}  // namespace kx::dispatch
