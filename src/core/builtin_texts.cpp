#include "core/builtin_texts.h"

#include "core/context.h"
#include "core/files.h"
#include "platform/error.h"

#include <QFileInfo>

#include <array>

namespace kx::core {

namespace {

struct MenuText {
    const char16_t* fileName;  // the name the text stands in for
    const char16_t* dataFile;  // below data/builtin/menus/
};

constexpr std::array<MenuText, MainMenuCount> kMenus = {{
    {u"Menu1.txt", u"invoicing/Menu1.txt"},
    {u"Menu1.txt", u"bookkeeping/Menu1.txt"},
    {u"Menu2.txt", u"invoicing/Menu2.txt"},
}};

struct Texts {
    bool loaded = false;
    QStringList forms;  // by the index of builtInFormNames()
    QStringList menus;  // by menu index
};

Texts& texts() {
    static Texts t;
    return t;
}

QString formFile(const QString& dataFolder, const QString& name) {
    return dataFolder + QStringLiteral("builtin/forms/") + name;
}

QString menuFile(const QString& dataFolder, int index) {
    return dataFolder + QStringLiteral("builtin/menus/") +
           QString::fromUtf16(kMenus[index].dataFile);
}

// The whole file; with strict a missing or unreadable one throws, otherwise
// it gives the empty text.
QString readBuiltIn(const QString& path, bool strict) {
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (!strict) return {};
        throw kx::platform::Error(
            kx::platform::errc::FileNotFound,
            (kx::platform::englishTexts() ? QStringLiteral("Built-in definition missing: ")
                                          : QStringLiteral("Sisäinen määrittely puuttuu: ")) +
                path);
    }
    try {
        return readTextFile(path);
    } catch (const kx::platform::Error&) {
        if (strict) throw;
        return {};
    }
}

Texts load(const QString& dataFolder, bool strict) {
    Texts t;
    for (const QString& name : builtInFormNames())
        t.forms << readBuiltIn(formFile(dataFolder, name), strict);
    for (int i = 0; i < MainMenuCount; ++i) t.menus << readBuiltIn(menuFile(dataFolder, i), strict);
    t.loaded = true;
    return t;
}

const Texts& loaded() {
    Texts& t = texts();
    if (!t.loaded) t = load(shippedDataFolder(), false);
    return t;
}

}  // namespace

const QStringList& builtInFormNames() {
    static const QStringList names = {
        QStringLiteral("Company.fld"),
        QStringLiteral("Customers.fld"),
        QStringLiteral("Delivery_addresses.fld"),
        QStringLiteral("Products.fld"),
        QStringLiteral("Invoices.fld"),
        QStringLiteral("Currencies.fld"),
        QStringLiteral("Company_bk.fld"),
        QStringLiteral("Departments_bk.fld"),
        QStringLiteral("RecurringTransactions_bk.fld"),
        QStringLiteral("TransactionTypes_bk.fld"),
        QStringLiteral("Import_def.fld"),
        QStringLiteral("Import_to_fields.fld"),
        QStringLiteral("dictionary.fld"),
    };
    return names;
}

QString fldText(const QString& pathOrName) {
    const QString name = TiedostonimiPolusta(pathOrName).toLower();
    if (name.isEmpty()) return {};
    const QStringList& names = builtInFormNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].toLower() == name) return loaded().forms.value(i);
    return {};
}

QString txtMainMenu(int index) {
    if (index < 0 || index >= MainMenuCount) return {};
    return loaded().menus.value(index);
}

QString txtMainMenuFileName(int index) {
    if (index < 0 || index >= MainMenuCount) return {};
    return QString::fromUtf16(kMenus[index].fileName);
}

void loadBuiltInTexts(const QString& dataFolder) {
    const QString folder = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    texts() = load(folder, true);
}

}  // namespace kx::core
