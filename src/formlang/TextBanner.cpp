/*
 * Shows a line of text, or a ticking clock while the text is empty, and opens it to scripts
 * through a separate reference-counted object. A script call enters through GetIDsOfNames or
 * Invoke, is resolved in one shared table and lands in Text or Color, which work on the widget the
 * object points to. The widget's destructor clears that pointer, after which both entry points
 * pass a null table.
 */
#include "formlang/TextBanner.h"

#include <QTime>

#include "base/Cp1251.h"
#include "script/Dispatch.h"

namespace kartolo {
namespace {

// Red is the lowest byte: 0xE1FFFF gives red 255, green 255 and blue 225.
QColor ColorOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void Text(TTextBannerObject& object, TDispatchCall& call)
{
    TTextBanner* banner = object.Banner();
    if (call.IsWrite()) {
        // Only a string is taken; a number is refused with a type mismatch, not turned into text.
        if (call.Arg(0).vt() != VT_BSTR) return call.Fail(DISP_E_TYPEMISMATCH);
        banner->SetBannerText(QString::fromStdU16String(call.Arg(0).StringValue()));
    }
    // Reached after a write as well, so a write answers with the text now held.
    call.ReturnText(Cp1251::FromUtf8(banner->BannerText().toStdString()));
}

// Getter and setter are template arguments, so each colour property becomes a plain function that
// fits the dispatch table.
template <int32_t (TTextBanner::*Get)() const, void (TTextBanner::*Set)(int32_t)>
void Color(TTextBannerObject& object, TDispatchCall& call)
{
    TTextBanner* banner = object.Banner();
    if (call.IsWrite()) {
        int32_t color;
        if (!call.Args(color)) return;
        (banner->*Set)(color);
    }
    call.ReturnInt((banner->*Get)());
}

const TDispatchClass& TextBannerDispatch()
{
    // Built on the first call and shared by all banners; it can be, because the object is passed
    // in with each call.
    static const TDispatchTable<TTextBannerObject> table{
        UnknownResult::Null,
        {
            {0, "Text", Access::ReadWrite, Text},
            {1, "Color", Access::ReadWrite, Color<&TTextBanner::TextColor, &TTextBanner::SetTextColor>},
            {2, "BackColor", Access::ReadWrite, Color<&TTextBanner::BackColor, &TTextBanner::SetBackColor>},
        }};
    return table;
}

}  // namespace

HRESULT TTextBannerObject::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                         DISPID* ids)
{
    return TableGetIDsOfNames(m_banner ? &TextBannerDispatch() : nullptr, names, count, ids);
}

HRESULT TTextBannerObject::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params,
                                  Variant* result, void*, uint32_t* argErr)
{
    return TableInvoke(m_banner ? &TextBannerDispatch() : nullptr, *this, id, flags, params, result, argErr);
}

TTextBanner::TTextBanner(QWidget* parent)
    : QLabel(parent), m_object(Ref<TTextBannerObject>::Adopt(new TTextBannerObject(this)))
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QFont bigger = font();
    bigger.setPointSize(bigger.pointSize() + 4);
    bigger.setBold(true);
    setFont(bigger);
    ApplyColors();
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &TTextBanner::ShowTime);
    // Empty text starts the clock, so a new banner shows the time at once.
    SetBannerText(QString());
}

void TTextBanner::SetBannerText(const QString& text)
{
    m_text = text;
    if (!text.isEmpty()) {
        // A running timer would overwrite the text at its next tick.
        m_clock.stop();
        setText(text);
        return;
    }
    // The first timeout comes a second after the start, so the time is drawn here first.
    ShowTime();
    m_clock.start();
}

void TTextBanner::ShowTime() { setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

// A script may still hold the object, so its back pointer is cleared before the widget goes.
TTextBanner::~TTextBanner() { m_object->Detach(); }

void TTextBanner::SetTextColor(int32_t color)
{
    m_color = color;
    ApplyColors();
}

void TTextBanner::SetBackColor(int32_t color)
{
    m_backColor = color;
    ApplyColors();
}

void TTextBanner::ApplyColors()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ColorOf(m_color));
    p.setColor(QPalette::Window, ColorOf(m_backColor));
    setPalette(p);
}

}  // namespace kartolo
