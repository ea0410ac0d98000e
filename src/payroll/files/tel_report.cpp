#include "payroll/files/tel_report.h"

#include "payroll/files/bank_records.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::files {
namespace {

constexpr int kRecordLength = 80;

constexpr RecordField kCode{1, 1, u' '};
// Earnings record "2".
constexpr RecordField kAction{2, 1, u' '};
constexpr RecordField kStart{3, 6, u' '};
constexpr RecordField kYear{9, 4, u' '};
constexpr RecordField kAmount{13, 9, u'0'};
constexpr RecordField kEarnGap{22, 9, u' '};
constexpr RecordField kEnd{31, 6, u' '};
constexpr RecordField kEarnGap2{37, 41, u' '};
constexpr RecordField kCurrency{78, 1, u' '};
constexpr RecordField kEarnTail{79, 2, u' '};
// Events record "3".
constexpr RecordField kEvents{2, 79, u' '};

}  // namespace

std::optional<QChar> telActionCode(const QString& action) {
    static const std::pair<QString, QChar> codes[] = {
        {u"Alkamisilmoitus"_s, u'1'},   {u"Vuosi-ilmoitus"_s, u'2'},
        {u"Päättymisilmoitus"_s, u'5'}, {u"Siirto TaEL:sta TEL:n piiriin"_s, u'A'},
        {u"Osastosiirto"_s, u'S'},      {u"Eläkeryhmäsiirto"_s, u'R'},
    };
    for (const auto& [text, code] : codes)
        if (text == action) return code;
    return std::nullopt;
}

QString telName(const QString& name) {
    const QString s = name.trimmed();
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0) return u","_s + s;
    return s.left(blank).trimmed() + u","_s + s.mid(blank + 1).trimmed();
}

TelReport buildTelReport(const TelReportInput& input, const std::vector<TelEmployee>& employees) {
    TelReport out;
    const auto stop = [&out](const QString& message) {
        out.message = message;
        return out;
    };
    bool numeric = false;
    input.year.toInt(&numeric);
    if (input.year.size() != 4 || !numeric) return stop(u"Anna kohdevuosi numerona!"_s);
    if (employees.empty()) return stop(u"Ei löytynyt yhtään TEL-palkkaa! Tarkista kohdevuosi."_s);
    const QString currency = input.currency.startsWith(u'E', Qt::CaseInsensitive) ? u"1"_s : u"0"_s;
    for (const auto& e : employees) {
        out.text += pensionIdentificationRecord(u"1"_s, input.insuranceNumber, e.identityCode,
                                                telName(e.name)) +
                    u"\r\n"_s;
        const auto action = telActionCode(input.action);
        if (!action) return stop(u"Virheellinen toimenpide!"_s);
        if (!e.employmentStart.isValid())
            return stop(u"Työsuhteen alkamispäivä on pakollinen tieto kaikilla työntekijöillä!"_s);
        const std::int64_t cents = amountInCents(e.amount);
        if (!fitsNineDigitCents(cents))
            return stop(sumOutOfRangeMessage(e.name, u"TEL-palkkasumma"_s, cents));
        out.text += assembleRecord({{kCode, u"2"_s},
                                    {kAction, QString(*action)},
                                    {kStart, ddmmyy(e.employmentStart)},
                                    {kYear, input.year},
                                    {kAmount, QString::number(cents)},
                                    {kEarnGap, {}},
                                    {kEnd, ddmmyy(e.employmentEnd)},
                                    {kEarnGap2, {}},
                                    {kCurrency, currency},
                                    {kEarnTail, {}}},
                                   kRecordLength) +
                    u"\r\n"_s;
        QString events;
        for (const auto& ev : e.events) {
            if (ev.code < 1 || ev.code > 8)
                return stop(u"Palkansaajan "_s + e.name.trimmed() + u" eläketapahtuman koodi "_s +
                            QString::number(ev.code) + u" on virheellinen (sallitut 1-8)."_s);
            if (!ev.start.isValid())
                return stop(u"Pitkien vapaiden alkamispäivät pakollisia ilmoituksessa!"_s);
            events += QString::number(ev.code) + ddmmyy(ev.start) +
                      (ev.end.isValid() ? ddmmyy(ev.end) : QString(6, u' '));
        }
        if (!e.events.empty())
            out.text +=
                assembleRecord({{kCode, u"3"_s}, {kEvents, events}}, kRecordLength) + u"\r\n"_s;
    }
    out.ok = true;
    return out;
}

}  // namespace kx::payroll::files
