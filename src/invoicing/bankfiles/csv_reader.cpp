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
// "," or a "." as the decimal mark.
std::optional<Money> summa(const QString& field) {
    QString text = field;
    text.remove(u' ');
    text.remove(QChar(0xA0));
    return Money::parse(text);
}

}  // namespace

LukuTulos lueCsvTiedosto(const QByteArray& bytes, const QString& path, const QString& pankkitili,
                         const QLocale& locale) {
    LukuTulos tulos;
    QString text = platform::decodeWindows1252(bytes);
    text.remove(u'"');
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringList f = line.split(u';');
        if (f.size() < 9) continue;
        if (!onPaivays(f.at(0), locale) || !onPaivays(f.at(1), locale)) continue;
        const std::optional<Money> maara = summa(f.at(2));
        if (!maara || *maara <= Money()) continue;
        if (f.at(4) != QStringLiteral("VIITESIIRTO")) continue;
        if (!core::ViiteOk(f.at(7))) continue;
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
    (void)path;
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
