// Downloading the operator's e-invoices through the relay service.

#include "purchases/import.h"

#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/http_encodings.h"
#include "runtime/json_reader.h"
#include "runtime/json_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace kx::purchases {

using namespace Qt::StringLiterals;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

const QString kSuccess = uR"("response":"Ok")"_s;
const QString kHeaders = u"Content-Type: application/x-www-form-urlencoded\nAccept-Encoding: UTF-8"_s;

void tell(const QString& text) { ui::MsgBox(text, ui::style::Information); }

// The value of a member found by text search: after "name":" up to the
// quote that ends it, the one before the next "," or "}".
QString memberText(const QString& answer, const QString& name) {
    const QString open = u"\""_s + name + u"\":\""_s;
    const qsizetype at = answer.indexOf(open, 0, Qt::CaseInsensitive);
    if (at < 0) return QString();
    const qsizetype start = at + open.size();
    for (qsizetype quote = answer.indexOf(u'"', start); quote >= 0;
         quote = answer.indexOf(u'"', quote + 1)) {
        const QChar next = quote + 1 < answer.size() ? answer[quote + 1] : QChar();
        if (next == u',' || next == u'}') return answer.mid(start, quote - start);
    }
    return QString();
}

// The file names of a list answer: the values of the first object after ":{".
std::optional<QStringList> listedFiles(const QString& answer) {
    const qsizetype at = answer.indexOf(u":{"_s);
    if (at < 0) return std::nullopt;
    QString object = answer.mid(at + 1);
    object.replace(u"}}"_s, u"}"_s);
    const runtime::JsonValue parsed = runtime::ParseJson(object);
    if (!parsed.isDictionary()) return std::nullopt;
    QStringList names;
    for (const auto& [key, value] : parsed.dictionary()) names << value.toText();
    return names;
}

// Writes the image into the "pdf" folder, creating it; neither the folder
// nor the file may be a symbolic link.
bool writeImage(const QString& workFolder, const QString& name, const QByteArray& bytes) {
    const QString folder = QDir(workFolder).filePath(u"pdf"_s);
    if (QFileInfo(folder).isSymLink()) return false;
    if (!QDir().mkpath(folder)) return false;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n <= 0) break;
        written += n;
    }
    const bool ok = ::close(fd) == 0 && written == bytes.size();
    return ok;
}

// One file answer into the grid and its image into "pdf".
void takeInvoice(platform::db::Database& db, const QString& answer, const QString& workFolder,
                 ImportGrid& grid) {
    const QString file = memberText(answer, u"file"_s);
    if (file.isEmpty()) return;
    const std::optional<QByteArray> xml = runtime::Base64DecodeBytes(memberText(answer, u"xml"_s));
    const std::size_t before = grid.invoices.size();
    if (xml && !xml->isEmpty()) {
        const ReadOutcome read = readFinvoiceBytes(*xml, grid, file);
        // A message with an amount that is no amount is told, not taken.
        if (read.amountRefused) tell(read.problem);
    }
    const QString name = pdfNameOf(file);
    if (grid.invoices.size() > before) {
        grid.invoices.back().cell[kColFile] = name;
        markImportRows(db, grid, static_cast<int>(grid.invoices.size()));
    }
    const QString pdf = memberText(answer, u"pdf"_s);
    if (name.isEmpty() || pdf.isEmpty()) return;
    const std::optional<QByteArray> bytes = runtime::Base64DecodeBytes(pdf);
    if (bytes) writeImage(workFolder, name, *bytes);
}

}  // namespace

RelaySend relayClient() {
    return [](const QString& body) {
        return runtime::WebRequest(runtime::httpClientConfig().relayHost, u"HTTPS"_s,
                                   QString::fromLatin1(kRelayPath), body, kHeaders);
    };
}

QString relayErrorText(const QString& answer) {
    const QString code = runtime::HaeJsonKentta(answer, u"code"_s).trimmed();
    if (code == u"204") return u"Tiedot haettu"_s;
    if (code == u"401")
        return u"Tunnistautuminen epäonnistui. Tarkista, että tunnus ja salasana ovat oikein."_s;
    if (code == u"601") return u"Palvelua ei rekisteröity tunnukselle"_s;
    if (code == u"602") return u"Löytyi kaksi yritystä samalla tunnuksella"_s;
    if (code == u"603") return u"Tietoja ei löytynyt aikaväliltä"_s;
    if (code == u"604") return u"Tiedostoa ei löytynyt"_s;
    return u"Y-tunnus puuttuu (kx-ohjelmat) tai määrittelemätön virhe tietoja noudettaessa"_s;
}

QStringList alreadyFetched(platform::db::Database& db, const QDate& from, const QDate& to) {
    QStringList names;
    for (Recordset rs = db.openRecordset(
             u"SELECT Tiedosto FROM OSTOLASK WHERE Tiedosto LIKE 'MSG*' AND Paivays >= ? AND "
             u"Paivays <= ?"_s,
             RecordsetType::Snapshot, {from, to});
         !rs.eof(); rs.moveNext()) {
        QString name = core::SiistiTeksti(rs.value(0).toText(), 2);
        if (name.right(4).toLower() == u".pdf") name.chop(4);
        names << name;
    }
    return names;
}

QString pdfNameOf(const QString& fileName) {
    // Only a plain name inside the "pdf" folder: the last path component.
    QString name = fileName.mid(std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\')) + 1);
    if (core::SiistiTeksti(name).isEmpty() || name == u"." || name == u"..") return QString();
    name.replace(u".zip"_s, u".pdf"_s);
    name = core::SiistiTeksti(name);
    if (!name.endsWith(u".pdf"_s)) name += u".pdf"_s;
    if (name.size() >= 4) name[3] = u'_';
    return name;
}

int downloadInvoices(platform::db::Database& db, const DownloadRequest& request,
                     ImportGrid& grid, const RelaySend& send) {
    grid.clear();
    const QStringList fetched = alreadyFetched(db, request.from, request.to);
    if (request.user.isEmpty() || request.password.isEmpty()) {
        tell(u"Anna käyttäjätunnus ja salasana."_s);
        return -1;
    }
    const QStringList names = {u"username"_s, u"password"_s, u"job"_s,       u"job_type"_s,
                               u"company_id"_s, u"date_from"_s, u"date_to"_s};
    const QString listAnswer = send(runtime::BuildQuery(
        names, {request.user, runtime::UrlEncodeAnsi(request.password), u"get_fetched_filelist"_s,
                u"normal"_s, request.user, request.from.toString(u"yyyyMMdd"_s),
                request.to.toString(u"yyyyMMdd"_s)}));
    const std::optional<QStringList> listed =
        listAnswer.contains(kSuccess) ? listedFiles(listAnswer) : std::nullopt;
    if (!listed) {
        if (listAnswer.contains(u"Internet yhteys"_s))
            tell(listAnswer + u"\r\n\r\nKeskeytys!"_s);
        else
            tell(relayErrorText(listAnswer) + u" "_s + request.fromText + u" - "_s + request.toText);
        return -1;
    }
    QStringList files = *listed;
    for (QString& file : files)
        if (fetched.contains(file)) file.clear();

    const QStringList fileNames = {u"username"_s, u"password"_s,   u"job"_s,
                                   u"job_type"_s, u"company_id"_s, u"fetched_filename"_s};
    int counter = 0;
    for (qsizetype position = 0; position < files.size() && counter < request.limit;) {
        ++counter;
        const QString entry = files[position++];
        if (entry.isEmpty()) continue;
        QCoreApplication::processEvents();
        const QString answer = send(runtime::BuildQuery(
            fileNames, {request.user, runtime::UrlEncodeAnsi(request.password),
                        u"get_fetched_files"_s, u"normal"_s, request.user, entry}));
        QCoreApplication::processEvents();
        if (answer.contains(kSuccess)) {
            takeInvoice(db, answer, request.workFolder, grid);
            continue;
        }
        if (answer.indexOf(uR"("code":204)"_s) > 0 || answer.indexOf(uR"("code":"204")"_s) > 0) break;
        const QString error = relayErrorText(answer);
        if (answer.contains(u"Internet yhteys"_s)) {
            tell(answer + u"\r\n\r\nKeskeytys!"_s);
            break;
        }
        const QString question = error.contains(u"ei löytynyt"_s)
                                     ? error + u"\r\nTiedosto: "_s + entry + u"\r\n\r\nJatketaanko?"_s
                                     : error + u"\r\n\r\nJatketaanko?"_s;
        if (ui::MsgBox(question, ui::style::Information | ui::style::YesNo) != ui::answer::Yes) break;
    }
    tell(u"Tietojen haku suoritettu. laskuja "_s + QString::number(grid.invoices.size()) + u" kpl"_s);
    return static_cast<int>(grid.invoices.size());
}

}  // namespace kx::purchases
