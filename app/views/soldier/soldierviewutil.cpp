/*
 * Holds the lookups, texts and effects that several soldier screens need, as free functions
 * without state of their own. Data helpers read the managers or a record's tables, whose lists
 * count from 1. Effect helpers work on nodes the caller owns: stoppedParticles prepares what
 * restartParticle later starts, and pollUntilSceneOnTop puts off an effect until the soldier scene
 * is uncovered.
 */
#include "app/views/soldier/soldierviewutil.hpp"
#include "app/controls/component/nodebits.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using app::nodebits::bound;

// Also false when there is no city manager or the template has no numeric id. Level 0 counts as
// not built.
bool barracksBuilt(app::MyApp& app) {
  core::Ref<city::CityMgr> city = app.managerIfAny<city::CityMgr>();
  if (!city) return false;
  const core::Value id = app::recordField(city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Soldier), "id");
  if (!id.isNumber()) return false;
  return city->GetBuildingLevel(id.asNumber()) > 0;
}

// Both fields must match, so reserves of the same kind at other levels are not added in.
double reserveAmount(app::MyApp& app, double tmplId, double level) {
  auto filter =
      core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}, {core::Value("level"), core::Value(level)}});
  return num(core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("homesoldier", filter.get())),
             "amount");
}

std::vector<cost::Cost> costList(const core::Value& row) {
  std::vector<cost::Cost> out;
  if (!row.isTable()) return out;
  // The first key without a table ends the list: with entries 1, 2 and 4, entry 4 is not reached.
  // An entry that costOf can't read is passed over without ending it, so the result may be shorter
  // than the row.
  for (double i = 1;; ++i) {
    const core::Value c = row.asTable().get(i);
    if (!c.isTable()) break;
    if (std::optional<cost::Cost> parsed = cost::costOf(c)) out.push_back(*parsed);
  }
  return out;
}

core::Value rowAt(const core::Value& record, std::string_view field, double key) {
  const core::Value table = app::recordField(record, field);
  return table.isTable() ? table.asTable().get(key) : core::Value();
}

std::vector<core::Ref<engine::Node>> stoppedParticles(engine::Node& view, const std::string& file) {
  std::vector<core::Ref<engine::Node>> out;
  for (int i = 1; i <= 2; ++i) {
    engine::Node* holder = bound(view, "particle", i);
    auto made = engine::particles::ParticleSystemNode::create(file);
    if (!holder || !made.node) continue;
    holder->addChild(made.node);
    made.node->stopSystem();
    out.push_back(made.node);
  }
  return out;
}

void restartParticle(const std::vector<core::Ref<engine::Node>>& particles, const std::string& event) {
  // Event names count from 1 and the vector from 0: "startParticle2" gives 2 and restarts
  // particles[1]. Other events give 0 and are ignored, as is a number beyond the list.
  const std::size_t i = event == "startParticle1" ? 1 : event == "startParticle2" ? 2 : 0;
  if (i == 0 || i > particles.size()) return;
  if (auto* ps = dynamic_cast<engine::particles::ParticleSystemNode*>(particles[i - 1].get())) ps->resetSystem();
}

void setSkillIcon(engine::Node* node, int icon) {
  if (icon <= 0) return;  // a skill drawn without icon
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  app::PortraitUtil::SetIcon(node, core::Value("skill/" + std::to_string(icon)), o);
}

std::string skillDesc(const std::string& desc, double lv) {
  // The buff table's magic numbers are not loaded by the client yet: a
  // level's magic number reads as the level itself.
  const double magicNum = std::max(1.0, lv);
  auto params =
      core::Table::map({{core::Value("lv"), core::Value(lv)}, {core::Value("magicNum"), core::Value(magicNum)}});
  return app::ViewUtil::ApplyDesc(desc, *params);
}

void pollUntilSceneOnTop(engine::Node& node, int tag, float interval, std::function<void()> play) {
  node.stopActionByTag(tag);
  engine::Node* n = &node;
  auto test = engine::CallFunc::create([n, tag, play = std::move(play)] {
    const auto scene = app::ViewUtil::FindSceneView("soldier.uisoldier");
    // The scene is on top when its place among the children equals their count, say 3 of 3. Until
    // then, or while it isn't found, the poll goes on.
    if (!scene || scene->index != scene->count) return;
    // Stopped before play, so that a poll which play itself starts under the same tag is not
    // removed.
    n->stopActionByTag(tag);
    play();
  });
  // The delay stands first, so the earliest test comes one interval after the call, not at once.
  auto poll = engine::RepeatForever::create(engine::Sequence::create({engine::DelayTime::create(interval), test}));
  poll->setTag(tag);
  node.runAction(poll);
}

}  // namespace soldier
