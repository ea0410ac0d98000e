#include "invoicing/bankfiles/csv_reader.h"

#include "core/fixed_width.h"
#include "core/viite.h"
#include "platform/windows1252.h"

#include <QDate>

namespace kx::invoicing::bankfiles {

namespace {

bool onPaivays(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (const QString& format :
         {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("d.M.yyyy"),
          QStringLiteral("d.M.yy"), QStringLiteral("yyyy-MM-dd")}) {
        if (QDate::fromString(t, format).isValid()) return true;
    }
    return false;
}

// The amount without the locale: blanks and non-breaking spaces dropped, a
// "," or a "." as the decimal mark; nullopt also beyond the money range.
std::optional<Money> summa(const QString& field) {
    QString text = field;
    text.remove(u' ');
    text.remove(QChar(0xA0));
    return turvallinenSumma(text);
}

}  // namespace

LukuTulos lueCsvTiedosto(const QByteArray& bytes, const QString& path, const QString& pankkitili,
                         const QLocale& locale) {
    LukuTulos tulos;
    QString text = platform::decodeWindows1252(bytes);
    text.remove(u'"');
    const QStringList lines = text.split(u'\n');
    bool eroteltu = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringList f = line.split(u';');
        if (f.size() < 9) continue;
        eroteltu = true;
        if (!onPaivays(f.at(0), locale) || !onPaivays(f.at(1), locale)) continue;
        if (f.at(4) != QStringLiteral("VIITESIIRTO")) continue;
        if (!core::ViiteOk(f.at(7))) continue;
        const std::optional<Money> maara = summa(f.at(2));
        // A reference transfer whose amount cannot be read is the user's to
        // settle, never a payment of nothing or a failure of the whole file.
        if (!maara) {
            tulos.ongelmat.push_back(
                {path, static_cast<int>(i + 1), line,
                 QStringLiteral("kentässä 3 summa rahana (\"%1\")").arg(f.at(2).trimmed())});
            continue;
        }
        if (*maara <= Money()) continue;
        Viitemaksu rivi;
        rivi.solu(sarake::Tietue) = QStringLiteral("3");
        rivi.solu(sarake::Pankkitili) = pankkitili;
        rivi.solu(sarake::Kirjauspv) = f.at(0);
        rivi.solu(sarake::Maksupv) = f.at(1);
        // A line of exactly nine fields has no archive id.
        rivi.solu(sarake::ArkTunnus) = f.value(9);
        QString viite = f.at(7);
        viite.remove(u' ');
        rivi.solu(sarake::Viite) = PoistaEtunollat(viite);
        rivi.solu(sarake::Nimi) = core::MuunnaSkandit(f.at(5), 0);
        rivi.solu(sarake::Maksu) = kaksiDesimaalia(*maara, locale);
        rivi.maara = *maara;
        tulos.rivit.push_back(std::move(rivi));
    }
    // Every other format has been ruled out before this reader: a file with
    // no line of this one is of a format the program does not know.
    if (!eroteltu)
        tulos.ongelmat.push_back(
            {path, 1, lines.value(0).trimmed(),
             QStringLiteral("camt.054-, KTL- tai TITO-tiedosto tai puolipisteillä eroteltu "
                            "tiliote (vähintään yhdeksän kenttää rivillä): tiedoston muotoa ei "
                            "tunnistettu")});
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
