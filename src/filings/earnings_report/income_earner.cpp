#include "filings/earnings_report/income_earner.h"

#include "core/hetu_ytunnus.h"
#include "core/text.h"
#include "filings/pay_preparation.h"
#include "payroll/age.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace ui = kx::platform::ui;
using platform::Money;

namespace {

const QString kTwoBreaks = u"\r\n\r\n"_s;

bool yes(const QString& question) {
    return ui::MsgBox(question, ui::style::YesNo | ui::style::Information) == ui::answer::Yes;
}

bool publicProvider(const QString& code) {
    return code == u"20" || code == u"25" || code == u"30";
}

bool numeric(const QString& piece) {
    bool ok = false;
    piece.trimmed().toDouble(&ok);
    return ok;
}

QString iso(const QDate& d) { return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString(); }

}  // namespace

InsuranceFlags insuranceFlags(const EarnerRow& row, const CompanyValues& company, QDate paymentDate,
                              int age) {
    InsuranceFlags f;
    const QString system = row.elmPerinta.toUpper().left(4);
    const int lowerUnemployment = paymentDate >= QDate(2022, 8, 1) ? 18 : 17;
    if (row.sotuMaksuPros.isZero()) f.health = true;
    if (row.veromuoto == u"TYÖKORVAUS EI SOTUA")
        f.pension = f.health = f.unemployment = f.accident = true;
    if (age < 17 || age > 67) f.pension = true;
    if (age < 16 || age > 67) f.health = true;
    if (age < lowerUnemployment || age > 64) f.unemployment = true;
    const bool belowLimit = row.verollinen < company.tyelLowerLimit;
    if (system == u"TYEL") {
        if (belowLimit) f.pension = true;
    } else if (system == u"YEL" || system == u"MYEL") {
        f.pension = f.unemployment = f.accident = true;
    } else if (system.isEmpty()) {
        if (row.tyoaikamuoto == u"1") {
            f.pension = f.unemployment = f.accident = true;
            if (paymentDate.year() > 2019) f.health = true;
        } else if (belowLimit) {
            f.pension = true;
        }
    }
    return f;
}

QString expectedExceptionCodes(const InsuranceFlags& f) {
    if (f.pension && f.health && f.unemployment && f.accident) return u"1"_s;
    QStringList codes;
    if (f.health) codes << u"2"_s;
    if (f.pension) codes << u"3"_s;
    if (f.accident) codes << u"4"_s;
    if (f.unemployment) codes << u"5"_s;
    return codes.join(u' ');
}

QStringList earnersWithoutOccupation(const std::vector<EarnerRow>& rows) {
    QStringList names;
    for (const EarnerRow& row : rows)
        if (row.elmPerinta.toUpper().left(4) == u"TYEL" && row.ammattikoodi.isEmpty() &&
            row.veromuoto != u"TYÖKORVAUS EI SOTUA" && !names.contains(row.name))
            names << row.name;
    return names;
}

bool confirmMissingOccupations(const QStringList& names,
                               const std::function<void(const QString&)>& log) {
    if (names.isEmpty()) return true;
    if (yes(u"Ammattikoodi puuttuu: "_s + names.join(u", "_s) + u"."_s + kTwoBreaks +
            u"Jatketaanko?"_s))
        return true;
    if (log) {
        log(u"Palkkailmoituksen luonti."_s);
        log(u"Palkkailmoituksen luonti keskeytyi."_s);
        log(QString());
    }
    return false;
}

bool writeIncomeEarner(const EarnerRow& row, const CompanyValues& company, QDate paymentDate,
                       ReportingMethod method, XmlLines& out,
                       const std::function<void(const QString&)>& log) {
    const auto stopWithLog = [&log] {
        if (log) {
            log(u"Palkkailmoituksen luonti."_s);
            log(u"Palkkailmoituksen luonti keskeytyi."_s);
            log(QString());
        }
        return false;
    };
    const QString& name = row.name;
    const QString system = row.elmPerinta.toUpper().left(4);
    const QString keva = row.kevaRekPeruste.left(2);
    QString endReason = row.paattSyy.left(2);
    while (endReason.endsWith(u' ')) endReason.chop(1);
    endReason.remove(u'=');
    const Money typeNumber = core::TekstiRahaksi(row.suorituslaji.left(2));
    const QString earnerType = typeNumber > Money() && typeNumber < Money::fromUnits(14)
                                   ? typeNumber.rounded(0).toText(0)
                                   : QString();

    // Every question of the Keva registration is asked before a No stops the
    // build; the missing occupation codes were asked of the whole delivery.
    bool stopMark = false;
    if (system == u"TYEL") {
        if (!keva.isEmpty()) {
            if (row.ammattikoodi2.isEmpty() &&
                !yes(u"Palkansaajalle on merkitty Keva rekisteröinnin peruste, mutta Ammattikoodi "
                     "Keva puuttuu. "_s +
                     name + u"."_s + kTwoBreaks + u"Jatketaanko?"_s))
                stopMark = true;
            if (company.kevaSubOrg.isEmpty() &&
                !yes(u"Palkansaajalle on merkitty Keva rekisteröinnin peruste, mutta yhtiön "
                     "Keva-aliorganisaatiotunnus puuttuu. "_s +
                     name + u"."_s + kTwoBreaks + u"Jatketaanko?"_s))
                stopMark = true;
            if (!publicProvider(company.provider2) &&
                !yes(u"Tarkista yhtiön TyEL-nro 2. Kun yhtiölle on merkitty Keva "
                     "aliorganisaatiotunniste, niin kyseessä on julkinen ala ja työeläkelaitoksen "
                     "tunniste on oltava joko 20 - Kunta-ala, 25 - Kirkko tai 30 - Valtio."_s +
                     kTwoBreaks + u"Jatketaanko?"_s))
                stopMark = true;
        }
    }
    if (stopMark) return stopWithLog();

    if (!row.ajaltaPv1.isValid() || !row.ajaltaPv2.isValid()) {
        const QString text = u"Palkansaaja: "_s + name +
                             u" - Ansaintakauden alku ja/tai päättymispäivä puuttuu tai on "
                             "virheellinen."_s;
        if (method == ReportingMethod::Totals) {
            if (!yes(text + kTwoBreaks + u"Jatketaanko?"_s)) return stopWithLog();
        } else {
            ui::MsgBox(text + u" Tiedot on korjattava ennen palkkatietoilmoituksen muodostamista."_s,
                       ui::style::Information);
            return stopWithLog();
        }
    }

    // A code that is no valid 11-character code is asked about, also a date
    // of birth alone; the Yes holds for this pay only.
    bool accepted = false;
    if (!core::HetuOk(row.sotu) || row.sotu.size() != 11) {
        if (!yes(u"Henkilötunnus: "_s + row.sotu +
                 u" ei kelpaa. Käytä vain suomalaista henkilötunnusta. Korjaa tunnus "
                 "palkansaajatiedoissa ennen palkkatietoilmoituksen lähetystä."_s +
                 kTwoBreaks + u"Jatketaanko?"_s))
            return false;
        accepted = true;
    }

    std::vector<payroll::PayMessage> messages;
    const int age = payroll::IkaMaksupaivana(row.sotu, paymentDate.year() * 100 + paymentDate.month(),
                                             paymentDate.isValid(), messages);
    for (const payroll::PayMessage& m : messages) ui::MsgBox(m.text, ui::style::Information, m.title);
    const InsuranceFlags flags = insuranceFlags(row, company, paymentDate, age);

    out.row(u"<IncomeEarner>"_s);
    out.row(u"<IncomeEarnerIds>"_s);
    out.row(u"<Id>"_s);
    out.row(u"<Type>"_s, u"2"_s);
    out.row(u"<Code>"_s, row.sotu);
    out.row(u"</Id>"_s);
    out.row(u"</IncomeEarnerIds>"_s);
    out.row(u"<IncomeEarnerBasic>"_s);
    out.row(u"<LastName>"_s, Sana1(name));
    out.row(u"<FirstName>"_s, Sana2(name));
    out.row(u"</IncomeEarnerBasic>"_s);
    if (!(flags.pension && flags.accident) &&
        (row.tyosuhteenAlku.isValid() || row.tyosuhteenPaatt.isValid())) {
        out.row(u"<Employment>"_s);
        out.row(u"<EmploymentPeriods>"_s);
        out.row(u"<Period>"_s);
        out.row(u"<StartDate>"_s, iso(row.tyosuhteenAlku));
        out.row(u"<EndDate>"_s, iso(row.tyosuhteenPaatt));
        out.row(u"</Period>"_s);
        out.row(u"</EmploymentPeriods>"_s);
        if (row.tyosuhteenPaatt.isValid() && !endReason.isEmpty()) {
            out.row(u"<EmploymentEndings>"_s);
            out.row(u"<EmploymentEnding>"_s);
            out.row(u"<Type>"_s, keva.isEmpty() ? u"3"_s : u"1"_s);
            out.row(u"<Code>"_s, endReason);
            out.row(u"</EmploymentEnding>"_s);
            out.row(u"</EmploymentEndings>"_s);
        }
        out.row(u"</Employment>"_s);
    }
    if (system != u"YEL" && system != u"MYEL" &&
        (!row.ammattikoodi.isEmpty() || !row.ammattikoodi2.isEmpty())) {
        out.row(u"<Professions>"_s);
        const auto profession = [&out](const QString& type, const QString& code) {
            if (code.isEmpty()) return;
            out.row(u"<Profession>"_s);
            out.row(u"<Type>"_s, type);
            out.row(u"<Code>"_s, code);
            out.row(u"</Profession>"_s);
        };
        profession(u"1"_s, row.ammattikoodi);
        profession(u"2"_s, row.ammattikoodi2);
        out.row(u"</Professions>"_s);
    }
    if (!keva.isEmpty()) {
        out.row(u"<EmploymentRegs>"_s);
        out.row(u"<EmploymentReg>"_s);
        out.row(u"<Type>"_s, u"1"_s);
        out.row(u"<Code>"_s, keva);
        out.row(u"</EmploymentReg>"_s);
        out.row(u"</EmploymentRegs>"_s);
    }
    if (system == u"TYEL" || system == u"MYEL" || system == u"YEL") {
        out.row(u"<PensionInsurance>"_s);
        const QString act = system == u"TYEL" ? u"1"_s : system == u"MYEL" ? u"2"_s : u"3"_s;
        out.row(u"<PensionActCode>"_s, act);
        if (act == u"1") {
            const bool publicPolicy = !keva.isEmpty();
            out.row(u"<PensionProvIdCode>"_s, publicPolicy ? company.provider2 : company.provider1);
            out.row(u"<PensionPolicyNo>"_s, publicPolicy ? company.pension2 : company.pension1);
        }
        out.row(u"</PensionInsurance>"_s);
    }
    if (!row.vakPoikkeus.isEmpty()) {
        const QString& stored = row.vakPoikkeus;
        const QStringList pieces = stored.contains(u',')   ? stored.split(u',')
                                   : stored.contains(u' ') ? stored.split(u' ')
                                                           : QStringList{stored};
        const QString expected = expectedExceptionCodes(flags);
        if (!accepted && stored != expected) {
            const QString shown = expected.isEmpty() ? u"Tyhjä / ei koodia"_s : expected;
            const bool pensioned = system == u"TYEL" || system == u"YEL" || system == u"MYEL";
            const QString question =
                pensioned
                    ? u"Palkansaaja "_s + name +
                          u". Palkka on merkitty eläkkeen alaiseksi, mutta vakuuttamisen "
                          "poikkeustilanteen tyyppikoodit voivat olla virheelliset. Tarkista palkan "
                          "eläkejärjestelmää koskeva merkintä tai poikkeustilanteen tyyppikoodit."_s +
                          kTwoBreaks +
                          u"Palkkaan on tallennettu vakuuttamisen poikkeustilanteen tyyppikoodit: "_s +
                          stored + kTwoBreaks + u"Jatketaanko?"_s
                    : u"Palkansaaja "_s + name +
                          u". Tarkista ja muuta tarvittaessa laskentaikkunalla vakuuttamisen "
                          "poikkeustilanteen tyypikoodit."_s +
                          kTwoBreaks + u"Palkkaan on tallennettu: "_s + stored + u"\r\n"_s +
                          u"Mahdollisesti tarvittava merkintä: "_s + shown + kTwoBreaks +
                          u"Jatketaanko?"_s;
            if (!yes(question)) return stopWithLog();
        }
        out.row(u"<InsuranceExceptions>"_s);
        // A code is written without the blank after a comma: the register
        // takes the bare code only.
        for (const QString& piece : pieces)
            if (!piece.trimmed().isEmpty() && numeric(piece))
                out.row(u"<ExceptionCode>"_s, piece.trimmed());
        out.row(u"</InsuranceExceptions>"_s);
    }
    if (!earnerType.isEmpty()) {
        out.row(u"<IncomeEarnerOther>"_s);
        out.row(u"<IncomeEarnerTypes>"_s);
        out.row(u"<IncomeEarnerType>"_s, earnerType);
        out.row(u"</IncomeEarnerTypes>"_s);
        out.row(u"</IncomeEarnerOther>"_s);
    }
    out.row(u"</IncomeEarner>"_s);
    return true;
}

}  // namespace kx::filings
