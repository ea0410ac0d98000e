#include "runtime/remote_drives.h"

#include "core/context.h"
#include "core/files.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>

namespace kx::runtime {

namespace ui = kx::platform::ui;
using kx::core::EtaAsemaPolku;
using kx::core::EtaPalvelu;

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The name in the folder whose spelling differs from name only in letter
// case; the exact name when it exists, empty when there is none.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + name) || QFileInfo(folder + name).isSymLink()) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}

// The deepest existing part of the path resolved as the kernel would (symbolic
// links, then ".."), and the names below it that do not exist yet. nullopt
// when a missing part would climb with ".." or is a dangling symbolic link, as
// either could make a write land anywhere.
std::optional<QString> resolvedAsWritten(const QString& path) {
    QString head = path;
    while (head.size() > 1 && head.endsWith(u'/')) head.chop(1);
    QStringList tail;
    while (!QFileInfo::exists(head)) {
        const int slash = head.lastIndexOf(u'/');
        if (slash < 0) return std::nullopt;
        tail.prepend(head.mid(slash + 1));
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
    QString resolved = QFileInfo(head).canonicalFilePath();
    if (resolved.isEmpty()) return std::nullopt;
    if (!tail.isEmpty()) {
        const QString first = (head.endsWith(u'/') ? head : head + u'/') + tail.first();
        if (QFileInfo(first).isSymLink()) return std::nullopt;
    }
    for (const QString& part : tail) {
        if (part == u"..") return std::nullopt;
        if (part.isEmpty() || part == u".") continue;
        if (!resolved.endsWith(u'/')) resolved += u'/';
        resolved += part;
    }
    return resolved;
}

bool driveReachable(const QString& letter, const QString& root) {
    return isOwnDriveLetter(letter) && KansioLoytyy(root);
}

QString hint() {
    return QStringLiteral("Voit viitata oman tietokoneen C-levyasemaan nimellä ") +
           clientDriveRoot() + QStringLiteral("C/");
}

void inform(const QString& text) { ui::MsgBox(text, ui::style::Information); }

void noConnection(const QString& root) {
    inform(QStringLiteral("Oman tietokoneen levyasemaan (") + root +
           QStringLiteral(") ei saatu yhteyttä. Tarkista etäyhteyden asetuksista, että yhteys "
                          "oman koneen levyasemaan on sallittu."));
}

// The program's own files and those of its database engine: writing an
// export over one of them would break the installation or a company.
constexpr std::array<const char16_t*, 10> kProgramFileTypes = {
    u".exe", u".com", u".fld", u".mdb", u".ldb", u".chm", u".rpt", u".wnd", u".xsd", u".xsl"};

}  // namespace

QString clientDriveRoot() {
    if (EtaAsemaPolku.isEmpty() || EtaAsemaPolku.endsWith(u'/')) return EtaAsemaPolku;
    return EtaAsemaPolku + u'/';
}

bool isOwnDriveLetter(const QString& letter) {
    if (letter.size() != 1) return false;
    const char16_t c = letter.at(0).toUpper().unicode();
    return c >= u'C' && c <= u'Z';
}

QString ownDriveRoot(const QString& letter) {
    const QString root = clientDriveRoot();
    QString name = letter;
    if (!root.isEmpty() && !letter.isEmpty()) {
        const QString found = entryIgnoringCase(root, letter);
        if (!found.isEmpty()) name = found;
    }
    return root + name + u'/';
}

QString resolveOwnDriveCase(const QString& path) {
    const QString root = clientDriveRoot();
    if (root.isEmpty() || !path.startsWith(root, Qt::CaseInsensitive)) return path;
    const QStringList parts = path.mid(root.size()).split(u'/');
    QString built = root;
    bool resolving = true;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        if (resolving && !part.isEmpty() && part != u"." && part != u"..") {
            const QString found = entryIgnoringCase(built, part);
            if (found.isEmpty())
                resolving = false;  // nothing below a missing name can be looked up
            else
                part = found;
        }
        built += part;
        if (i + 1 < parts.size()) built += u'/';
    }
    return built;
}

std::optional<QString> ownComputerPath(const QString& path) {
    const QString root = clientDriveRoot();
    if (root.isEmpty()) return std::nullopt;
    const QString spelled = resolveOwnDriveCase(path.trimmed());
    if (!spelled.startsWith(root)) return std::nullopt;
    const QString rest = spelled.mid(root.size());
    QString letter = rest.section(u'/', 0, 0);
    if (!isOwnDriveLetter(letter)) return std::nullopt;
    if (!QFileInfo::exists(root + letter)) letter = letter.toUpper();

    const std::optional<QString> target = resolvedAsWritten(spelled);
    if (!target) return std::nullopt;
    // Within the drive the path names, or else ("C/../D/x") within another
    // of the user's drives.
    QStringList candidates{letter};
    for (const QString& entry : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (isOwnDriveLetter(entry) && entry != letter) candidates << entry;
    }
    std::optional<QString> relative;
    for (const QString& candidate : candidates) {
        const std::optional<QString> drive = resolvedAsWritten(root + candidate);
        if (!drive) continue;
        if (*target == *drive) {
            relative = QString();
        } else {
            const QString inside = drive->endsWith(u'/') ? *drive : *drive + u'/';
            if (target->startsWith(inside)) relative = target->mid(inside.size());
        }
        if (relative) {
            letter = candidate;
            break;
        }
    }
    if (!relative) return std::nullopt;
    QString result = root + letter + u'/' + *relative;
    if (!relative->isEmpty() && spelled.endsWith(u'/')) result += u'/';
    return result;
}

bool KansioLoytyy(const QString& path) {
    QString folder = path;
    if (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    if (folder.isEmpty()) return false;
    if (QFileInfo(folder).isDir()) return true;
    const QString spelled = resolveOwnDriveCase(folder);
    return spelled != folder && QFileInfo(spelled).isDir();
}

QString OmanKoneenPolku(const QString& path, QString& driveLetter) {
    if (!EtaPalvelu) return path;
    const QString root = clientDriveRoot();
    if (path.isEmpty()) return root;
    const char16_t first = path.at(0).toLower().unicode();
    if (first >= u'c' && first <= u'z') {
        driveLetter = QString(QChar(first)).toUpper();
        // Only a colon right after the letter makes a drive path; "Tiedot"
        // or "cabc:x" are names, not drives, and must not get the root
        // spliced into them.
        if (path.size() < 2 || path.at(1) != u':') return path;
        QString rest = path.mid(2);
        rest.replace(u'\\', u'/');
        if (!rest.startsWith(u'/')) rest.prepend(u'/');
        return root + driveLetter + rest;
    }
    driveLetter = path.mid(root.size(), 1).toUpper();
    return path;
}

QString ownComputerOnlyMessage() {
    if (kx::core::englishEdition()) {
        return QStringLiteral("You can select only a folder in your own computer.") + kCrLf2 +
               QStringLiteral(
                   "Select a folder or file from a row with a text like 'C .. <name "
                   "of your own computer>'");
    }
    return QStringLiteral("Voit valita etäkonetta käytettäessä vain oman koneen kansion.") +
           kCrLf2 + QStringLiteral("Oman koneen kansion nimi C:\\ on etäyhteyttä käytettäessä ") +
           clientDriveRoot() + QStringLiteral("C/");
}

QString programFileTypeMessage() {
    if (kx::core::englishEdition()) {
        return QStringLiteral(
            "Please, use only one of the following file extensions: .pdf, .xls or .txt");
    }
    return QStringLiteral(
        "Käytä vain jotakin seuraavista tiedostotunnisteista: .pdf, .xls tai .txt");
}

bool TarkistaTulostustiedosto(const QString& path) {
    if (EtaPalvelu) {
        // Not only the beginning of the text counts: "..", a symbolic link or
        // a name that is no drive could still lead onto the server.
        if (ownComputerPath(path)) return true;
        inform(ownComputerOnlyMessage());
        return false;
    }
    const QString ending = path.right(4).toLower();
    for (const char16_t* type : kProgramFileTypes) {
        if (ending == QStringView(type)) {
            inform(programFileTypeMessage());
            return false;
        }
    }
    return true;
}

bool TarkistaKansio(QString& definition, QString& driveRoot, QString& folder) {
    if (!EtaPalvelu) return true;
    const QString root = clientDriveRoot();
    if (definition.isEmpty()) definition = root + QStringLiteral("C/");

    const bool onOwnComputer = TarkistaTulostustiedosto(definition);
    QString letter;
    definition = OmanKoneenPolku(definition, letter);
    driveRoot = ownDriveRoot(letter);

    if (!onOwnComputer && !driveReachable(letter, driveRoot)) {
        noConnection(driveRoot);
        letter = QStringLiteral("C");
        driveRoot = ownDriveRoot(letter);
        definition = driveRoot;
        if (!driveReachable(letter, driveRoot)) {
            noConnection(driveRoot);
            return false;
        }
    }

    if (definition.endsWith(u'/')) definition += u'*';
    folder = kx::core::KansioPolusta(definition);

    if (!driveReachable(letter, driveRoot)) {
        inform(QStringLiteral("Kansiomääritys ") + driveRoot +
               QStringLiteral(" on virheellinen tai puuttuu tai oman koneen levyasemiin ei "
                              "saatu yhteyttä.") +
               kCrLf2 + hint());
        return false;
    }
    if (folder.isEmpty()) {
        inform(QStringLiteral("Kansiomääritys on virheellinen tai puuttuu.") + kCrLf2 + hint());
        return false;
    }
    if (!KansioLoytyy(folder)) {
        inform(QStringLiteral("Kansiomääritys ") + folder +
               QStringLiteral(" on virheellinen, kansiota ei löydy tai oman koneen "
                              "levyasemiin ei saatu yhteyttä.") +
               kCrLf2 + hint());
        return false;
    }
    // A folder that exists but lies outside the user's drives ("<root>/C/../..",
    // a link to the server's folders) must not be written into.
    if (!ownComputerPath(folder)) {
        if (onOwnComputer) inform(ownComputerOnlyMessage());
        return false;
    }
    // The caller writes with these texts, so they get the file system's
    // spelling of the names the user typed in another case.
    definition = resolveOwnDriveCase(definition);
    folder = resolveOwnDriveCase(folder);
    return true;
}

}  // namespace kx::runtime
