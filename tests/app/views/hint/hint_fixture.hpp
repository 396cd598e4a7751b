#pragma once
// The tooltip tests' app: player data over a small schema, the currency,
// cost and action-point managers and the skill loader (skill files given
// here, the others from tests/fixtures), the item, hero and soldier models
// faked over HintWorld, the city model over files made from it, a stand-in
// for tasks, recording toasts and scene views, a running scene and the
// device clock at kNoon.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/hint/registration.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/hint_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace hinttest {

using core::Value;
using testsupport::HintWorld;

// Rows given to sync() are lists of values by position, so the order of fields here is part of
// every call. A field put in the middle shifts the values after it. balances() relies on "player"
// having 14 fields with playerId as the last.
inline constexpr const char* kSchema = R"({
  "player": {"fields": [
    {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"}, {"name": "wood", "type": "number"},
    {"name": "stone", "type": "number"}, {"name": "iron", "type": "number"}, {"name": "crystal", "type": "number"},
    {"name": "skillExp", "type": "number"}, {"name": "actionpt", "type": "number"}, {"name": "token", "type": "number"},
    {"name": "soldierium", "type": "number"}, {"name": "honor", "type": "number"},
    {"name": "achieve", "type": "number"}, {"name": "silver", "type": "number"}, {"name": "playerId", "type": "number"}]},
  "actPoint": {"fields": [{"name": "currencyType", "type": "number"}, {"name": "buyAmt", "type": "number"},
                          {"name": "freshTime", "type": "number"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]},
  "soldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "star", "type": "number"},
                         {"name": "level", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "exp", "type": "number"}, {"name": "star", "type": "number"}]},
  "herotalent": {"fields": [{"name": "heroId", "type": "number"}, {"name": "tmplId", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]},
  "playerborrow": {"fields": [{"name": "borrowType", "type": "number"}, {"name": "buildAmt", "type": "number"},
                              {"name": "buildTime", "type": "number"}]},
  "warjoiner": {"fields": [{"name": "warPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
  "warcountry": {"fields": [{"name": "countryId", "type": "number"}, {"name": "coin", "type": "number"}]}
})";

// Some keys lack a partner: actionpt has neither a _desc nor a _source text and heroexp has no
// _source, so a tooltip can also be tried where a text is absent.
inline constexpr const char* kTexts = R"({
  "gold": "钻石", "gold_desc": "通用的珍贵货币", "gold_source": "充值获得", "coin": "金币", "coin_desc": "建造和训练的基本资源", "coin_source": "金矿产出",
  "actionpt": "体力", "heroexp": "英雄经验", "heroexp_desc": "提升英雄等级",
  "countryDevote": "国家贡献", "countryDevote_desc": "为国家出力所得", "countryDevote_source": "国战",
  "romannum3": "III", "已学": "已学", "攻击描述": "物理伤害", "攻击成长描述": "每级提高", "攻击": "攻击",
  "soldierRace": "种族{1}", "soldierType": "类型{1}", "soldierRange": "射程{1}", "soldierSpeed": "速度{1}"
})";

// A skill file in the loader's text form.
inline std::string skillFile(int id, const std::string& name, const std::string& desc, int quality,
                             std::optional<int> learnAmt = {}, const std::string& extra = "") {
  // The id serves as the icon number too, and learnAmt is left out altogether when it isn't given.
  // The strings are pasted in unescaped, so a name or desc must not contain a double quote. The
  // extra text goes just before the closing brace and has to begin with a comma, as in skill 9005.
  return "{id = " + std::to_string(id) + ", type = 1, param = 0, school = 4, name = \"" + name + "\", desc = \"" +
         desc + "\", icon = " + std::to_string(id) + ", quality = " + std::to_string(quality) +
         (learnAmt ? ", learnAmt = " + std::to_string(*learnAmt) : std::string()) +
         ", priority = 1, useprob = 10000, hitdelay = 0, hitanimate = \"attack\", anilength = 0, useeffect = 0,"
         " fieldeffect = 0, range = 1, prereq = {type = 1, params = {}}, usage = {type = 1, params = {}},"
         " target = {type = 1, params = {}}, bufflist = {20010}" +
         extra + "}";
}

// Derived tests call create(), showAt() and the node readers; the records they need must be synced
// in the test, since SetUp leaves the player data empty.
class HintFixture : public mvctest::MvcTest {
 protected:
  // 1773144000 is 20522 whole days of 86400 seconds plus 43200, so it is noon in UTC, with twelve
  // hours to midnight on either side.
  static constexpr std::int64_t kNoon = 1773144000;

  void SetUp() override {
    MvcTest::SetUp();
    engine::assets::setPlaceholderArt(true);
    // The clock returns the same second however many frames are stepped. A test that needs time to
    // pass on the device has to set another clock.
    engine::setDeviceClock([] { return kNoon; });
    app::ViewUtil::ResetCalls();
    app::registerHintViews();
    hint::registerHintViews();
    HintWorld::get().clear();
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    cost::registerCostMgr();
    actpoint::registerActPointMgr();
    // The keys are the names the loader asks for, without an extension. The descriptions hold
    // formulas in ${...}: for skill 9001, level 2 with a magicNum of 5 works out as 2*10 + 5 = 25.
    files_ = {
        {"config/skills/9001", skillFile(9001, "火球", "造成${lv*10+magicNum}点伤害", 4, 1)},
        {"config/skills/9002", skillFile(9002, "冰墙", "减速${lv}秒", 2)},
        {"config/skills/9003", skillFile(9003, "雷击", "麻痹${magicNum}", 3)},
        {"config/skills/9004", skillFile(9004, "隐藏", "不该出现", 3)},
        {"config/skills/9005",
         skillFile(9005, "骑士之心", "骑兵生命提高${lv*4+magicNum}%", 3, 2,
                   ", soldierMatch = function(soldier, level, star) return soldier.race == 5 end")},
    };
    standIns_
        .manager(skill::SkillManager::kKey,
                 [this](app::MyApp& a, const std::string& key) {
                   auto fallback = app::configFolderReader(GAME_FIXTURES_DIR);
                   // The reader looks in files_ at the time of each read, so entries a test
                   // changes before a skill is loaded take effect. It holds the fallback by copy
                   // but the fixture by pointer, so it must not be used after the fixture is gone.
                   app::FileReader reader = [this, fallback](std::string_view name) -> std::optional<std::string> {
                     // A name given here wins over a file of the same name in the fixtures folder.
                     auto it = files_.find(std::string(name));
                     if (it != files_.end()) return it->second;
                     return fallback(name);
                   };
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, {reader, false}));
                 })
        .manager<testsupport::HintItemStandIn>(item::ItemManager::kKey)
        .manager<testsupport::HeroStandIn>(hero::HeroManager::kKey)
        .manager<testsupport::SoldierStandIn>(soldier::SoldierManager::kKey)
        .manager(city::CityMgr::kKey, testsupport::hintCity)
        .manager<testsupport::TaskStandIn>("task.taskmgr")
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views);
    app::Localization::LoadLanguageText(kTexts);
    // The schema has to be in place before any sync(), which looks up each table's structure by
    // name.
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "hint schema"));
    data().resetData();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // Clearing the log comes last, so messages logged during the set-up don't count in a test's
    // log checks.
    testsupport::clearLog();
  }
  void TearDown() override {
    // The hook is static; one left by a test would otherwise still be called in the next.
    app::ViewBase::closeHintHook = nullptr;
    app::ViewUtil::ResetCalls();
    // Null takes the fixed clock away again, so later tests in the same process don't run at
    // kNoon.
    engine::setDeviceClock(nullptr);
    MvcTest::TearDown();
    // The global pointer is cleared after the base TearDown has run, so the next test doesn't
    // start with this test's app.
    app::AppStatic = nullptr;
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    // A name that isn't in the schema throws std::out_of_range here, so a misspelt table fails at
    // once.
    const auto& st = *data().m_tDataStruct.at(tag);
    native::playerdata::SyncTable t{tag, static_cast<double>(st.structtag), std::move(rows), {}};
    // The rows go through the wire encoding and the manager's own handler, so what the tests read
    // back has passed the same decoding as a server message.
    data().OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
  }
  // The city building's level record.
  void buildingLevel(double id, double level) { sync("homebuilding", {{id, {Value(id), Value(level)}}}); }
  // The "player" record with these balances (the others 0).
  void balances(const std::map<int, double>& held) {
    // Codes count from 1 in the order of the schema: code 2 is coin and goes to index 1. Codes
    // must lie within 1 to 13. Index 13 is playerId, which is set after the loop and so replaces a
    // value given for code 14.
    std::vector<Value> values(14, Value(0));
    for (const auto& [code, v] : held) values[static_cast<std::size_t>(code - 1)] = Value(v);
    values[13] = Value(7);
    sync("player", {{1, std::move(values)}});
  }

  template <class T = app::HintBase>
  core::Ref<T> create(const char* view, std::vector<Value> args = {}) {
    auto v = app_->createView(view, core::Args(args.data(), args.size()));
    // If the view isn't a T the cast gives null and the caller receives an empty reference, so
    // check it before use.
    return core::Ref<T>(dynamic_cast<T*>(v.get()));
  }
  static engine::Node* part(app::ViewBase& h, const char* name) { return app::ViewUtil::BoundNode(h, name); }
  // A missing node and a node that isn't a text both give "<no text>", which can't be mistaken for
  // a label that is empty.
  static std::string textOf(app::ViewBase& h, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(part(h, name));
    return t ? t->getString() : std::string("<no text>");
  }
  // A name with no node counts as not shown, so a false here doesn't prove that the node exists.
  static bool shown(app::ViewBase& h, const char* name) { return part(h, name) && part(h, name)->isVisible(); }
  static void step(float seconds) {
    // Time runs in frames of 1/60 second, so 0.3 seconds is about 18 frames. Zero or a negative
    // time runs none.
    for (float t = 0; t < seconds; t += 1.0f / 60) engine::Director::instance().step(1.0f / 60);
  }
  // A tap on the node's middle, as the player's finger.
  static void tap(engine::Node& n) { testsupport::tapMiddle(n); }
  // Shows the tooltip and lets it pop in.
  static void showAt(app::HintBase& h, engine::Vec2 at = {300, 320}) {
    // The tooltip is asked to open to the right of the point; the time stepped afterwards lets its
    // opening animation finish before nodes are read or tapped.
    h.ShowHint(at, app::HintBase::RIGHT);
    step(0.3f);
  }
  static Value rec(std::initializer_list<std::pair<Value, Value>> fields) { return Value(core::Table::map(fields)); }

  std::map<std::string, std::string> files_;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  // Members are destroyed in reverse order, so this goes first. Its skill factory refers to files_
  // through the fixture, so keep it declared after files_.
  testsupport::StandIns standIns_;
};

}  // namespace hinttest
