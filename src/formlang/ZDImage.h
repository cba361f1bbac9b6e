#pragma once
// A picture control: its bitmap drawn at the top left, centred, stretched
// or scaled keeping its proportions, optionally leaving out the colour of
// its lower-left pixel.  With AutoSize it takes the picture's size.

#include <QWidget>

#include "formlang/ZDControl.h"
#include "script/Bitmap.h"

namespace kartolo {

class TZDImage final : public QWidget, public TZDControl {
public:
    explicit TZDImage(QWidget* parent);

    // Where the picture lands in the control.
    QRect DestRect() const;

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void ObjectLoaded(TDesignProperty property) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitPicture();

    TBitmap m_picture;
    bool m_autoSize = false;
    bool m_center = false;
    bool m_proportional = false;
    bool m_stretch = false;
    bool m_transparent = false;
};

}  // namespace kartolo
