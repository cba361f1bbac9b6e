/*
 * Reads a form description by recursive descent over a shrinking view of the text, creating
 * controls as it goes. Component lists and property lists call each other's level in turn, and
 * each step cuts what it has read off the front of the view. A message travels up as the return
 * value, and the first one that is not empty stops every level. Property values go straight to the
 * store of the control just made.
 */
#include "formlang/core/FormParser.h"

#include "base/Cp1251.h"
#include "formlang/core/EncodedValues.h"

namespace kartolo {
namespace {

constexpr size_t ExcerptLength = 32;

std::string Message(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

// Without the cast, Windows-1251 letters from 0x80 up would be negative where char is signed, and
// would be trimmed away as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimmedRight(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimmedLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

class TParser {
public:
    TParser(std::string_view text, IFormControlFactory& factory) : m_rest(text), m_factory(factory) {}

    std::string Description()
    {
        Trim();
        if (!m_rest.starts_with("FORM")) return Message("Ошибка: Не найдено ключевое слово FORM");
        // Whatever stands between FORM and the first brace is skipped. Without a brace there are
        // no components to read, and the empty message is returned.
        const size_t brace = m_rest.find('{');
        if (brace == std::string_view::npos) return {};
        m_rest.remove_prefix(brace + 1);
        Trim();
        // Text after the form's closing brace is read as further components of the form.
        std::string message;
        while (!m_rest.empty() && message.empty()) message = ComponentList(nullptr);
        return message;
    }

private:
    void Trim() { m_rest = TrimmedLeft(m_rest); }
    // Drops the first character when it is `c`, then trims.
    bool Take(char c)
    {
        if (!m_rest.starts_with(c)) return false;
        m_rest.remove_prefix(1);
        Trim();
        return true;
    }
    std::string Excerpt() const { return std::string(m_rest.substr(0, ExcerptLength)); }
    std::string BadProperties() const { return Message("Ошибка: Некорректное описание параметров: ") + Excerpt() + " ..."; }
    static std::string UnexpectedEnd() { return Message("Ошибка: Неожиданное окончание описания формы."); }

    // Reads components up to the brace that closes the list. A null parent stands for the form
    // itself; a nested list passes its control, so the recursion is as deep as the braces nest.
    std::string ComponentList(IFormPropertyStore* parent)
    {
        Trim();
        while (true) {
            // The end of the text closes a list here, at its start or after a nested block. Right
            // after a property list it is reported as an unexpected end instead.
            if (m_rest.empty() || Take('}')) return {};
            const size_t paren = m_rest.find('(');
            if (paren == std::string_view::npos)
                return Message("Ошибка: Неправильный формат описания кампонента: ") + Excerpt() + " ... ";
            const std::string_view keyword = TrimmedRight(m_rest.substr(0, paren));
            m_rest.remove_prefix(paren + 1);
            auto cls = ClassOfKeyword(keyword);
            if (!cls) return Message("Ошибка: Неизвестное ключевое слово ") + std::string(keyword);
            // The control must exist before its properties are read, because they are applied one
            // by one. The reference is used again below as the parent, so the store must keep its
            // address while its children are made.
            IFormPropertyStore& control = m_factory.CreateControl(*cls, parent);
            if (std::string message = PropertyList(control); !message.empty()) return message;
            if (m_rest.empty()) return UnexpectedEnd();
            if (Take('}')) return {};
            if (Take('{'))
                if (std::string message = ComponentList(&control); !message.empty()) return message;
        }
    }

    // Reads name="value" pairs up to the closing parenthesis. Pairs need no separator but blanks,
    // and a value runs to the next quote with no escape, so it cannot contain a quote itself.
    std::string PropertyList(IFormPropertyStore& store)
    {
        while (true) {
            Trim();
            if (m_rest.empty()) return UnexpectedEnd();
            if (Take(')')) return {};
            const size_t equals = m_rest.find('=');
            if (equals == std::string_view::npos) return BadProperties();
            const std::string_view name = TrimmedLeft(TrimmedRight(m_rest.substr(0, equals)));
            m_rest.remove_prefix(equals + 1);
            Trim();
            if (!m_rest.starts_with('"')) return BadProperties();
            m_rest.remove_prefix(1);
            const size_t quote = m_rest.find('"');
            if (quote == std::string_view::npos) return BadProperties();
            // The outcome is not looked at: a property the store does not know or refuses does not
            // stop the parse.
            Apply(store, name, m_rest.substr(0, quote));
            m_rest.remove_prefix(quote + 1);
        }
    }

    static void Apply(IFormPropertyStore& store, std::string_view name, std::string_view value)
    {
        // The current value tells how to read the text. Fonts, lists and bitmaps are decoded from
        // hex into the object that the value points to, and the store is then told through
        // ObjectLoaded; plain values go through SetText.
        const TDesignValue current = store.Get(name);
        using Kind = TDesignValue::Kind;
        switch (current.Type) {
        case Kind::Font:
            if (DecodeFont(DecodeHex(value), *current.Font)) store.ObjectLoaded(name);
            return;
        case Kind::Strings:
            LoadItems(DecodeHex(value), *current.Strings);
            store.ObjectLoaded(name);
            return;
        case Kind::Bitmap:
            if (LoadBitmap(DecodeHex(value), *current.Picture)) store.ObjectLoaded(name);
            return;
        case Kind::Cells:
            return;
        // An unknown name reads as Empty and also comes here, where SetText returns false.
        default:
            store.SetText(name, value);
        }
    }

    std::string_view m_rest;
    IFormControlFactory& m_factory;
};

}  // namespace

std::string ParseFormDescription(std::string_view text, IFormControlFactory& factory)
{
    // The parser keeps only a view of the text, so the text must outlive this call; the returned
    // message is a string of its own.
    return TParser(text, factory).Description();
}

}  // namespace kartolo
