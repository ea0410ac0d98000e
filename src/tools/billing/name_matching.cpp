#include "tools/billing/name_matching.h"

#include "core/locale_settings.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

QString comparisonForm(const QString& name) {
    QString t = name.toUpper();
    for (const QChar c : u"-_&'():,.;/"_s) t.remove(c);
    // The company-form words are tested once each, in this order, against
    // what the previous word left.
    for (const QString& word : {u"OY "_s, u"KY "_s, u"AY "_s, u"AB "_s})
        if (t.startsWith(word)) t.remove(0, 3);
    for (const QString& word : {u" OY"_s, u" KY"_s, u" AY"_s, u" AB"_s})
        if (t.endsWith(word)) t.chop(3);
    for (const QString& word : {u" OY "_s, u" KY "_s, u" AY "_s, u" AB "_s}) t.replace(word, u" "_s);
    if (t.startsWith(u"TMI "_s)) t.remove(u"TMI "_s);
    if (t.endsWith(u" TMI"_s)) t.remove(u" TMI"_s);
    t.remove(u' ');
    return t;
}

void cleanStrings(QStringList& names) {
    for (qsizetype i = 1; i < names.size(); ++i) names[i] = comparisonForm(names[i]);
}

std::int16_t Min3(std::int16_t a, std::int16_t b, std::int16_t c) {
    std::int16_t m = a;
    if (b < m) m = b;
    if (c < m) m = c;
    return m;
}

namespace {

std::int16_t distance(const QChar* sp, qsizetype m, const QChar* tp, qsizetype n) {
    if (m == 0) return static_cast<std::int16_t>(n);
    if (n == 0) return static_cast<std::int16_t>(m);
    // Only the previous row of the table is needed for the next one.
    thread_local std::vector<std::int16_t> previous, current;
    previous.resize(static_cast<size_t>(n + 1));
    current.resize(static_cast<size_t>(n + 1));
    for (qsizetype j = 0; j <= n; ++j) previous[static_cast<size_t>(j)] = static_cast<std::int16_t>(j);
    for (qsizetype i = 1; i <= m; ++i) {
        current[0] = static_cast<std::int16_t>(i);
        const QChar si = sp[i - 1];
        for (qsizetype j = 1; j <= n; ++j) {
            const std::int16_t cost = si == tp[j - 1] ? 0 : 1;
            const size_t ju = static_cast<size_t>(j);
            current[ju] = Min3(static_cast<std::int16_t>(previous[ju] + 1),
                               static_cast<std::int16_t>(current[ju - 1] + 1),
                               static_cast<std::int16_t>(previous[ju - 1] + cost));
        }
        previous.swap(current);
    }
    return previous[static_cast<size_t>(n)];
}

// The text trimmed of blanks (only the blank counts) and in lower case,
// written into out, whose storage is reused from call to call.
void similarityForm(const QString& text, std::vector<QChar>& out) {
    const QChar* p = text.constData();
    qsizetype first = 0, last = text.size();
    while (first < last && p[first] == u' ') ++first;
    while (last > first && p[last - 1] == u' ') --last;
    out.resize(static_cast<size_t>(last - first));
    for (qsizetype i = first; i < last; ++i) out[static_cast<size_t>(i - first)] = p[i].toLower();
}

double similarityOfForms(const std::vector<QChar>& a, const std::vector<QChar>& b) {
    const size_t longer = std::max(a.size(), b.size());
    if (longer == 0) return 1.0;
    const std::int16_t d = distance(a.data(), static_cast<qsizetype>(a.size()), b.data(),
                                    static_cast<qsizetype>(b.size()));
    return 1.0 - static_cast<double>(d) / static_cast<double>(longer);
}

}  // namespace

std::int16_t LevenshteinDistance(const QString& s, const QString& t) {
    return distance(s.constData(), s.size(), t.constData(), t.size());
}

double SimilarityIndex(const QString& s1, const QString& s2) {
    std::vector<QChar> a, b;
    similarityForm(s1, a);
    similarityForm(s2, b);
    return similarityOfForms(a, b);
}

void findSimilarName(QString& name, const QStringList& names, QString& best,
                     double& bestSimilarity, int& bestIndex) {
    name = comparisonForm(name);
    // The sought name's own form is the same for every candidate.
    std::vector<QChar> sought;
    similarityForm(name, sought);
    thread_local std::vector<QChar> candidate;
    for (qsizetype i = 1; i < names.size(); ++i) {
        similarityForm(names[i], candidate);
        const double similarity = similarityOfForms(sought, candidate);
        if (similarity > bestSimilarity) {
            bestSimilarity = similarity;
            best = names[i];
            bestIndex = static_cast<int>(i);
        }
    }
}

QString similarityText(double similarity) {
    return core::userLocale().toString(similarity, 'f', 3);
}

}  // namespace kx::tools::billing
