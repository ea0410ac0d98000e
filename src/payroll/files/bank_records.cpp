#include "payroll/files/bank_records.h"

#include "core/fixed_width.h"
#include "platform/atomic_file.h"
#include "platform/windows1252.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kx::payroll::files {

QString assembleRecord(const std::vector<PlacedField>& fields, int length) {
    QString record;
    for (const auto& [field, value] : fields) {
        if (record.size() + 1 != field.start) throw std::logic_error("record field out of place");
        const QString fill(1, field.filler);
        record += field.filler == u'0' ? core::TaytaVasemmalle(value, fill, field.length)
                                       : core::TaytaOikealle(value, fill, field.length);
    }
    if (record.size() != length) throw std::logic_error("record of wrong length");
    return record;
}

QString accountField(const QString& checked) {
    const auto digits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    if (checked.size() == 14 && digits(checked)) return checked;
    if (checked.size() == 18 && checked.startsWith(u"FI"_s, Qt::CaseInsensitive) &&
        digits(checked.mid(2)))
        return checked.mid(4, 14);
    return {};
}

std::int64_t amountInCents(platform::Money amount) {
    constexpr std::int64_t step = platform::Money::kScale / 100;
    const std::int64_t raw = amount.raw();
    return raw >= 0 ? (raw + step / 2) / step : -((-raw + step / 2) / step);
}

QString numberedFileName(const QString& folderOrFile, QDate today,
                         const std::function<bool(const QString&)>& taken) {
    if (folderOrFile.contains(u'.')) return folderOrFile;
    const QString stem = folderOrFile + today.toString(u"MMdd"_s) + u"."_s;
    for (int n = 1; n <= 9; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken(name)) return name;
    }
    return {};
}

QString ddmmyy(QDate date) { return date.isValid() ? date.toString(u"ddMMyy"_s) : QString(); }

QString pensionIdentificationRecord(const QString& code, const QString& insurance,
                                    const QString& identity, const QString& name) {
    return assembleRecord({{{1, 1, u' '}, code},
                           {{2, 11, u' '}, insurance},
                           {{13, 11, u' '}, identity},
                           {{24, 5, u' '}, {}},
                           {{29, 52, u' '}, name}},
                          80);
}

bool fitsNineDigitCents(std::int64_t cents) { return cents >= 0 && cents <= kMaxNineDigitCents; }

QString sumOutOfRangeMessage(const QString& name, const QString& what, std::int64_t cents) {
    return u"Palkansaajan "_s + name.trimmed() + u" "_s + what + u" "_s +
           QString::number(static_cast<double>(cents) / 100, 'f', 2).replace(u'.', u',') +
           u" ei sovi ilmoitukseen: sallittu 0,00 - 9999999,99."_s;
}

QString allNamesTakenMessage() {
    return u"Tiedoston luontivirhe.  Tarkista tiedostonimet.\nTarkista onko samalle päivälle jo 9 "
           u"tiedostoa\n Poista saman päivän muut tiedostot."_s;
}

void writeRecordFile(const QString& path, const QString& text) {
    platform::writeFileAtomically(path, platform::encodeWindows1252(text + u"\r\n"_s));
}

void writeBankFile(const QString& path, const QString& text) {
    writeRecordFile(path, core::MuunnaSkandit(text, 1));
}

}  // namespace kx::payroll::files
