#pragma once
// The hero widgets' app: the player-data mirror over the shipped record
// schema, the hero model over the shipped tables, items, the tooltips, the
// skill model over the templates the test gives, the world map's building
// and resource-point models over one resource point, recording services
// and a server clock the test sets.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/academytables.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/hint/registration.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace heroviewtest {

using core::Value;

// 2026-03-10 00:00:00 UTC.
inline constexpr double kDay = 1773100800;

// The messages of that number the wire saw sent, as "905[1,2,3]".
inline std::vector<std::string> sentOf(const std::vector<std::string>& trace, int number) {
  std::vector<std::string> out;
  const std::string head = "sent " + std::to_string(number) + "[";
  for (const auto& t : trace)
    if (t.starts_with(head)) out.push_back(t.substr(5));
  return out;
}

inline Value table(std::initializer_list<std::pair<const char*, Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return Value(t);
}

// The skill model's files: the templates and hero-skill experience rows
// (by quality and star) the test gives, no other skill and no research
// rows.
struct SkillFiles {
  static inline std::map<double, Value> templates;
  static inline std::map<std::pair<double, double>, Value> expRows;
  static std::optional<std::string> read(std::string_view name) {
    for (const auto& [id, tmpl] : templates)
      if (name == "config/skills/" + core::formatNumber(id)) return text(withUse(tmpl));
    if (name == skill::kHeroToSkillResearchFile) return std::string("{}");
    if (name != skill::kHeroToSkillExpFile) return std::nullopt;
    auto rows = core::Table::make();
    for (const auto& [key, row] : expRows) {
      Value keyed = skill::copyValue(row);
      keyed.asTable().set("quality", Value(key.first));
      keyed.asTable().set("star", Value(key.second));
      rows->push(keyed);
    }
    return text(Value(rows));
  }
  static std::string text(const Value& v) { return std::string(app::Serialize::serialize(v).asText()); }
  // The range and usage every skill a battle uses has, unless given.
  static Value withUse(const Value& tmpl) {
    if (!tmpl.isTable()) return tmpl;
    Value out = skill::copyValue(tmpl);
    if (!out.asTable().has("range")) out.asTable().set("range", Value(1));
    if (!out.asTable().has("usage"))
      out.asTable().set(
          "usage", Value(core::Table::map({{Value("type"), Value(1)}, {Value("params"), Value(core::Table::make())}})));
    return out;
  }
};

using GuideStandIn = testsupport::FuncOpenGuideStandIn;

class HeroViewFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(now_); });
    app::setServerTimeSource([this] { return now_; });
    SkillFiles::templates.clear();
    SkillFiles::expRows.clear();
    app::Localization::LoadLanguageText(R"({"romannum2": "II", "romannum3": "III"})");
    testsupport::registerEconomyModels();
    hero::registerHeroModels();
    app::registerHintViews();
    app::registerRichText();
    hint::registerHintViews();
    heroview::registerHeroViews();
    standIns_
        .manager(skill::SkillManager::kKey,
                 [](app::MyApp& a, const std::string& key) {
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, {SkillFiles::read, false}));
                 })
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views);
    // The world map's resource points: building 1030001 is point 11, an
    // hour's gathering.
    worldmap::registerBuildingManager();
    worldmap::registerResPoint();
    write("config/worldmap/building/1030001", "{id = 1030001, buildingtype = \"respoint\", param = 11}");
    write("config/worldmap/respoint/11", "{id = 11, gatherTime = 3600}");
    data().setDataStruct(native::playerdata::parseSchema(shippedSchema(), "structs.json"));
    data().resetData();
    // The skill icons the talent slots of these tests load at once.
    for (const char* icon : {"icon/skill/0b.png", "icon/skill/12b.png"}) writePng(icon, {120, 160, 220, 255});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    for (const std::string& e : takeErrors()) ADD_FAILURE() << "unexpected error line: " << e;
    app::ViewUtil::ResetCalls();
    app::setServerTimeSource({});
    engine::setDeviceClock(nullptr);
    app::SyncTimer::resetState();
    MvcTest::TearDown();
  }
  static std::string shippedSchema() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/datastruct/structs.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The texts the game ships, over the few the fixture gives.
  static void loadShippedTexts() {
    const std::string path = std::string(GAME_SOURCE_DIR) + "/config/language/zh_cn.json";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    app::Localization::LoadLanguageText(s.str(), path);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }
  // The team gathers at the fixture's resource point, with left seconds to go.
  void gathering(double teamId, double left) {
    row("respoint", 1,
        {{"buildId", Value(1030001)}, {"teamId", Value(teamId)}, {"startTime", Value(now_ + left - 3600)}});
  }
  // One row of tag, the fields in the schema's order, the rest 0.
  void row(const std::string& tag, double id, std::map<std::string, Value> fields) {
    std::vector<Value> values;
    for (const auto& f : data().m_tDataStruct.at(tag)->fields) {
      auto it = fields.find(f.name);
      const bool text = f.type == native::playerdata::FieldType::String;
      values.push_back(it != fields.end() ? it->second : text ? Value("") : Value(0));
    }
    sync(tag, {{id, values}});
  }
  template <class V>
  V& make(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    scene_->addChild(v);
    return *dynamic_cast<V*>(v.get());
  }
  // Frames of dt; before each, the texture and skeleton readers finish what
  // they were given, so a load lands in the frame after it was asked for.
  bool framesUntil(const std::function<bool()>& done, int most, float dt = 1.0f / 60) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      for (int k = 0; k < 2; ++k) {
        engine::skeleton::SkeletonDataCache::instance().waitForLoads();
        engine::assets::TextureCache::instance().waitForLoads();
      }
      engine::Director::instance().step(dt);
    }
    return done();
  }
  void frames(int n, float dt = 1.0f / 60) {
    framesUntil([] { return false; }, n, dt);
  }
  // Whole seconds pass on the server clock and the frames see them.
  void pass(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds); ++i) {
      now_ += 1;
      frames(1, 1.01f);
    }
  }
  // A tap on the node's middle, as the player's finger.
  static void tap(engine::Node& n) {
    const engine::Rect b = testsupport::worldBox(n);
    const engine::Vec2 at{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
    auto& events = engine::Director::instance().eventDispatcher();
    events.touchesBegan({{0, at}});
    events.touchesEnded({{0, at}});
  }
  static engine::Node* part(engine::Node& view, const char* name) { return app::ViewUtil::BoundNode(view, name); }
  static bool shown(engine::Node& view, const char* name) {
    engine::Node* n = part(view, name);
    return n && n->isVisible();
  }
  // A label's string, or a rich text's markup.
  static std::string textOf(engine::Node& view, const char* name) {
    engine::Node* n = part(view, name);
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) return t->getString();
    if (auto* r = dynamic_cast<app::RichText*>(n)) return r->getString();
    return "<no text>";
  }

  // The error lines logged so far, taken; the shipped hero templates name
  // skills a test leaves out, and the skill model's line for each one asked
  // for is dropped (they stay missing).
  static std::vector<std::string> takeErrors() {
    std::vector<std::string> kept;
    for (std::string& e : testsupport::takeErrors())
      if (!e.starts_with("can't find skill template id:")) kept.push_back(std::move(e));
    return kept;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  double now_ = kDay;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace heroviewtest
