#include "invoicing/bankfiles/reference_booking.h"

#include "invoicing/payments/payments_schema.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace kx::invoicing::bankfiles {

namespace {

using platform::Value;
using platform::db::RecordsetType;
namespace ui = platform::ui;

const QString kOtsikko = QStringLiteral("Maksujen kirjaus");

struct AvoinLasku {
    std::int64_t laskunro = 0;
    Money maksettu;
    bool maksettuNull = true;
    Money yhteensa;
    Money maksamatta;
};

// The invoices with something open, read once; a reference finds its
// invoices in the order the table gives them.
struct Laskuhaku {
    std::vector<AvoinLasku> laskut;
    QHash<QString, std::vector<std::size_t>> viitteella;

    // The first invoice of either form of the reference that still has an
    // open amount above zero: one paid in full during the run, and a credit
    // note, take no payment.
    AvoinLasku* etsi(const QString& compact, const QString& formatted) {
        std::size_t best = laskut.size();
        auto scan = [&](const QString& key) {
            const auto it = viitteella.constFind(key.toUpper());
            if (it == viitteella.constEnd()) return;
            for (std::size_t i : *it) {
                if (i >= best) break;
                if (laskut[i].maksamatta > Money()) {
                    best = i;
                    break;
                }
            }
        };
        scan(compact);
        if (formatted != compact) scan(formatted);
        return best < laskut.size() ? &laskut[best] : nullptr;
    }
};

Laskuhaku lueLaskut(Database& db, const MaksuSkeema& s) {
    Laskuhaku haku;
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %3 <> 0")
                             .arg(q(s.laskunro), q(s.pankkiviite), q(s.maksamatta), q(s.maksettu),
                                  q(s.yhteensa), q(s.laskut)),
                         RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        AvoinLasku l;
        l.laskunro = rs.value(0).toInt();
        l.maksamatta = rs.value(2).toMoney();
        l.maksettuNull = rs.value(3).isNull();
        l.maksettu = rs.value(3).toMoney();
        l.yhteensa = rs.value(4).toMoney();
        const QString viite = rs.value(1).toText();
        if (!viite.isEmpty()) haku.viitteella[viite.toUpper()].push_back(haku.laskut.size());
        haku.laskut.push_back(l);
    }
    return haku;
}

QString maksuAvain(std::int64_t laskunro, const QDate& pvm) {
    return QString::number(laskunro) + u'|' + pvm.toString(Qt::ISODate);
}

QSet<QString> lueMaksut(Database& db, const MaksuSkeema& s) {
    QSet<QString> out;
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3").arg(q(s.maksunLasku), q(s.maksupv), q(s.maksut)),
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        out.insert(maksuAvain(rs.value(0).toInt(), rs.value(1).toDate()));
    return out;
}

std::int64_t suurinTosite(Database& db, const MaksuSkeema& s) {
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT Max(%1) FROM %2").arg(q(s.tosite), q(s.maksut)),
                         RecordsetType::Snapshot);
    return rs.eof() ? 0 : rs.value(0).toInt();
}

// The numeric value at the start of a text, as a cell's number is read.
Money numeroarvo(const QString& text) {
    QString t = text.trimmed();
    t.remove(u' ');
    return Money::parsePrefix(t, nullptr, t.contains(u',') ? u',' : u'.');
}

// The posting date, day first: DD.MM.YY in the century 20, or a date with
// its four-digit year. Anything else is no date.
QDate kirjauspaiva(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression shortYear(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2})$"));
    static const QRegularExpression longYear(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    QRegularExpressionMatch m = shortYear.match(t);
    if (m.hasMatch())
        return QDate(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    m = longYear.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return {};
}

}  // namespace

ViitekirjausTulos KirjaaViitemaksut(Database& db, std::vector<Viitemaksu>& rivit,
                                    const QString& pankki, const QLocale& locale) {
    const MaksuSkeema& s = MaksuSkeema::suomi();
    ViitekirjausTulos tulos;

    const std::optional<QString> vastaus =
        ui::InputBox(QStringLiteral("Maksutositteen numero"), kOtsikko,
                     QString::number(suurinTosite(db, s) + 1));
    if (!vastaus || vastaus->trimmed().isEmpty()) return tulos;
    tulos.tosite =
        numeroarvo(*vastaus).rounded(0, platform::Rounding::HalfEven).raw() / Money::kScale;
    tulos.ajettu = true;

    const std::vector<Viitemaksu> ennen = rivit;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
            .arg(q(s.maksut), q(s.maksunLasku), q(s.maksupv), q(s.maksu), q(s.tili), q(s.tosite));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                               .arg(q(s.laskut), q(s.maksettu), q(s.maksamatta), q(s.laskunro));
    try {
        platform::db::WriteTransaction transaction(db);
        Laskuhaku laskut = lueLaskut(db, s);
        QSet<QString> maksut = lueMaksut(db, s);

        for (Viitemaksu& rivi : rivit) {
            QString& huomautus = rivi.solu(sarake::Huomautukset);
            const QString formatted0 = rivi.solu(sarake::Viite).trimmed();
            QString compact = formatted0;
            compact.remove(u' ');
            QString formatted = formatted0;
            if (!compact.startsWith(QStringLiteral("RF"))) MuotoileViite(formatted);
            AvoinLasku* lasku = compact.isEmpty() ? nullptr : laskut.etsi(compact, formatted);

            auto eiKirjata = [&](const QString& note) {
                huomautus = note;
                tulos.kirjaamatta += rivi.maara;
                ++tulos.kirjaamattaLkm;
            };
            if (!lasku) {
                eiKirjata(QStringLiteral("Laskua ei löydy"));
                continue;
            }
            if (!numeroarvo(rivi.solu(sarake::Oikaisu)).isZero()) {
                eiKirjata(QStringLiteral("Oikaisutapahtuma"));
                continue;
            }
            const QString palaute = rivi.solu(sarake::Palaute).mid(1, 1);
            if (rivi.solu(sarake::Tietue) == QStringLiteral("5") &&
                palaute != QStringLiteral("0") && palaute != QStringLiteral(" ")) {
                eiKirjata(QStringLiteral("Suoraveloitus ei onnistunut"));
                continue;
            }
            const QDate pvm = kirjauspaiva(rivi.solu(sarake::Kirjauspv));
            if (!pvm.isValid()) {
                eiKirjata(QStringLiteral("Päiväys ") + rivi.solu(sarake::Kirjauspv) +
                          QStringLiteral(" virheellinen."));
                continue;
            }
            const QString avain = maksuAvain(lasku->laskunro, pvm);
            if (maksut.contains(avain)) {
                eiKirjata(QStringLiteral("Maksu ei täsmää"));
                continue;
            }

            const Money maksu = rivi.maara;
            const Money avoin = lasku->maksamatta;
            const Money kirjataan = std::min(maksu, avoin);
            db.execute(insert, {Value(lasku->laskunro), Value(pvm), Value(kirjataan), Value(pankki),
                                Value(tulos.tosite)});
            lasku->maksettu = lasku->maksettuNull ? kirjataan : lasku->maksettu + kirjataan;
            lasku->maksettuNull = false;
            lasku->maksamatta = lasku->yhteensa - lasku->maksettu;
            db.execute(update,
                       {Value(lasku->maksettu), Value(lasku->maksamatta), Value(lasku->laskunro)});
            maksut.insert(avain);
            tulos.kirjattu += kirjataan;
            ++tulos.kirjattuLkm;
            if (maksu == avoin) {
                huomautus = QStringLiteral("Kirjataan");
            } else if (avoin < maksu) {
                huomautus = QStringLiteral("Ylisuoritus. Kirjataan ") +
                            kaksiDesimaalia(kirjataan, locale) + QStringLiteral(" / ") +
                            kaksiDesimaalia(maksu, locale);
                // The excess stays unbooked, so the two totals add up to the file.
                tulos.kirjaamatta += maksu - kirjataan;
            } else {
                huomautus = QStringLiteral("Alisuoritus. Kirjataan ") +
                            kaksiDesimaalia(kirjataan, locale) + QStringLiteral(" / ") +
                            kaksiDesimaalia(avoin, locale);
            }
        }

        const QString yhteenveto =
            QStringLiteral("Kirjattu ") + kaksiDesimaalia(tulos.kirjattu, locale) +
            QStringLiteral(" e.  ") + QString::number(tulos.kirjattuLkm) +
            QStringLiteral(" kpl.\r\nKirjaamatta ") + kaksiDesimaalia(tulos.kirjaamatta, locale) +
            QStringLiteral(" e.  ") + QString::number(tulos.kirjaamattaLkm) +
            QStringLiteral(" kpl.");
        if (tulos.kirjattu.isZero()) {
            ui::MsgBox(yhteenveto, ui::style::OkOnly | ui::style::Exclamation, kOtsikko);
            transaction.rollback();
            return tulos;
        }
        const int answer =
            ui::MsgBox(yhteenveto + QStringLiteral("\r\nMaksutositteen numero ") +
                           QString::number(tulos.tosite) + QStringLiteral("\r\nTallennetaanko?"),
                       ui::style::YesNo | ui::style::Exclamation, kOtsikko);
        if (answer != ui::answer::Yes) {
            transaction.rollback();
            return tulos;
        }
        transaction.commit();
    } catch (const platform::Error& e) {
        // The transaction's scope has rolled everything back: no half run
        // stays, and the notes would tell of bookings that are not there.
        rivit = ennen;
        tulos.virhe = true;
        ui::MsgBox(QStringLiteral("Maksuja ei kirjattu, tietokannan virhe:\r\n") + e.text(),
                   ui::style::OkOnly | ui::style::Critical, kOtsikko);
        return tulos;
    }

    tulos.tallennettu = true;
    for (Viitemaksu& rivi : rivit)
        rivi.solu(sarake::Huomautukset)
            .replace(QStringLiteral("Kirjataan"), QStringLiteral("Kirjattu"));
    Viitemaksu summa;
    summa.solu(sarake::Nimi) = QStringLiteral("Kirjattu yhteensä");
    summa.solu(sarake::Maksu) = kaksiDesimaalia(tulos.kirjattu, locale);
    summa.maara = tulos.kirjattu;
    rivit.push_back(summa);
    if (!tulos.kirjaamatta.isZero()) {
        Viitemaksu muut;
        muut.solu(sarake::Nimi) = QStringLiteral("Muut yhteensä");
        muut.solu(sarake::Maksu) = kaksiDesimaalia(tulos.kirjaamatta, locale);
        muut.maara = tulos.kirjaamatta;
        rivit.push_back(muut);
    }
    return tulos;
}

}  // namespace kx::invoicing::bankfiles
