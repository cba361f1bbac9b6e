#pragma once
// A speed button: a tool button with a glyph, flat or raised, that stays
// down in its group.  Buttons of one parent with the same non-zero group
// index are down one at a time; with AllowAllUp a down button comes up
// again when clicked.  With group index 0 the button never stays down.

#include <QToolButton>

#include "formlang/ZDControl.h"
#include "script/Bitmap.h"

namespace kartolo {

class TZDSpeedButton final : public QToolButton, public TZDControl {
public:
    explicit TZDSpeedButton(QWidget* parent);

    bool Down() const { return m_down; }
    int32_t GroupIndex() const { return m_groupIndex; }
    bool AllowAllUp() const { return m_allowAllUp; }

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDown(bool down);
    // The other buttons of the group come up.
    void ReleaseGroup();

    TBitmap m_glyph;
    bool m_down = false;
    bool m_allowAllUp = false;
    int32_t m_groupIndex = 0;
};

}  // namespace kartolo
