#pragma once
// A panel that hosts a component chosen by class id (the GUID property):
// the hosted control fills the panel.  With the design marks on the panel
// hides it and shows a placeholder with "ActiveX компонент" and the ProgID.

#include <QFrame>
#include <QPointer>

#include <optional>
#include <string>

#include "base/Guid.h"
#include "formlang/ZDControl.h"

namespace kartolo {

class IDispatch;

// The hosted control: the component's widget inside a container of ours.
class TZDAX final : public QWidget {
public:
    TZDAX(QWidget& panel, QWidget* component);

    QWidget* Component() const { return m_component; }
    // The component's automation object, none when it offers none.
    IDispatch* AutomationObject() const;

private:
    QPointer<QWidget> m_component;
};

class TZDActiveX final : public QFrame, public TZDControl {
public:
    static constexpr uint32_t PlaceholderColor = 0x7F7FFF;

    explicit TZDActiveX(QWidget* parent);

    TZDAX* Hosted() const { return m_hosted; }
    const std::string& ProgID() const { return m_progId; }

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void DesignMarksChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool SetClassId(std::string_view text);
    void ShowHosted();

    std::optional<TGuid> m_classId;
    std::string m_progId;
    QPointer<TZDAX> m_hosted;
};

}  // namespace kartolo
