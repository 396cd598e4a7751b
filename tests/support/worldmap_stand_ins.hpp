#pragma once
// Stand-ins for the world map's neighbours: the battle start (sends the
// request waiting unless a battle is pending), the guide chain (counts its
// triggers, or runs its passes of occupation popups), the client
// conditions (fire for chosen ids), the world-map scene with its hint
// opener, and the occupation popup.

#include <set>
#include <string>
#include <vector>

#include "app/controls/common/services/battles.hpp"
#include "app/controls/common/services/questresume.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace testsupport {

// The battle starter: a start (number, fields, reply) is kept in `started`
// and sent waiting unless a battle is pending; a cached building template
// keeps its id in `cached`. Installed as .service<app::Battles>(battles).
class CombatStandIn final : public app::Battles {
 public:
  static inline bool pending = false;
  static inline std::vector<std::string> started;
  static inline std::vector<double> cached;
  void cacheBattleBuilding(core::Value t) override {
    cached.push_back(t.isTable() ? t.asTable().get("id").numberOr(0) : 0);
  }
  void startBattle(int number, const std::vector<core::Value>& fields, core::Value reply) override {
    if (pending) return;
    std::string shown = std::to_string(number) + "(";
    for (std::size_t i = 0; i < fields.size(); ++i) shown += (i ? "," : "") + core::toDisplayText(fields[i]);
    started.push_back(shown + ")");
    app::MessageDelegate::SendSimpleWaitingMsg(number, fields, true, reply);
  }
  static void reset() {
    pending = false;
    started.clear();
    cached.clear();
  }
};

// The tutorial service: trigger counts; with `chain` set each trigger runs
// one pass of the chain at the next frame: the current guide view is
// removed, then the map manager's TriggerOccupyBuilding gives the next one.
// onGuideViewClose (view) logs the view in `closed`; the current one is
// cleared and the chain runs again at the next frame, another is logged as
// "task guide close with diff guide". The doors' holds do nothing.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline int triggers = 0;
  static inline bool chain = false;
  static inline int passes = 0;
  static inline std::vector<const core::HostObject*> closed;
  static inline std::vector<std::string> log;
  static inline core::Ref<core::HostObject> current;
  static GuideStandIn& instance() {
    static GuideStandIn s;
    return s;
  }
  static void reset() {
    triggers = 0;
    chain = false;
    passes = 0;
    closed.clear();
    log.clear();
    current = nullptr;
  }
  void trigger() override {
    ++triggers;
    if (chain) later();
  }
  void onGuideViewClose(engine::Node* view) override {
    closed.push_back(view);
    if (view && view == current.get()) {
      current = nullptr;
      later();
    } else {
      log.push_back("task guide close with diff guide");
    }
  }

 private:
  static void later() {
    app::ViewUtil::CallLater([] { pass(); });
  }
  static void pass() {
    ++passes;
    if (current) {
      core::Ref<core::HostObject> gone = current;
      current = nullptr;
      if (auto* n = dynamic_cast<engine::Node*>(gone.get())) n->removeFromParent();
    }
    if (!current) current = app::AppStatic->manager<worldmap::MapManager>()->TriggerOccupyBuilding();
  }
};

// "worldmap.mapmanager" as the ways out of the city ask it: canShowMap
// answers `shown`.
class MapShownStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline bool shown = true;
  std::string_view typeName() const override { return "MapManager"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "canShowMap") return core::Value(shown);
    return ManagerBase::call(method, a);
  }
};

// "task.taskmgr": TriggerCondition fires for the ids in `fires`.
class TaskStandIn final : public task::TaskMgr {
 public:
  TaskStandIn(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key)) {}
  static inline std::set<double> fires;
  static inline std::vector<double> tried;
  static inline int resumed = 0;
  void ResumeGoTo() override { ++resumed; }
  core::Value TriggerCondition(const core::Value& condition) override {
    const double id = condition.numberOr(0);
    tried.push_back(id);
    if (id == 0) return {};
    return core::Value(fires.count(id) > 0);
  }
};

// The scene stack's resume step as the quest model gives it, over whatever
// stands under the quest key (the model installs its own only when it is
// registered or made).
class QuestResumeStandIn final : public app::QuestResume {
 public:
  void resumeGoTo() override {
    if (app::AppStatic)
      if (core::Ref<task::TaskMgr> tasks = app::AppStatic->managerIfAny<task::TaskMgr>()) tasks->ResumeGoTo();
  }
};

// The world-map scene as the map manager sees it: a child of the running
// scene named "worldmap.mapscene", and the way it opens a building's hint
// that it hands the manager (logging "hint <id>").
class MapSceneStandIn final : public engine::Node {
 public:
  std::vector<std::string> hints;
  MapSceneStandIn() { setName("worldmap.mapscene"); }
  static worldmap::MapManager::HintOpener opener() {
    return [](engine::Node& scene, double buildId) {
      if (auto* map = dynamic_cast<MapSceneStandIn*>(&scene))
        map->hints.push_back("hint " + core::formatNumber(buildId));
    };
  }
};

// "worldmap.ui.uioccupybuilding" (record id): logs the id; with cannotShow
// it finds no building node and hands the record back to the map manager
// at once, as the popup does for a building not streamed in.
class OccupyViewStandIn final : public app::ViewBase {
 public:
  static inline std::vector<double> made;
  static inline bool cannotShow = false;
  OccupyViewStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    const double id = core::arg(args, 0).numberOr(0);
    made.push_back(id);
    if (cannotShow)
      if (core::Ref<core::HostObject> maps = app.optionalManager("worldmap.mapmanager"))
        maps->invoke("TriggerOccupyBuildingComplete", id);
  }
  static void reset() {
    made.clear();
    cannotShow = false;
  }
};

}  // namespace testsupport
