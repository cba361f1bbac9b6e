#include "formlang/OwnComponents.h"

#include "control/Zelcitymap.h"
#include "formlang/ActiveXRegistry.h"
#include "formlang/TextBanner.h"

namespace kartolo {
namespace {

// The map control as a component: scripts reach the document it shows.
class TMapComponent final : public TZelCityMap, public IActiveXComponent {
public:
    explicit TMapComponent(QWidget* parent) : TZelCityMap(parent) {}
    IDispatch* AutomationObject() override { return Document(); }
};

}  // namespace

void RegisterOwnComponents()
{
    TActiveXRegistry& registry = TActiveXRegistry::Instance();
    registry.Register(CLSID_ZelCityMap, ProgID_ZelCityMap, [](QWidget* parent) { return new TMapComponent(parent); });
    registry.Register(CLSID_ZDTextBanner, ProgID_ZDTextBanner, [](QWidget* parent) { return new TTextBanner(parent); });
}

}  // namespace kartolo
