#pragma once
// A map form: a named window of one of three kinds whose content is its
// `Code` (chunk 0x80070001, or 0x80070002 with the code scrambled).  This is
// the stored record; the window, dock host and event handler belong to the
// UI layer, which attaches them when a host shows the form.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "script/MapFormWindow.h"

namespace kartolo {

enum MapFormType : int32_t {
    MapFormText = 0,
    MapFormHtml = 1,
    MapFormDescribed = 2,
};

class TMapForm : public TRefCounted {
public:
    TMapForm() = default;
    TMapForm(std::string name, int32_t type) : m_name(std::move(name)), m_type(type) {}
    ~TMapForm() override;

    const std::string& Name() const { return m_name; }
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    const std::string& Code() const { return m_code; }
    void SetCode(std::string code) { m_code = std::move(code); }

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    void SetStoredBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // 0 text, 1 HTML, 2 described; other values behave as 0 where it matters.
    int32_t Type() const { return m_type; }

    // Whether the code is stored scrambled; kept from the file so that
    // writing it back gives the same bytes.
    bool Scrambled() const { return m_scrambled; }
    void SetScrambled(bool scrambled) { m_scrambled = scrambled; }

    // ---- The live window (MapFormLive.cpp) ----
    // What the form shows itself with; a form keeps the host it first received.
    const TMapFormHost& Host() const { return m_host; }
    void ReceiveHost(const TMapFormHost& host);
    // The host is going: the window goes (its bounds kept) and the form
    // forgets the host, so nothing it keeps points into the host any more.
    void DropHost();
    IMapFormWindow* Window() const { return m_window.get(); }
    // Stores the bounds of a window it replaces, then makes a new one.
    void Build();
    void Show(int32_t mode, bool rebuild);
    void Hide();
    bool Visible() const;
    void SetVisible(bool visible);
    // Stores the code and refreshes a live page or text.
    void SetLiveCode(std::string code);
    // Negative sizes keep the stored ones; left and top both negative centre
    // the form on the screen.  A described form gets its window now.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // A new script object over one of the controls of a described form.
    IDispatch* NewControlObject(int32_t index);
    IDispatch* NewControlObject(std::string_view name);
    // A click or a link: the host's handler hears of it with the form's name.
    void Fire(IDispatch* sender, const std::string& text);

    // A chunk of another tag is stepped over and leaves the form as it is.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    std::string m_name;
    std::string m_caption;
    std::string m_code;
    int32_t m_width = 100;
    int32_t m_height = 100;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_type = MapFormText;
    bool m_scrambled = false;
    TMapFormHost m_host;
    std::unique_ptr<IMapFormWindow> m_window;
};

}  // namespace kartolo
