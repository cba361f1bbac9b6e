#pragma once
// The coordinate navigator: one geographic coordinate of the view's top-left
// corner as degrees, minutes and seconds in three spin boxes.  A host places
// one for the longitude and one for the latitude and hands them to the map
// control as its XNavigator and YNavigator; editing a box then moves the map.

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QSpinBox;

namespace kartolo {

class IMapNavigationTarget;
class TDegreeBox;

class TMapNavigate : public QWidget {
    Q_OBJECT

public:
    static constexpr int32_t Longitude = 1;
    static constexpr int32_t Latitude = 2;

    using NavigateChangeEvent = std::function<void(TMapNavigate* sender)>;

    explicit TMapNavigate(QWidget* parent = nullptr);
    // The target forgets this navigator when it still holds it.
    ~TMapNavigate() override;

    int32_t NavigatorTyp() const { return m_typ; }
    // 1 longitude, 2 latitude; any other value is ignored.
    void set_NavigatorTyp(int32_t typ);

    IMapNavigationTarget* Map() const { return m_map; }
    // The map control's XNavigator/YNavigator setters call this with kind 1
    // or 2; a null target only detaches, the kind stays.  A target detaches
    // its navigators before it goes.
    void AttachTo(IMapNavigationTarget* map, int32_t typ);

    // Shows the current page's view origin; never moves the map.
    void ShowCoord();
    void GetCoord(int32_t& degrees, int32_t& minutes, int32_t& seconds) const;
    void SetCoord(int32_t degrees, int32_t minutes, int32_t seconds);
    // The signed angle in degrees as degrees-minutes-seconds to linear joins
    // it, except that "-0" in the degrees box keeps its sign: GetCoord cannot
    // tell 0°30' from -0°30'.
    float GetAngle() const;

    // The change handler of all three boxes.
    void OfsChange();

    NavigateChangeEvent OnNavigateChange;

private:
    QLabel* AddLabel(const QString& text, int left, int top);
    QSpinBox* AddMinutesBox(int left);
    // Writes the boxes without reacting to the change.
    void WriteBoxes(int32_t degrees, bool negative, int32_t minutes, int32_t seconds);

    int32_t m_typ = Longitude;
    IMapNavigationTarget* m_map = nullptr;
    bool m_eventsEnabled = true;
    QLabel* m_axis = nullptr;
    TDegreeBox* m_degrees = nullptr;
    QSpinBox* m_minutes = nullptr;
    QSpinBox* m_seconds = nullptr;
};

}  // namespace kartolo
