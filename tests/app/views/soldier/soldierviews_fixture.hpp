#pragma once
// The soldier screens over a small world: the soldier model reading the
// soldier model tests' table files (kinds given heads, rarities and
// texts), the skill, cost, item and drop managers, the city model (the
// barracks at level 2), the hero model over the soldier tests' growth
// tables (hero templates are files a test writes), a guide stand-in whose opened
// functions the test sets, recording services, the connection without
// sockets and a scene running.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/soldier/uisoldier.hpp"
#include "app/views/soldier/uisoldierlist.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/payments_stand_in.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace soldierviewtest {

// The tutorial as the soldier screens ask it: which functions are open,
// and the chain told that a guide view went.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline std::set<double> open;
  // The views handed back to the chain, in order.
  static inline std::vector<const core::HostObject*> closedViews;
  static GuideStandIn& instance() {
    static GuideStandIn s;
    return s;
  }
  void onGuideViewClose(engine::Node* view) override { closedViews.push_back(view); }
  bool isFuncOpen(double funcId) override { return open.count(funcId) > 0; }
};

// The city the soldier screens read: the barracks (building 60) and the
// training queue for sale at every trainer count (none until a test sets it).
inline constexpr const char* kCityBuildings =
    "{[60] = {id = 60, tmplId = 60, name = \"兵营\", func = 6, type = 0, upgrade = {}}}";
inline constexpr const char* kTrainerFile = "config/home/trainer";
// A trainer table with no row at the counts the tests reach.
inline constexpr const char* kNoQueueForSale = "{[100] = {vip = 0}}";

inline const std::string kSchema = "{" + soldiertest::kItemRow + "," + soldiertest::kSoldierRows + R"(,
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "trainer", "type": "number"},
                        {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"},
                        {"name": "warstatus", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]}
})";

// A view that records the arguments it was made with.
class MadeView final : public app::ViewBase {
 public:
  MadeView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, name, args) {
    made.push_back({std::move(name), std::vector<core::Value>(args.begin(), args.end())});
  }
  struct Made {
    std::string name;
    std::vector<core::Value> args;
  };
  static inline std::vector<Made> made;
};

inline std::map<std::string, std::string> worldFiles() {
  using soldiertest::soldierFile;
  auto files = soldiertest::defaultFiles();
  const auto kind = [&](int id, int race, const std::string& rest) {
    files["config/soldiers/" + std::to_string(id)] = soldierFile(
        id, race, "resid = \"s" + std::to_string(id) + "\", desc1 = \"练兵获得\", desc2 = \"兵营解锁\", " + rest);
  };
  files["config/soldierattrs/1"] =
      "{[1] = {hp = 100, attack = 200, defence = 50, speed = 3, dmgMin = 10, dmgMax = 15}, [2] = {hp = 120, "
      "attack = 220, defence = 60, speed = 3, dmgMin = 12, dmgMax = 18}, [3] = {hp = 140, attack = 240, defence = 70, "
      "speed = 3, dmgMin = 14, dmgMax = 21}, [4] = {hp = 160, attack = 260, defence = 80, speed = 4, dmgMin = 16, "
      "dmgMax = 24}}";
  kind(1101, 1,
       "grade = 1, barracklv = 0, feats = {{attack = 155}, {defence = 150}, {}, {hp = 30}}, buildCost = {[1] = {{type "
       "= 1, param = 2, value = 7}}, [2] = {{type = 1, "
       "param = 2, value = 100}, {type = 4, param = 9001, value = 20}}}, buildTime = {[1] = 30, [2] = 30}, "
       "uniteSkills = {{{skId = 110, condition = {{soldier = 2101, star = 1}}}, {skId = 110, skLv = 2, condition = "
       "{{soldier = 2101, star = 4}}}}}, upgradeStar = {[0] = {{type = 4, param = 9002, value = 1}}}");
  kind(1102, 1, "grade = 2, barracklv = 2");
  kind(2101, 2, "grade = 1, barracklv = 0");
  kind(3101, 3, "grade = 1, barracklv = 0");
  kind(4101, 4, "grade = 1, barracklv = 0");
  kind(5101, 5, "grade = 3, barracklv = 0, itemid = 9003, amount = 2");
  kind(5102, 5, "grade = 3, barracklv = 5, itemid = 9003, amount = 1");
  kind(1199, 1, "grade = 1, barracklv = 0");
  return files;
}

class SoldierViewsFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    files_ = worldFiles();
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    testsupport::PaymentsStandIn::card = false;
    GuideStandIn::open = {};
    GuideStandIn::closedViews.clear();
    MadeView::made.clear();
    testsupport::registerEconomyModels();
    soldier::registerSoldierViews();
    const auto reader = [this, game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                            std::string_view name) -> std::optional<std::string> {
      auto it = files_.find(std::string(name));
      if (it != files_.end()) return it->second;
      if (name.starts_with("config/academy/") || name.starts_with("config/item")) return game(name);
      return std::nullopt;
    };
    files_[city::CityMgr::kBuildingFile] = kCityBuildings;
    files_[kTrainerFile] = kNoQueueForSale;
    standIns_.service<app::Payments>(payments_)
        .service<app::Tutorial>(GuideStandIn::instance())
        .manager(city::CityMgr::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   city::CityMgr::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new city::CityMgr(app, key, std::move(o)));
                 })
        .manager(hero::HeroManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   hero::HeroManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new hero::HeroManager(app, key, std::move(o)));
                 })
        .view<MadeView>("activity.uiactivitymain")
        .view<MadeView>("hint.hintheroattrbrief")
        .view<MadeView>("soldier.uisoldieruplv")
        .view<MadeView>("soldier.uisoldierupstar")
        .view<MadeView>("soldier.uisoldierreset")
        .manager(skill::SkillManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   skill::SkillManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(app, key, std::move(o)));
                 })
        .manager(soldier::SoldierManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   soldier::SoldierManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new soldier::SoldierManager(app, key, std::move(o)));
                 })
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "soldier schema"));
    data().resetData();
    data().m_nPlayerID = core::Value(501);
    barracks(2);
    for (const char* head : {"head/s1101.png", "head/s1102.png", "head/s2101.png", "head/s3101.png", "head/s4101.png",
                             "head/s5101.png", "head/s5102.png", "head/s1199.png"})
      picture(std::string("icon/") + head, 96, {90, 140, 200, 255});
    for (const char* kind : {"s1101", "s1102", "s2101", "s3101", "s4101", "s5101", "s5102", "s1199"}) {
      for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"}) {
        std::ifstream in(std::string(GAME_SOURCE_DIR "/res/skeleton/soldier/placeholder/") + part, std::ios::binary);
        write(std::string("skeleton/soldier/") + kind + "/" + part,
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
      }
    }
    for (int i = 1; i <= 5; ++i) {
      writePng("icon/soldiertype/type_" + std::to_string(i) + ".png", {160, 160, 90, 255});
      writePng("icon/soldiertype/race_" + std::to_string(i) + ".png", {90, 160, 160, 255});
    }
    for (const char* icon : {"icon/currency/gold.png", "icon/currency/coin.png"})
      picture(icon, 24, {230, 190, 40, 255});
    for (const char* feat : {"attack", "defence", "hp"})
      picture(std::string("icon/feat/") + feat + "_b.png", 24, {200, 120, 40, 255});
    // The unlock item of the rare kinds.
    write("config/item/9001", "{id = 9001, type = 1, name = \"军令\", quality = 2, icon = 9001}");
    picture("icon/item/9001.png", 32, {60, 160, 60, 255});
    write("config/item/9003", "{id = 9003, type = 1, name = \"战旗\", quality = 3, icon = 9003}");
    picture("icon/item/9003.png", 32, {200, 60, 60, 255});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    // Reads still running go nowhere once the game folder has gone: they
    // finish and land first, the views then go while the resource registry
    // their icons hold still stands.
    settleLoads();
    for (auto& v : made_)
      if (v) v->removeFromParent();
    made_.clear();
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    MvcTest::TearDown();
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  soldier::SoldierManager& soldiers() { return *app_->manager<soldier::SoldierManager>(); }
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }
  void soldierRow(double dataId, double tmplId, double level = 1, double star = 0, double isNew = 0) {
    sync("soldier", {{dataId,
                      {core::Value(tmplId), core::Value(level), core::Value(star), core::Value(isNew), core::Value(0),
                       core::Value(0)}}});
  }
  void reserveRow(double dataId, double tmplId, double level, double amount) {
    sync("homesoldier", {{dataId, {core::Value(tmplId), core::Value(level), core::Value(amount)}}});
  }
  void player(double trainer, double gold = 0, double coin = 0, double warstatus = 1) {
    sync("player",
         {{1, {core::Value(501), core::Value(trainer), core::Value(gold), core::Value(coin), core::Value(warstatus)}}});
  }
  void orderRow(double dataId, double tmplId, double endTime) {
    sync("trainsoldier", {{dataId, {core::Value(tmplId), core::Value(endTime)}}});
  }
  // The barracks at that level.
  void barracks(double level) { sync("homebuilding", {{60, {core::Value(60), core::Value(level)}}}); }
  // The training queue for sale (a table-file row) at any trainer count.
  void trainerRow(const std::string& row) {
    std::string rows = "{";
    for (int n = 0; n <= 4; ++n) rows += "[" + std::to_string(n) + "] = " + row + ", ";
    files_[kTrainerFile] = rows + "}";
  }
  void itemRow(double dataId, double tmplId, double stack) {
    sync("item", {{dataId, {core::Value(tmplId), core::Value(stack)}}});
  }
  // A square picture of that side below the temporary game folder.
  void picture(const std::string& name, int side, engine::render::Rgba colour) {
    std::filesystem::path p = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(engine::render::savePng(p.string(), engine::render::Image::filled(side, side, colour)), "");
  }
  // Before each frame the skeleton and texture readers finish what they
  // were given, so a load lands in the frame after it was asked for.
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      settleLoads();
      engine::Director::instance().step(dt);
    }
  }
  static void settleLoads() { testsupport::settleLoads(); }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    return *dynamic_cast<V*>(made_.back().get());
  }
  // The topmost child of the running scene of that view class, after the
  // scene stack has run its queued entries.
  template <class V>
  V* shown() {
    frames(3);
    engine::Node* running = engine::Director::instance().getRunningScene();
    if (!running) return nullptr;
    for (auto it = running->getChildren().rbegin(); it != running->getChildren().rend(); ++it)
      if (auto* v = dynamic_cast<V*>(it->get())) return v;
    return nullptr;
  }
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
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
  // A touch down and up at the node's middle, through the dispatcher.
  static void tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    testsupport::tapMiddle(*n);
  }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  std::map<std::string, std::string> files_;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
  testsupport::PaymentsStandIn payments_;
  testsupport::StandIns standIns_;
};

}  // namespace soldierviewtest
