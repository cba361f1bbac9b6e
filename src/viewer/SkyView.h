#pragma once
// The sky picture of the GPS form: a 100 x 100 picture of the satellites in
// view (the horizon as a circle, the zenith at its centre), shown stretched
// to the widget and centred in it.

#include <QImage>
#include <QWidget>

#include <vector>

#include "viewer/core/NmeaGsv.h"

namespace kartolo {

class TSkyView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureSize = 100;

    explicit TSkyView(QWidget* parent = nullptr);

    // Grey, as before any satellite was heard of.
    void Clear();
    // The sky and every satellite: red while it has no signal, green with one.
    void Draw(const std::vector<TSatellite>& satellites);
    const QImage& Picture() const { return m_picture; }

    QSize sizeHint() const override { return {PictureSize, PictureSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

}  // namespace kartolo
