#pragma once
// Whether a map's scripts may run.  They are code that came with a file,
// perhaps downloaded, so the user is asked once per map before the first
// one runs, and the answer is kept under the map's key: its stored GUID, or
// a hash of its file path when it has none (a GUID made at opening would
// name another map every time).  A map the user declined never runs a
// script and never asks again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

// Where the answers live between runs.
class ITrustStore {
public:
    virtual ~ITrustStore() = default;
    virtual std::optional<bool> RecallScriptTrust(const std::string& key) const = 0;
    virtual void RememberScriptTrust(const std::string& key, bool allowed) = 0;
};

// "guid-" and the GUID's letters, digits and dashes when the map stored a
// GUID; otherwise "path-" and 16 hex digits of a stable hash of the path.
std::string ScriptTrustKey(std::string_view guid, bool guidStored, std::string_view filePath);

enum class TScriptPermission : uint8_t {
    Allowed,
    // The user said no, now or before.
    Declined,
    // No answer could be had (no dialog to ask with): nothing runs this
    // time, and the user is asked the next time.
    Unanswered,
};

class TScriptTrust {
public:
    // The question's answer: true yes, false no, none when it could not be asked.
    using Question = std::function<std::optional<bool>()>;

    explicit TScriptTrust(ITrustStore& store) : m_store(store) {}

    void MapOpened(std::string key) { m_key = std::move(key); }
    void MapClosed() { m_key.clear(); }
    bool HasMap() const { return !m_key.empty(); }
    const std::string& Key() const { return m_key; }

    // Asks only when no answer is kept for the map; a yes or a no is kept.
    TScriptPermission Permit(const Question& ask);
    // The kept answer for the open map, without asking.
    std::optional<bool> Recalled() const;

private:
    ITrustStore& m_store;
    std::string m_key;
};

}  // namespace kartolo
