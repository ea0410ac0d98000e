#include "invoicing/bankfiles/reference_booking.h"

#include "invoicing/payments/payments_ledger.h"
#include "invoicing/payments/payments_schema.h"
#include "platform/db/catalogue.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace kx::invoicing::bankfiles {

namespace {

using platform::Value;
using platform::db::RecordsetType;
namespace ui = platform::ui;

const QString kOtsikko = QStringLiteral("Maksujen kirjaus");
const QString kPankkitunnus = QStringLiteral("Pankkitunnus");
const QString kKirjauspv = QStringLiteral("Kirjauspv");

struct AvoinLasku {
    std::int64_t laskunro = 0;
    std::size_t seuraava = SIZE_MAX;  // the next invoice of the same reference
    Money maksettu;
    bool maksettuNull = true;
    Money yhteensa;
    Money maksamatta;
    bool avoinAlussa = false;  // open (not 0) when the run read the invoices
};

// The invoices with something open, read once; a reference finds its
// invoices in the order the table gives them. A payment taken back also
// needs the invoices paid in full: those are read by their reference when a
// row asks for them.
struct Laskuhaku {
    std::vector<AvoinLasku> laskut;
    // The first and last invoice of each reference; the ones between follow
    // from each to the next, in the order they were read.
    QHash<QString, std::pair<std::size_t, std::size_t>> viitteella;
    QHash<std::int64_t, std::size_t> numerolla;
    QSet<QString> haetut;  // references whose every invoice has been read

    void lisaa(const AvoinLasku& l, const QString& viite) {
        if (numerolla.contains(l.laskunro)) return;
        numerolla.insert(l.laskunro, laskut.size());
        const std::size_t at = laskut.size();
        laskut.push_back(l);
        if (viite.isEmpty()) return;
        const QString avain = viite.toUpper();
        const auto it = viitteella.find(avain);
        if (it == viitteella.end()) {
            viitteella.insert(avain, {at, at});
        } else {
            laskut[it->second].seuraava = at;
            it->second = at;
        }
    }

    // The first invoice of either form of the reference that the test takes.
    template <typename Test>
    AvoinLasku* etsi(const QString& compact, const QString& formatted, Test test) {
        std::size_t best = laskut.size();
        auto scan = [&](const QString& key) {
            const auto it = viitteella.constFind(key.toUpper());
            if (it == viitteella.constEnd()) return;
            for (std::size_t i = it->first; i != SIZE_MAX; i = laskut[i].seuraava) {
                if (i >= best) break;
                if (test(laskut[i])) {
                    best = i;
                    break;
                }
            }
        };
        scan(compact);
        if (formatted != compact) scan(formatted);
        return best < laskut.size() ? &laskut[best] : nullptr;
    }

    // The first invoice of the reference with an amount still to pay; else
    // the first that was open when the run began: an invoice paid in full
    // earlier in this run, or a credit note, takes the payment as an
    // overpayment. An invoice paid before the run is not looked for.
    AvoinLasku* etsiAvoin(const QString& compact, const QString& formatted) {
        if (AvoinLasku* l = etsi(compact, formatted,
                                 [](const AvoinLasku& l) { return l.maksamatta > Money(); }))
            return l;
        return etsi(compact, formatted, [](const AvoinLasku& l) { return l.avoinAlussa; });
    }
};

AvoinLasku lueLasku(const platform::db::Recordset& rs) {
    AvoinLasku l;
    l.laskunro = rs.value(0).toInt();
    l.maksamatta = rs.value(2).toMoney();
    l.maksettuNull = rs.value(3).isNull();
    l.maksettu = rs.value(3).toMoney();
    l.yhteensa = rs.value(4).toMoney();
    return l;
}

QString laskuSarakkeet(const MaksuSkeema& s) {
    return QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
        .arg(q(s.laskunro), q(s.pankkiviite), q(s.maksamatta), q(s.maksettu), q(s.yhteensa),
             q(s.laskut));
}

Laskuhaku lueLaskut(Database& db, const MaksuSkeema& s) {
    Laskuhaku haku;
    platform::db::Recordset rs =
        db.openRecordset(laskuSarakkeet(s) + QStringLiteral(" WHERE %1 <> 0").arg(q(s.maksamatta)),
                         RecordsetType::Snapshot);
    // Room for every open invoice at once: growing the tables on the way
    // would go through all of them again at each doubling.
    const qint64 avoimia = rs.recordCount();
    haku.laskut.reserve(std::size_t(avoimia));
    haku.numerolla.reserve(avoimia);
    haku.viitteella.reserve(avoimia);
    for (; !rs.eof(); rs.moveNext()) {
        AvoinLasku l = lueLasku(rs);
        l.avoinAlussa = true;
        haku.lisaa(l, rs.value(1).toText());
    }
    return haku;
}

// Every invoice of the reference, paid ones too, added to the search.
void lueViitteenLaskut(Database& db, const MaksuSkeema& s, Laskuhaku& haku, const QString& compact,
                       const QString& formatted) {
    const QString key = compact.toUpper();
    if (haku.haetut.contains(key)) return;
    haku.haetut.insert(key);
    platform::db::Recordset rs = db.openRecordset(
        laskuSarakkeet(s) + QStringLiteral(" WHERE %1 = ? OR %1 = ?").arg(q(s.pankkiviite)),
        RecordsetType::Snapshot, {Value(compact), Value(formatted)});
    for (; !rs.eof(); rs.moveNext()) haku.lisaa(lueLasku(rs), rs.value(1).toText());
}

AvoinLasku* laskuNumerolla(Database& db, const MaksuSkeema& s, Laskuhaku& haku,
                           std::int64_t laskunro) {
    if (!haku.numerolla.contains(laskunro)) {
        platform::db::Recordset rs =
            db.openRecordset(laskuSarakkeet(s) + QStringLiteral(" WHERE %1 = ?").arg(q(s.laskunro)),
                             RecordsetType::Snapshot, {Value(laskunro)});
        if (rs.eof()) return nullptr;
        haku.lisaa(lueLasku(rs), rs.value(1).toText());
    }
    return &haku.laskut[haku.numerolla.value(laskunro)];
}

// A payment of an invoice on a day, as the invoice's number and the day's
// number: a day without a date of four-digit year (a payment without one)
// is one and the same day.
using MaksuAvain = std::pair<std::int64_t, qint64>;

MaksuAvain maksuAvain(std::int64_t laskunro, const QDate& pvm) {
    const bool paiva = pvm.isValid() && pvm.year() >= 0 && pvm.year() <= 9999;
    return {laskunro, paiva ? pvm.toJulianDay() : std::numeric_limits<qint64>::min()};
}

// Room is kept for `lisaa` more, the payments the run may add.
QSet<MaksuAvain> lueMaksut(Database& db, const MaksuSkeema& s, qsizetype lisaa) {
    QSet<MaksuAvain> out;
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3").arg(q(s.maksunLasku), q(s.maksupv), q(s.maksut)),
        RecordsetType::Snapshot);
    out.reserve(rs.recordCount() + lisaa);
    for (; !rs.eof(); rs.moveNext())
        out.insert(maksuAvain(rs.value(0).toInt(), rs.value(1).toDate()));
    return out;
}

// The bank identities of the payments booked from bank files, with the
// invoice each was booked to.
QHash<QString, std::int64_t> lueTunnukset(Database& db, const MaksuSkeema& s, qsizetype lisaa) {
    QHash<QString, std::int64_t> out;
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 > ''")
                             .arg(q(kPankkitunnus), q(s.maksunLasku), q(s.maksut)),
                         RecordsetType::Snapshot);
    out.reserve(rs.recordCount() + lisaa);
    for (; !rs.eof(); rs.moveNext()) out.insert(rs.value(0).toText(), rs.value(1).toInt());
    return out;
}

// The company's own accounts as keys: those of the reference-payment
// accounts, the company row's accounts and the paying accounts.
QSet<QString> yrityksenTilit(Database& db) {
    QSet<QString> out;
    auto add = [&](const QString& account) {
        const QString key = tilinAvain(account);
        if (!key.isEmpty()) out.insert(key);
    };
    auto read = [&](const QString& table, auto wanted) {
        if (!platform::db::hasTable(db, table)) return;
        platform::db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT * FROM [%1]").arg(table), RecordsetType::Snapshot);
        QList<int> columns;
        const QStringList names = rs.fieldNames();
        for (int i = 0; i < names.size(); ++i)
            if (wanted(names.at(i).toUpper())) columns << i;
        for (; !rs.eof(); rs.moveNext())
            for (int i : columns) add(rs.value(i).toText());
    };
    const auto pankkitili = [](const QString& name) {
        return name == QStringLiteral("PANKKITILI");
    };
    read(QStringLiteral("Viitetapahtumat"), pankkitili);
    read(QStringLiteral("MAKSUTILIT"), pankkitili);
    read(QStringLiteral("Yhtio"), [](const QString& name) {
        return name.startsWith(QStringLiteral("IBAN")) || name.startsWith(QStringLiteral("P_TILI"));
    });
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

// A row's reference without blanks.
QString tiivisViite(const Viitemaksu& rivi) {
    QString compact = rivi.solu(sarake::Viite).trimmed();
    compact.remove(u' ');
    return compact;
}

// Whether the row takes back money (a return, a reversal, a correction).
bool otetaanTakaisin(const Viitemaksu& rivi) {
    return rivi.maara.isNegative() || !numeroarvo(rivi.solu(sarake::Oikaisu)).isZero();
}

// The bank's own identity of the row's payment: the file's account, the
// entry's archive id, the reference and the way the money goes ('+' paid,
// '-' taken back); empty without an archive id or a reference.
QString pankinTunnus(const Viitemaksu& rivi, QChar merkki) {
    const QString arkisto = rivi.solu(sarake::ArkTunnus).trimmed();
    const QString compact = tiivisViite(rivi);
    if (arkisto.isEmpty() || compact.isEmpty()) return {};
    return tilinAvain(rivi.solu(sarake::Pankkitili)) + u'|' + arkisto + u'|' + compact.toUpper() +
           u'|' + merkki;
}

QString omaTunnus(const Viitemaksu& rivi) {
    return pankinTunnus(rivi, otetaanTakaisin(rivi) ? u'-' : u'+');
}

const QString kJoKirjattu = QStringLiteral("Maksu on jo kirjattu (arkistotunnus ");

// A file read again whose every payment the bank's identity shows booked
// already: its rows get their notes and the user is told so at once, before
// any question, for the run would book nothing. False when any row could
// still be booked (or the payments keep no bank identities).
bool kaikkiJoKirjattu(Database& db, const MaksuSkeema& s, std::vector<Viitemaksu>& rivit,
                      const QLocale& locale) {
    if (rivit.empty() || !platform::db::fieldDef(db, s.maksut, kPankkitunnus)) return false;
    const QHash<QString, std::int64_t> tunnukset = lueTunnukset(db, s, 0);
    Money summa;
    for (const Viitemaksu& rivi : rivit) {
        const QString tunnus = omaTunnus(rivi);
        if (tunnus.isEmpty() || !tunnukset.contains(tunnus)) return false;
        summa += rivi.maara;
    }
    for (Viitemaksu& rivi : rivit)
        rivi.solu(sarake::Huomautukset) =
            kJoKirjattu + rivi.solu(sarake::ArkTunnus).trimmed() + QStringLiteral(")");
    ui::MsgBox(QStringLiteral("Tiedoston maksut on jo kirjattu: ") + QString::number(rivit.size()) +
                   QStringLiteral(" kpl, ") + kaksiDesimaalia(summa, locale) +
                   QStringLiteral(" e.\r\nNiitä ei kirjata uudelleen."),
               ui::style::OkOnly | ui::style::Information, kOtsikko);
    return true;
}

}  // namespace

ViitekirjausTulos KirjaaViitemaksut(Database& db, std::vector<Viitemaksu>& rivit,
                                    const QString& pankki, const QLocale& locale) {
    const MaksuSkeema& s = MaksuSkeema::suomi();
    ViitekirjausTulos tulos;

    if (kaikkiJoKirjattu(db, s, rivit, locale)) {
        tulos.joKirjattu = true;
        return tulos;
    }

    // A file of another account than the company's is booked only when the
    // user says so, before anything else is asked or written.
    {
        const QSet<QString> omat = yrityksenTilit(db);
        QStringList vieraat;
        for (const Viitemaksu& rivi : rivit) {
            const QString tili = rivi.solu(sarake::Pankkitili).trimmed();
            const QString avain = tilinAvain(tili);
            if (!avain.isEmpty() && !omat.contains(avain) && !vieraat.contains(tili))
                vieraat << tili;
        }
        if (!vieraat.isEmpty()) {
            const int answer = ui::MsgBox(
                QStringLiteral("Tiedoston tili ") + vieraat.join(QStringLiteral(", ")) +
                    QStringLiteral(" ei ole yrityksen pankkitili.\r\nKirjataanko tiedoston "
                                   "maksut silti?"),
                ui::style::YesNo | ui::style::Question | ui::style::DefaultButton2, kOtsikko);
            if (answer != ui::answer::Yes) return tulos;
        }
    }

    const QString ehdotus = QString::number(suurinTosite(db, s) + 1);
    const std::optional<QString> vastaus =
        ui::InputBox(QStringLiteral("Maksutositteen numero"), kOtsikko, ehdotus);
    if (!vastaus || vastaus->trimmed().isEmpty()) return tulos;
    tulos.tosite =
        numeroarvo(*vastaus).rounded(0, platform::Rounding::HalfEven).raw() / Money::kScale;
    tulos.ajettu = true;

    // A database not yet brought to the current structure keeps the bank's
    // identities for the run only.
    const bool tunnusSarake = platform::db::fieldDef(db, s.maksut, kPankkitunnus).has_value();
    // Likewise the booking day beside the payment date.
    const bool kirjauspvSarake = platform::db::fieldDef(db, s.maksut, kKirjauspv).has_value();
    // The run writes nothing into the rows but their notes: those are what a
    // failure puts back.
    std::vector<QString> ennen;
    ennen.reserve(rivit.size());
    for (const Viitemaksu& rivi : rivit) ennen.push_back(rivi.solu(sarake::Huomautukset));
    QStringList sarakkeet{q(s.maksunLasku), q(s.maksupv), q(s.maksu), q(s.tili), q(s.tosite)};
    if (tunnusSarake) sarakkeet << q(kPankkitunnus);
    if (kirjauspvSarake) sarakkeet << q(kKirjauspv);
    QStringList merkit;
    for (qsizetype i = 0; i < sarakkeet.size(); ++i) merkit << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(q(s.maksut), sarakkeet.join(QStringLiteral(", ")),
                                    merkit.join(QStringLiteral(", ")));
    try {
        platform::db::WriteTransaction transaction(db);
        // The proposal taken as it stood may have been given to another
        // workstation's run since it was read: under the write lock the
        // greatest number + 1 is the run's own, and the summary question
        // shows the number the payments get.
        if (vastaus->trimmed() == ehdotus) tulos.tosite = suurinTosite(db, s) + 1;
        Laskuhaku laskut = lueLaskut(db, s);
        const qsizetype riveja = qsizetype(rivit.size());
        QSet<MaksuAvain> maksut = lueMaksut(db, s, riveja);
        QHash<QString, std::int64_t> tunnukset =
            tunnusSarake ? lueTunnukset(db, s, riveja) : QHash<QString, std::int64_t>();

        for (Viitemaksu& rivi : rivit) {
            QString& huomautus = rivi.solu(sarake::Huomautukset);
            const QString formatted0 = rivi.solu(sarake::Viite).trimmed();
            const QString compact = tiivisViite(rivi);
            QString formatted = formatted0;
            if (!compact.startsWith(QStringLiteral("RF"))) MuotoileViite(formatted);

            auto eiKirjata = [&](const QString& note) {
                huomautus = note;
                tulos.kirjaamatta += rivi.maara;
                ++tulos.kirjaamattaLkm;
            };
            const QString arkisto = rivi.solu(sarake::ArkTunnus).trimmed();
            const bool oikaisu = !numeroarvo(rivi.solu(sarake::Oikaisu)).isZero();
            const bool takaisin = otetaanTakaisin(rivi);
            const QString omaAvain = omaTunnus(rivi);
            if (!omaAvain.isEmpty() && tunnukset.contains(omaAvain)) {
                eiKirjata(kJoKirjattu + arkisto + QStringLiteral(")"));
                continue;
            }

            AvoinLasku* lasku = nullptr;
            bool hyvitys = false;  // the row lowers an open credit note
            if (!takaisin) {
                lasku = compact.isEmpty() ? nullptr : laskut.etsiAvoin(compact, formatted);
                if (!lasku) {
                    eiKirjata(QStringLiteral("Laskua ei löydy"));
                    continue;
                }
            } else if (!compact.isEmpty()) {
                // The payment taken back: the one of this archive id, else an
                // open credit note of the reference, else an invoice of the
                // reference with something paid.
                if (!arkisto.isEmpty()) {
                    const auto it = tunnukset.constFind(pankinTunnus(rivi, u'+'));
                    if (it != tunnukset.constEnd()) lasku = laskuNumerolla(db, s, laskut, *it);
                }
                if (!lasku) {
                    lueViitteenLaskut(db, s, laskut, compact, formatted);
                    lasku = laskut.etsi(compact, formatted,
                                        [](const AvoinLasku& l) { return l.maksamatta < Money(); });
                    hyvitys = lasku != nullptr;
                }
                if (!lasku)
                    lasku = laskut.etsi(compact, formatted,
                                        [](const AvoinLasku& l) { return l.maksettu > Money(); });
                if (!lasku) {
                    const bool loytyi =
                        laskut.etsi(compact, formatted, [](const AvoinLasku&) { return true; });
                    eiKirjata(!loytyi   ? QStringLiteral("Laskua ei löydy")
                              : oikaisu ? QStringLiteral("Oikaisutapahtuma")
                                        : QStringLiteral("Palautettavaa maksua ei löydy"));
                    continue;
                }
            } else {
                eiKirjata(QStringLiteral("Laskua ei löydy"));
                continue;
            }
            const QString palaute = rivi.solu(sarake::Palaute).mid(1, 1);
            if (!takaisin && rivi.solu(sarake::Tietue) == QStringLiteral("5") &&
                palaute != QStringLiteral("0") && palaute != QStringLiteral(" ")) {
                eiKirjata(QStringLiteral("Suoraveloitus ei onnistunut"));
                continue;
            }
            // The payment is dated by the day it was paid where the file
            // gives that day (a payment made on the 14th and booked by the
            // bank on the 15th was paid on the 14th, which is what the
            // customer's interest and reminders go by); the booking day is
            // kept beside it. Without a payment date the booking day dates it.
            const QDate kirjattu = kirjauspaiva(rivi.solu(sarake::Kirjauspv));
            const QDate maksettu = kirjauspaiva(rivi.solu(sarake::Maksupv));
            const QDate pvm = maksettu.isValid() ? maksettu : kirjattu;
            if (!pvm.isValid()) {
                eiKirjata(QStringLiteral("Päiväys ") + rivi.solu(sarake::Kirjauspv) +
                          QStringLiteral(" virheellinen."));
                continue;
            }
            // Without the bank's identity two payments of one invoice on one
            // day cannot be told from one file read twice.
            const MaksuAvain avainPv = maksuAvain(lasku->laskunro, pvm);
            if (omaAvain.isEmpty() && !takaisin && maksut.contains(avainPv)) {
                eiKirjata(QStringLiteral("Maksu ei täsmää"));
                continue;
            }

            const Money maksu = takaisin && !rivi.maara.isNegative() ? -rivi.maara : rivi.maara;
            Money kirjataan;
            if (!takaisin) {
                // The whole payment is booked, as a payment typed by hand is:
                // what was paid over stays on the invoice as its overpayment
                // (a negative open amount), to be paid back or used.
                kirjataan = maksu;
            } else if (hyvitys) {
                kirjataan = std::max(maksu, lasku->maksamatta);
            } else {
                kirjataan = std::max(maksu, -lasku->maksettu);
            }
            QList<Value> values{Value(lasku->laskunro), Value(pvm), Value(kirjataan), Value(pankki),
                                Value(tulos.tosite)};
            if (tunnusSarake) values << (omaAvain.isEmpty() ? Value() : Value(omaAvain));
            if (kirjauspvSarake) values << (kirjattu.isValid() ? Value(kirjattu) : Value());
            db.execute(insert, values);
            const Money avoin = lasku->maksamatta;
            lasku->maksettu = paivitaLaskunMaksut(db, s, lasku->laskunro);
            lasku->maksettuNull = false;
            lasku->maksamatta = lasku->yhteensa - lasku->maksettu;
            maksut.insert(avainPv);
            if (!omaAvain.isEmpty()) tunnukset.insert(omaAvain, lasku->laskunro);
            tulos.kirjattu += kirjataan;
            ++tulos.kirjattuLkm;
            if (takaisin) {
                huomautus = (hyvitys   ? QStringLiteral("Hyvityslasku. Kirjataan ")
                             : oikaisu ? QStringLiteral("Oikaisu. Kirjataan ")
                                       : QStringLiteral("Palautus. Kirjataan ")) +
                            kaksiDesimaalia(kirjataan, locale);
                if (kirjataan != maksu) {
                    huomautus += QStringLiteral(" / ") + kaksiDesimaalia(maksu, locale);
                    tulos.kirjaamatta += maksu - kirjataan;
                }
            } else if (maksu == avoin) {
                huomautus = QStringLiteral("Kirjataan");
            } else if (avoin < maksu) {
                // The note names the excess and what was open, which the
                // booked amount alone does not tell.
                const Money auki = std::max(avoin, Money());
                huomautus = QStringLiteral("Ylisuoritus ") + kaksiDesimaalia(maksu - auki, locale) +
                            QStringLiteral(". Kirjataan ") + kaksiDesimaalia(kirjataan, locale) +
                            QStringLiteral(" / ") + kaksiDesimaalia(auki, locale);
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
        // Payments and the returns that cancel them may add up to nothing:
        // what decides is whether anything was booked.
        if (tulos.kirjattuLkm == 0) {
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
        for (std::size_t i = 0; i < ennen.size(); ++i)
            rivit[i].solu(sarake::Huomautukset) = ennen[i];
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
