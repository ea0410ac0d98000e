#include "shell/program_kinds.h"

#include "core/context.h"
#include "platform/db/database_file.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

const QList<ProgramKind>& programKinds() {
    static const QList<ProgramKind> kinds = {
        {u"KIRJA"_s, u"KIRJA"_s, u"Kirjanpito4700"_s, {}, u"Kirjanpito"_s, false, true},
        {u"LASKU"_s, u"MYYNT"_s, u"Laskut4700"_s, u"Laskut"_s, u"Myyntilaskutus"_s},
        {u"PALKA"_s, u"PALKA"_s, u"Palkat4700"_s, u"Palkat"_s, u"Palkanlaskenta"_s},
        {u"OSTOT"_s, u"OSTOT"_s, u"Ostot4700"_s, u"Ostot"_s, u"Ostoreskontra"_s},
        {u"SOPIM"_s, u"SOPIM"_s, u"Sopimuslaskutus"_s, u"Sopimuslaskut"_s, u"Sopimuslaskutus"_s},
        {u"JASEN"_s, u"JASEN"_s, u"Jäsenrekisteri"_s, u"Jasenrekisteri"_s, u"Jäsenrekisteri"_s},
        // The water kind's settings keep the section they always had; its company
        // files are named for the kind (older folders' files still open: every
        // database of the working folder is a company).
        {u"VESIL"_s, u"VESIL"_s, u"Zavudirezozu"_s, u"Vesilaskut"_s, u"Vesilaskutus"_s},
        {u"VUOKR"_s, u"VUOKR"_s, u"Vuokrat"_s, u"Vuokrat"_s, u"Vuokralaskutus"_s},
        {u"KAUKO"_s, u"KAUKO"_s, u"Kaukolämpölaskutus"_s, u"Kaukolampo"_s, u"Kaukolämpölaskutus"_s},
        // The English editions; their folders are named after the programs.
        {u"INVOI"_s, u"INVOI"_s, u"Invoicing"_s, u"Invoice"_s, u"Invoicing"_s, true},
        {u"BOOKK"_s, u"BOOKK"_s, u"Bookkeeping"_s, {}, u"Bookkeeping"_s, true, true},
        // English kinds that have a default database name but no program of
        // their own yet.
        {u"PAYRO"_s, {}, {}, u"Payroll"_s, {}, true},
        {u"PURCH"_s, {}, {}, u"Purchases"_s, {}, true},
        {u"WATER"_s, {}, {}, u"Water"_s, {}, true},
        {u"RENTA"_s, {}, {}, u"Rent"_s, {}, true},
    };
    return kinds;
}

const ProgramKind* programKind(const QString& code) {
    for (const ProgramKind& kind : programKinds())
        if (kind.code == code) return &kind;
    return nullptr;
}

QString firstFiveLetters(const QString& text) {
    QString upper = text.trimmed().left(5).toUpper();
    upper.replace(u'Ä', u'A');
    return upper;
}

QString kindOfFolderName(const QString& folderName) {
    const QString prefix = firstFiveLetters(folderName);
    if (prefix.size() < 5) return {};
    for (const ProgramKind& kind : programKinds())
        if (!kind.folderPrefix.isEmpty() && kind.folderPrefix == prefix) return kind.code;
    return {};
}

QString settingsSectionOf(const QString& code, const QString& caption) {
    const ProgramKind* kind = programKind(code);
    return kind && !kind->settingsSection.isEmpty() ? kind->settingsSection : caption;
}

QString editionOf(const QString& code) {
    const ProgramKind* kind = programKind(code);
    return kind && kind->english ? u"UK"_s : u"FI"_s;
}

QString databaseSettingKey(const QString& code) {
    return editionOf(code) == u"UK" ? u"Database"_s : u"Tietokanta"_s;
}

QString starterDatabaseName(const QString& code, const QDate& today) {
    const ProgramKind* kind = programKind(code);
    const QString extension = platform::db::databaseExtension();
    if (!kind) return {};
    if (kind->bookkeeping)
        return (kind->english ? u"BK01"_s : u"KP01"_s) + QString::number(today.year()) + extension;
    if (kind->databaseStem.isEmpty()) return {};
    return kind->databaseStem + u"001"_s + extension;
}

QString standardTemplateName(const QString& code) {
    const ProgramKind* kind = programKind(code);
    if (!kind || !kind->bookkeeping) return {};
    return (kind->english ? u"TEMPLATE001"_s : u"MALLI001"_s) +
           platform::db::databaseExtension().toUpper();
}

QString templateDatabasePath(const QString& code) {
    const QString standard = standardTemplateName(code);
    if (!standard.isEmpty())
        return core::shippedDataFolder() + u"templates/"_s + code + u'/' + standard;
    return core::shippedDataFolder() + u"templates/"_s + code + platform::db::databaseExtension();
}

}  // namespace kx::shell
