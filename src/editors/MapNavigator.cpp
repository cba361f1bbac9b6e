/*
 * Shows the view's origin on one axis as degrees, minutes and seconds and passes the user's edits
 * on. An edit in a box reaches OfsChange, which tells the attached map to navigate or, without a
 * map, raises OnNavigateChange. Writes from code switch m_eventsEnabled off meanwhile, so showing
 * a coordinate does not move the map. The sign belongs to the whole angle and is kept by the
 * degrees box, which can also hold a negative zero.
 */
#include "editors/MapNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "editors/MapNavigationTarget.h"
#include "model/MapPage.h"
#include "model/PageGeo.h"

namespace kartolo {

// The degrees box.  Its value is an integer, so an angle between -1° and 0°
// would lose its sign; the box remembers it and shows "-0".
class TDegreeBox final : public QSpinBox {
public:
    explicit TDegreeBox(QWidget* parent) : QSpinBox(parent)
    {
        connect(this, &QSpinBox::textChanged, this, &TDegreeBox::TextChanged);
    }

    std::function<void()> OnSignChange;

    // Takes a non-negative magnitude with its sign apart, so that -0°30' can be passed as 0 and
    // true.
    void SetSigned(int32_t magnitude, bool negative)
    {
        // Set before the value changes: textFromValue needs it to write "-0", and TextChanged then
        // finds the flag already right and raises no OnSignChange.
        m_minusZero = negative && magnitude == 0;
        setValue(negative ? -magnitude : magnitude);
        // setValue keeps the text when the value stays the same, sign or not.
        lineEdit()->setText(textFromValue(value()));
    }
    bool Negative() const { return value() < 0 || (value() == 0 && m_minusZero); }

protected:
    QString textFromValue(int value) const override
    {
        return value == 0 && m_minusZero ? QStringLiteral("-0") : QSpinBox::textFromValue(value);
    }

private:
    // The user may type the sign in front of a 0: the value does not change,
    // the angle does.
    void TextChanged(const QString& text)
    {
        bool ok = false;
        const QString typed = text.trimmed();
        // "-0" and "-00" count. A lone "-" also converts to 0 but leaves ok false, so it does not;
        // ok must therefore be read after the conversion.
        const bool minusZero = typed.startsWith(u'-') && typed.toInt(&ok) == 0 && ok;
        if (minusZero == m_minusZero) return;
        m_minusZero = minusZero;
        // Going from 0 to "-0" leaves the integer the same and valueChanged silent, so this
        // callback is what reports the edit.
        if (OnSignChange) OnSignChange();
    }

    bool m_minusZero = false;
};

TMapNavigate::TMapNavigate(QWidget* parent) : QWidget(parent)
{
    m_axis = AddLabel(QStringLiteral(" X="), 0, 5);
    m_axis->setObjectName(QStringLiteral("Axis"));
    m_degrees = new TDegreeBox(this);
    m_degrees->setGeometry(20, 0, 50, m_degrees->sizeHint().height());
    m_degrees->setRange(-179, 179);
    connect(m_degrees, &QSpinBox::valueChanged, this, &TMapNavigate::OfsChange);
    m_degrees->OnSignChange = [this] { OfsChange(); };
    QLabel* degreeSign = AddLabel(QStringLiteral("°"), 72, 0);
    QFont font = degreeSign->font();
    font.setPointSize(10);
    degreeSign->setFont(font);
    degreeSign->adjustSize();
    m_minutes = AddMinutesBox(80);
    AddLabel(QStringLiteral("'"), 132, 0);
    m_seconds = AddMinutesBox(140);
    AddLabel(QStringLiteral("'' "), 192, 0);
    m_degrees->setObjectName(QStringLiteral("Degrees"));
    m_minutes->setObjectName(QStringLiteral("Minutes"));
    m_seconds->setObjectName(QStringLiteral("Seconds"));
    resize(210, m_degrees->height());
}

TMapNavigate::~TMapNavigate()
{
    // The target may hold a pointer to this navigator and has to drop it. The target is not owned
    // either, so it must detach itself with AttachTo(nullptr) if it goes first.
    if (m_map) m_map->NavigatorGone(this);
}

QLabel* TMapNavigate::AddLabel(const QString& text, int left, int top)
{
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QSpinBox* TMapNavigate::AddMinutesBox(int left)
{
    auto* box = new QSpinBox(this);
    box->setGeometry(left, 0, 50, box->sizeHint().height());
    box->setRange(0, 59);
    connect(box, &QSpinBox::valueChanged, this, &TMapNavigate::OfsChange);
    return box;
}

void TMapNavigate::set_NavigatorTyp(int32_t typ)
{
    // An unknown type is ignored and the current axis stays.
    if (typ != Longitude && typ != Latitude) return;
    m_typ = typ;
    m_axis->setText(typ == Longitude ? QStringLiteral(" X=") : QStringLiteral(" Y="));
    m_axis->adjustSize();
    const int limit = typ == Longitude ? 179 : 89;
    // Narrowing the range can change the value: 120 becomes 89 on a switch to latitude, and that
    // must not move the map.
    m_eventsEnabled = false;
    m_degrees->setRange(-limit, limit);
    m_eventsEnabled = true;
}

void TMapNavigate::AttachTo(IMapNavigationTarget* map, int32_t typ)
{
    m_map = map;
    // Detaching with a null map keeps the axis and the numbers shown.
    if (map) set_NavigatorTyp(typ);
}

void TMapNavigate::ShowCoord()
{
    TMapPage* page = m_map ? m_map->CurrentPage() : nullptr;
    // Without a page the boxes keep their last numbers.
    if (!page) return;
    const TPoint origin = page->GetViewCoord();
    const TPageGeo& geo = page->Geo();
    // The hemisphere letter is the sign of the angle: northern latitudes and
    // western longitudes are the negative ones.
    const bool latitude = m_typ == Latitude;
    const TDegreeLabel label = latitude ? geo.LatitudeLabel(origin.Y) : geo.LongitudeLabel(origin.X, origin.Y);
    // 12°30'15" W fills the boxes with -12, 30 and 15; the minutes and seconds carry no sign.
    const bool negative = label.Hemisphere == (latitude ? 'N' : 'W');
    WriteBoxes(label.Degrees, negative, label.Minutes, label.Seconds);
}

void TMapNavigate::GetCoord(int32_t& degrees, int32_t& minutes, int32_t& seconds) const
{
    // A negative zero comes back as plain 0 here; GetAngle keeps its sign.
    degrees = m_degrees->value();
    minutes = m_minutes->value();
    seconds = m_seconds->value();
}

void TMapNavigate::SetCoord(int32_t degrees, int32_t minutes, int32_t seconds)
{
    // The box's range takes care of the size; only the negation must not overflow.
    degrees = std::max(degrees, -std::numeric_limits<int32_t>::max());
    // A degrees argument of 0 counts as positive, so angles between -1° and 0° cannot be set this
    // way.
    WriteBoxes(std::abs(degrees), degrees < 0, minutes, seconds);
}

float TMapNavigate::GetAngle() const
{
    // The parts are added as magnitudes and the sign is applied last: -12°30' gives -(12 + 0.5) =
    // -12.5, while adding the minutes to -12 would give -11.5.
    const double v = std::abs(double(m_degrees->value())) + m_minutes->value() / 60.0 + m_seconds->value() / 3600.0;
    return float(m_degrees->Negative() ? -v : v);
}

void TMapNavigate::OfsChange()
{
    if (!m_eventsEnabled) return;
    // An attached map takes precedence; OnNavigateChange is not raised while there is one.
    if (m_map)
        m_map->Navigate();
    else if (OnNavigateChange) OnNavigateChange(this);
}

void TMapNavigate::WriteBoxes(int32_t degrees, bool negative, int32_t minutes, int32_t seconds)
{
    // Without this, the first changed box would navigate to the new degrees combined with the old
    // minutes and seconds. The flag is set back to true, not to its earlier value, so this must
    // not be called from another section that keeps events off.
    m_eventsEnabled = false;
    m_degrees->SetSigned(degrees, negative);
    m_minutes->setValue(minutes);
    m_seconds->setValue(seconds);
    m_eventsEnabled = true;
}

}  // namespace kartolo
