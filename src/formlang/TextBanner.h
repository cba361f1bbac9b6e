#pragma once
// A hostable component of our own: a line of text on a coloured ground,
// or while it has no text the time of day, kept current.
// Its automation object has Text, Color and BackColor (0x00BBGGRR), read
// and written as properties; it outlives the banner as an object that
// answers nothing.

#include <QLabel>
#include <QTimer>

#include "base/RefCounted.h"
#include "formlang/ActiveXRegistry.h"

namespace kartolo {

class TTextBanner;

class TTextBannerObject final : public TRefCounted {
public:
    explicit TTextBannerObject(TTextBanner* banner) : m_banner(banner) {}

    TTextBanner* Banner() const { return m_banner; }
    void Detach() { m_banner = nullptr; }

    HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

private:
    ~TTextBannerObject() override = default;

    TTextBanner* m_banner;
};

class TTextBanner final : public QLabel, public IActiveXComponent {
public:
    explicit TTextBanner(QWidget* parent);
    ~TTextBanner() override;

    IDispatch* AutomationObject() override { return m_object.Get(); }

    int32_t TextColor() const { return m_color; }
    void SetTextColor(int32_t color);
    int32_t BackColor() const { return m_backColor; }
    void SetBackColor(int32_t color);

    // The banner's own text; empty while it shows the time.
    const QString& BannerText() const { return m_text; }
    void SetBannerText(const QString& text);

private:
    void ApplyColors();
    void ShowTime();

    Ref<TTextBannerObject> m_object;
    int32_t m_color = 0x000000;
    int32_t m_backColor = 0xE1FFFF;
    QString m_text;
    QTimer m_clock;
};

}  // namespace kartolo
