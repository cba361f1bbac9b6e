#pragma once
// What every form control adds to its widget: its property store, its
// design-marks flag, its alignment and its click.  The common properties
// are answered here; each control class answers its own in GetOwn/SetOwn,
// with the value already in the form its kind takes (TZelDesignLib does
// the conversions).

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formlang/core/DesignValue.h"
#include "formlang/core/FormClasses.h"

namespace kartolo {

class TZelDesignLib;
using FormClickHandler = std::function<void(TZelDesignLib& sender)>;

// A property value on its way to a control, converted by its kind.
struct TDesignSetting {
    int32_t Number = 0;
    bool Flag = false;
    // Windows-1251.
    std::string_view Text;
};

class TZDControl {
public:
    TZDControl(QWidget& widget, std::optional<TZDClass> cls);
    virtual ~TZDControl();
    TZDControl(const TZDControl&) = delete;
    TZDControl& operator=(const TZDControl&) = delete;

    QWidget& Widget() const { return m_widget; }
    std::optional<TZDClass> Class() const { return m_class; }
    TZelDesignLib& DesignLib() const { return *m_designLib; }

    bool DesignMarks() const { return m_designMarks; }
    void SetDesignMarks(bool on);
    TDesignAlign Align() const { return m_align; }
    void SetAlign(TDesignAlign align);

    void SetClickHandler(FormClickHandler handler) { m_onClick = std::move(handler); }
    // The control was clicked: the form's handler hears of it.
    void Click();

    TDesignValue Get(TDesignProperty property);
    // False when the control refuses the value.
    bool Set(TDesignProperty property, const TDesignSetting& value);
    // The parser filled the control's font, list or bitmap in place.
    virtual void ObjectLoaded(TDesignProperty property) { (void)property; Widget().update(); }

protected:
    virtual TDesignValue GetOwn(TDesignProperty property)
    {
        (void)property;
        return {};
    }
    virtual bool SetOwn(TDesignProperty property, const TDesignSetting& value)
    {
        (void)property, (void)value;
        return false;
    }
    virtual void DesignMarksChanged() { Widget().update(); }
    // Mouse clicks on `target` (the widget or a viewport of it) are clicks of the control.
    void WatchClicks(QWidget& target);
    // Geometry or visibility changed: the parent's alignment runs again.
    void Realign();

private:
    bool SetName(std::string_view name);

    QWidget& m_widget;
    std::optional<TZDClass> m_class;
    std::unique_ptr<TZelDesignLib> m_designLib;
    bool m_designMarks = false;
    TDesignAlign m_align = TDesignAlign::None;
    FormClickHandler m_onClick;
};

// The form control a widget is, or none.
TZDControl* ZDControlOf(QObject* object);

// Property texts are Windows-1251; widgets show Unicode.
QString DesignToQt(std::string_view cp1251);
std::string DesignFromQt(const QString& text);

}  // namespace kartolo
