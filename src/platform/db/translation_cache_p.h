#pragma once

// Inside the data layer only: the engine texts a connection has translated
// from Jet SQL, so that a batch running the same statement thousands of
// times translates it once.
//
// A translation depends on more than the Jet text: the column types of the
// catalogue (the typed translation) and the edition's locale (month and day
// names that Format writes into server SQL). An entry is used only while
// all three are what they were when it was made; the connection's own
// dialect never changes. The cache holds at most its capacity of texts and
// lets the least recently used one go first.

#include "platform/error.h"

#include <QLocale>
#include <QString>
#include <list>
#include <unordered_map>

namespace kx::platform::db::detail {

// What besides its text a translation was made under.
struct TranslationTerms {
    quint64 catalogueVersion = 0;
    QLocale locale;
    TextLanguage language = TextLanguage::Finnish;

    bool operator==(const TranslationTerms& o) const {
        return catalogueVersion == o.catalogueVersion && language == o.language &&
               locale == o.locale;
    }
};

class TranslationCache {
  public:
    static constexpr int kDefaultCapacity = 512;
    explicit TranslationCache(int capacity = kDefaultCapacity) : capacity_(capacity) {}

    // The text kept for jetSql under the same terms, made the most recent;
    // null when there is none (or only one made under other terms).
    const QString* find(const QString& jetSql, const TranslationTerms& terms);
    // Keeps the translation, in place of one of the same text made under
    // other terms; the least recently used text goes when full.
    void insert(const QString& jetSql, const TranslationTerms& terms, const QString& sql);
    void clear();

    bool contains(const QString& jetSql) const { return byText_.count(jetSql) > 0; }
    int size() const { return int(byText_.size()); }
    int capacity() const { return capacity_; }

  private:
    struct Entry {
        QString jetSql;
        TranslationTerms terms;
        QString sql;
    };
    int capacity_;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> byText_;
};

}  // namespace kx::platform::db::detail
