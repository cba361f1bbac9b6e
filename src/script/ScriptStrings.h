#pragma once
// A list of text lines as scripts see it.  The form controls implement it
// over their item lists; TStringList is the plain implementation.  Texts are
// in the model's code page (Windows-1251).

#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

class IScriptStrings {
public:
    virtual ~IScriptStrings() = default;
    virtual int Count() const = 0;
    // Only for 0 <= index < Count().
    virtual std::string Get(int index) const = 0;
    virtual void Set(int index, std::string_view text) = 0;
    virtual void Clear() = 0;
    // Appends; returns the new line's index.
    virtual int Add(std::string_view text) = 0;
    // The first line equal to the text in the list's own comparison, or -1.
    virtual int IndexOf(std::string_view text) const = 0;
};

// Lines compared without regard to letter case, as the lists of this system are.
class TStringList final : public IScriptStrings {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    int Count() const override { return int(m_lines.size()); }
    std::string Get(int index) const override { return m_lines[size_t(index)]; }
    void Set(int index, std::string_view text) override { m_lines[size_t(index)] = text; }
    void Clear() override { m_lines.clear(); }
    int Add(std::string_view text) override;
    int IndexOf(std::string_view text) const override;

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace kartolo
