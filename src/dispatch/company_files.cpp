#include "dispatch/company_files.h"

#include "core/context.h"
#include "core/files.h"
#include "platform/db/database_file.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

QString newCompanyStem(const QString& ohjelmaKoodi) {
    static const QList<std::pair<QString, QString>> stems = {
        {u"INVOI"_s, u"Invoice"_s},       {u"PALKA"_s, u"Palkat"_s},
        {u"LASKU"_s, u"Laskut"_s},        {u"OSTOT"_s, u"Ostot"_s},
        {u"VESIL"_s, u"Vesilaskut"_s},    {u"JASEN"_s, u"Jasenrekisteri"_s},
        {u"SOPIM"_s, u"Sopimuslaskut"_s}, {u"KAUKO"_s, u"Kaukolampo"_s},
        {u"VUOKR"_s, u"Vuokrat"_s},
    };
    for (const auto& [kind, stem] : stems)
        if (kind == ohjelmaKoodi) return stem;
    return {};
}

QString formerCompanyStem(const QString& ohjelmaKoodi) {
    return ohjelmaKoodi == u"VESIL"_s ? u"Zavudirezozu"_s : QString();
}

int nextCompanyNumber(const QStringList& files, const QString& stem) {
    int largest = 0;
    for (const QString& line : files) {
        const QString name = core::TiedostonimiPolusta(line);
        const QString digits = name.mid(stem.size(), 3);
        qsizetype count = 0;
        while (count < digits.size() && digits.at(count).isDigit()) ++count;
        largest = std::max(largest, digits.left(count).toInt());
    }
    return largest + 1;
}

QString fallBackCompanyFile(const QString& folder, const QString& ohjelmaKoodi) {
    const QString extension = platform::db::databaseExtension();
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (!name.startsWith(ohjelmaKoodi, Qt::CaseInsensitive)) continue;
        if (!name.endsWith(extension, Qt::CaseInsensitive)) continue;
        if (name.contains(u"kopio"_s, Qt::CaseInsensitive) ||
            name.contains(u"copy"_s, Qt::CaseInsensitive))
            continue;
        return QDir(folder).filePath(name);
    }
    return {};
}

QString companyFileAnyCase(const QString& path) { return core::resolveFileCase(path); }

QString referenceDatabase() {
    const QString name = u"Update"_s + platform::db::databaseExtension();
    QStringList candidates;
    // Each program kind has a reference of its own: the kinds' tables clash
    // by name (rent billing's Laskut, the English editions' company table).
    if (!core::OhjelmaKoodi.isEmpty())
        candidates << core::shippedDataFolder() + u"templates/"_s + core::OhjelmaKoodi + u'/' + name;
    if (!core::SovellusKansio.isEmpty()) candidates << core::SovellusPolku(name);
    candidates << core::shippedDataFolder() + u"templates/"_s + name;
    for (const QString& candidate : candidates) {
        const QString found = core::resolveFileCase(candidate);
        if (QFileInfo(found).isFile()) return found;
    }
    return {};
}

}  // namespace kx::dispatch
