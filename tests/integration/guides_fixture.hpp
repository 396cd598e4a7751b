#pragma once
// The shipped guide files through the real quest-guide search: quest
// templates made up per test (template N names guide N; template N + 10000
// names guide N too, the other open quest of the absent test), the shipped
// guides and equipment templates, the guide data modules, the war
// stand-ins and the war-map model over a made-up capital (roads as a test
// sets them, private buildings with their level rows).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/guide/datamodules.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/scene_app_test.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/war_guide_standins.hpp"

namespace guidestest {

enum class Quest { None, Open, Finished, Other };
constexpr double kOther = 10000;  // template id + kOther names the same guide
constexpr double kPlayer = 77;

inline std::optional<std::string> questTemplate(std::string_view name) {
  constexpr std::string_view kPrefix = "config/tasks/";
  if (!name.starts_with(kPrefix)) return engine::FileUtils::instance().getStringFromFile(name);
  const double id = std::stod(std::string(name.substr(kPrefix.size())));
  const double guideId = id > 60000 ? id - kOther : id;
  return "{id = " + testsupport::war::wholeText(id) +
         ", name = \"q\", value = 1, sort = 1, guide = " + testsupport::war::wholeText(guideId) + "}";
}

// Capital 101's private buildings, each with a level table of its own
// (config/war/warbuild/90_<paramtype>): by level, the currency it makes.
// 7104's table has no rows.
struct PrivateBuilding {
  double tmplId, paramType;
  std::vector<double> cyTypeByLevel;
};
inline const std::vector<PrivateBuilding> kPrivateBuildings = {
    {7001, 1, {3, 3}},  // wood
    {7002, 2, {2, 3}},  // coin at level 1 only
    {7003, 3, {2}},    {7101, 4, {13}}, {7102, 5, {13, 13}}, {7104, 6, {}},
};

class GuidesFixture : public testsupport::SceneAppTest {
 protected:
  void SetUp() override {
    freshStart();
    // Files written here come before the source tree's.
    engine::FileUtils::instance().setSearchPaths({dir_, GAME_SOURCE_DIR});
    std::string builds = "{\n";
    for (const PrivateBuilding& b : kPrivateBuildings) {
      builds += "  {buildtype = 90, ispublic = 0, paramtype = " + testsupport::war::wholeText(b.paramType) +
                ", tmplid = " + testsupport::war::wholeText(b.tmplId) + "},\n";
      std::string levels = "{\n";
      for (double cy : b.cyTypeByLevel) levels += "  {cyType = " + testsupport::war::wholeText(cy) + "},\n";
      file("config/war/warbuild/90_" + testsupport::war::wholeText(b.paramType), levels + "}\n");
    }
    file("config/war/citybuild/101", builds + "}\n");
    testsupport::war::QuestWindowStandIn::reward = false;
    standIns_.manager(task::TaskMgr::kKey, [](app::MyApp& app, const std::string& key) {
      task::TaskMgr::Options o;
      o.reader = questTemplate;
      o.flight = [](const app::DropFlight&, engine::Node*) {};
      return core::Ref<app::ManagerBase>(new task::TaskMgr(app, key, std::move(o)));
    });
    guide::registerGuideMgr();
    guide::registerGuideWarMgr();
    item::registerItemManager();
    guide::defineGuideDataModules();
    app::ViewUtil::registerViewUtilBinding();
    app::ViewUtil::registerViewUtilNodes();
    testsupport::war::registerWarGuideStandIns(standIns_);
    campaignmap::registerCampaignMapMgr();
  }
  // After the fixture's own registrations.
  void start() {
    makeApp();
    data().m_nPlayerID = core::Value(kPlayer);
  }

 public:
  guide::GuideMgr& guides() { return *app_->manager<guide::GuideMgr>(); }
  void quest(double id, Quest state) {
    if (state == Quest::None) return;
    const double tmpl = state == Quest::Other ? id + kOther : id;
    // A finished row is offered while its reward waits.
    const bool done = state == Quest::Finished;
    testsupport::syncRecord(data(), "task", 1,
                            {{"tmplId", core::Value(tmpl)},
                             {"value", core::Value(done ? -1.0 : 0.0)},
                             {"completeTmplId", core::Value(done ? tmpl : 0.0)}});
  }
  void record(const char* tag, double id, const std::vector<std::pair<std::string, core::Value>>& fields) {
    testsupport::syncRecord(data(), tag, id, fields);
  }
  // The season map (map 1 of season 1) with capital 101's roads to these
  // cities, in order; loaded at once.
  void roads(const std::vector<double>& neighbours) {
    auto city = [](double id) {
      return "{\"tmplid\": " + testsupport::war::wholeText(id) +
             ", \"type\": 1, \"pos\": {\"x\": 0, \"y\": 0}, \"anchorB\": {\"x\": 0, \"y\": 0}, "
             "\"anchorT\": {\"x\": 0, \"y\": 0}, \"imgoffset\": {\"x\": 0, \"y\": 0}, \"icon\": \"c.png\"}";
    };
    std::string cities = city(101), paths;
    for (double n : neighbours) {
      cities += ", " + city(n);
      paths += std::string(paths.empty() ? "" : ", ") + "\"101," + testsupport::war::wholeText(n) + "\"";
    }
    file("config/war/map1.json", "{\"width\": 4096, \"height\": 4096, \"cities\": [" + cities +
                                     "], \"cityFarms\": {}, \"paths\": [" + paths +
                                     "], \"area\": {}, \"cloud\": {}, \"barrier\": []}");
    record("wartime", 1, {{"warTmplId", core::Value(1)}});
    // A player reset reads the map anew.
    app_->manager<campaignmap::CampaignMapMgr>()->onPlayerReset();
  }
  // The player of country c, whose capital is home.
  void country(double c, double home) {
    record("warjoiner", 1, {{"warPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(c)}});
    record("warcountry", 1, {{"countryId", core::Value(c)}, {"homeCity", core::Value(home)}});
  }
  // The named view on top of a fresh screen.
  template <class V = testsupport::war::ScreenStandIn>
  V& top(const char* name) {
    scene_->removeAllChildren();
    core::Ref<app::ViewBase> v = app_->createView(name);
    scene_->addChild(core::Ref<engine::Node>(v.get()));
    return *dynamic_cast<V*>(v.get());
  }
  // The step the search shows for that file's entry of the topmost view:
  // its index (1 for a view keyed to one step), 0 for none, -1 for a step
  // of another file.
  int shown(double guideId) {
    const std::optional<guide::Match> m = guides()._triggerGuideInfo();
    matched = m;
    if (!m) return 0;
    const core::Value entry = guides().GetGuideTmpl(guideId).asTable().get(std::string_view(m->name));
    if (!entry.isTable()) return -1;
    if (entry.asTable().get(1.0).isNil()) return entry == m->info ? 1 : -1;
    for (double i = 1; !entry.asTable().get(i).isNil(); ++i)
      if (entry.asTable().get(i) == m->info) return static_cast<int>(i);
    return -1;
  }

  std::optional<guide::Match> matched;
  testsupport::StandIns standIns_;

 private:
  void file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    engine::FileUtils::instance().purgeCachedEntries();
  }
  std::string dir_ = testsupport::tempDir();
};

}  // namespace guidestest
