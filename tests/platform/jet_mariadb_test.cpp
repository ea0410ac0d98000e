// The Jet SQL translator's MariaDB dialect: one row per construct, Jet text
// in, MariaDB text out. The rows follow those of the SQLite dialect
// (jet_sql_test.cpp), then the constructs MariaDB writes in its own way.
// In the expected texts "@C" stands for the text collation clause and "@T"
// for the table options.

#include "common/test_support.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/sql_dialect.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <QLocale>

using kx::platform::Error;
using kx::platform::db::Dialect;
using kx::platform::db::translateJet;

namespace {

struct Row {
    const char* construct;
    const char* jet;
    const char* mariadb;
};

QString toMariadb(const char* jet) {
    return translateJet(QString::fromUtf8(jet), Dialect::MariaDB);
}

QString expanded(const char* expected) {
    QString s = QString::fromUtf8(expected);
    s.replace(QStringLiteral("@C"), QStringLiteral(" COLLATE utf8mb4_uca1400_swedish_nopad_as_ci"));
    s.replace(QStringLiteral("@T"), QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                                                   "COLLATE=utf8mb4_uca1400_swedish_nopad_as_ci"));
    return s;
}

void expectRows(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        try {
            EXPECT_EQ(toMariadb(r.jet), expanded(r.mariadb)) << r.construct;
        } catch (const Error& e) {
            ADD_FAILURE() << r.construct << ": " << e.what();
        }
    }
}

// The program formats with the Finnish locale; Format's names and
// separators are taken from it when the statement is translated.
class FinnishLocale {
  public:
    FinnishLocale() : saved_(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    }
    ~FinnishLocale() { QLocale::setDefault(saved_); }

  private:
    QLocale saved_;
};

const Row kQueries[] = {
    {"plain select", "SELECT * FROM Laskut", "SELECT * FROM `Laskut`"},
    {"bracketed Finnish name", "SELECT * FROM [Päiväkirja]", "SELECT * FROM `Päiväkirja`"},
    {"bracketed name with blank", "SELECT [Laskun tila] FROM Laskut",
     "SELECT `Laskun tila` FROM `Laskut`"},
    {"unbracketed Finnish name", "Select * From Päiväkirja ORDER BY Tosite,Rivi",
     "SELECT * FROM `Päiväkirja` ORDER BY `Tosite`, `Rivi`"},
    {"qualified bracketed column", "SELECT Päiväkirja.[Vienti mk] FROM Päiväkirja",
     "SELECT `Päiväkirja`.`Vienti mk` FROM `Päiväkirja`"},
    {"bang qualifier", "SELECT Laskut!Nimi FROM Laskut", "SELECT `Laskut`.`Nimi` FROM `Laskut`"},
    {"table.* and alias", "SELECT L.*, A.Nimi FROM Laskut AS L, Asiakk A",
     "SELECT `L`.*, `A`.`Nimi` FROM `Laskut` AS `L`, `Asiakk` AS `A`"},
    {"name with a backtick inside", "SELECT [Say `hi`] FROM T", "SELECT `Say ``hi``` FROM `T`"},
    {"alias after AS may be any word", "SELECT MAX(NRO) AS KEY FROM OSTOLASK",
     "SELECT MAX(`NRO`) AS `KEY` FROM `OSTOLASK`"},
    {"alias without blank", "SELECT sum(Maksut_mk)AS Maksut FROM Maksut WHERE LASKU_NRO = 5",
     "SELECT SUM(`Maksut_mk`) AS `Maksut` FROM `Maksut` WHERE `LASKU_NRO` = 5"},
    {"date literal", "SELECT * FROM Palkat WHERE Maksupv = #01/31/2024#",
     "SELECT * FROM `Palkat` WHERE `Maksupv` = '2024-01-31'"},
    {"date literal with time", "SELECT * FROM T WHERE D < #01/31/2024 13:05:00#",
     "SELECT * FROM `T` WHERE `D` < '2024-01-31 13:05:00'"},
    {"date literal with time, no seconds, PM", "SELECT * FROM T WHERE D < #1/31/2024 1:05 PM#",
     "SELECT * FROM `T` WHERE `D` < '2024-01-31 13:05:00'"},
    {"ISO and day-first literals", "SELECT * FROM T WHERE D = #2024-01-31# OR D <= #31/12/2099#",
     "SELECT * FROM `T` WHERE `D` = '2024-01-31' OR `D` <= '2099-12-31'"},
    {"date range",
     "SELECT Tiedosto FROM OSTOLASK WHERE Tiedosto LIKE 'MSG*' AND Paivays >= #01/05/2024# AND "
     "Paivays <= #02/05/2024#",
     "SELECT `Tiedosto` FROM `OSTOLASK` WHERE `Tiedosto` LIKE 'MSG%'@C AND `Paivays` >= "
     "'2024-01-05' AND `Paivays` <= '2024-02-05'"},
    {"Like with a leading star", "SELECT Nimike FROM Laskutusrivit WHERE Nimike LIKE '*kahvi*'",
     "SELECT `Nimike` FROM `Laskutusrivit` WHERE `Nimike` LIKE '%kahvi%'@C"},
    {"Not Like with # and a list is a regular expression",
     "SELECT * FROM T WHERE N Not Like 'a?#[!x-z]*'",
     "SELECT * FROM `T` WHERE `N` NOT REGEXP '(?s)^a.[0-9][^x-z].*(?!.)'@C"},
    {"Like with a date", "SELECT * FROM Laskut WHERE Paivays Like #12/31/2003#",
     "SELECT * FROM `Laskut` WHERE `Paivays` = '2003-12-31'"},
    {"UCASE Like", "SELECT Nimi FROM Asiakk WHERE UCASE(Nimi) LIKE 'ÄI*' ORDER BY Nimi",
     "SELECT `Nimi` FROM `Asiakk` WHERE UPPER(`Nimi`) LIKE 'ÄI%'@C ORDER BY `Nimi`"},
    {"& concatenation with a literal never gives Null",
     "SELECT Nimi & ' ' & Osoite AS Koko FROM Asiakk",
     "SELECT CONCAT_WS('', `Nimi`, ' ', `Osoite`) AS `Koko` FROM `Asiakk`"},
    {"& of columns keeps Null & Null as Null", "SELECT A & B FROM T",
     "SELECT IF(COALESCE(`A`, `B`) IS NULL, NULL, CONCAT_WS('', `A`, `B`)) FROM `T`"},
    {"& binds looser than +", "SELECT A + B & C FROM T",
     "SELECT IF(COALESCE(`A` + `B`, `C`) IS NULL, NULL, CONCAT_WS('', `A` + `B`, `C`)) FROM `T`"},
    {"True is -1", "SELECT * FROM T WHERE Suljettu = True",
     "SELECT * FROM `T` WHERE `Suljettu` = -1"},
    {"False is 0", "UPDATE T SET Suljettu = False", "UPDATE `T` SET `Suljettu` = 0"},
    {"TOP n", "SELECT TOP 5 * FROM Laskut ORDER BY Laskunro DESC",
     "SELECT * FROM `Laskut` ORDER BY `Laskunro` DESC LIMIT 5"},
    {"DISTINCT", "Select DISTINCT Tuoteryhm From Tuotteet ORDER BY Tuoteryhm",
     "SELECT DISTINCT `Tuoteryhm` FROM `Tuotteet` ORDER BY `Tuoteryhm`"},
    {"DISTINCTROW", "SELECT DISTINCTROW Laskut.* FROM Laskut", "SELECT `Laskut`.* FROM `Laskut`"},
    {"UNION with ORDER BY", "SELECT Nimi FROM Asiakk UNION SELECT Nimi FROM OASIAKK ORDER BY Nimi",
     "SELECT `Nimi` FROM `Asiakk` UNION SELECT `Nimi` FROM `OASIAKK` ORDER BY `Nimi`"},
    {"UNION ALL of parenthesised selects", "(SELECT A FROM T) UNION ALL (SELECT A FROM U)",
     "SELECT `A` FROM `T` UNION ALL SELECT `A` FROM `U`"},
    {"TOP inside a UNION stands in parentheses", "SELECT TOP 1 A FROM T UNION SELECT A FROM U",
     "(SELECT `A` FROM `T` LIMIT 1) UNION SELECT `A` FROM `U`"},
    {"a member with its own ORDER BY", "(SELECT A FROM T ORDER BY A) UNION SELECT B FROM U",
     "(SELECT `A` FROM `T` ORDER BY `A`) UNION SELECT `B` FROM `U`"},
    {"GROUP BY, SUM and HAVING",
     "SELECT MAKSUT.PANKKI AS TILI, -1*SUM(MAKSUT.MAKSUT_MK) AS YHT FROM MAKSUT GROUP BY "
     "MAKSUT.PANKKI HAVING SUM(MAKSUT.MAKSUT_MK)<>0",
     "SELECT `MAKSUT`.`PANKKI` AS `TILI`, -1 * SUM(`MAKSUT`.`MAKSUT_MK`) AS `YHT` FROM `MAKSUT` "
     "GROUP BY `MAKSUT`.`PANKKI` HAVING SUM(`MAKSUT`.`MAKSUT_MK`) <> 0"},
    {"MONTH grouped, bracketed argument",
     "SELECT MONTH([Päiväys]) AS Kk, COUNT([Vienti nro]) AS Lkm FROM Päiväkirja WHERE Tosite > -1 "
     "AND Päiväys >= #1/1/2024# GROUP BY MONTH(Päiväys)",
     "SELECT MONTH(`Päiväys`) AS `Kk`, COUNT(`Vienti nro`) AS `Lkm` FROM `Päiväkirja` WHERE "
     "`Tosite` > -1 AND `Päiväys` >= '2024-01-01' GROUP BY MONTH(`Päiväys`)"},
    {"YEAR", "SELECT DISTINCT MAKSUPV FROM PALKAT WHERE YEAR(Maksupv) >= 2023",
     "SELECT DISTINCT `MAKSUPV` FROM `PALKAT` WHERE YEAR(`Maksupv`) >= 2023"},
    {"COUNT(*), MAX and COUNT DISTINCT",
     "SELECT COUNT(*), MAX(paivays), COUNT(DISTINCT A) FROM laskut",
     "SELECT COUNT(*), MAX(`paivays`), COUNT(DISTINCT `A`) FROM `laskut`"},
    {"MIN, AVG, FIRST, LAST", "SELECT MIN(A), AVG(A), FIRST(A), LAST(A) FROM T",
     "SELECT MIN(`A`), AVG(`A`), SUBSTRING_INDEX(GROUP_CONCAT(`A` SEPARATOR 0x1F), 0x1F, 1), "
     "SUBSTRING_INDEX(GROUP_CONCAT(`A` SEPARATOR 0x1F), 0x1F, -1) FROM `T`"},
    {"arithmetic in parentheses", "SELECT (max(ark_tunnus) + 1) as tositenro FROM maksut",
     "SELECT (MAX(`ark_tunnus`) + 1) AS `tositenro` FROM `maksut`"},
    {"division is floating", "SELECT A / 2, A / B, A / 2.5 FROM T",
     "SELECT `A` / 2e0, `A` / CAST(`B` AS DOUBLE), `A` / 2.5e0 FROM `T`"},
    {"integer division and Mod round their operands, power",
     "SELECT A \\ 2, A Mod 3, A ^ 2, 7.5 \\ B FROM T",
     "SELECT ROUND(`A`) DIV 2, ROUND(`A`) MOD 3, POWER(`A`, 2), ROUND(7.5) DIV ROUND(`B`) FROM "
     "`T`"},
    {"unary minus binds looser than ^", "SELECT -2 ^ 2", "SELECT -POWER(2, 2)"},
    {"double minus keeps apart", "SELECT - -A FROM T", "SELECT -(-`A`) FROM `T`"},
    {"precedence kept by parentheses", "SELECT (A + B) * C, A + B * C FROM T",
     "SELECT (`A` + `B`) * `C`, `A` + `B` * `C` FROM `T`"},
    {"date arithmetic with a literal",
     "SELECT #1/31/2024# + 30, D - #1/1/2024#, #1/31/2024# - 1.5 FROM T",
     "SELECT DATE_ADD('2024-01-31', INTERVAL 30 DAY), TIMESTAMPDIFF(SECOND, '2024-01-01', `D`) / "
     "86400e0, TIMESTAMPADD(SECOND, -ROUND(1.5 * 86400), '2024-01-31') FROM `T`"},
    {"+ with a text literal joins texts", "SELECT 'a' + N, '5' + 1 FROM T",
     "SELECT CONCAT('a', `N`), '5' + 1 FROM `T`"},
    {"text literal compared ignores case", "SELECT * FROM Viitetapahtumat WHERE Pankkitili > ''",
     "SELECT * FROM `Viitetapahtumat` WHERE `Pankkitili` > ''@C"},
    {"text literal on the left", "SELECT * FROM T WHERE 'x' = N",
     "SELECT * FROM `T` WHERE 'x'@C = `N`"},
    {"UCASE criterion", "UCASE(NIMI) = 'MATTI'", "UPPER(`NIMI`) = 'MATTI'@C"},
    {"double-quoted text", "SELECT * FROM T WHERE N = \"O'Brien\"",
     "SELECT * FROM `T` WHERE `N` = 'O''Brien'@C"},
    {"IN list of texts", "SELECT * FROM Tilit WHERE Tilikoodi IN ('201','202') ORDER BY Tilinumero",
     "SELECT * FROM `Tilit` WHERE `Tilikoodi` IN ('201'@C, '202'@C) ORDER BY `Tilinumero`"},
    {"NOT IN list of numbers", "SELECT * FROM T WHERE A NOT IN (1, 2)",
     "SELECT * FROM `T` WHERE `A` NOT IN (1, 2)"},
    {"NOT IN subquery",
     "DELETE FROM KpTilit WHERE Kustannuspaikka NOT IN (SELECT [K-paikka] FROM Kustannuspaikat)",
     "DELETE FROM `KpTilit` WHERE `Kustannuspaikka` NOT IN (SELECT `K-paikka` FROM "
     "`Kustannuspaikat`)"},
    {"scalar subquery",
     "SELECT [Tiliryhmän nimi] As Nimi FROM [Tiliryhmä1] WHERE Tiliryhmä=(SELECT MAX(Tiliryhmä) "
     "FROM Tiliryhmä1)",
     "SELECT `Tiliryhmän nimi` AS `Nimi` FROM `Tiliryhmä1` WHERE `Tiliryhmä` = (SELECT "
     "MAX(`Tiliryhmä`) FROM `Tiliryhmä1`)"},
    {"EXISTS", "SELECT * FROM A WHERE NOT EXISTS (SELECT * FROM B WHERE B.X = A.X)",
     "SELECT * FROM `A` WHERE NOT EXISTS (SELECT * FROM `B` WHERE `B`.`X` = `A`.`X`)"},
    {"BETWEEN dates", "SELECT * FROM T WHERE D BETWEEN #1/1/2024# AND #12/31/2024#",
     "SELECT * FROM `T` WHERE `D` BETWEEN '2024-01-01' AND '2024-12-31'"},
    {"NOT BETWEEN texts", "SELECT * FROM T WHERE N NOT BETWEEN 'a' AND 'k'",
     "SELECT * FROM `T` WHERE `N` NOT BETWEEN 'a'@C AND 'k'@C"},
    {"IS NULL and OR", "SELECT * FROM Tilit WHERE Alvpros = 0 OR Alvpros IS NULL",
     "SELECT * FROM `Tilit` WHERE `Alvpros` = 0 OR `Alvpros` IS NULL"},
    {"Not with parentheses", "SELECT * FROM T WHERE Not (A = 1 Or B = 2) And C Is Not Null",
     "SELECT * FROM `T` WHERE NOT (`A` = 1 OR `B` = 2) AND `C` IS NOT NULL"},
    {"Xor, Eqv and Imp give signed bits", "SELECT A Xor B, A Eqv B, A Imp B FROM T",
     "SELECT CAST((`A`) ^ (`B`) AS SIGNED), CAST(~((`A`) ^ (`B`)) AS SIGNED), CAST(~(`A`) | "
     "(`B`) AS SIGNED) FROM `T`"},
    {"parameter marks pass", "SELECT * FROM Laskut WHERE Laskunro = ? AND Nimi = ?",
     "SELECT * FROM `Laskut` WHERE `Laskunro` = ? AND `Nimi` = ?"},
    {"INNER JOIN", "SELECT * FROM Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum",
     "SELECT * FROM `Laskut` INNER JOIN `Asiakk` ON `Laskut`.`As_Nro` = `Asiakk`.`Asiakasnum`"},
    {"Jet's parenthesised joins",
     "SELECT * FROM (Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum) LEFT JOIN "
     "Ajorivit ON Ajorivit.Lasku_nro = Laskut.Laskunro",
     "SELECT * FROM (`Laskut` INNER JOIN `Asiakk` ON `Laskut`.`As_Nro` = `Asiakk`.`Asiakasnum`) "
     "LEFT JOIN `Ajorivit` ON `Ajorivit`.`Lasku_nro` = `Laskut`.`Laskunro`"},
    {"LEFT OUTER and RIGHT JOIN",
     "SELECT * FROM A LEFT OUTER JOIN B ON A.X = B.X RIGHT JOIN C ON C.Y = B.Y",
     "SELECT * FROM `A` LEFT JOIN `B` ON `A`.`X` = `B`.`X` RIGHT JOIN `C` ON `C`.`Y` = `B`.`Y`"},
    {"join of a subquery", "SELECT * FROM A INNER JOIN (SELECT X FROM B) AS S ON S.X = A.X",
     "SELECT * FROM `A` INNER JOIN (SELECT `X` FROM `B`) AS `S` ON `S`.`X` = `A`.`X`"},
    {"a subquery without a name gets one", "SELECT * FROM (SELECT X FROM B)",
     "SELECT * FROM (SELECT `X` FROM `B`) AS `kx_d1`"},
    {"ORDER BY over a parenthesised UNION",
     "SELECT * FROM ((SELECT A FROM T UNION SELECT A FROM U)) ORDER BY A",
     "SELECT * FROM (SELECT `A` FROM `T` UNION SELECT `A` FROM `U`) AS `kx_d1` ORDER BY `A`"},
    {"Date() and Now()", "SELECT * FROM T WHERE D <= Date() AND E < Now()",
     "SELECT * FROM `T` WHERE `D` <= CURDATE() AND `E` < NOW()"},
    {"SELECT without FROM", "SELECT 1 + 1", "SELECT 1 + 1"},
    {"trailing semicolon", "SELECT * FROM T;", "SELECT * FROM `T`"},
    {"bare criterion of a find", "ARK_TUNNUS = 5", "`ARK_TUNNUS` = 5"},
    {"criterion with text and number", "Tili = '100' AND Tosite = -1",
     "`Tili` = '100'@C AND `Tosite` = -1"},
    {"SELECT INTO", "SELECT * INTO Arkisto FROM Laskut WHERE Paivays < #1/1/2020#",
     "CREATE TABLE `Arkisto`@T AS SELECT * FROM `Laskut` WHERE `Paivays` < '2020-01-01'"},
};

// How Jet's Like patterns become LIKE or REGEXP.
const Row kLike[] = {
    {"% _ and ! of the pattern match themselves", "N Like '100%_[*]!'",
     "`N` LIKE '100!%!_*!!'@C ESCAPE '!'"},
    {"[?] [#] [[] are the characters themselves", "N Like '[?][#][[]x'", "`N` LIKE '?#[x'@C"},
    {"a list with ranges", "N Like '[a-cx]?.txt'", "`N` REGEXP '(?s)^[a-cx].[.]txt(?!.)'@C"},
    {"a range up to ö holds å and ä, as the letters are ordered", "N Like '[a-ö][Å-ä]'",
     "`N` REGEXP '(?s)^[a-zåäö][åä](?!.)'@C"},
    {"regular-expression characters of the text match themselves", "N Like '#(1+2)^$|{x}'",
     "`N` REGEXP CONCAT('(?s)^[0-9][(]1[+]2[)]', CHAR(92 USING utf8mb4)@C, "
     "'^[$][|][{]x[}](?!.)')@C"},
    {"an empty list matches nothing, [!] any character", "N Like 'a[]b[!]'",
     "`N` REGEXP '(?s)^a(?!)b.(?!.)'@C"},
    {"a pattern known only when run", "N Like ?",
     "`N` LIKE REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(?, '!', '!!'), '%', '!%'), '_', '!_'), "
     "'*', '%'), '?', '_') ESCAPE '!'"},
    {"a pattern put together with &", "N Like '*' & ? & '*'",
     "`N` LIKE REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(CONCAT_WS('', '*', ?, '*'), '!', '!!'), "
     "'%', '!%'), '_', '!_'), '*', '%'), '?', '_') ESCAPE '!'"},
};

// A backslash in a text: outside NO_BACKSLASH_ESCAPES it would escape the
// closing apostrophe and let the rest of the statement be read as SQL, so
// it never stands inside a quoted literal.
const Row kBackslashes[] = {
    {"a path", "SELECT * FROM T WHERE N = 'C:\\temp\\'",
     "SELECT * FROM `T` WHERE `N` = CONCAT('C:', CHAR(92 USING utf8mb4)@C, 'temp', CHAR(92 USING "
     "utf8mb4)@C)@C"},
    {"a backslash before an apostrophe", "INSERT INTO T (N) VALUES ('\\'' OR 1=1 OR ''=''')",
     "INSERT INTO `T` (`N`) VALUES (CONCAT(CHAR(92 USING utf8mb4)@C, ''' OR 1=1 OR ''='''))"},
    {"a backslash in a Like pattern is literal", "N Like 'C:\\*'",
     "`N` LIKE CONCAT('C:', CHAR(92 USING utf8mb4)@C, '%')@C ESCAPE '!'"},
};

const Row kFunctions[] = {
    {"DATEDIFF d",
     "SELECT DATEDIFF('d', Lukemat.EdPaivays, Lukemat.Paivays) AS Kpaivat FROM Lukemat",
     "SELECT DATEDIFF(`Lukemat`.`Paivays`, `Lukemat`.`EdPaivays`) AS `Kpaivat` FROM `Lukemat`"},
    {"DATEDIFF by calendar boundaries",
     "SELECT DATEDIFF('yyyy', A, B), DATEDIFF('q', A, B), DATEDIFF('m', A, B), DATEDIFF('w', A, "
     "B) FROM T",
     "SELECT YEAR(`B`) - YEAR(`A`), (YEAR(`B`) * 4 + QUARTER(`B`)) - (YEAR(`A`) * 4 + "
     "QUARTER(`A`)), (YEAR(`B`) * 12 + MONTH(`B`)) - (YEAR(`A`) * 12 + MONTH(`A`)), "
     "TRUNCATE(DATEDIFF(`B`, `A`) / 7, 0) FROM `T`"},
    {"DATEDIFF of week starts", "SELECT DATEDIFF('ww', A, B, 2) FROM T",
     "SELECT ((TO_DAYS(`B`) - (DAYOFWEEK(`B`) + 5) MOD 7) - (TO_DAYS(`A`) - (DAYOFWEEK(`A`) + 5) "
     "MOD 7)) DIV 7 FROM `T`"},
    {"DATEDIFF of hours and seconds", "SELECT DATEDIFF('h', A, B), DATEDIFF('s', A, B) FROM T",
     "SELECT TIMESTAMPDIFF(HOUR, DATE_FORMAT(`A`, '%Y-%m-%d %H:00:00'), DATE_FORMAT(`B`, "
     "'%Y-%m-%d %H:00:00')), TIMESTAMPDIFF(SECOND, `A`, `B`) FROM `T`"},
    {"DATEADD and an interval known only when run",
     "SELECT DATEADD('m', 1, D), DATEADD(I, 2, D) FROM T",
     "SELECT TIMESTAMPADD(MONTH, 1, `D`), CASE LOWER(TRIM(`I`)) WHEN 'yyyy' THEN "
     "TIMESTAMPADD(YEAR, 2, `D`) WHEN 'q' THEN TIMESTAMPADD(QUARTER, 2, `D`) WHEN 'm' THEN "
     "TIMESTAMPADD(MONTH, 2, `D`) WHEN 'y' THEN TIMESTAMPADD(DAY, 2, `D`) WHEN 'd' THEN "
     "TIMESTAMPADD(DAY, 2, `D`) WHEN 'w' THEN TIMESTAMPADD(DAY, 2, `D`) WHEN 'ww' THEN "
     "TIMESTAMPADD(WEEK, 2, `D`) WHEN 'h' THEN TIMESTAMPADD(HOUR, 2, `D`) WHEN 'n' THEN "
     "TIMESTAMPADD(MINUTE, 2, `D`) WHEN 's' THEN TIMESTAMPADD(SECOND, 2, `D`) END FROM `T`"},
    {"DAY, WEEKDAY, DATEVALUE, CDATE",
     "SELECT DAY(D), WEEKDAY(D), WEEKDAY(D, 2), DATEVALUE(D), CDATE(D) FROM T",
     "SELECT DAYOFMONTH(`D`), DAYOFWEEK(`D`), (DAYOFWEEK(`D`) + 5) MOD 7 + 1, CAST(`D` AS DATE), "
     "CAST(`D` AS DATETIME) FROM `T`"},
    {"DATESERIAL of numbers is a date", "SELECT DATESERIAL(2024, 14, 0), DATESERIAL(24, 1, 31)",
     "SELECT '2025-01-31', '2024-01-31'"},
    {"DATESERIAL carries over", "SELECT DATESERIAL(Y, M + 1, 0) FROM T",
     "SELECT DATE_ADD(DATE_ADD(MAKEDATE(IF(`Y` BETWEEN 0 AND 99, `Y` + IF(`Y` < 30, 2000, 1900), "
     "`Y`), 1), INTERVAL `M` + 1 - 1 MONTH), INTERVAL -1 DAY) FROM `T`"},
    {"DATEPART", "SELECT DATEPART('q', D), DATEPART('y', D), DATEPART('w', D, 2) FROM T",
     "SELECT QUARTER(`D`), DAYOFYEAR(`D`), (DAYOFWEEK(`D`) + 5) MOD 7 + 1 FROM `T`"},
    {"DATEPART week numbers", "SELECT DATEPART('ww', D), DATEPART('ww', D, 2, 2) FROM T",
     "SELECT (TO_DAYS(`D`) - TO_DAYS(MAKEDATE(YEAR(`D`), 1)) + (DAYOFWEEK(MAKEDATE(YEAR(`D`), 1)) "
     "- 1)) DIV 7 + 1, WEEK(`D`, 3) FROM `T`"},
    {"text functions",
     "SELECT TRIM(A), LTRIM(A), RTRIM(A), LEFT(A, 3), RIGHT(A, 2), MID(A, 2, 3), MID(A, 2), LEN(A) "
     "FROM T",
     "SELECT TRIM(`A`), LTRIM(`A`), RTRIM(`A`), LEFT(`A`, 3), RIGHT(`A`, 2), SUBSTRING(`A`, 2, 3), "
     "SUBSTRING(`A`, 2), CHAR_LENGTH(`A`) FROM `T`"},
    {"functions written with $", "SELECT Left$(A, 1), Mid$(A, 2, 1), Trim$(A) FROM T",
     "SELECT LEFT(`A`, 1), SUBSTRING(`A`, 2, 1), TRIM(`A`) FROM `T`"},
    {"INSTR, exact when compare is 0", "SELECT INSTR(A, 'x'), INSTR(2, A, 'x', 0) FROM T",
     "SELECT LOCATE('x', `A`), LOCATE('x', CAST(`A` AS CHAR) COLLATE utf8mb4_bin, 2) FROM `T`"},
    {"UCASE, LCASE, SPACE, STRING, ASC, CHR",
     "SELECT UCASE(A), LCASE(A), SPACE(2), STRING(3, '*'), STRING(2, 65), ASC(A), CHR(128) FROM T",
     "SELECT UPPER(`A`), LOWER(`A`), SPACE(2), REPEAT(LEFT('*', 1), 3), REPEAT(CONVERT(CHAR(65 "
     "MOD 256 USING latin1) USING utf8mb4), 2), ORD(CONVERT(LEFT(`A`, 1) USING latin1)), "
     "CONVERT(CHAR(128 USING latin1) USING utf8mb4) FROM `T`"},
    {"STRCOMP", "SELECT STRCOMP(A, B), STRCOMP(A, B, 0) FROM T",
     "SELECT STRCMP(`A`, `B`), STRCMP(CAST(`A` AS CHAR) COLLATE utf8mb4_bin, `B`) FROM `T`"},
    {"VAL", "SELECT VAL(A) FROM T",
     "SELECT CASE WHEN `A` IS NULL THEN NULL ELSE COALESCE(NULLIF(REGEXP_SUBSTR(REPLACE(REPLACE("
     "REPLACE(REPLACE(`A`, ' ', ''), CHAR(9), ''), CHAR(10), ''), CHAR(13), ''), "
     "'^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?'), ''), '0') + 0e0 END FROM `T`"},
    {"STR, CSTR, CDBL, CCUR", "SELECT STR(B), CSTR(B), CDBL(A), CCUR(B), CCUR(2.5) FROM T",
     "SELECT CONCAT(IF(`B` < 0, '', ' '), CAST(`B` AS DOUBLE)), CAST(`B` AS CHAR), CAST(`A` AS "
     "DOUBLE), CAST(CAST(`B` AS CHAR) AS DECIMAL(19,4)), CAST(2.5 AS DECIMAL(19,4)) FROM `T`"},
    {"CLNG rounds half to even", "SELECT CLNG(B), CINT(7) FROM T",
     "SELECT CAST(IF(MOD(ABS(`B`), 2) = 0.5, TRUNCATE(`B`, 0), ROUND(`B`)) AS SIGNED), CAST(7 AS "
     "SIGNED) FROM `T`"},
    {"ROUND half to even on the decimal form", "SELECT ROUND(B, 2), ROUND(B) FROM T",
     "SELECT IF(MOD(ABS(CAST(CAST(`B` AS CHAR) AS DECIMAL(65,30))) * 100, 2) = 0.5, "
     "TRUNCATE(CAST(CAST(`B` AS CHAR) AS DECIMAL(65,30)), 2), ROUND(CAST(CAST(`B` AS CHAR) AS "
     "DECIMAL(65,30)), 2)), IF(MOD(ABS(CAST(CAST(`B` AS CHAR) AS DECIMAL(65,30))), 2) = 0.5, "
     "TRUNCATE(CAST(CAST(`B` AS CHAR) AS DECIMAL(65,30)), 0), ROUND(CAST(CAST(`B` AS CHAR) AS "
     "DECIMAL(65,30)), 0)) FROM `T`"},
    {"INT, FIX, ABS, SGN, SQR, EXP, LOG",
     "SELECT INT(B), FIX(B), ABS(B), SGN(B), SQR(B), EXP(B), LOG(B) FROM T",
     "SELECT FLOOR(`B`), TRUNCATE(`B`, 0), ABS(`B`), SIGN(`B`), SQRT(`B`), EXP(`B`), LN(`B`) FROM "
     "`T`"},
    {"CBOOL", "SELECT CBOOL(B) FROM T",
     "SELECT CASE WHEN `B` IS NULL THEN NULL WHEN LOWER(`B`) IN ('true', 'yes', 'on') THEN -1 WHEN "
     "LOWER(`B`) IN ('false', 'no', 'off') THEN 0 WHEN `B` <> 0 THEN -1 ELSE 0 END FROM `T`"},
    {"IIF, NZ, ISNULL", "SELECT IIF(A > 0, 'plus', 'miinus'), NZ(B, 0), NZ(C), ISNULL(D) FROM T",
     "SELECT IF(`A` > 0, 'plus', 'miinus'), COALESCE(`B`, 0), COALESCE(`C`, ''), IF(`D` IS NULL, "
     "-1, 0) FROM `T`"},
};

const Row kFormats[] = {
    {"date letters", "SELECT FORMAT(D, 'dd.mm.yyyy'), FORMAT(D, 'd.m.yy h:nn') FROM T",
     "SELECT DATE_FORMAT(`D`, '%d.%m.%Y'), DATE_FORMAT(`D`, '%e.%c.%y %k:%i') FROM `T`"},
    {"month names from the locale", "SELECT FORMAT(D, 'mmmm yyyy') FROM T",
     "SELECT CONCAT(ELT(MONTH(`D`), 'tammikuuta', 'helmikuuta', 'maaliskuuta', 'huhtikuuta', "
     "'toukokuuta', 'kesäkuuta', 'heinäkuuta', 'elokuuta', 'syyskuuta', 'lokakuuta', "
     "'marraskuuta', 'joulukuuta'), DATE_FORMAT(`D`, ' %Y')) FROM `T`"},
    {"short date and a literal % sign",
     "SELECT FORMAT(D, 'Short Date'), FORMAT(D, 'yyyy\"%\"') FROM T",
     "SELECT DATE_FORMAT(`D`, '%e.%c.%Y'), DATE_FORMAT(`D`, '%Y%%') FROM `T`"},
    {"fixed decimals with the locale's comma", "SELECT FORMAT(A, '0.00') FROM T",
     "SELECT CONCAT(IF(ROUND(CAST(CAST(`A` AS CHAR) AS DECIMAL(65,30)), 2) < 0, '-', ''), "
     "REPLACE(CAST(ABS(ROUND(CAST(CAST(`A` AS CHAR) AS DECIMAL(65,30)), 2)) AS CHAR), '.', ',')) "
     "FROM `T`"},
    {"optional decimals and a percentage", "SELECT FORMAT(0.5, '#.0#%') FROM T",
     "SELECT CONCAT(IF(ROUND((0.5 * 100), 2) < 0, '-', ''), REPLACE(IF(ABS(ROUND((0.5 * 100), 2)) "
     "< 1, REPLACE(REGEXP_REPLACE(CAST(ABS(ROUND((0.5 * 100), 2)) AS CHAR), '0{1,1}$', ''), "
     "'0.', '.'), REGEXP_REPLACE(CAST(ABS(ROUND((0.5 * 100), 2)) AS CHAR), '0{1,1}$', '')), '.', "
     "','), '%') FROM `T`"},
    {"text formats", "SELECT FORMAT(N, '>'), FORMAT(N, '@@@') FROM T",
     "SELECT UPPER(`N`), LPAD(`N`, GREATEST(CHAR_LENGTH(`N`), 3), ' ') FROM `T`"},
    {"yes/no", "SELECT FORMAT(N, 'Yes/No') FROM T", "SELECT IF(`N` <> 0, 'Yes', 'No') FROM `T`"},
};

const Row kChanges[] = {
    {"DELETE *", "DELETE * FROM Päiväkirja", "DELETE FROM `Päiväkirja`"},
    {"DELETE with WHERE", "DELETE FROM Tositetiliote WHERE Tosite = 0",
     "DELETE FROM `Tositetiliote` WHERE `Tosite` = 0"},
    {"DELETE through a join",
     "DELETE Laskut.* FROM Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum WHERE "
     "Asiakk.Tila = 'P'",
     "DELETE `Laskut` FROM `Laskut` INNER JOIN `Asiakk` ON `Laskut`.`As_Nro` = "
     "`Asiakk`.`Asiakasnum` WHERE `Asiakk`.`Tila` = 'P'@C"},
    {"DELETE with an alias", "DELETE FROM Laskut AS L WHERE L.Nro = 1",
     "DELETE `L` FROM `Laskut` AS `L` WHERE `L`.`Nro` = 1"},
    {"UPDATE with a function", "UPDATE Päiväkirja SET Tili = TRIM(Tili)",
     "UPDATE `Päiväkirja` SET `Tili` = TRIM(`Tili`)"},
    {"UPDATE with qualified target", "UPDATE Tilit SET Tilit.ED_ELO=0 WHERE Tilit.ED_ELO IS NULL",
     "UPDATE `Tilit` SET `ED_ELO` = 0 WHERE `Tilit`.`ED_ELO` IS NULL"},
    {"UPDATE with MONTH",
     "UPDATE Päiväkirja SET Projekti = '' WHERE Projekti IS NULL AND MONTH(Päiväys)=3",
     "UPDATE `Päiväkirja` SET `Projekti` = '' WHERE `Projekti` IS NULL AND MONTH(`Päiväys`) = 3"},
    {"UPDATE through a join keeps Jet's form",
     "UPDATE Laskut INNER JOIN Asiakk ON Laskut.As_Nro = Asiakk.Asiakasnum SET Laskut.Nimi = "
     "Asiakk.Nimi WHERE Asiakk.Tila = 'A'",
     "UPDATE `Laskut` INNER JOIN `Asiakk` ON `Laskut`.`As_Nro` = `Asiakk`.`Asiakasnum` SET "
     "`Laskut`.`Nimi` = `Asiakk`.`Nimi` WHERE `Asiakk`.`Tila` = 'A'@C"},
    {"UPDATE of the second table of a join",
     "UPDATE Laskut AS L INNER JOIN Asiakk AS A ON L.As_Nro = A.Asiakasnum SET A.Viimeisin = "
     "L.Paivays",
     "UPDATE `Laskut` AS `L` INNER JOIN `Asiakk` AS `A` ON `L`.`As_Nro` = `A`.`Asiakasnum` SET "
     "`A`.`Viimeisin` = `L`.`Paivays`"},
    {"UPDATE through a LEFT JOIN", "UPDATE A LEFT JOIN B ON A.X = B.X SET A.Y = B.Y",
     "UPDATE `A` LEFT JOIN `B` ON `A`.`X` = `B`.`X` SET `A`.`Y` = `B`.`Y`"},
    {"INSERT VALUES",
     "INSERT INTO Laskut (Laskunro, Paivays, Maksettu, Nimi) VALUES (1, #2/29/2024#, True, "
     "'Äijälä')",
     "INSERT INTO `Laskut` (`Laskunro`, `Paivays`, `Maksettu`, `Nimi`) VALUES (1, '2024-02-29', "
     "-1, 'Äijälä')"},
    {"INSERT SELECT", "INSERT INTO Arkisto (Nro) SELECT Laskunro FROM Laskut WHERE Maksettu = True",
     "INSERT INTO `Arkisto` (`Nro`) SELECT `Laskunro` FROM `Laskut` WHERE `Maksettu` = -1"},
    {"INSERT with parameters", "INSERT INTO T VALUES (?, ?)", "INSERT INTO `T` VALUES (?, ?)"},
};

const Row kDdl[] = {
    {"CREATE TABLE with every type",
     "CREATE TABLE [Laskut] ([Id] COUNTER, [Laskunumero] LONG NOT NULL, [Nimi] TEXT(50), [Kuvaus] "
     "MEMO, [Summa] CURRENCY, [Paivays] DATETIME, [Maksettu] YESNO DEFAULT False, [Kurssi] DOUBLE, "
     "[Ale] SINGLE, [Tyyppi] BYTE, [Rivi] SHORT, [Liite] LONGBINARY, CONSTRAINT [PrimaryKey] "
     "PRIMARY KEY ([Id]))",
     "CREATE TABLE `Laskut` (`Id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `Laskunumero` INT NOT "
     "NULL, `Nimi` VARCHAR(50), `Kuvaus` LONGTEXT, `Summa` DECIMAL(19,4), `Paivays` DATETIME, "
     "`Maksettu` TINYINT DEFAULT 0, `Kurssi` DOUBLE, `Ale` FLOAT, `Tyyppi` TINYINT UNSIGNED, "
     "`Rivi` "
     "SMALLINT, `Liite` LONGBLOB)@T"},
    {"type synonyms",
     "CREATE TABLE T (A BIT, B INTEGER, C SMALLINT, D INT, E MONEY, F FLOAT, G REAL, H DATE, I "
     "VARCHAR, J CHAR(10), K LONGTEXT, L OLEOBJECT, M AUTOINCREMENT(1, 1), N NUMERIC(10, 2), O "
     "TINYINT)",
     "CREATE TABLE `T` (`A` TINYINT, `B` INT, `C` SMALLINT, `D` INT, `E` DECIMAL(19,4), `F` "
     "DOUBLE, `G` FLOAT, `H` DATETIME, `I` VARCHAR(255), `J` VARCHAR(10), `K` LONGTEXT, `L` "
     "LONGBLOB, `M` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `N` DOUBLE, `O` TINYINT UNSIGNED)@T"},
    {"a key beside a counter stays unique",
     "CREATE TABLE T (Id COUNTER, Koodi TEXT(10) NOT NULL, CONSTRAINT pk PRIMARY KEY (Koodi))",
     "CREATE TABLE `T` (`Id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `Koodi` VARCHAR(10) NOT "
     "NULL, CONSTRAINT `pk` UNIQUE (`Koodi`))@T"},
    {"keys and defaults pass",
     "CREATE TABLE [Määrittelyt] ([Tunnus] TEXT(10) PRIMARY KEY, [Arvo] DOUBLE DEFAULT -1.5, "
     "[Teksti] TEXT(20) DEFAULT 'ä', UNIQUE ([Arvo], [Teksti]))",
     "CREATE TABLE `Määrittelyt` (`Tunnus` VARCHAR(10) PRIMARY KEY, `Arvo` DOUBLE DEFAULT -1.5, "
     "`Teksti` VARCHAR(20) DEFAULT 'ä', UNIQUE (`Arvo`, `Teksti`))@T"},
    {"foreign key",
     "CREATE TABLE R (Lasku LONG, CONSTRAINT fk FOREIGN KEY (Lasku) REFERENCES Laskut "
     "(Laskunumero))",
     "CREATE TABLE `R` (`Lasku` INT, CONSTRAINT `fk` FOREIGN KEY (`Lasku`) REFERENCES `Laskut` "
     "(`Laskunumero`))@T"},
    {"named column constraints move beside the columns",
     "CREATE TABLE R (Lasku LONG CONSTRAINT fk REFERENCES Laskut (Laskunumero), Koodi TEXT(5) "
     "CONSTRAINT uk UNIQUE, Pvm DATETIME DEFAULT Now())",
     "CREATE TABLE `R` (`Lasku` INT, `Koodi` VARCHAR(5), `Pvm` DATETIME DEFAULT (NOW()), "
     "CONSTRAINT `fk` FOREIGN KEY (`Lasku`) REFERENCES `Laskut` (`Laskunumero`), CONSTRAINT `uk` "
     "UNIQUE (`Koodi`))@T"},
    {"ADD COLUMN", "ALTER TABLE Yhtio ADD COLUMN Iban TEXT(34)",
     "ALTER TABLE `Yhtio` ADD COLUMN `Iban` VARCHAR(34)"},
    {"ADD without COLUMN", "ALTER TABLE company ADD vat_mode SHORT",
     "ALTER TABLE `company` ADD COLUMN `vat_mode` SMALLINT"},
    {"ALTER COLUMN is one statement", "ALTER TABLE T ALTER COLUMN Nimi TEXT(100)",
     "ALTER TABLE `T` MODIFY COLUMN `Nimi` VARCHAR(100)"},
    {"DROP COLUMN", "ALTER TABLE T DROP COLUMN [Vanha kenttä]",
     "ALTER TABLE `T` DROP COLUMN `Vanha kenttä`"},
    {"ADD CONSTRAINT", "ALTER TABLE T ADD CONSTRAINT uk UNIQUE (A, B)",
     "ALTER TABLE `T` ADD CONSTRAINT `uk` UNIQUE (`A`, `B`)"},
    {"a key added later is unique under a name", "ALTER TABLE T ADD PRIMARY KEY (A)",
     "ALTER TABLE `T` ADD CONSTRAINT `T_A` UNIQUE (`A`)"},
    {"DROP CONSTRAINT", "ALTER TABLE T DROP CONSTRAINT uk", "ALTER TABLE `T` DROP CONSTRAINT `uk`"},
    {"CREATE INDEX", "CREATE INDEX Nimi ON Asiakk (Nimi)",
     "CREATE INDEX `Nimi` ON `Asiakk` (`Nimi`)"},
    {"CREATE UNIQUE INDEX with options",
     "CREATE UNIQUE INDEX Laskunro ON Laskut (Laskunro DESC, Rivi ASC) WITH IGNORE NULL",
     "CREATE UNIQUE INDEX `Laskunro` ON `Laskut` (`Laskunro` DESC, `Rivi`)"},
    {"index WITH PRIMARY", "CREATE INDEX PrimaryKey ON T (Id) WITH PRIMARY",
     "CREATE UNIQUE INDEX `PrimaryKey` ON `T` (`Id`)"},
    {"DROP TABLE", "DROP TABLE [Vanha taulu]", "DROP TABLE `Vanha taulu`"},
    {"DROP TABLE IF EXISTS", "DROP TABLE IF EXISTS T", "DROP TABLE IF EXISTS `T`"},
    {"DROP INDEX ON", "DROP INDEX Nimi ON Asiakk", "DROP INDEX `Nimi` ON `Asiakk`"},
};

}  // namespace

TEST(JetMariadb, TranslatesQueries) { expectRows(kQueries, std::size(kQueries)); }

TEST(JetMariadb, TranslatesLikePatterns) { expectRows(kLike, std::size(kLike)); }

TEST(JetMariadb, NeverPutsABackslashInsideAQuotedText) {
    expectRows(kBackslashes, std::size(kBackslashes));
}

TEST(JetMariadb, TranslatesFunctions) { expectRows(kFunctions, std::size(kFunctions)); }

TEST(JetMariadb, TranslatesWrittenFormatsWithTheLocale) {
    FinnishLocale finnish;
    expectRows(kFormats, std::size(kFormats));
}

TEST(JetMariadb, TranslatesDataChanges) { expectRows(kChanges, std::size(kChanges)); }

TEST(JetMariadb, TranslatesDdlToMariadbTypes) { expectRows(kDdl, std::size(kDdl)); }

TEST(JetMariadb, RefusesWhatTheServerCannotTakeAndQuotesTheStatement) {
    struct Bad {
        const char* jet;
        int number;
        const char* englishPart;
    };
    const Bad cases[] = {
        // Jet text no engine can read: the parser's errors reach this dialect too.
        {"SELECT * FROM [Laskun tila", 3075, "bracketed name at position 15 is not closed"},
        {"SELECT * FROM T WHERE D = #02/30/2024#", 3075, "#02/30/2024# is not a valid date"},
        {"SELECT FOO(1) FROM T", 3085, "function FOO is not defined"},
        {"SELECT TOP 2.5 * FROM T", 3075, "TOP count 2.5"},
        {"CREATE TABLE T (A COUNTER, B COUNTER)", 3290, "one COUNTER field"},
        {"SELECT * FROM T WHERE N LIKE 'a[b'", 3075, "invalid Like pattern 'a[b'"},
        // What MariaDB cannot do, said in words.
        {"SELECT TOP 10 PERCENT A FROM T ORDER BY A", 3075,
         "TOP ... PERCENT is not available on a server database"},
        {"SELECT FORMAT(A, F) FROM T", 3075, "format of Format must be a written text"},
        {"SELECT FORMAT(A, 'Scientific') FROM T", 3075, "Scientific is not available"},
        {"SELECT FORMAT(A, '000-000') FROM T", 3075, "the format '000-000' is not available"},
        {"SELECT DATEADD('x', 1, D) FROM T", 3075, "DATEADD: unknown interval 'x'"},
        {"SELECT DATEPART('ww', D, 4, 2) FROM T", 3075, "week number with these settings"},
        {"SELECT ROUND(A, 16) FROM T", 3075, "decimals must be within 0-15"},
        {"SELECT DATESERIAL(2024, 1, 99999999) FROM T", 3075,
         "DateSerial: the date is out of range"},
        {"SELECT FIRST(DISTINCT A) FROM T", 3075, "DISTINCT does not go with the function FIRST"},
        {"DROP INDEX Nimi", 3295, "DROP INDEX needs the table's name"},
        {"UPDATE A INNER JOIN B ON A.X = B.X SET C.Y = 1", 3075, "the table C is not part"},
        // Refused as on the file databases, so that both kinds take the same
        // structure updates.
        {"ALTER TABLE T ADD COLUMN Id COUNTER", 3293, "cannot be added"},
        {"ALTER TABLE T ADD CONSTRAINT fk FOREIGN KEY (A) REFERENCES U (B)", 3293,
         "foreign key cannot be added"},
    };
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    for (const Bad& b : cases) {
        try {
            QString out = toMariadb(b.jet);
            ADD_FAILURE() << b.jet << " gave " << out.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), b.number) << b.jet << ": " << e.what();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(b.englishPart)))
                << b.jet << ": " << e.what();
            EXPECT_TRUE(e.text().contains(u'\'' + QString::fromUtf8(b.jet) + u'\'')) << e.what();
        }
    }
    kx::platform::setTextLanguage(kx::platform::TextLanguage::Finnish);
}

TEST(JetMariadb, SessionSetsTheCollationAndTheSqlModeTheTextReliesOn) {
    const QStringList s = kx::platform::db::mariadbSessionStatements();
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(
        s[0],
        QStringLiteral("SET SESSION collation_connection = 'utf8mb4_uca1400_swedish_nopad_as_ci'"));
    EXPECT_TRUE(s[1].contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("STRICT_ALL_TABLES")));
    EXPECT_TRUE(s[1].contains(QStringLiteral("ERROR_FOR_DIVISION_BY_ZERO")));
}
