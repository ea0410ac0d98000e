#include "admin/update/update_rules.h"

#include "core/text.h"

#include <QStringList>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

namespace {

qint64 leadingNumber(const QString& part) {
    qsizetype digits = 0;
    while (digits < part.size() && digits < 12 && part.at(digits).isDigit()) ++digits;
    return digits == 0 ? 0 : part.left(digits).toLongLong();
}

}  // namespace

QString availableVersion(const QString& answer) { return core::SiistiTeksti(answer.mid(7, 8)); }

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const qsizetype parts = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < parts; ++i) {
        const qint64 x = i < pa.size() ? leadingNumber(pa.at(i)) : 0;
        const qint64 y = i < pb.size() ? leadingNumber(pb.at(i)) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool newerVersionOffered(const QString& running, const QString& available) {
    return !available.isEmpty() && compareVersions(running, available) < 0;
}

int downloadProgressMaximum() {
    return int(std::lround(9000000.0 / 16384.0 - kDownloadProgressStart));
}

bool progressStep(int& value, int maximum) {
    if (value < maximum - 1) ++value;
    return value % 10 == 0;
}

QString previousExecutableName(const QString& executableName, const QDateTime& now) {
    return executableName + u'_' + now.toString(u"yyyyMMdd_HHmmss"_s) + u".ex_"_s;
}

bool dayNumberShown(int day) { return day > 40000 && day < 60000; }

}  // namespace kx::admin::update
