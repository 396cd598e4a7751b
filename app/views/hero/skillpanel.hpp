#pragma once
// What the skill popups (learning, upgrade, exclusive upgrade, forgetting)
// draw alike: a skill's face (name in its quality colour, frame, icon,
// school emblems), its description at a level, the partner talent labels,
// a row of costs, and the neighbours they ask (skill templates, the city's
// skill level cap).
//
// Bound nodes read: skillName, skillQuality, skillIcon, schoolIcon_N,
// talentOn (matched style), talentMatch (its mark), talentOff (unmatched
// style, optional).

#include <string>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

inline constexpr float kCostGap = 15;
inline constexpr float kDescWidth = 450;

// The parent node a popup was given, or none.
core::Ref<engine::Node> parentArg(const core::Value& v);
// Closes a popup through its parent's popup stack, or removes it.
void closePopup(engine::Node* parent, engine::Node& popup);

// The skill template of the skill manager ("skill.skillmanager"), or nothing.
core::Value skillTemplate(app::MyApp& app, double id);
// The highest skill level the city allows; 1 without a city.
double citySkillLimit(app::MyApp& app);
// desc filled with lv and magicNum = the battle's magic number of level lv.
std::string skillDescAt(app::MyApp& app, const core::Value& skill, double lv);

void drawSkillFace(engine::Node& view, const core::Value& skill);
// flag 1: the matched label and its mark; 0: the unmatched label (or, with
// none in the layout, the matched one without its mark). An empty name
// hides them all.
void drawPartner(engine::Node& view, int flag, const std::string& name);

// The positive costs of a cost-record list ({type, param, value}).
std::vector<cost::Cost> positiveCosts(const core::Value& list);
// Costs side by side in row, each its drawn width plus the gap apart, the
// row centred on the node; entry nodes are reused and surplus ones removed.
void drawCostRow(app::MyApp& app, engine::Node* row, const std::vector<cost::Cost>& costs, bool checkHave,
                 bool skipHint);
// Whether every cost can be paid (hints off).
bool canPay(app::MyApp& app, const std::vector<cost::Cost>& costs);

}  // namespace heroview
