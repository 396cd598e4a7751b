#pragma once
// The building upgrade screens over a few buildings: the city scene
// fixture's app with the drop manager, the purchase dialog recorded instead
// of shown (its text, currency, amount and OK), the layouts of the source
// tree and the server clock at kNoon.

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/city/buildingcard.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/script/script.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/touches.hpp"

namespace citytest {

// A castle whose steps cost coin (and wood from level 2; 0 coin at level 4),
// a tavern shown from castle level 2, a smithy open by default that needs
// the lord at level 5, an academy paid in an item, one paid in an unknown
// item and one in skill experience (currency 7).
inline constexpr const char* kUpgradeBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", desc = "城市的中心", func = 1, type = 0, pos = {x = 1170, y = 900},
           optoffset = {x = 0, y = 40, top = 120, bottom = -20}, icon = {"b101_1", "b101_2", "b101_3"},
           maxLvHint = "已达到最高等级",
           upgrade = {[1] = {buildTime = 240, cost = {{type = 1, param = 2, value = 800}}, playerExp = 20},
                      [2] = {buildTime = 540, cost = {{type = 1, param = 2, value = 1800}, {type = 1, param = 3, value = 600}}},
                      [3] = {buildTime = 960, cost = {{type = 1, param = 2, value = 0}, {type = 1, param = 3, value = 100}},
                             playerExp = 40},
                      [4] = {buildTime = 1500, cost = {{type = 1, param = 2, value = 10}}}}},
  [102] = {id = 102, tmplId = 102, name = "酒馆", func = 2, type = 0, pos = {x = 900, y = 900},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b102_1"},
           upgrade = {[0] = {buildTime = 60, condition = {build = {build = 101, level = 2}, show = {build = 101, level = 2}}},
                      [1] = {buildTime = 240, condition = {build = {build = 101, level = 3}, playerLv = 4}}}},
  [124] = {id = 124, tmplId = 124, name = "铁匠铺", func = 24, type = 0, pos = {x = 700, y = 700},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b124_1"},
           upgrade = {[1] = {buildTime = 240, condition = {playerLv = 5}}}},
  [105] = {id = 105, tmplId = 105, name = "技能学院", func = 0, type = 0, pos = {x = 600, y = 600},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b105_1"},
           upgrade = {[1] = {buildTime = 240, cost = {{type = 1, param = 2, value = 5}, {type = 4, param = 9001, value = 2}}}}},
  [106] = {id = 106, tmplId = 106, name = "训练场", func = 0, type = 0, pos = {x = 500, y = 600},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b106_1"},
           upgrade = {[1] = {buildTime = 240, cost = {{type = 4, param = 9999, value = 1}}}}},
  [119] = {id = 119, tmplId = 119, name = "大使馆", func = 19, type = 0, pos = {x = 300, y = 600},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b119_1"}, upgrade = {[1] = {buildTime = 60}}},
  [121] = {id = 121, tmplId = 121, name = "城墙", func = 21, type = 0, pos = {x = 200, y = 600},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b121_1"}, upgrade = {[1] = {buildTime = 60}}},
  [107] = {id = 107, tmplId = 107, name = "军营", func = 0, type = 0, pos = {x = 400, y = 600},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b107_1"},
           upgrade = {[1] = {buildTime = 240, cost = {{type = 1, param = 7, value = 50}}}}}
})";

// The soldier model over one kind as the queue panel reads it: 30 s a
// soldier at level 1 (the base skill and the tables the model reads at
// start from the soldier model tests' files).
inline std::map<std::string, std::string> queueSoldierFiles() {
  auto files = soldiertest::defaultFiles();
  files["config/soldiers/1101"] =
      "{tmplid = 1101, race = 1, type = 1, name = \"步兵\", resid = \"s1101\", attrId = 1, buildTime = {[1] = 30}, "
      "skills = {[-1] = {skId = 100}}}";
  return files;
}

// The purchase dialog as the window opens it: parent, text, currency, amount, OK.
class BuyDialogStandIn final : public app::ViewBase {
 public:
  BuyDialogStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    shown.push_back({core::toDisplayText(core::arg(args, 1)), core::arg(args, 2).numberOr(0),
                     core::arg(args, 3).numberOr(0), core::arg(args, 4)});
  }
  struct Shown {
    std::string text;
    double currency, amount;
    core::Value ok;
    void press() const {
      if (ok.isCallable()) ok.asCallable().call(core::Args{});
    }
  };
  static inline std::vector<Shown> shown;
};

class UpgradeFixture : public CitySceneFixture {
 protected:
  void registerMore() override {
    CitySceneFixture::registerMore();
    drop::registerDropModels();
    BuyDialogStandIn::shown.clear();
    const auto reader = [files = queueSoldierFiles(), game = app::configFolderReader(GAME_SOURCE_DIR "/config")](
                            std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      if (it != files.end()) return it->second;
      if (name.starts_with("config/academy/")) return game(name);
      return std::nullopt;
    };
    more_.view<BuyDialogStandIn>("base.view.uialertbuy")
        .manager(skill::SkillManager::kKey,
                 [reader](app::MyApp& app, const std::string& key) {
                   skill::SkillManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(app, key, std::move(o)));
                 })
        .manager(soldier::SoldierManager::kKey, [reader](app::MyApp& app, const std::string& key) {
          soldier::SoldierManager::Options o;
          o.reader = reader;
          return core::Ref<app::ManagerBase>(new soldier::SoldierManager(app, key, std::move(o)));
        });
  }
  void SetUp() override {
    CitySceneFixture::SetUp();
    app::ViewUtil::ResetCalls();
    files({{city::CityMgr::kBuildingFile, kUpgradeBuildings},
           {"config/home/worker", workers_},
           {"config/home/embassy", "{{help = 5}}"}});
    city::registerBuildingCards();
    city::registerUIHallBuilding();
    data().m_nPlayerID = core::Value(501);
  }
  void TearDown() override {
    for (auto& v : made_)
      if (v) v->removeFromParent();
    made_.clear();
    root_->removeAllChildren();
    app::ViewUtil::ResetCalls();
    CitySceneFixture::TearDown();
  }
  // The lord's balances: coin, wood and gold, level and build queues.
  void lord(double coin, double wood, double gold, double level = 1, double worker = 2) {
    sync("player", {{501,
                     {core::Value(501), core::Value(worker), core::Value(1), core::Value(gold), core::Value(coin),
                      core::Value(wood), core::Value(level)}}});
  }
  void upgrading(double id, double level, double endsIn, double posId = 1) {
    sync("homebuilding", {{id,
                           {core::Value(id), core::Value(level), core::Value(economytest::kNoon + endsIn),
                            core::Value(0), core::Value(posId), core::Value("")}}});
  }
  city::UIHallBuilding& window(double id, double posId = 0) {
    std::vector<core::Value> a{core::Value(root_), city().GetBuildingTmpl(id), core::Value(posId)};
    made_.push_back(app_->createView(city::UIHallBuilding::kViewName, core::Args(a.data(), a.size())));
    return *dynamic_cast<city::UIHallBuilding*>(made_.back().get());
  }
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
  }
  // The reply to a waiting request: its error text.
  void reply(int number, const std::string& error = "") { wire.serverSends(number, error); }
  // A touch down and up at the node's middle, through the dispatcher.
  static void tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    testsupport::tapMiddle(*n);
  }
  static engine::Node* at(engine::Node& view, std::string_view name) { return app::ViewUtil::BoundNode(view, name); }
  static bool visible(engine::Node* n) { return n && n->isVisible(); }
  static std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<no text>");
  }

  // No build queue for sale at two queues.
  std::string workers_ = "{[9] = {{type = 1, param = 1, value = 50}}}";

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
  testsupport::StandIns more_;
};

}  // namespace citytest
