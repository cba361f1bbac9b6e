/*
 * Parses the text of a dialog description into a tree of elements, collecting problems with their
 * byte positions instead of stopping at the first. One cursor moves forward through the text:
 * ParseList picks out elements, ParseElement finds the extent of each one's arguments, and
 * BuildElement converts them by the rule table. Group boxes lead back into ParseList for their
 * children. An element that cannot be built is left out, and its neighbours are still read.
 */
#include "dialogs/lib/DialogDescription.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "base/NumberText.h"

namespace kartolo {
namespace {

// One row per element. BuildElement uses the arity both as the least number of arguments and,
// except for COMBOBOX, as the limit at which splitting stops.
struct ElementRule {
    std::string_view name;
    DialogElementKind kind;
    size_t arity;  // the last argument takes the rest of the text
};

// COMBOBOX lists its items after its seven arguments, so its arity is the
// least it needs and every comma after it separates items.
constexpr ElementRule kRules[] = {
    {"OKBUTTON", DialogElementKind::OkButton, 7},
    {"CANCELBUTTON", DialogElementKind::CancelButton, 7},
    {"LABEL", DialogElementKind::Label, 6},
    {"LABELEX", DialogElementKind::LabelEx, 9},
    {"EDIT", DialogElementKind::Edit, 7},
    {"NUMBOX", DialogElementKind::NumBox, 9},
    {"COMBOBOX", DialogElementKind::ComboBox, 7},
    {"GROUPBOX", DialogElementKind::GroupBox, 7},
    {"IMAGE", DialogElementKind::Image, 6},
};

// These tests cover ASCII only and ignore the locale, so Windows-1251 letters are never part of a
// name.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Case is ignored for ASCII letters, but lengths must agree, so LABEL does not match LABELEX.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// The pointer leads into the static table and stays valid; null means an unknown name.
const ElementRule* FindRule(std::string_view name)
{
    for (const ElementRule& rule : kRules)
        if (SameName(rule.name, name)) return &rule;
    return nullptr;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at commas; with a limit, the last field keeps the commas of its text.
std::vector<std::string_view> SplitArguments(std::string_view args, size_t limit)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // A limit of 0 splits at every comma. With limit 3, "a,b,c,d" is cut twice and the rest
    // becomes the third field, "c,d".
    while (limit == 0 || fields.size() + 1 < limit) {
        size_t comma = args.find(',', start);
        if (comma == std::string_view::npos) break;
        fields.push_back(args.substr(start, comma - start));
        start = comma + 1;
    }
    // Runs for empty input too, so there is at least one field, possibly empty.
    fields.push_back(args.substr(start));
    return fields;
}

// Anything that is not a name character separates words, so "BOLD|italic" sets both flags. Unknown
// words are ignored, and flags are only set, never cleared.
void ApplyStyle(std::string_view style, DialogElement& element)
{
    size_t i = 0;
    while (i < style.size()) {
        while (i < style.size() && !IsNameChar(style[i])) ++i;
        size_t start = i;
        while (i < style.size() && IsNameChar(style[i])) ++i;
        std::string_view word = style.substr(start, i - start);
        if (SameName(word, "BOLD")) element.bold = true;
        else if (SameName(word, "ITALIC")) element.italic = true;
        else if (SameName(word, "UNDERLINE")) element.underline = true;
        else if (SameName(word, "STRIKEOUT")) element.strikeOut = true;
    }
}

// Good for one Run, which moves the result out. It holds a view, so the text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    DialogDescription Run()
    {
        SkipSpace();
        // Without an opening brace the elements are still read, up to the end of the text.
        bool braced = Peek() == '{';
        if (braced) ++m_pos;
        else Problem(m_pos, "the description does not open with {");
        ParseList(m_result.elements, 0, braced);
        SkipSpace();
        // Only a braced list can stop before the end, so this speaks of text after its closing
        // brace.
        if (!AtEnd()) Problem(m_pos, "text after the closing } is ignored");
        return std::move(m_result);
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    DialogDescription m_result;

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end matches none of the characters callers compare with, so they need no end
    // test of their own.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    void SkipSpace() { while (!AtEnd() && IsSpace(m_text[m_pos])) ++m_pos; }
    void Problem(size_t at, std::string message) { m_result.problems.push_back({at, std::move(message)}); }

    // Reads elements up to the '}' that closes the list (when `closable`) or
    // the end of the text.
    void ParseList(std::vector<DialogElement>& into, int depth, bool closable)
    {
        // Every branch below either returns or consumes at least one character, which is what ends
        // the loop on malformed text.
        for (;;) {
            SkipSpace();
            // Each open list reports its own missing brace: text that ends inside a group box
            // within the outer braces gives two problems.
            if (AtEnd()) {
                if (closable) Problem(m_pos, "missing }");
                return;
            }
            char c = Peek();
            if (c == '}') {
                if (closable) {
                    ++m_pos;
                    return;
                }
                // Reached only in an unbraced top-level list, as children are always parsed as
                // closable.
                Problem(m_pos, "} without {");
                ++m_pos;
            } else if (c == '{') {
                Problem(m_pos, "a block of elements that follows no GROUPBOX");
                SkipBlock();
            } else if (IsNameStart(c)) {
                ParseElement(into, depth);
            } else {
                Problem(m_pos, "unexpected character");
                ++m_pos;
            }
        }
    }

    void ParseElement(std::vector<DialogElement>& into, int depth)
    {
        size_t start = m_pos;
        while (!AtEnd() && IsNameChar(m_text[m_pos])) ++m_pos;
        std::string_view name = m_text.substr(start, m_pos - start);
        SkipSpace();
        // The cursor stays behind the name, so in "LABEL EDIT(...)" LABEL is reported and EDIT is
        // still read.
        if (Peek() != '(') {
            Problem(start, std::string(name) + " has no arguments");
            return;
        }
        std::optional<size_t> close = FindClose(m_pos + 1);
        if (!close) {
            Problem(start, std::string(name) + " has no closing )");
            // FindClose fails only when no ')' is left, so no later element could be complete
            // either; skipping the rest avoids a string of follow-on problems.
            m_pos = m_text.size();
            return;
        }
        std::string_view args = m_text.substr(m_pos + 1, *close - m_pos - 1);
        // Moves on before the element is built, so a rejected one is consumed as well.
        m_pos = *close + 1;
        std::optional<DialogElement> element = BuildElement(name, args, start);
        SkipSpace();
        if (Peek() == '{') {
            // When the GROUPBOX itself was rejected there is nothing to hold children, and its
            // block is skipped whole.
            bool group = element && element->kind == DialogElementKind::GroupBox;
            // Bounds the recursion. Were the limit 3, groups at depths 0 and 1 could hold elements
            // and one at depth 2 could not; that box is kept, but without children.
            if (group && depth + 1 < DialogMaxNesting) {
                ++m_pos;
                ParseList(element->children, depth + 1, true);
            } else {
                Problem(m_pos, group ? "group boxes nested too deep" : "only GROUPBOX holds elements");
                SkipBlock();
            }
        }
        if (element) into.push_back(std::move(*element));
    }

    // The free text of the last argument may itself hold ')', so the closing
    // parenthesis is the first one followed by what can follow an element:
    // the end, a brace or the next element's name and '('.  Without such a
    // one, the first ')' closes.
    std::optional<size_t> FindClose(size_t from) const
    {
        // In "LABEL(1,2,3,4,0,a) b) EDIT(...)" the first ')' is followed by b, which is no
        // element, so it is only remembered. The second is followed by EDIT and '(' and closes,
        // making the text "a) b".
        std::optional<size_t> first;
        for (size_t i = from; i < m_text.size(); ++i) {
            if (m_text[i] != ')') continue;
            if (ClosesElement(i)) return i;
            if (!first) first = i;
        }
        return first;
    }

    bool ClosesElement(size_t paren) const
    {
        size_t i = paren + 1;
        while (i < m_text.size() && IsSpace(m_text[i])) ++i;
        if (i == m_text.size() || m_text[i] == '{' || m_text[i] == '}') return true;
        size_t start = i;
        while (i < m_text.size() && IsNameChar(m_text[i])) ++i;
        // The name must be in the rule table and be followed by '(' as well, so an ordinary word
        // such as "edit" after a ')' in a caption does not end it.
        if (i == start || !FindRule(m_text.substr(start, i - start))) return false;
        while (i < m_text.size() && IsSpace(m_text[i])) ++i;
        return i < m_text.size() && m_text[i] == '(';
    }

    // Steps over a balanced { ... } starting at the current '{'.
    void SkipBlock()
    {
        // Callers stand on a '{', so depth is 1 before any '}' is met and the unsigned decrement
        // cannot wrap. Braces inside captions are counted like any others.
        size_t depth = 0;
        for (; !AtEnd(); ++m_pos) {
            if (m_text[m_pos] == '{') ++depth;
            else if (m_text[m_pos] == '}' && --depth == 0) {
                ++m_pos;
                return;
            }
        }
        Problem(m_pos, "missing }");
    }

    std::optional<DialogElement> BuildElement(std::string_view name, std::string_view args, size_t at)
    {
        const ElementRule* rule = FindRule(name);
        if (!rule) {
            Problem(at, "unknown element " + std::string(name));
            return std::nullopt;
        }
        bool listsItems = rule->kind == DialogElementKind::ComboBox;
        // For fixed-arity elements, surplus commas stay in the last argument, which lets captions
        // contain them.
        std::vector<std::string_view> f = SplitArguments(args, listsItems ? 0 : rule->arity);
        // Guards every f[...] below: "1,2,3,4,0" gives LABEL five fields where six are needed, and
        // the element is dropped.
        if (f.size() < rule->arity) {
            Problem(at, std::string(rule->name) + " needs " + std::to_string(rule->arity) + " arguments");
            return std::nullopt;
        }
        DialogElement e;
        e.kind = rule->kind;
        bool ok = true;
        // Reads the listed arguments as numbers; the first one that is not
        // makes the whole element unusable.
        auto numbers = [&](std::initializer_list<std::pair<size_t, int32_t*>> wanted) {
            // Some elements call this twice; after a failure the second call does nothing, so only
            // one problem is recorded.
            if (!ok) return;
            for (auto [index, out] : wanted) {
                std::optional<int32_t> value = ParsePlatformInt(f[index]);
                if (!value) {
                    Problem(at, std::string(rule->name) + ": argument " + std::to_string(index + 1) +
                                    " is not a number");
                    ok = false;
                    return;
                }
                *out = *value;
            }
        };
        // Arguments that a case passes over must still be present, as the arity counts them: a
        // button's sixth, f[5], is required but not read. Captions keep their surrounding spaces;
        // only the font name is trimmed.
        switch (e.kind) {
        case DialogElementKind::OkButton:
        case DialogElementKind::CancelButton:
            numbers({{0, &e.id}, {1, &e.x}, {2, &e.y}, {3, &e.width}, {4, &e.height}});
            e.text = f[6];
            break;
        case DialogElementKind::Label:
            numbers({{0, &e.x}, {1, &e.y}, {2, &e.width}, {3, &e.height}, {4, &e.colour}});
            e.text = f[5];
            break;
        case DialogElementKind::LabelEx:
            numbers({{0, &e.x}, {1, &e.y}, {2, &e.width}, {3, &e.height}});
            e.fontName = Trim(f[4]);
            numbers({{5, &e.colour}, {6, &e.fontSize}});
            ApplyStyle(f[7], e);
            e.text = f[8];
            break;
        case DialogElementKind::Edit:
            numbers({{0, &e.id}, {1, &e.x}, {2, &e.y}, {3, &e.width}});
            break;
        case DialogElementKind::NumBox:
            numbers({{0, &e.id}, {1, &e.x}, {2, &e.y}, {3, &e.width}});
            numbers({{7, &e.minimum}, {8, &e.maximum}});
            break;
        case DialogElementKind::ComboBox:
            numbers({{0, &e.id}, {1, &e.x}, {2, &e.y}, {3, &e.width}});
            // The arity check guarantees seven fields, so the start is valid, and exactly seven
            // give an empty list. In "1,5,5,80,a,b,c,red,green" the items are red and green.
            e.items.assign(f.begin() + 7, f.end());
            break;
        case DialogElementKind::GroupBox:
            numbers({{0, &e.x}, {1, &e.y}, {2, &e.width}, {3, &e.height}});
            e.text = f[6];
            break;
        case DialogElementKind::Image:
            numbers({{0, &e.id}, {1, &e.x}, {2, &e.y}, {3, &e.width}, {4, &e.height}});
            break;
        }
        // Other fields may already be filled in, but one bad number discards the whole element.
        if (!ok) return std::nullopt;
        return e;
    }
};

}  // namespace

DialogDescription ParseDialogDescription(std::string_view description)
{
    return Parser(description).Run();
}

std::string_view DialogElementName(DialogElementKind kind)
{
    // Gives the table's upper-case spelling, a view of a literal that stays valid, or an empty
    // view for a kind without a row.
    for (const ElementRule& rule : kRules)
        if (rule.kind == kind) return rule.name;
    return {};
}

}  // namespace kartolo
