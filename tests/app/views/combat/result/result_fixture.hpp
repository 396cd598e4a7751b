#pragma once
// The result screens' app: the player-data mirror over the shipped record
// schema, the hero, item and drop models over the shipped tables, the
// skill and soldier models over the shipped tables and small power tables, the
// battle control (its neighbours stood in), a city stand-in answering the
// blacksmith, the connection without sockets, and a finished field of teams
// the test describes.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/result/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/source_files.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace resulttest {

using core::Value;

// "city.citymgr": the blacksmith (function 24, "铁匠铺") stands at
// smithyLevel. The church's share is the city model's own rule.
struct CityStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  static inline double smithyLevel = 1;
  std::string_view typeName() const override { return "CityStandIn"; }
  Value call(std::string_view method, core::Args a) override {
    if (method == "GetBuildingTmplOne")
      return Value(core::Table::map({{Value("id"), Value(60)}, {Value("name"), Value("铁匠铺")}}));
    if (method == "GetBuildingLevel") return Value(smithyLevel);
    return ManagerBase::call(method, a);
  }
};

using GuideStandIn = testsupport::FuncOpenGuideStandIn;

// "task.taskmgr": keeps every action list DoTaskTmplGoTo was given.
struct TaskStandIn final : task::TaskMgr {
  TaskStandIn(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key)) {}
  static inline std::vector<Value> gone;
  void DoTaskTmplGoTo(const Value& list) override { gone.push_back(list); }
};

// A neighbour of the battle control that only has to be there.
struct QuietStandIn final : app::ManagerBase {
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "QuietStandIn"; }
  Value call(std::string_view method, core::Args a) override {
    calls.emplace_back(method);
    (void)a;
    return {};
  }
  static inline std::vector<std::string> calls;
};

// The battle team and world-map models where the battle control only
// needs them there: no team has a record, no move is queued.
struct QuietTeamsStandIn final : combatteam::CombatTeamMgr {
  using CombatTeamMgr::CombatTeamMgr;
  Value GetTeamInfoByData(double) override { return {}; }
  Value GetTeamInfoByTmpl(const Value&) override { return {}; }
};
struct QuietMapStandIn final : worldmap::MapManager {
  using MapManager::MapManager;
  void init() override {}
  void PushBlinkPosition(std::optional<double>, std::optional<double>, Value) override {}
};

// The soldier model's power tables: a stack's power is 100 a level
// (levels 1 to 3, stars 0 to 3), a star's 50.
inline const char* kSoldierPowers =
    "{[1] = {[0] = 100, [1] = 100, [2] = 100, [3] = 100}, [2] = {[0] = 200, [1] = 200, [2] = 200, [3] = 200}, "
    "[3] = {[0] = 300, [1] = 300, [2] = 300, [3] = 300}}";
inline const char* kStarPowers = "{[0] = 0, [1] = 50, [2] = 100, [3] = 150}";

// A view that records that it was opened, and with what.
struct OpenedView final : app::ViewBase {
  OpenedView(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, name, a) {
    opened.push_back(name);
    args.emplace_back(a.begin(), a.end());
    setName(name);
  }
  static inline std::vector<std::string> opened;
  static inline std::vector<std::vector<Value>> args;
};

inline constexpr double kPlayer = 7;

struct TeamSpec {
  double playerId = kPlayer;
  double teamId = 0;
  std::vector<double> start = {};  // starting count per stack
  std::vector<double> left = {};   // count at the end, per stack
  std::string resid = "101";
};

class ResultFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    CityStandIn::smithyLevel = 1;
    GuideStandIn::open = {};
    TaskStandIn::gone.clear();
    QuietStandIn::calls.clear();
    OpenedView::opened.clear();
    OpenedView::args.clear();
    testsupport::registerEconomyModels();
    hero::registerHeroModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    combat::registerCombatControlModels();
    combatresult::registerCombatResultViews();
    standIns_.manager<CityStandIn>("city.citymgr")
        .manager<QuietTeamsStandIn>(combatteam::CombatTeamMgr::kKey)
        .manager<QuietStandIn>("login.loginmanager")
        .manager<QuietMapStandIn>(worldmap::MapManager::kKey)
        .service<app::Tutorial>(GuideStandIn::instance())
        .manager<testsupport::FuncOpenGuideByKey>("guide.guidemgr")
        .manager<TaskStandIn>("task.taskmgr")
        .view<OpenedView>("combat.combatscene")
        .view<OpenedView>("base.trans.transdoor")
        .view<OpenedView>("combat.uicombatstrong")
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views);
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "structs.json"));
    data().resetData();
    data().m_nPlayerID = Value(kPlayer);
    write("config/soldier/fightpower", kSoldierPowers);
    write("config/soldier/starpower", kStarPowers);
    // The battles' soldier kind 101: the shipped pikeman under that id.
    write("config/soldiers/101", std::regex_replace(testsupport::sourceText("config/soldiers/1101"),
                                                    std::regex("tmplid = 1101"), "tmplid = 101"));
    for (const char* icon :
         {"icon/currency/gold.png", "icon/currency/coin.png", "icon/other/playerxp.png", "icon/currency/heroxp.png"})
      picture(icon, 64, {230, 190, 40, 255});
    write("config/item/9001", "{id = 9001, type = 1, name = \"军令\", quality = 2, icon = 9001}");
    picture("icon/item/9001.png", 64, {60, 160, 60, 255});
    for (const char* hero : {"icon/hero1/101.png", "icon/hero1/102.png"}) picture(hero, 96, {200, 150, 90, 255});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    settleLoads();
    // The views go before their field and the registries.
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    field_ = nullptr;
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    MvcTest::TearDown();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  combat::CombatManager& control() { return *app_->manager<combat::CombatManager>(); }
  // One row of tag, the fields in the schema's order, the rest 0.
  void row(const std::string& tag, double id, std::map<std::string, Value> fields) {
    std::vector<Value> values;
    for (const auto& f : data().m_tDataStruct.at(tag)->fields) {
      auto it = fields.find(f.name);
      const bool text = f.type == native::playerdata::FieldType::String;
      values.push_back(it != fields.end() ? it->second : text ? Value("") : Value(0));
    }
    testsupport::syncRows(data(), tag, {{id, values}});
  }
  static Value teamValue(const TeamSpec& t) {
    std::vector<combat::fieldtest::StackSpec> stacks;
    for (double c : t.start) {
      combat::fieldtest::StackSpec s;
      s.count = c;
      s.tmpl = "{tmplid = 101, type = 1, baseRange = 1, resid = \"" + t.resid + "\"}";
      stacks.push_back(s);
    }
    Value info = combat::fieldtest::teamInfo(stacks, combat::fieldtest::heroInfo());
    info.asTable()
        .get("heroInfo")
        .asTable()
        .set("template", combat::fieldtest::parse("{tmplid = 101, icon = 101, quality = 2}"));
    info.asTable().set("playerId", Value(t.playerId));
    info.asTable().set("teamId", Value(t.teamId));
    return info;
  }
  // A finished field of these teams, made the battle control's current one.
  combat::CombatField& finished(const std::vector<TeamSpec>& atk, const std::vector<TeamSpec>& def, bool sync,
                                int result = combat::RESULT_WIN) {
    field_ = std::make_shared<combat::CombatField>(sync, false);
    field_->SetTemplates(templates_);
    field_->SetMap(combat::fieldtest::map1001());
    field_->SetScheduler(&scheduler_);
    field_->SetSkillKinds(&combat::fieldtest::standInKinds());
    const auto army = [this](const std::vector<TeamSpec>& specs) {
      std::vector<std::shared_ptr<combat::CombatTeam>> teams;
      for (const TeamSpec& s : specs) {
        teams.push_back(combat::CombatTeam::create(teamValue(s), field_->GetLogFunc()));
        for (std::size_t i = 0; i < s.left.size() && i < teams.back()->m_tSoldiers.size(); ++i)
          teams.back()->m_tSoldiers[i]->count = s.left[i];
      }
      return std::make_shared<combat::CombatArmy>(teams);
    };
    field_->SetAtkArmy(army(atk));
    field_->SetDefArmy(army(def));
    field_->m_bSyncRecord = sync;
    field_->m_nResult = result;
    field_->m_nCurRound = 2;
    field_->m_source = 1;
    control().field = field_;
    return *field_;
  }
  template <class V>
  V& make(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    scene_->addChild(v);
    return *dynamic_cast<V*>(v.get());
  }
  // A square picture of that side below the temporary game folder.
  void picture(const std::string& name, int side, engine::render::Rgba colour) {
    std::filesystem::path p = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(engine::render::savePng(p.string(), engine::render::Image::filled(side, side, colour)), "");
  }
  static void settleLoads() {
    for (int k = 0; k < 2; ++k) {
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::assets::TextureCache::instance().waitForLoads();
    }
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      settleLoads();
      engine::Director::instance().step(dt);
    }
  }
  std::vector<std::string> sent(int number) const { return wire.sent(number); }
  // The server's Combat_End reply: player experience, hero experience per
  // team, protect and drops {type, param, amount}.
  void endReply(double playerExp, std::vector<double> exp, double protect, std::vector<drop::Drop> drops) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Combat_End);
    m->WriteNumber(playerExp);
    m->WriteNumber(static_cast<double>(exp.size()));
    for (double e : exp) m->WriteNumber(e);
    m->WriteNumber(protect);
    m->WriteNumber(static_cast<double>(drops.size()));
    for (const drop::Drop& d : drops)
      for (double v : {d.type, d.param, d.amount}) m->WriteNumber(v);
    wire.serverSends(m);
  }
  static engine::Node* at(engine::Node& view, std::string_view name) { return app::ViewUtil::BoundNode(view, name); }
  static engine::Node* at(engine::Node& view, std::string_view name, double i) {
    return app::ViewUtil::BoundNode(view, name, i);
  }
  static bool visible(engine::Node* n) { return n && n->isVisible(); }
  static std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<no text>");
  }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;

 private:
  std::shared_ptr<combat::fieldtest::FakeTemplates> templates_ = std::make_shared<combat::fieldtest::FakeTemplates>();
  combat::fieldtest::FakeScheduler scheduler_;
  std::shared_ptr<combat::CombatField> field_;
  testsupport::StandIns standIns_;
};

}  // namespace resulttest
