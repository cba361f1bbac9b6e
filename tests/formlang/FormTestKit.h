#pragma once
// What the form control tests build on: a form window with a description
// parsed onto it, controls found by name, values read through their stores.

#include <QWidget>

#include <memory>
#include <string>

#include "base/Cp1251.h"
#include "formlang/FormBuilder.h"
#include "formlang/ZDControl.h"
#include "formlang/ZelDesignLib.h"

namespace kartolo::test {

struct TTestForm {
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    std::string Message;  // UTF-8
    std::vector<std::string> Clicks;

    // `utf8` is converted to the code page a description is written in.
    explicit TTestForm(const std::string& utf8, bool designMarks = false, QSize size = {400, 300})
    {
        Window->setAttribute(Qt::WA_DontShowOnScreen);
        Window->resize(size);
        Message = Cp1251::ToUtf8(ParseForm(Cp1251::FromUtf8(utf8), *Window, designMarks,
                                           [this](TZelDesignLib& sender) { Clicks.push_back(sender.OnClick()); }));
        Window->show();
    }

    TZDControl& Control(const char* name) const
    {
        QWidget* widget = Window->findChild<QWidget*>(QString::fromUtf8(name));
        TZDControl* control = ZDControlOf(widget);
        if (!control) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
    TZelDesignLib& Store(const char* name) const { return Control(name).DesignLib(); }
    QWidget& Widget(const char* name) const { return Control(name).Widget(); }
};

inline int32_t Number(IFormPropertyStore& store, std::string_view name) { return store.Get(name).Number; }
inline bool Flag(IFormPropertyStore& store, std::string_view name) { return store.Get(name).Flag; }
inline std::string Text(IFormPropertyStore& store, std::string_view name) { return Cp1251::ToUtf8(store.Get(name).Text); }

}  // namespace kartolo::test
