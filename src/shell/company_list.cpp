#include "shell/company_list.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "platform/db/database_file.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

QStringList companyDatabases(const QString& folder) {
    const QDir dir(folder);
    const QString extension = platform::db::databaseExtension();
    QStringList names;
    const QStringList found =
        dir.entryList(QStringList{u"*"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : found) {
        if (!name.endsWith(extension, Qt::CaseInsensitive)) continue;
        if (name.contains(u"kopio"_s, Qt::CaseInsensitive) ||
            name.contains(u"copy"_s, Qt::CaseInsensitive))
            continue;
        names << name;
    }
    return names;
}

QString fallBackDatabase(const QString& folder) {
    const QStringList names = companyDatabases(folder);
    return names.isEmpty() ? QString() : QDir(folder).filePath(names.first());
}

QString companyNameOf(const QString& path) {
    // The accessor reads the current database; it is pointed at the file for
    // the one read and everything it touches is put back.
    const QString savedPath = core::TietokantaPolku;
    const int savedKind = core::TietokantaTyyppi;
    const QString savedPeriod = core::TilikausiTeksti;
    core::TietokantaPolku = core::TyoPolku(path);
    core::TietokantaTyyppi = 0;
    QString name = core::HaeYhtionNimi();
    core::TietokantaPolku = savedPath;
    core::TietokantaTyyppi = savedKind;
    core::TilikausiTeksti = savedPeriod;
    name = name.trimmed();
    if (name.isEmpty() || name == u"ERROR") return core::TiedostonimiPolusta(path);
    return name;
}

QStringList companyMenuCaptions(const QStringList& files) {
    QStringList captions;
    for (qsizetype i = 0; i < files.size(); ++i)
        captions << QString::number(i + 1) + u". "_s + companyNameOf(files.at(i));
    return captions;
}

}  // namespace kx::shell
