// Report output to a file: the file-transfer command, which writes its
// menu item's tab-separated file, and the destination "ToFile" with the
// name chosen in the export window. Every name passes the output check
// first, so no report is written over a database or a program file, nor,
// in remote-service mode, anywhere but on the user's own drives.

#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/command_call.h"
#include "dispatch/report_road_p.h"
#include "dispatch/report_runner.h"
#include "platform/ui/prompt.h"
#include "runtime/remote_drives.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

namespace {

bool acceptedOutput(const QString& file) {
    if (!file.isEmpty() && runtime::TarkistaTulostustiedosto(file)) return true;
    if (file.isEmpty())
        tellReport(u"Valittuun kansioon tai tiedostoon ei voi tulostaa."_s,
                   u"Cannot print to selected folder or file."_s);
    return false;
}

int exportFormatOfName(const QString& file) {
    const QString lower = file.toLower();
    if (lower.endsWith(u".xlsx") || lower.endsWith(u".xls")) return 21;
    return 31;
}

}  // namespace

std::optional<QString> prepareOutputFile(const QString& file) {
    if (!core::TiedostoOlemassa(file)) return file;
    if (platform::ui::MsgBox(u"Poistetaanko entinen tiedosto "_s + file + u"?"_s,
                             style::OkCancel) != answer::Ok)
        return std::nullopt;
    if (::unlink(QFile::encodeName(file).constData()) == 0) return file;
    const int failure = errno;
    // A file the user may not delete (another user's file in a shared
    // folder, one that is open elsewhere) leaves its name taken: the report
    // gets the next free numbered name beside it.
    if (failure == EACCES || failure == EPERM || failure == EBUSY)
        return core::UusiTiedostonimi(file);
    platform::ui::MsgBox(u"Tiedostoon "_s + file +
                             u" ei voi tallentaa. Tiedosto tai levyasema voi olla "
                             "kirjoitussuojattu."_s +
                             u"\r\n\r\n"_s + u"Keskeytys!"_s,
                         style::OkCancel);
    return std::nullopt;
}

void runFileTransfer(ReportRun& run) {
    QString name = core::HaeAsetusArvo(run.values.toimintokomento, u"ReportToFileName"_s).toUpper();
    const QString file = name.isEmpty() ? QString() : core::TyoPolku(core::YhtionTiedosto(name));
    if (!acceptedOutput(file)) stopReport(false);
    if (core::TiedostoOlemassa(file)) {
        const QString question = core::englishEdition()
                                     ? u"Deleting the existing file "_s + u"'"_s + file + u"' ?"_s
                                     : u"Poistetaanko entinen tiedosto "_s + u"'"_s + file +
                                           u"' ?"_s;
        if (platform::ui::MsgBox(question, style::YesNo + style::Information) != answer::Yes) {
            restoreDefaultPointer();
            stopReport(false);
        }
    }
    const bool written =
        TulostaRaportti(run.raporttipolku, run.valintakaava, 2, file, 6, run.lajittelukentat,
                        run.raporttiKaavat, run.caption, run.kaannaTekstit);
    restoreDefaultPointer();
    if (!written) stopReport(false);
    if (core::englishEdition())
        core::TranslMsgBox(u"Export completed. File name| '"_s + file + u"'"_s, style::Information,
                           run.caption);
    else
        platform::ui::MsgBox(u"Tiedonsiirto valmis. Tiedostonimi '"_s + file + u"'."_s,
                             style::Information, run.caption);
    RptRajaus* dialog = RptRajaus::loaded();
    if (dialog) dialog->hide();
}

void runToFile(ReportRun& run) {
    RptRajaus* dialog = RptRajaus::loaded();
    const QString chosen = dialog ? dialog->filePath() : QString();
    const int format = exportFormatOfName(chosen);
    if (!acceptedOutput(chosen)) stopReport();
    const std::optional<QString> file = prepareOutputFile(chosen);
    if (!file) stopReport(false);
    TulostaRaportti(run.raporttipolku, run.valintakaava, 2, *file, format, run.lajittelukentat,
                    run.raporttiKaavat, run.caption, run.kaannaTekstit);
    core::PalaaOhjelmakansioon();
    restoreDefaultPointer();
    RptRajaus::unload();
}

}  // namespace kx::dispatch
