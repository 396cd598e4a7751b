#pragma once
// Small helpers the city's windows share: count-downs, layout texts,
// popups, icons, the managers and record fields.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "core/object.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}
namespace engine::ui {
class Widget;
}
namespace cost {
struct Cost;
}
namespace playerdata {
class PlayerDataMgr;
}

namespace city {

class CityMgr;

// Seconds as the windows' count-downs show them ("%.2hh:%.2mm:%.2ss").
std::string clock(double seconds);
// The label's layout text is the key; args fill {1}, {2}.
void localText(engine::Node* label, std::initializer_list<core::Value> args);

// Through the popup stack when the view was opened as a popup, else at once.
void closePopup(engine::Node* parent, engine::Node& view);

// An icon loaded before the call returns (small pictures the windows draw at once).
void iconNow(engine::Node* node, const std::string& name);

inline double field(const core::Value& t, std::string_view f) { return app::numberField(t, f); }
// A building level from a record or a caller: toward zero and into 0 to
// kMaxLevel, so a level above it (or a NaN, read as 0) cannot overflow the
// level + 1 of an upgrade.
inline constexpr int kMaxLevel = 1 << 20;
int levelOf(const core::Value& level);
inline core::Value fieldValue(const core::Value& t, std::string_view f) { return app::recordField(t, f); }
core::Value entry(const core::Value& t, double key);

// The player's "homebuilding" record of the building, or null.
core::Ref<core::HostObject> buildingRecord(app::MyApp& app, double buildingId);
double playerField(app::MyApp& app, std::string_view f);
// The prices of a table row's list of costs, unreadable entries skipped.
std::vector<cost::Cost> priceOf(const core::Value& row);
// Whether the country can be asked to help this running step: the player
// has a country, the embassy has a row for its level, the step was not
// asked for yet and no help record of the player names the building.
bool canAskCountryHelp(app::MyApp& app, const core::Ref<core::HostObject>& record);

// The two queue panels' common ground: the building rows under way
// (`upgradeTime` set) and the training rows, both in record order (each
// panel orders them its own way), ...
struct BusyQueues {
  std::vector<core::Ref<core::HostObject>> building, training;
};
BusyQueues busyQueues(app::MyApp& app);
// ... a tab's free-slot badge, shown with the number only above 0, ...
void setQueueBadge(engine::Node& panel, int tab, double free);
// ... and the opening: the two tabs' icons and taps, a redraw on every
// change of the buildings, the player or the training, and one each time
// more than a second of frame time has passed.
void startQueuePanel(engine::Node& panel, const std::string& key, std::function<void(int tab)> selectTab,
                     std::function<void()> redraw);

// The speed-up price of a running step: the premium-currency price while
// more than the free end is left, else the free mark.
void showSpeedUpPrice(app::MyApp& app, engine::Node& view, double remaining);

}  // namespace city
