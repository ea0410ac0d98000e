#include "admin/webtransfer/transfer_settings.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/error.h"
#include "platform/secrets/secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace secrets = platform::secrets;

namespace {

const QString kPattern = u"kx_konversio_*.fld"_s;

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QStringList settingsFiles(const QString& folder) {
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setNameFilters({kPattern});
    return dir.entryList();
}

bool hasCompanyId(const QString& path) {
    return !core::LueTiedostoAsetus(path, u"CompanyId"_s).trimmed().isEmpty();
}

}  // namespace

QString fileSafeUserName(const QString& user) {
    QString out;
    for (const QChar c : user)
        out += (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-') ? c : u'_';
    return out;
}

QString settingsFolder(const QString& workFolder) {
    const QString work = withSlash(QDir::cleanPath(workFolder));
    QDir dir(work);
    if (!dir.cdUp()) return work;
    return withSlash(dir.absolutePath());
}

QString settingsFilePath(const QString& workFolder, const QString& user) {
    return settingsFolder(workFolder) + u"kx_konversio_"_s + fileSafeUserName(user) + u".fld"_s;
}

void moveOldPlaceFiles(const QString& workFolder) {
    const QString work = withSlash(QDir::cleanPath(workFolder));
    const QString root = settingsFolder(work);
    if (root == work) return;
    for (const QString& name : settingsFiles(work)) {
        const QString old = work + name;
        if (hasCompanyId(old) && !QFileInfo::exists(root + name)) {
            QFile::copy(old, root + name);
            QFile::setPermissions(root + name, QFile::ReadOwner | QFile::WriteOwner);
        }
        QFile::remove(old);
    }
}

bool anotherUserStarted(const QString& workFolder, const QString& user) {
    const QString own = settingsFilePath(workFolder, user);
    if (core::TiedostoOlemassa(own)) return false;
    const QString root = settingsFolder(workFolder);
    for (const QString& name : settingsFiles(root))
        if (root + name != own && hasCompanyId(root + name)) return true;
    return false;
}

TransferSettings readTransferSettings(const QString& path) {
    TransferSettings s;
    s.email = core::LueTiedostoAsetus(path, u"Käyttäjätunnus"_s);
    const QString stored = core::LueTiedostoAsetus(path, u"Salasana"_s);
    if (secrets::isProtected(stored)) {
        try {
            s.password = secrets::unprotect(stored);
        } catch (const platform::Error&) {
            s.password.clear();
        }
    } else {
        s.password = stored;
    }
    s.testOption = core::LueTiedostoAsetus(path, u"TestOption"_s);
    s.companyId = core::LueTiedostoAsetus(path, u"CompanyId"_s);
    return s;
}

void writeSetting(const QString& path, const QString& key, const QString& value) {
    // Created empty and owner-only first, so the password never lies in a
    // file others can read.
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.close();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    core::TallennaTiedostoAsetus(path, key, value);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void writePasswordSetting(const QString& path, const QString& password) {
    writeSetting(path, u"Salasana"_s, password.isEmpty() ? QString() : secrets::protect(password));
}

void writeTransferSettings(const QString& path, const QString& email, const QString& password,
                           const QString* testOption, const QString& companyId) {
    writeSetting(path, u"Käyttäjätunnus"_s, email);
    writePasswordSetting(path, password);
    if (testOption) writeSetting(path, u"TestOption"_s, *testOption);
    writeSetting(path, u"CompanyId"_s, companyId);
}

}  // namespace kx::admin::webtransfer
