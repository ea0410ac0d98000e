#include "runtime/file_browser_rules.h"

#include "core/files.h"
#include "runtime/remote_drives.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kx::runtime {

namespace {

struct TypeRow {
    std::vector<const char16_t*> extensions;
    int image;
    const char16_t* text;
};

// The first matching row wins.
const std::vector<TypeRow>& typeRows() {
    static const std::vector<TypeRow> rows = {
        {{u"bmp", u"gif", u"png", u"jpg", u"tif", u"tiff", u"eps", u"ico", u"psd", u"wmf"},
         1,
         u"Kuva"},
        {{u"exe", u"dll", u"com", u"ocx"}, 3, u"Sovellus"},
        {{u"hlp", u"chm"}, 4, u"Ohje"},
        {{u"pdf"}, 5, u"Pdf -tiedosto"},
        {{u"txt", u"csv"}, 6, u"Teksti"},
        {{u"xls", u"ods"}, 7, u"Taulukko"},
        {{u"zip"}, 8, u"Sovellus"},
        {{u"doc", u"odt", u"docx", u"rtf"}, 2, u"Tekstiasiakirja"},
    };
    return rows;
}

// Files that run, install or change the user's computer when opened; they are
// never handed to a window as an import or attachment. In ascending order of
// their codes; "VB" and "WS" are followed by two blanks so that their
// descriptions stand where the longer codes' do.
constexpr std::array<const char16_t*, 36> kRefusedTypes = {
    u"BAT Batch file",
    u"BIN Binary file",
    u"CMD Command script",
    u"COM MS-DOS program",
    u"CPL Control panel extension",
    u"DLL Dynamic link library",
    u"EXE Executable",
    u"GADGET Windows gadget",
    u"INF1 Setup information",
    u"INS Internet communication settings",
    u"INX Installation script",
    u"ISU Uninstallation script",
    u"JOB Scheduled task",
    u"JSE Encoded JScript file",
    u"LNK Shortcut",
    u"MSC Management console document",
    u"MSI Windows installer package",
    u"MSP Windows installer patch",
    u"MST Windows installer transform",
    u"OCX ActiveX control",
    u"PAF Portable application installer",
    u"PIF Program information file",
    u"PS1 PowerShell script",
    u"REG Registry entries",
    u"RGS Registry script",
    u"SCR Screen saver file",
    u"SCT Windows script component",
    u"SHB Document shortcut",
    u"SHS Shell scrap object",
    u"U3P U3 application",
    u"VB  VBScript file",
    u"VBE Encoded VBScript file",
    u"VBS VBScript file",
    u"VBSCRIPT Visual Basic script",
    u"WS  Windows script",
    u"WSF Windows script file",
};

constexpr std::array<int, 5> kEventBreaks = {40, 200, 800, 3200, 12800};

}  // namespace

FileTypeInfo fileTypeOf(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return {2, QStringLiteral("Tiedosto")};
    const QString extension = fileName.mid(dot + 1).toLower();
    for (const TypeRow& row : typeRows()) {
        for (const char16_t* candidate : row.extensions) {
            if (extension == QStringView(candidate))
                return {row.image, QString::fromUtf16(row.text)};
        }
    }
    return {2, extension.toUpper() + QStringLiteral(" -tiedosto")};
}

QString fileImageKey(int image) {
    static const std::array<const char*, 8> keys = {"bmp", "default", "exe", "hlp",
                                                    "pdf", "txt",     "xls", "zip"};
    if (image < 1 || image > 8) return QStringLiteral("default");
    return QString::fromLatin1(keys[image - 1]);
}

QString refusedFileType(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return {};
    const QString extension = fileName.mid(dot + 1).toUpper();
    if (extension.isEmpty()) return {};
    for (const char16_t* entry : kRefusedTypes) {
        const QStringView text(entry);
        if (extension.size() <= text.size() && text.left(extension.size()) == extension)
            return text.toString();
    }
    return {};
}

QString refusedFileMessage(const QString& typeText, const QString& entry) {
    return QStringLiteral("Tätä tiedostoa ei voi valita. Tiedostotyyppi: ") + typeText +
           QStringLiteral(" (") + entry + u')';
}

QString KokoTekstina(qint64 size, const QLocale& locale) {
    if (size == 0) return {};
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString digits = grouped.toString(size);
    // Sizes of a gigabyte and more are longer than twelve characters; they
    // keep all their digits rather than lose the leading ones.
    return digits.size() >= 12 ? digits : QString(12 - digits.size(), u' ') + digits;
}

QStringList GetVolInfo(const QString& clientRoot) {
    QStringList letters;
    if (clientRoot.isEmpty()) return letters;
    for (char16_t c = u'C'; c <= u'Z'; ++c) {
        const QString letter(QChar{c});
        const QString root = ownDriveRoot(letter);
        if (QDir(root).isReadable() && QFileInfo(root).isDir()) letters << letter;
    }
    return letters;
}

std::vector<FolderEntry> listFolderEntries(const QString& folder) {
    std::vector<FolderEntry> entries;
    QString path = folder;
    if (!path.endsWith(u'/')) path += u'/';
    const bool ownDrive = ownComputerPath(path).has_value();
    const QFileInfoList infos =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        if (info.isSymLink() && ownDrive && !ownComputerPath(info.absoluteFilePath())) continue;
        FolderEntry entry;
        entry.name = info.fileName();
        entry.isFolder = info.isDir();
        entry.size = entry.isFolder ? 0 : info.size();
        entry.modified = info.lastModified();
        entries.push_back(std::move(entry));
    }
    return entries;
}

QStringList folderSearchKeys(const QString& folderName, const QString& clientRoot) {
    const QStringList parts = folderName.mid(clientRoot.size()).toUpper().split(u'/');
    QStringList keys;
    QString key = clientRoot;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        key += parts.at(i) + u'/';
        keys << key;
    }
    QString last = parts.last();
    if (!last.endsWith(u'/')) last += u'/';
    keys << last;
    return keys;
}

bool isEventBreak(int fileCount) {
    return std::find(kEventBreaks.begin(), kEventBreaks.end(), fileCount) != kEventBreaks.end();
}

int clampBorder(int x, int innerWidth, int margin) {
    // In a window too narrow for both margins the tree keeps its own.
    return std::max(margin, std::min(x, innerWidth - margin));
}

SortChoice headerClicked(int column, SortMemory& memory) {
    SortChoice choice;
    choice.column = column == 4 ? 5 : column;
    if (column < 1 || column > 4) return choice;
    choice.descending = memory[column] == 1;
    memory[column] = choice.descending ? 2 : 1;
    return choice;
}

QStringList fileTypeChoices() {
    return {QStringLiteral("Kaikki (*.*)"),    QStringLiteral("Html (*.html)"),
            QStringLiteral("Kuvat (*.bmp)"),   QStringLiteral("Kuvat (*.gif)"),
            QStringLiteral("Kuvat (*.jpg)"),   QStringLiteral("Pdf (*.pdf)"),
            QStringLiteral("Pakatut (*.zip)"), QStringLiteral("Tekstit (*.txt)"),
            QStringLiteral("Tekstit (*.csv)"), QStringLiteral("Xml (*.xml)")};
}

bool fitsFileTypeChoice(const QString& fileName, const QString& choice) {
    const int open = choice.lastIndexOf(u'(');
    const int close = choice.lastIndexOf(u')');
    if (open < 0 || close < open) return true;
    const QString pattern = choice.mid(open + 1, close - open - 1).trimmed();
    // "*.*" means every file, also one without an extension.
    if (pattern.isEmpty() || pattern == u"*.*" || pattern == u"*") return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

}  // namespace kx::runtime
