/*
 * Turns a map's identity into a key and decides from the answer stored under it whether scripts
 * may run. Permit looks in the store first, then asks, and stores only a definite yes or no.
 */
#include "viewer/core/ScriptTrust.h"

#include <cctype>
#include <cstdio>

namespace kartolo {
namespace {

// FNV-1a: the same path gives the same key in every run and every build.
uint64_t StableHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string ScriptTrustKey(std::string_view guid, bool guidStored, std::string_view filePath)
{
    std::string kept;
    // Braces and other marks are dropped, so "{ab-1}" and "AB-1" both give "guid-AB-1". If nothing
    // is left, the path is used.
    if (guidStored)
        for (unsigned char c : guid)
            if (std::isalnum(c) || c == '-') kept += char(std::toupper(c));
    if (!kept.empty()) return "guid-" + kept;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StableHash(filePath)));
    return std::string("path-") + hex;
}

std::optional<bool> TScriptTrust::Recalled() const
{
    if (m_key.empty()) return std::nullopt;
    return m_store.RecallScriptTrust(m_key);
}

TScriptPermission TScriptTrust::Permit(const Question& ask)
{
    // With no map open this returns before the question or the store is reached, so no answer is
    // kept under an empty key.
    if (m_key.empty()) return TScriptPermission::Declined;
    if (std::optional<bool> kept = Recalled())
        return *kept ? TScriptPermission::Allowed : TScriptPermission::Declined;
    std::optional<bool> answer = ask ? ask() : std::nullopt;
    if (!answer) return TScriptPermission::Unanswered;
    m_store.RememberScriptTrust(m_key, *answer);
    return *answer ? TScriptPermission::Allowed : TScriptPermission::Declined;
}

}  // namespace kartolo
