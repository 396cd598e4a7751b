#pragma once
// The troops screens over the soldier screens' small world, with the
// records a team page reads (teams, stacks, reserves, heroes, war armies,
// raids and their snapshots), the city model over troops rows the test
// picks by level, the hero model over hero templates with soldier caps,
// the team model and every team view.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/registration.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/team/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/team/team_fixture.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace troopstest {

inline const std::string kSchema = "{" + soldiertest::kItemRow + "," + soldiertest::kSoldierRows + "," +
                                   soldiertest::kWarjoinerRow + R"(,
  "player": {"fields": [{"name": "playerId", "type": "number"}, {"name": "level", "type": "number"},
                        {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}]},
  "hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                      {"name": "star", "type": "number"}],
           "subtable": {"herotalent": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}]},
             "heroskill": {"bind": "heroId", "fields": [
             {"name": "heroId", "type": "number"}, {"name": "pos", "type": "number"},
             {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]}}},
)" + teamtest::kTeamWarRows + R"(,
  "dsArmyteamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                                   {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                                   {"name": "star", "type": "number"}, {"name": "amount", "type": "number"},
                                   {"name": "deadAmt", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]}
})";

// The city the troops screens read: the barracks (60), the troops office
// (70) and the wall (210), the wall's effect by level, and troops rows
// by office level, one setting of the screens at each: the office level is
// what a test picks (the city model keeps the table once read). The
// lowest level of a slot limit is the level shown on a locked slot: 4 at
// 6, 5 at 8.
inline constexpr const char* kTroopsBuildings =
    "{[60] = {id = 60, tmplId = 60, name = \"兵营\", func = 6, type = 0, upgrade = {}},"
    " [70] = {id = 70, tmplId = 70, name = \"校场\", func = 7, type = 0, upgrade = {}},"
    " [210] = {id = 210, tmplId = 210, name = \"城墙\", func = 21, type = 0, upgrade = {}}}";
inline constexpr const char* kWallRows =
    "{[1] = {buffdesc = \"城防+10\"}, [2] = {buffdesc = \"城防+20\"}, [3] = {buffdesc = \"城防+30\"}}";
struct Troops {
  // Three teams of five kinds with room for rare kinds, ...
  static constexpr double kDefault = 20;
  // ... no rare kind, one rare kind, ...
  static constexpr double kNoRareKind = 11;
  static constexpr double kOneRareKind = 12;
  // ... one kind, three kinds, two teams, no team.
  static constexpr double kOneKind = 13;
  static constexpr double kThreeKinds = 14;
  static constexpr double kTwoTeams = 15;
  static constexpr double kNoTeam = 16;
};
inline constexpr const char* kTroopsRows =
    "{[6] = {team = 3, tSoldierTmplLimit = 4, spRaceLimit = 9}, [8] = {team = 3, tSoldierTmplLimit = 5, spRaceLimit = "
    "9},"
    " [11] = {team = 3, tSoldierTmplLimit = 5, spRaceLimit = 0}, [12] = {team = 3, tSoldierTmplLimit = 5, spRaceLimit "
    "= 1},"
    " [13] = {team = 3, tSoldierTmplLimit = 1, spRaceLimit = 9}, [14] = {team = 3, tSoldierTmplLimit = 3, spRaceLimit "
    "= 9},"
    " [15] = {team = 2, tSoldierTmplLimit = 5, spRaceLimit = 9}, [16] = {team = 0, tSoldierTmplLimit = 5, spRaceLimit "
    "= 9},"
    " [20] = {team = 3, tSoldierTmplLimit = 5, spRaceLimit = 9}}";
inline constexpr const char* kTroopsFile = "config/home/troops";
inline constexpr const char* kWallFile = "config/home/wall";

// The hero head: keeps the arguments of its last Update.
class HeadStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroHead"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "Update") return ViewBase::call(method, a);
    last.assign(a.begin(), a.end());
    return {};
  }
  std::vector<core::Value> last;
};

// The tutorial engine: counts its trigger passes.
class TroopsGuideStandIn final : public testsupport::TutorialStandIn {
 public:
  static inline int triggers = 0;
  static TroopsGuideStandIn& instance() {
    static TroopsGuideStandIn s;
    return s;
  }
  void trigger() override { ++triggers; }
  bool isFuncOpen(double) override { return true; }
};

class TroopsFixture : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    team::registerTeamModels();
    team::registerTeamViews();
    files_[city::CityMgr::kBuildingFile] = kTroopsBuildings;
    files_[kTroopsFile] = kTroopsRows;
    files_[kWallFile] = kWallRows;
    more_.service<app::Tutorial>(TroopsGuideStandIn::instance()).view<HeadStandIn>("hero.uiherohead");
    TroopsGuideStandIn::triggers = 0;
    picture("icon/herotype/1.png", 24, {200, 200, 90, 255});
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "troops schema"));
    data().resetData();
    data().m_nPlayerID = core::Value(501);
    troops(Troops::kDefault);
    heroTemplate(31, 500);
    heroTemplate(32, 300);
  }

  void TearDown() override {
    // Icons still queued load now, from this test's folder.
    for (int i = 0; i < 4; ++i) settle();
    SoldierViewsFixture::TearDown();
  }

  // The buildings at level 3, the troops office at the level of a setting
  // (Troops); after a data reset the records go with the rest.
  void troops(double officeLevel) {
    for (double id : {60.0, 210.0}) sync("homebuilding", {{id, {core::Value(id), core::Value(3)}}});
    sync("homebuilding", {{70, {core::Value(70), core::Value(officeLevel)}}});
  }
  // A hero template of quality 2 leading cap soldiers at every level and
  // star (no leadership), with talents written in the table-file language
  // ("{{skill = 9005}}").
  void heroTemplate(double tmplId, double cap, const std::string& talent = "") {
    const std::string id = core::formatNumber(tmplId);
    files_[std::string(hero::HeroManager::kTemplateFolder) + id] =
        "{name = \"英雄" + id + "\", icon = " + id + ", quality = 2, type = 1, soldiers = " + core::formatNumber(cap) +
        (talent.empty() ? "" : ", talent = " + talent) + "}";
    picture("icon/head/b" + core::formatNumber(tmplId) + ".png", 64, {180, 120, 90, 255});
  }
  void heroRow(double id, double tmplId, double level = 1, double star = 1) {
    sync("hero", {{id, {core::Value(tmplId), core::Value(level), core::Value(star)}}});
  }
  void teamRow(double id, double pos, double hero, double status = 0, double tiredTime = 0) {
    sync("team", {{id, {core::Value(pos), core::Value(hero), core::Value(status), core::Value(tiredTime)}}});
  }
  void stackRow(double id, double teamId, double slot, double tmplId, double level, double amount) {
    sync("teamsoldier", {{id,
                          {core::Value(teamId), core::Value(slot), core::Value(tmplId), core::Value(level),
                           core::Value(amount), core::Value(slot)}}});
  }
  void ownRow(double id, double tmplId, double level, double star = 0) {
    sync("soldier", {{id,
                      {core::Value(tmplId), core::Value(level), core::Value(star), core::Value(0), core::Value(0),
                       core::Value(0)}}});
  }
  void playerLevel(double level, double gold = 0) {
    sync("player", {{1, {core::Value(501), core::Value(level), core::Value(0), core::Value(gold)}}});
  }
  void drop(const std::string& tag, double id) {
    const auto& st = *data().m_tDataStruct.at(tag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{tag, static_cast<double>(st.structtag), {id}}}));
  }

  // A table record for the widgets.
  static core::Value stack(double tmplId, double level, double amount, std::optional<double> dead = {},
                           std::optional<double> star = {}) {
    auto t = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)},
                               {core::Value("level"), core::Value(level)},
                               {core::Value("amount"), core::Value(amount)}});
    if (dead) t->set("deadAmt", core::Value(*dead));
    if (star) t->set("star", core::Value(*star));
    return core::Value(t);
  }
  // Lets every icon load finish while the test's folder stands.
  void settle() {
    frames(5, 0.1f);
    engine::assets::TextureCache::instance().waitForLoads();
    frames(2);
  }
  static float percentOf(engine::Node* n) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n);
    return bar ? bar->getPercent() : -1;
  }
  static bool grey(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }

  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }

 private:
  testsupport::StandIns more_;
};

}  // namespace troopstest
