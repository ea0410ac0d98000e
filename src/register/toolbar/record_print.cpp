#include "register/toolbar/record_print.h"

#include "core/files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

QStringList reportEntries(const QString& list) {
    if (!list.contains(u',')) return {list};
    return list.split(u',');
}

bool isStoredPdfList(const QString& list) {
    return list.compare(u"PDF"_s, Qt::CaseInsensitive) == 0;
}

bool writesOwnDeliveryMark(const QString& entry) {
    for (const QString& e : {u"Verkkolaskut"_s, u"Laskujen postitus - Lomake 1"_s,
                             u"Laskujen postitus - Lomake 2"_s})
        if (entry.compare(e, Qt::CaseInsensitive) == 0) return true;
    return false;
}

StoredPdf findStoredPdf(const QString& workFolder, const QString& tiedosto) {
    StoredPdf pdf;
    QString name = tiedosto.trimmed();
    if (name.isEmpty()) return pdf;
    name.replace(u".zip"_s, u".pdf"_s, Qt::CaseInsensitive);
    pdf.shownPath = u"pdf/"_s + name;
    // Only a plain name: the import writes nothing else, and anything more
    // could reach files outside the folder.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u".."_s)) {
        pdf.outcome = StoredPdf::Outcome::Refused;
        return pdf;
    }
    pdf.outcome = StoredPdf::Outcome::Missing;
    const QDir folder(QDir(workFolder).filePath(u"pdf"_s));
    const QString canonicalFolder = QFileInfo(folder.path()).canonicalFilePath();
    if (canonicalFolder.isEmpty()) return pdf;
    QString found;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : names)
        if (candidate == name) {
            found = candidate;
            break;
        }
    if (found.isEmpty())
        for (const QString& candidate : names)
            if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
                found = candidate;
                break;
            }
    if (found.isEmpty()) return pdf;
    const QString canonical = QFileInfo(folder.filePath(found)).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(canonicalFolder + u'/')) {
        pdf.outcome = StoredPdf::Outcome::Refused;
        return pdf;
    }
    if (!core::TiedostoOlemassa(canonical)) return pdf;
    pdf.outcome = StoredPdf::Outcome::Found;
    pdf.path = canonical;
    return pdf;
}

QString storedPdfMissingMessage(const QString& shownPath) {
    return u"Laskutiedostoa "_s + shownPath + u" ei löytynyt"_s;
}

std::optional<QString> stampedDeliveryText(const QString& text, const QDate& today) {
    const QString date = today.toString(u"dd.MM.yyyy"_s);
    if (text.contains(date)) return std::nullopt;
    return (date + u" "_s + text).trimmed().left(128);
}

}  // namespace kx::reg
