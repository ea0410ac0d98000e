#include "admin/webtransfer/payroll_sql.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace {

const QString kCrLf = u"\r\n"_s;

// One column definition as the service's company column: without its
// closing comma and AUTO_INCREMENT; a text column defaults to ''.
QString companyColumn(QString line) {
    if (line.endsWith(u',')) line.chop(1);
    if (line.contains(u"VARCHAR"_s)) {
        static const QRegularExpression defaultClause(uR"( DEFAULT ('(?:[^']|'')*'|\S+))"_s);
        line.remove(defaultClause);
        line += u" DEFAULT ''"_s;
    }
    line.remove(u" AUTO_INCREMENT"_s);
    return line;
}

}  // namespace

const std::vector<CodeList>& payrollCodeLists() {
    static const std::vector<CodeList> lists{
        {u"TULOLAJIKOODI"_s,
         u"210 Kokouspalkkio\\r\\n214 Luentopalkkio\\r\\n226 Työsuhteeseen perustuva osakeanti"
         u"\\r\\n233 Voittopalkkio\\r\\n\\r\\n313 Käyttökorvaus ansiotuloa\\r\\n314 "
         u"Käyttökorvaus pääomatuloa\\r\\n316 Muu veronalainen ansiotulo\\r\\n327 Perhehoitajan "
         u"kust korvaus\\r\\n329 Perhepäiväh. kust korvaus\\r\\n332 Pääomatuloa oleva suoritus"
         u"\\r\\n336 Työkorvaus"_s},
        {u"VEROLASKENTATAPA"_s,
         u"KIINTEÄ TULORAJA\\r\\n\\r\\nTYÖKORVAUS EI SOTUA\\r\\nLÄHDEVERO EI SOTUA\\r\\n"
         u"LÄHDEVERO JA SOTU"_s},
        {u"ELAKEJARJESTELMA"_s, u"TYEL\\r\\nMYEL\\r\\nYEL"_s},
        {u"LASKENTATAPA"_s,
         u"TUNTIPALKKA\\r\\nKUUKAUSIPALKKA\\r\\n\\r\\nPROSLISÄ\\r\\nKIINTEÄ\\r\\n\\r\\n"
         u"LOMAPALKKA\\r\\nLOMARAHA\\r\\nLOMAKORVAUS\\r\\n\\r\\nULOSOTTO"_s},
        {u"VEROLLISUUS"_s,
         u"RAHAPALKKA\\r\\n\\r\\nASUNTOETU\\r\\nVAPAA AUTOETU\\r\\nAUTON KÄYTTÖETU\\r\\n"
         u"RAVINTOETU\\r\\nPUHELINETU\\r\\nMUU LUONTOISETU\\r\\n\\r\\nVÄH.ENNEN ENN.PID\\r\\n"
         u"\\r\\nMATKAKORVAUS \\r\\nKILOMETRIKORVAUS\\r\\nKOKOPÄIVÄRAHA\\r\\nOSAPÄIVÄRAHA\\r\\n"
         u"ULKOMAAN PÄIVÄRAHA\\r\\nATERIAKORVAUS\\r\\nMUU VEROTON\\r\\nVERONAL KUST KORVAUS\\r\\n"
         u"\\r\\nMUU PIDÄTYS\\r\\nSAATU PÄIVÄRAHA"_s},
        {u"KTA1"_s, u"KTA TUNTIPALKKA\\r\\nKTA OLOSUHDELISÄ\\r\\nKTA\\r\\nKTA/VUOSILOMA"_s},
        {u"KEVAREKPER"_s,
         u"01=virka-/työsuhde\\r\\n05=toimeksiantosuhde\\r\\n06=perhehoitaja\\r\\n"
         u"07=luottamushenkilö\\r\\n08=omaishoitaja\\r\\n13=eläinlääkärin palkkiot"_s},
        {u"PAATTYMISSYY"_s,
         u"1 = Oma irtisanoutuminen\\r\\n2 = Muu syy\\r\\n3 = Henkilöstä riippuva syy\\r\\n"
         u"4 = Tuotannolliset ja taloudelliset syyt\\r\\n5 = Työsuhteen päättyminen yhteisestä "
         u"sopimuksesta\\r\\n6 = Eläkkeelle siirtyminen\\r\\n7 = Määräaikaisen palvelussuhteen "
         u"päättyminen"_s},
        {u"SUORITUSLAJI"_s,
         u"3 = Osaomistaja\\r\\n4 = Avainhenkilö\\r\\n5 = Ulkomailla asuva vuokratyöntekijä\\r\\n"
         u"6 = Rajakunnassa työskentelevä\\r\\n7 = Ulkomailla työskentelevä\\r\\n8 = Urheilija"
         u"\\r\\n9 = Esiintyvä taiteilija\\r\\n10 = Suomessa enintään 183 päivää"_s},
    };
    return lists;
}

std::optional<QStringList> payrollColumnStatements(const QString& script) {
    const qsizetype at = script.indexOf(u"CREATE TABLE `palkat_yhtio`"_s);
    if (at < 0) return std::nullopt;
    const QStringList lines = script.mid(at).split(kCrLf);
    QStringList statements;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The statement's closing line ends the table's columns; those of
        // the tables after it are not the company's.
        if (line.startsWith(u')')) break;
        if (!line.startsWith(u" `"_s) || line.contains(u"upd_timestamp"_s) ||
            line.contains(u"company_id"_s))
            continue;
        statements << u"ALTER TABLE company ADD COLUMN "_s + companyColumn(line) + u';';
    }
    return statements;
}

std::optional<QString> withPayrollAdditions(const QString& script, const QString& companyInsert) {
    const std::optional<QStringList> columns = payrollColumnStatements(script);
    if (!columns) return std::nullopt;
    QStringList lines{script, QString(),
                      u"DELETE FROM palkat_palkat WHERE palkat_palkat.palkkaid NOT IN (SELECT "
                      u"palkat_erittely.palkkaid FROM palkat_erittely);"_s,
                      QString(), QString()};
    lines << *columns;
    lines << QString() << u"-- company -tauluun palkanlaskennan kentät --"_s << companyInsert
          << QString();
    lines << u"-- codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit INSERT --"_s
          << u"--"_s
          << u"-- Lisätään codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit"_s
          << u"--"_s;
    const std::vector<CodeList>& lists = payrollCodeLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        QString row = u"(1, '"_s + lists[i].name + u"', '"_s + lists[i].text + u"')"_s +
                      (i + 1 == lists.size() ? u';' : u',');
        if (i == 0)
            row = u"INSERT INTO `codes` (`company_id`, `code_name`, `code_text`) VALUES "_s + row;
        lines << row;
    }
    lines << QString()
          << u"-- codes -tauluun palkkalajien, palkansaajien ja palkkojen koodit. Päivitys, jos "
             u"INSERT ei onnistu -"_s
          << u"--"_s;
    for (const CodeList& list : lists)
        lines << u"UPDATE `codes` SET `code_text` = '"_s + list.text + u"' "_s +
                     u"WHERE `company_id` = 1 and code_name = '"_s + list.name + u"';"_s;
    return lines.join(kCrLf) + kCrLf;
}

}  // namespace kx::admin::webtransfer
