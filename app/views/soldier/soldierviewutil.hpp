#pragma once
// Small helpers the soldier screens share: the barracks question, price
// rows, particles, skill texts and a waiting request (num comes with the
// model).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}
namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui
namespace playerdata {
class PlayerDataMgr;
}

namespace soldier {

class SoldierManager;

// The barracks stands: its building template exists and is built.
bool barracksBuilt(app::MyApp& app);
// The reserve count of the kind at exactly that level.
double reserveAmount(app::MyApp& app, double tmplId, double level);

}  // namespace soldier

namespace soldier {

// The cost records of a price row: its list part, first at 1.
std::vector<cost::Cost> costList(const core::Value& row);
// The row at that number key of a table field of the record, or none.
core::Value rowAt(const core::Value& record, std::string_view field, double key);

// Two particle systems of the file in the view's `particle` 1 and 2,
// stopped until a timeline event "startParticle1" or "startParticle2"
// restarts one of them (see restartParticle).
std::vector<core::Ref<engine::Node>> stoppedParticles(engine::Node& view, const std::string& file);
void restartParticle(const std::vector<core::Ref<engine::Node>>& particles, const std::string& event);

// Tests every 0.1 s whether the soldier scene is the running scene's last
// child (no popup over it); when it is, stops and calls play. The poll is
// an action of node under tag: a new poll there replaces it, and it ends
// with the node.
void pollUntilSceneOnTop(engine::Node& node, int tag, float interval, std::function<void()> play);

// A skill's description at a skill level, its formulas filled (lv, and
// magicNum of that level).
std::string skillDesc(const std::string& desc, double lv);
// The skill's icon "skill/" + its icon number into node, loaded at once.
void setSkillIcon(engine::Node* node, int icon);

using app::errorTextReply;
using app::sendWaiting;

}  // namespace soldier
