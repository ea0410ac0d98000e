#pragma once

// Reading the relay service's JSON answers: scalars as texts, members by key
// in any letter case, and the first list of the answer.

#include "runtime/json_value.h"

#include <QString>

namespace kx::invoicing {

// The text of a scalar; "" for a dictionary, a list or a missing value.
inline QString relayScalar(const runtime::JsonValue& value) {
    if (value.isDictionary() || value.isCollection() || value.isEmpty()) return {};
    return value.toText();
}

inline runtime::JsonValue relayMember(const runtime::JsonValue& dictionary, const QString& key) {
    if (!dictionary.isDictionary()) return {};
    for (const auto& [name, item] : dictionary.dictionary())
        if (name.compare(key, Qt::CaseInsensitive) == 0) return item;
    return {};
}

// Whether a relay answer reports success. Only its own "status" member
// decides, trimmed and equal to the success value, and the answer's "code"
// is 200; no other member counts, so {"status":"error","message":"success"}
// is a failure.
inline bool relaySucceeded(const runtime::JsonValue& reply,
                           const QString& successValue = QStringLiteral("success")) {
    return reply.isDictionary() &&
           relayScalar(relayMember(reply, QStringLiteral("status"))).trimmed() == successValue &&
           relayScalar(relayMember(reply, QStringLiteral("code"))).trimmed() ==
               QStringLiteral("200");
}

// The first list in the answer: its top level first, then deeper down.
inline runtime::JsonValue relayFirstList(const runtime::JsonValue& value) {
    if (value.isCollection()) return value;
    if (!value.isDictionary()) return {};
    for (const auto& [name, item] : value.dictionary())
        if (item.isCollection()) return item;
    for (const auto& [name, item] : value.dictionary()) {
        const runtime::JsonValue inner = relayFirstList(item);
        if (!inner.isEmpty()) return inner;
    }
    return {};
}

}  // namespace kx::invoicing
