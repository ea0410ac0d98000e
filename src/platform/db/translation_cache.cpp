#include "platform/db/translation_cache_p.h"

namespace kx::platform::db::detail {

const QString* TranslationCache::find(const QString& jetSql, const TranslationTerms& terms) {
    const auto it = byText_.find(jetSql);
    if (it == byText_.end() || !(it->second->terms == terms)) return nullptr;
    if (it->second != recent_.begin()) recent_.splice(recent_.begin(), recent_, it->second);
    return &it->second->sql;
}

void TranslationCache::insert(const QString& jetSql, const TranslationTerms& terms,
                              const QString& sql) {
    if (capacity_ <= 0) return;
    if (const auto it = byText_.find(jetSql); it != byText_.end()) {
        it->second->terms = terms;
        it->second->sql = sql;
        recent_.splice(recent_.begin(), recent_, it->second);
        return;
    }
    while (int(byText_.size()) >= capacity_) {
        byText_.erase(recent_.back().jetSql);
        recent_.pop_back();
    }
    recent_.push_front({jetSql, terms, sql});
    byText_.emplace(jetSql, recent_.begin());
}

void TranslationCache::clear() {
    byText_.clear();
    recent_.clear();
}

}  // namespace kx::platform::db::detail
