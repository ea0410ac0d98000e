#include "payroll/income_types.h"

#include "core/context.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

// In the two termination entries the blank before "päätt." is a no-break
// space, so the cut texts keep their words together.
const QString kNbsp = QString(QChar(0xA0));

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool numbered(const QString& entry) {
    if (entry.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!entry[i].isDigit()) return false;
    return true;
}

}  // namespace

const QStringList& tulolajiKoodit() {
    static const QStringList list{
        QString(),
        u"208 Irtisanomisajan korvaus"_s,
        u"210 Kokouspalkkio"_s,
        u"214 Luentopalkkio"_s,
        u"217 Odotusajan korvaus"_s,
        u"226 Työs. perustuva osakeanti"_s,
        u"229 Vah.k."_s + kNbsp + u"päätt. ja lom.til"_s,
        u"231 Vapaaeht. korv."_s + kNbsp + u"päätt.til"_s,
        u"233 Voittopalkkio"_s,
        QString(),
        u"308 Hallintoelimen palkkio"_s,
        u"313 Käyttökorvaus ansiotuloa"_s,
        u"314 Käyttökorvaus pääomatuloa"_s,
        u"316 Muu veronalainen ansiotulo"_s,
        u"327 Perhehoitajan kust korvaus"_s,
        u"329 Perhepäiväh. kust korvaus"_s,
        u"332 Pääomatuloa oleva suoritus"_s,
        u"336 Työkorvaus"_s,
    };
    return list;
}

QStringList readTulolajiLuettelo(const QString& path) { return readLines(path); }

const QStringList& tulolajiLuettelo() {
    static const QStringList list =
        readTulolajiLuettelo(core::shippedDataFolder() + u"payroll/tulolajit.txt"_s);
    return list;
}

const QStringList& ammattiluokitusLuettelo() {
    static const QStringList list =
        readLines(core::shippedDataFolder() + u"payroll/ammattiluokitus.txt"_s);
    return list;
}

QString haeTulolaji(const QStringList& luettelo, const QString& code) {
    for (const QString& entry : luettelo)
        if (numbered(entry) && entry.contains(code, Qt::CaseInsensitive)) return entry;
    return code + u" Määrittelemätön tulolajikoodi"_s;
}

QString haeTulolaji(const QString& code) { return haeTulolaji(tulolajiLuettelo(), code); }

QString payRowToolTip(const QStringList& luettelo, int col, const QString& cell) {
    if (col == 4) return u"Palkkalajin haku luettelosta = Control-Enter"_s;
    if (col != 6) return {};
    const QString code = cell.left(3);
    if (code.trimmed().isEmpty()) return u"Tulolajin haku luettelosta = Control-Enter"_s;
    QString tip = haeTulolaji(luettelo, code.trimmed()).left(64);
    const QString rest = cell.mid(3);
    if (rest == u"512")
        tip += u" - 512 Takaisinperintä, netto"_s;
    else if (rest == u"359")
        tip += u" - 359 Perusteeton etu"_s;
    return tip;
}

std::vector<IncomeTypeCode> readTulolajiKoodisto(const QString& path) {
    std::vector<IncomeTypeCode> codes;
    const QStringList lines = readLines(path);
    // The first line is the heading; quotation marks mean nothing here.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        if (fields.size() < 2) continue;
        codes.push_back({fields[0], fields[1]});
    }
    return codes;
}

const std::vector<IncomeTypeCode>& tulolajiKoodisto() {
    static const std::vector<IncomeTypeCode> codes =
        readTulolajiKoodisto(core::shippedDataFolder() + u"payroll/tulolajikoodisto.csv"_s);
    return codes;
}

}  // namespace kx::payroll
