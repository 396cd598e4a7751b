/*
 * Builds a running app for the smithy's tests: state shared between tests is reset, both clocks
 * are tied to now_, models and views are registered, recording services are put in, and the data
 * manager gets its schema and the smithy's record. A test then sends records through the sync
 * helpers, creates views with make(), steps the director with frames() and reads the results from
 * the recorders. Rows carry their values by place, so the schema must be set before the first
 * record is sent. Time moves only when a test assigns now_.
 */
#pragma once
// The smithy's and the equipment's views over the shipped templates and
// tables: the player-data manager on a small schema of the smithy's
// records, the economy, item, drop and forge managers, the bag's views
// (the details filler and the reward popup), the city over the shipped
// buildings with its smithy's record at smithLevel() (1 unless a test sets
// it), recording services, the connection without
// sockets and a server clock the test sets (UTC).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/equip/registration.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace equiptest {

// The order of the fields matters: the helpers below send bare values that are matched to fields
// by place. A field added or moved here needs the same change in the helper for that table.
inline constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "forgepos", "type": "number"}, {"name": "gold", "type": "number"},
                        {"name": "coin", "type": "number"}]},
  "equip": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "heroId", "type": "number"},
                       {"name": "forgeEndtime", "type": "number"}, {"name": "forgePos", "type": "number"},
                       {"name": "new", "type": "number"}]},
  "equipExAttr": {"fields": [{"name": "equipId", "type": "number"}, {"name": "tmplId", "type": "number"},
                             {"name": "value", "type": "number"}, {"name": "randTmplId", "type": "number"},
                             {"name": "randValue", "type": "number"}, {"name": "lock", "type": "number"}]},
  "heroequip": {"fields": [{"name": "heroId", "type": "number"}, {"name": "equipId", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]}
})";

// 2026-03-10 (a Tuesday) 00:00:00 UTC.
inline constexpr double kDay = 1773100800;

// The shipped city's smithy (func 24).
inline constexpr double kSmithy = 124;

class EquipFixture : public mvctest::MvcTest {
 protected:
  // The order counts: resets come first, registration next, then the schema and resetData(), and
  // only then smithLevel(1), which needs the data manager and its "homebuilding" table.
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    // This state outlives a single test, so it is cleared both here and in TearDown.
    app::SyncTimer::resetState();
    // Before the first time sync the server clock is the device clock.
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(now_); });
    // The function reads now_ at each call, so assigning now_ in a test is enough to move the
    // server time.
    app::setServerTimeSource([this] { return now_; });
    tunables.slotOpen = {{1, 100}, {2, 200}, {3, 500}};
    testsupport::registerEconomyModels();
    app::registerHintViews();
    app::registerRichText();
    bag::registerBagViews();
    equip::registerEquipViews();
    city::registerCityMgr();
    standIns_
        .manager(forge::ForgeManager::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   // The tunables are copied when the factory runs. A change a test makes to the
                   // fixture's member reaches only a forge manager created after it.
                   forge::ForgeManager::Options o;
                   o.tunables = tunables;
                   return core::Ref<app::ManagerBase>(new forge::ForgeManager(app, key, std::move(o)));
                 })
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "equip schema"));
    data().resetData();
    smithLevel(1);
    // The currency icons the prices draw; the shipped tree has none yet.
    for (const char* icon : {"icon/currency/gold.png", "icon/currency/coin.png"}) writePng(icon, {230, 190, 40, 255});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  // Both clock functions capture this fixture, so they are removed before it is destroyed; left in
  // place, a later call would read a dead object.
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    app::setServerTimeSource({});
    engine::setDeviceClock(nullptr);
    app::SyncTimer::resetState();
    MvcTest::TearDown();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  // The smithy's record on the shipped city: its level as the server sends it.
  void smithLevel(double level) {
    // The record's id and its tmplId are both 124, so a second call updates the same building:
    // smithLevel(3) leaves one smithy at level 3.
    testsupport::syncRecord(data(), "homebuilding", kSmithy,
                            {{"tmplId", core::Value(kSmithy)}, {"level", core::Value(level)}});
  }
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }
  // The whole row of player 1 is sent each time. player(2) therefore also sets gold and coin to 0,
  // and a test that wants to keep them has to pass them again.
  void player(double forgepos, double gold = 0, double coin = 0) {
    sync("player", {{1, {core::Value(forgepos), core::Value(gold), core::Value(coin)}}});
  }
  // Values go in the schema's order, with the last field, "new", sent as 0.
  void piece(double id, double tmpl, double hero = 0, double forgeEnd = 0, double forgePos = 0) {
    sync("equip",
         {{id, {core::Value(tmpl), core::Value(hero), core::Value(forgeEnd), core::Value(forgePos), core::Value(0)}}});
  }
  // The parameters are not in the schema's order: lock comes fifth here so that it can be given
  // without the rand values, but it is the last value of the row.
  void exAttr(double id, double equipId, double tmpl, double value, double lock = 0, double randTmpl = 0,
              double randValue = 0) {
    sync("equipExAttr", {{id,
                          {core::Value(equipId), core::Value(tmpl), core::Value(value), core::Value(randTmpl),
                           core::Value(randValue), core::Value(lock)}}});
  }
  // Adds only the "heroequip" row, whose own id is separate from the piece's. The heroId on the
  // equip record is not touched; piece() sets that.
  void worn(double id, double hero, double equipId) {
    sync("heroequip", {{id, {core::Value(hero), core::Value(equipId)}}});
  }
  void item(double id, double tmpl, double stack) { sync("item", {{id, {core::Value(tmpl), core::Value(stack)}}}); }
  // Steps the director n times, so frames(60) at the default dt runs about one second of actions
  // and timers. The clocks stand still meanwhile, because now_ is not changed.
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    // The fixture keeps a reference, so the returned view lives as long as the fixture. V must be
    // the type that the name creates, since the cast result is dereferenced unchecked. The view is
    // not added to scene_; a test that needs it there does so itself.
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    return *dynamic_cast<V*>(made_.back().get());
  }
  // The sent messages of one number, as "number[fields]".
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    // The bracket belongs to the prefix so that 12 does not also match 120. Dropping the first
    // five characters removes "sent ", and "sent 12[1]" comes out as "12[1]".
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
  }
  // Gives the names in the order the views were opened, so a test can compare the whole sequence
  // at once.
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }
  // A null node or one that is not a text gives "<no text>", which keeps it apart from a text that
  // is empty.
  static std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<no text>");
  }
  static bool visible(engine::Node* n) { return n && n->isVisible(); }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  forge::Tunables tunables;
  core::Ref<engine::Node> scene_;
  // Server time in seconds. The server source passes it on as it is, while the device clock cuts
  // off any fraction.
  double now_ = kDay;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
  testsupport::StandIns standIns_;
};

}  // namespace equiptest
