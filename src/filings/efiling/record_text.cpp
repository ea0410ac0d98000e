#include "filings/efiling/record_text.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/atomic_file.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "runtime/remote_drives.h"
#include "runtime/service_settings.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

namespace ui = kx::platform::ui;
namespace report = kx::platform::report;
using platform::Money;

FieldTable parseFieldTable(const QString& form, const QString& text) {
    FieldTable table;
    table.form = form;
    bool rows = true;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(u'#') || line.trimmed().isEmpty()) continue;
        if (line.trimmed() == u"[ei riviä]") {
            rows = false;
            continue;
        }
        table.entries << line;
        if (rows) ++table.rowEntries;
    }
    return table;
}

QString shippedEfilingText(const QString& fileName) {
    const QString path = core::shippedDataFolder() + u"efiling/"_s + fileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(platform::errc::FileNotFound, u"Tiedostoa ei löydy: "_s + path);
    return QString::fromUtf8(file.readAll());
}

FieldTable loadFieldTable(const QString& form) {
    return parseFieldTable(form, shippedEfilingText(form + u".txt"_s));
}

RecordGrid AlustaTaulukkoTA_ALV(const FieldTable& table) {
    RecordGrid grid;
    for (int i = 0; i < table.rowEntries && i < table.entries.size(); ++i) {
        const QString& entry = table.entries[i];
        RecordRow row;
        row.code = entry.left(3).trimmed();
        if (row.code.isEmpty())
            row.hidden = true;
        else
            row.description = entry.mid(4).trimmed();
        grid << row;
    }
    return grid;
}

void ClearSpread(RecordGrid& grid) {
    for (RecordRow& row : grid) row.value.clear();
}

void siistiTaulukko(RecordGrid& grid) {
    for (RecordRow& row : grid) row.hidden = row.value.isEmpty();
}

bool AmountCodes::contains(const QString& code) const {
    if (keptAsTyped.contains(code)) return false;
    return code.size() == 3 && code >= from && code <= to;
}

QString recordAmount(Money amount) {
    // toText is locale-free ("-1234.50"); the tax administration reads a comma.
    return amount.rounded(2, platform::Rounding::HalfEven).toText(2).replace(u'.', u',');
}

Money recordValueAmount(const QString& value) {
    QString plain = value;
    plain.remove(u' ').remove(QChar(0x00A0));
    if (!plain.contains(u'.'))
        if (const std::optional<Money> own = Money::parse(plain.replace(u',', u'.'))) return *own;
    return core::TekstiRahaksi(value);
}

const AmountCodes& vatAmountCodes() {
    static const AmountCodes codes{
        u"301"_s, u"399"_s, {u"332"_s, u"333"_s, u"334"_s, u"335"_s, u"336"_s, u"337"_s}};
    return codes;
}

QString HaeDataALV(const RecordGrid& grid) { return HaeData(grid, true, vatAmountCodes(), true); }

QString recordText(const RecordGrid& rows, const QString& lineEnd, bool keepEmptyValues) {
    QStringList lines;
    for (const RecordRow& row : rows) {
        if (row.code.isEmpty() || (row.value.isEmpty() && !keepEmptyValues)) continue;
        lines << row.code + u':' + row.value;
    }
    return lines.join(lineEnd);
}

bool isWholeRecord(const QString& text, const QString& recordId) {
    QStringList lines = QString(text).remove(u'\r').split(u'\n');
    return lines.size() >= 2 && lines.first() == u"000:"_s + recordId && lines.last() == u"999:1";
}

void writeRecordFile(const QString& path, const QString& text) {
    if (text.isEmpty()) {
        platform::writeFileAtomically(path, QByteArray());
        return;
    }
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\n', u"\r\n"_s);
    platform::writeFileAtomically(path, platform::encodeWindows1252(lines + u"\r\n"_s));
}

QString recordFilePath(const QString& stored, const QString& defaultName) {
    QString name = stored.trimmed();
    name.replace(u'\\', u'/');
    return core::TyoPolku(name.isEmpty() ? defaultName : name);
}

QString HaeData(const RecordGrid& grid, bool takesPart, const AmountCodes& amounts,
                bool skipEmptyCode) {
    if (!takesPart) return {};
    QString text;
    for (const RecordRow& row : grid) {
        if (row.value.isEmpty()) continue;
        if (skipEmptyCode && row.code.isEmpty()) continue;
        const QString value =
            amounts.contains(row.code) ? recordAmount(recordValueAmount(row.value)) : row.value;
        text += row.code + u':' + value + u"\r\n"_s;
    }
    return core::SiistiTeksti(text);
}

QString TyviTieto(const QString& value) {
    if (recordValueAmount(value).isZero()) return u"0"_s;
    QString number = value;
    return number.replace(u',', u'.');
}

CompanyIdentity lueYhtionTiedot(platform::db::Database& db, const QString& programKind) {
    QString table, name, id;
    if (programKind == u"PALKA") {
        table = u"Yhtio"_s;
        name = u"Nimi"_s;
        id = u"LYTunnus"_s;
    } else if (programKind == u"KIRJA") {
        table = u"[Määrittelyt]"_s;
        name = u"Yhtiön nimi"_s;
        id = u"YTunnus"_s;
    } else {
        return {};
    }
    platform::db::Recordset rs = db.openRecordset(u"SELECT * FROM "_s + table,
                                                  platform::db::RecordsetType::Snapshot);
    if (rs.eof()) return {};
    auto text = [&rs](const QString& field) { return core::KentanArvo(rs, field, 10).toText(); };
    return {true, text(name), text(id), text(u"Yhteyshenkilo"_s), text(u"Puhelin"_s)};
}

QStringList FillRptFormulas(const CompanyIdentity& company, const QString& recordText) {
    QStringList formulas(4);
    if (company.found) {
        // Apostrophes leave the names as they always have; every text goes
        // to the report as a literal, so no value can be read as a formula.
        auto plain = [](QString text) { return report::formulaText(text.remove(u'\'')); };
        formulas[0] = u"Yhtionimi="_s + plain(company.name);
        formulas[1] = u"Ytunnus="_s + report::formulaText(company.businessId);
        formulas[2] = u"Yhteyshenkilo="_s + plain(company.contact);
        formulas[3] = u"Puhelin="_s + plain(company.phone);
    }
    static const QStringList quoted{u"010"_s, u"050"_s, u"052"_s, u"053"_s,
                                    u"054"_s, u"055"_s, u"056"_s, u"057"_s};
    static const QStringList employerAmounts{u"601"_s, u"602"_s, u"603"_s, u"605"_s, u"606"_s,
                                             u"607"_s, u"608"_s, u"609"_s, u"610"_s};
    QString letter;
    for (const QString& line : recordText.split(u"\r\n"_s)) {
        const qsizetype colon = line.indexOf(u':');
        const QString code = colon < 0 ? line : line.left(colon);
        QString value = colon < 0 ? QString() : line.mid(colon + 1);
        if (const qsizetype next = value.indexOf(u':'); next >= 0) value.truncate(next);
        if (code == u"000") {
            if (value == u"VSRALVKV")
                letter = u"A"_s;
            else if (value == u"VSRTASKV")
                letter = u"T"_s;
            continue;
        }
        if (code == u"999") {
            letter.clear();
            continue;
        }
        if (letter.isEmpty()) continue;
        if (quoted.contains(code))
            formulas << letter + code + u'=' + report::formulaText(value);
        else if (letter == u"A" && code.size() == 3 && code >= u"301" && code <= u"320")
            formulas << u"A"_s + code + u'=' + TyviTieto(value);
        else if (letter == u"T" && employerAmounts.contains(code))
            formulas << u"T"_s + code + u'=' + TyviTieto(value);
    }
    return formulas;
}

QString missingSoftwareCodeNotice(const QString& recordText) {
    for (const QString& line : QString(recordText).remove(u'\r').split(u'\n'))
        if (line.startsWith(u"014:"_s) && !line.mid(4).trimmed().isEmpty()) return {};
    const QString place = runtime::serviceSettingPlace(u"Verotiedot"_s, u"OhjelmistonTuottaja"_s);
    if (platform::englishTexts())
        return u"Field 014 (software code) is missing from the file, because the software "
               "producer's business ID is not set. The file cannot be filed with the tax "
               "administration as it is: enter the ID in "_s +
               place + u" and save the file again."_s;
    return u"Tiedostosta puuttuu kenttä 014 (Ohjelmiston koodi), koska ohjelmiston tuottajan "
           "y-tunnusta ei ole merkitty. Tiedostoa ei voi sellaisenaan jättää verohallintoon: "
           "merkitse tunnus kohtaan "_s +
           place + u" ja tallenna tiedosto uudelleen."_s;
}

bool TallennaTiedostoTA_JA_ALV(const QString& text, QString& fileName, const QString& caption,
                               const QString& title) {
    if (text.isEmpty()) {
        ui::MsgBox(u"Tallennettavia tietoja ei löydy."_s, ui::style::Exclamation, caption);
        return false;
    }
    QString checked = fileName;
    QString driveRoot, folderPart;
    if (!runtime::TarkistaKansio(checked, driveRoot, folderPart)) return false;
    fileName = checked;
    const QString folder = core::KansioPolusta(fileName);
    int error = 0;
    if (!folder.isEmpty() && core::TarkistaPolku(folder, error, false) == 0) {
        if (ui::MsgBox(u"Luodaanko uusi kansio: '"_s + folder + u"' ?"_s,
                       ui::style::YesNo | ui::style::Information, title) != ui::answer::Yes)
            return false;
        core::LuoKansio(folder);
    }
    if (core::TiedostoOlemassa(fileName) &&
        ui::MsgBox(u"Poistetaanko entinen tiedosto: "_s + fileName + u"?"_s,
                   ui::style::YesNo | ui::style::Information, title) != ui::answer::Yes)
        return false;
    try {
        platform::writeFileAtomically(fileName, platform::encodeWindows1252(text));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
    return true;
}

}  // namespace kx::filings::efiling
