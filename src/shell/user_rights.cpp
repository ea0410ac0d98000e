#include "shell/user_rights.h"

#include "core/context.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "shell/shell_context.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

bool bookkeepingName(const QString& upperName) {
    if (upperName.size() != 12) return false;
    if (!upperName.startsWith(u"KP"_s) && !upperName.startsWith(u"BK"_s)) return false;
    for (int i = 2; i < 8; ++i)
        if (!upperName.at(i).isDigit()) return false;
    return true;
}

}  // namespace

bool rightsApply() { return core::EtaPalvelu && PalveluKayttaja; }

QString userAccessText(const QString& userName) {
    QString path = core::TyoPolku(QString::fromLatin1(kUserDatabasesFile));
    QString section = u"Databases"_s;
    try {
        return core::LueAsetus(path, section, userName.toLower());
    } catch (...) {
        // An unreadable rights file opens nothing, as a missing line does.
        return {};
    }
}

QString databaseAccessKey(const QString& fileName) {
    const QString name = core::TiedostonimiPolusta(fileName);
    return bookkeepingName(name.toUpper()) ? name.left(4) : core::TiedostonimiIlmanPaatetta(name);
}

QString accessTextFor(const QStringList& fileNames) {
    QStringList keys;
    for (const QString& file : fileNames) {
        const QString key = databaseAccessKey(file).trimmed();
        if (!key.isEmpty() && !keys.contains(key, Qt::CaseInsensitive)) keys << key;
    }
    return keys.join(u';');
}

QStringList rightsUsers() {
    QString text;
    try {
        text = core::readTextFile(core::TyoPolku(QString::fromLatin1(kUserDatabasesFile)));
    } catch (...) {
        return {};  // no rights file yet: no user has a line
    }
    QStringList users;
    bool inSection = false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(u"[Databases]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq <= 0 || line.startsWith(u';')) continue;
        const QString name = line.left(eq).trimmed();
        if (!users.contains(name, Qt::CaseInsensitive)) users << name;
    }
    return users;
}

void setUserAccessText(const QString& userName, const QString& accessText) {
    core::TallennaAsetus(core::TyoPolku(QString::fromLatin1(kUserDatabasesFile)), u"Databases"_s,
                         userName.trimmed().toLower(), accessText);
}

bool databaseOpenToUser(const QString& fileName, const QString& accessText) {
    const QString key = databaseAccessKey(fileName);
    if (key.trimmed().isEmpty()) return false;
    return accessText.toLower().contains(key.toLower());
}

QStringList databasesOpenToUser(const QStringList& fileNames, const QString& userName) {
    const QString access = userAccessText(userName);
    QStringList open;
    for (const QString& file : fileNames)
        if (databaseOpenToUser(file, access)) open << file;
    return open;
}

QStringList userGroups(const QString& userName) {
    const QByteArray name = userName.toLocal8Bit();
    const passwd* entry = getpwnam(name.constData());
    if (!entry) return {};
    int count = 32;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (getgrouplist(name.constData(), entry->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(name.constData(), entry->pw_gid, groups.data(), &count) < 0) return {};
    }
    groups.resize(static_cast<size_t>(count));
    QStringList names;
    for (gid_t gid : groups)
        if (const group* g = getgrgid(gid)) names << QString::fromLocal8Bit(g->gr_name);
    return names;
}

}  // namespace kx::shell
