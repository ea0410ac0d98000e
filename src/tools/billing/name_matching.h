#pragma once

// Company names as two systems spell them: a comparison form without case,
// punctuation, company-form words and blanks, the edit distance of two
// texts and the similarity it gives. No state, no grid, no database.
//
// A list of names is indexed from 1: its element 0 is a placeholder that
// these routines neither read nor change.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kx::tools::billing {

// The comparison form of one name.
QString comparisonForm(const QString& name);
// Every element from index 1 on replaced by its comparison form.
void cleanStrings(QStringList& names);
// The smallest of the three.
std::int16_t Min3(std::int16_t a, std::int16_t b, std::int16_t c);
// The Levenshtein distance with unit costs, characters compared exactly.
std::int16_t LevenshteinDistance(const QString& s, const QString& t);
// 1 - distance / longer length of the trimmed, lower-cased texts; 1 for two
// empty texts.
double SimilarityIndex(const QString& s1, const QString& s2);
// Turns name into its comparison form and looks for the candidate of names
// (from index 1) most similar to it. A candidate must beat bestSimilarity
// as the caller set it; ties go to the lower index. Without one, best,
// bestSimilarity and bestIndex stay as they were.
void findSimilarName(QString& name, const QStringList& names, QString& best,
                     double& bestSimilarity, int& bestIndex);
// A similarity as the windows show it: "#0.000" with the user's decimal
// separator.
QString similarityText(double similarity);

}  // namespace kx::tools::billing
