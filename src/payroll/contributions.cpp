#include "payroll/contributions.h"

#include "payroll/age.h"
#include "payroll/pay_math.h"
#include "payroll/pay_rules.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

struct Marks {
    bool pension = false, health = false, unemployment = false, accident = false;
};

struct State {
    const ContributionInput& in;
    PaySums& sums;
    PayResult& result;
    const PayRules& rules;
    Marks marks;
    QString notes;
    Money partOwnerPercent;
    int age = 0;
    std::optional<int> upper;  // TyEL upper age limit U
    void note(const QString& text) { notes += u' ' + text; }
};

void healthPercentByAge(State& s) {
    const int age = s.age;
    if (age < s.rules.healthMinAge || age > s.rules.healthMaxAge) {
        if (!s.result.sotuMaksuPros.isZero()) {
            if (!s.in.kelaPaivarahaRivi)
                s.result.sotuMaksuPros = Money();
            else
                s.result.messages.push_back(
                    {u"Kela korvauksesta laskettava sv-maksun vähennys lasketaan palkkaan merkityn "
                     "sv-maksuprosentin perusteella.\r\n\r\nJos työntekijän ikä ylittää ikärajan "
                     "ja "
                     "Sv-maksua ei peritä palkasta, niin tallenna Kela-korvaus erillisenä eri "
                     "palkkalaskelmaan."_s,
                     {},
                     Icon::Information});
        }
    } else if (s.in.company.sotuMaksuPros != s.result.sotuMaksuPros) {
        s.result.sotuMaksuPros = s.in.company.sotuMaksuPros;
    }
}

void partOwner(State& s) {
    if (!(s.in.employee.elakeprosentti > Money())) return;
    s.partOwnerPercent = s.in.employee.elakeprosentti;
    if (s.partOwnerPercent < Money::fromUnits(100))
        s.sums[sum::TyottVakuutus] = percentOf(s.in.contributionBase, s.partOwnerPercent);
    s.result.status = u"Osaomistajan tyött.vak.maksu. "_s + formatRate(s.partOwnerPercent);
}

bool unemploymentAge(const State& s) {
    return s.rules.unemploymentMinAge <= s.age && s.age <= s.rules.unemploymentMaxAge;
}

void tyelBands(State& s) {
    const Money base = s.in.contributionBase;
    const QString age = QString::number(s.age);
    if (s.age == 0 || !s.upper) {
        s.result.status = u"Eläkemaksua ei laskettu. Tarkista henkilötunnus."_s;
        return;
    }
    const int U = *s.upper;
    const bool since2017 = s.rules.pensionBand53To != 0;
    Money rate;
    if (s.age >= U || s.age < s.rules.pensionMinAge) {
        s.result.status = u"Ikä "_s + age + u" v. Ei eläkemaksua."_s;
        return;
    }
    if (!since2017) {
        if (s.age < s.rules.pensionBand53From) {
            rate = s.in.company.telPros;
            s.result.status =
                u"Ikä "_s + age + u" v. 18-52 vuotiaan eläkemaksu "_s + formatRate(rate) + u" %."_s;
        } else {
            rate = s.in.company.telPros53;
            s.result.status = u"Ikä "_s + age + u" v. 53-"_s + QString::number(U - 1) +
                              u" vuotiaan eläkemaksu "_s + formatRate(rate) + u" %."_s;
        }
    } else if (s.age >= s.rules.pensionBand53From && s.age <= s.rules.pensionBand53To) {
        rate = s.in.company.telPros53;
        s.result.status =
            u"Ikä "_s + age + u" v. eläkemaksu 53-62 vuotiaalta "_s + formatRate(rate) + u" %."_s;
    } else {
        rate = s.in.company.telPros;
        s.result.status = u"Ikä "_s + age + u" v. eläkemaksu 17-52 ja 63-"_s +
                          QString::number(U - 1) + u" vuotiaalta "_s + formatRate(rate) + u" %."_s;
    }
    s.sums[sum::Elakevakuutus] = percentOf(base, rate);
    s.sums[sum::Lisaelakemaksu] = percentOf(base, s.in.pay.lisaelakepros);
    s.sums[sum::Lisaelakemaksu_ta] = percentOf(base, s.in.pay.lisaelakeTapros);
}

void lowerLimitCheck(State& s) {
    const Money limit = s.in.company.telRaja;
    if ((limit > Money() && limit < kTelRajaMin) || limit > kTelRajaMax)
        s.result.messages.push_back({u"TyEL alarajaksi on merkitty "_s +
                                         formatSum(limit).remove(u' ') +
                                         u". Tarkista alaraja yhtiötiedoista."_s,
                                     {},
                                     Icon::Information});
    if (s.in.taxable < limit) {
        s.marks.pension = true;
        s.note(u"Verotettava tulo "_s + formatSum(s.in.taxable).remove(u' ') +
               u". TyEL -alaraja "_s + formatSum(limit).remove(u' ') + u"."_s);
    }
}

QString exceptionCodes(const Marks& m) {
    if (m.pension && m.health && m.unemployment && m.accident) return u"1"_s;
    QStringList codes;
    if (m.health) codes << u"2"_s;
    if (m.pension) codes << u"3"_s;
    if (m.accident) codes << u"4"_s;
    if (m.unemployment) codes << u"5"_s;
    return codes.join(u' ');
}

}  // namespace

Money unionFee(const Employee& employee, Money taxable) {
    if (employee.ayJsm.isZero()) return percentOf(taxable, employee.ayJsmPros);
    return employee.ayJsm;
}

bool computeContributions(const ContributionInput& in, PaySums& sums, PayResult& result) {
    const PayInput& pay = in.pay;
    State s{in, sums, result, payRulesOn(pay.maksupv), {}, {}, {}, 0, std::nullopt};
    result.status.clear();
    sums[sum::AYJasenmaksu] = unionFee(in.employee, in.taxable);

    const int monthKey = pay.maksupv.isValid() ? pay.maksupv.year() * 100 + pay.maksupv.month() : 0;
    s.age = IkaMaksupaivana(in.employee.sotu, monthKey, pay.maksupv.isValid(), result.messages);
    s.upper = TyELYlaIkaraja(in.employee.sotu);
    result.age = s.age;

    const QString system = pay.elmPerinta.toUpper();
    if (system == u"YEL" || system == u"MYEL") {
        result.status = u"YEL/MYEL-vakutetulta ei peritä eläkemaksua."_s;
        healthPercentByAge(s);
        if (unemploymentAge(s)) partOwner(s);
    } else if (system.isEmpty()) {
        result.status = u"Eläkejärjestelmää ei ole merkitty, ei eläkemaksua."_s;
    } else {
        healthPercentByAge(s);
        tyelBands(s);
        if (unemploymentAge(s)) {
            sums[sum::TyottVakuutus] = percentOf(in.contributionBase, in.company.tyottVakuutuspros);
            partOwner(s);
        }
    }
    const QString normalised = system.left(4) == u"TYEL" ? u"TYEL"_s : system;

    if (result.sotuMaksuPros.isZero()) s.marks.health = true;

    if (pay.veromuoto == u"TYÖKORVAUS EI SOTUA") {
        // Work compensation carries no social insurance: no employee pension,
        // additional pension or unemployment contribution either, as its
        // code "1" says.
        s.marks = {true, true, true, true};
        sums[sum::Elakevakuutus] = Money();
        sums[sum::Lisaelakemaksu] = Money();
        sums[sum::Lisaelakemaksu_ta] = Money();
        sums[sum::TyottVakuutus] = Money();
        s.note(u"Tulolajikoodi:"_s + pay.tulolajiKoodi.left(3) + u" Ei sosiaalivak.maksuja."_s);
    } else if (!result.tulolajiKoodi.isEmpty()) {
        result.tulolajiKoodi.clear();
    }

    const int U = s.upper.value_or(0);
    if (!s.upper || s.age >= U || s.age < s.rules.pensionNoteMinAge) {
        s.marks.pension = true;
        s.note(u"Ei eläkemaksua, ikä "_s + (s.age < s.rules.pensionNoteMinAge || !s.upper
                                                ? u"alle 17."_s
                                                : u"yli "_s + QString::number(U - 1) + u"."_s));
    }
    if (s.age < s.rules.healthMinAge || s.age > s.rules.healthMaxAge) {
        s.marks.health = true;
        s.note(u"Ei sv-maksua, ikä "_s +
               (s.age < s.rules.healthMinAge ? u"alle 16."_s : u"yli 67."_s));
    }
    if (s.age < s.rules.unemploymentMinAge || s.age > s.rules.unemploymentMaxAge) {
        s.marks.unemployment = true;
        s.note(u"Ei tyött.vak.maksua, ikä "_s +
               (s.age < s.rules.unemploymentMinAge
                    ? u"alle "_s + QString::number(s.rules.unemploymentMinAge) + u"."_s
                    : u"yli 64."_s));
    }

    const bool entrepreneur = in.employee.tyoaikamuoto == u"1";
    if (entrepreneur && (normalised == u"TYEL" || normalised == u"YEL" || normalised == u"MYEL")) {
        result.messages.push_back(
            {u"Palkansaajatiedoissa on ruksattu 'Yrittäjätulo pientä' ja palkassa on valittu "
             "eläkejärjestelmäksi "_s +
                 normalised + u". Poista toinen näistä merkinnöistä.\r\n\r\nKeskeytys!"_s,
             {},
             Icon::Information});
        return false;
    }

    if (normalised == u"TYEL") {
        lowerLimitCheck(s);
    } else if (normalised == u"YEL" || normalised == u"MYEL") {
        s.marks.pension = s.marks.unemployment = s.marks.accident = true;
        s.note(u"YEL/MYEL - ei eläke-, työttömyys- eikä tapaturmavakuutusmaksun alainen."_s);
    } else if (normalised.isEmpty()) {
        if (entrepreneur) {
            s.marks.pension = s.marks.unemployment = s.marks.accident = true;
            if (s.rules.entrepreneurHealthFree) {
                s.marks.health = true;
                s.note(
                    u"Yrittäjä, yrittäjätulo pienimuotoista. Ei sairaus-, eläke-, työttömyys- eikä "
                    "tapaturmavakuutusmaksun alainen."_s);
            } else {
                s.note(
                    u"Yrittäjä, yrittäjätulo pienimuotoista. Ei eläke-, työttömyys- eikä "
                    "tapaturmavakuutusmaksun alainen."_s);
            }
        } else {
            lowerLimitCheck(s);
        }
    }
    if (s.marks.pension && normalised == u"TYEL") s.note(u"Tarkista 'El.maksuperintä'."_s);

    result.vakPoikkeus = exceptionCodes(s.marks);
    if (const QString notes = s.notes.trimmed(); !notes.isEmpty()) result.status = notes;
    if (s.partOwnerPercent > Money() && pay.suorituslaji.left(2) != u"3 ")
        result.messages.push_back(
            {u"Palkansaaja on osaomistaja. Korjaa Suorituslaji -kohtaan tulonsaajan "
             "lisätiedon tyyppi 3 = Osaomistaja."_s,
             {},
             Icon::Exclamation});
    if (s.marks.health) result.sotuMaksuPros = Money();
    return true;
}

std::optional<QString> newEmployeePensionSystem(platform::db::Database& db) {
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT TELVakuutus, TyonantTELPros FROM Yhtio ORDER BY ID"),
                         platform::db::RecordsetType::Snapshot);
    if (rs.eof()) return std::nullopt;
    const bool insured = !rs.text(0).trimmed().isEmpty();
    const bool rate = !rs.value(1).isNull() && rs.value(1).toDouble() > 0;
    if (insured || rate) return QStringLiteral("TYEL");
    return std::nullopt;
}

std::int64_t nextEmployeeNumber(platform::db::Database& db) {
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT MAX(HenkiloNro) FROM Palkansaajat"),
                         platform::db::RecordsetType::Snapshot);
    if (rs.eof() || rs.value(0).isNull()) return 1;
    return static_cast<std::int64_t>(rs.value(0).toDouble()) + 1;
}

}  // namespace kx::payroll
