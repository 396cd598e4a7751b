#pragma once
// The older nation screens' app: the ranking and shop fixture with the
// country-level records that hold noble title lists
// (tests/fixtures/nation/config), war titles that open at levels 4 and 5,
// city 101 counted as a capital, the season record, and the tutorial's
// engine as a stand-in that records each view handed back and, on the next
// frame, asks the war map for the next level-change notice.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/services/countryupgrades.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/nation/noblerules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/shop/registration.hpp"
#include "tests/app/views/war/country/exchange_fixture.hpp"

namespace countryviewtest {

// Hands the notice back as the tutorial's engine does: the current view
// is dropped and the next one looked for on the next frame.
class NoticeGuide final : public testsupport::TutorialStandIn {
 public:
  void onGuideViewClose(engine::Node* view) override {
    closedViews.push_back(view);
    if (view != current.get()) return;
    current = nullptr;
    app::ViewUtil::CallLater([this] { pass(); });
  }
  void pass() {
    if (current) return;
    if (app::CountryUpgrades* upgrades = app::countryUpgrades())
      if (core::Ref<core::HostObject> v = upgrades->popWarCountryUpgrade())
        current = core::Ref<engine::Node>(dynamic_cast<engine::Node*>(v.get()));
  }
  core::Ref<engine::Node> current;
};

class OlderViews : public ExchangeViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    ExchangeViews::registerMore(s);
    shop::registerShopViews();
    s.service<app::Tutorial>(guide);
  }
  void SetUp() override {
    guide.closedViews.clear();
    guide.current = nullptr;
    ExchangeViews::SetUp();
    file("config/war/countrywork/1", fixture("nation/config/war/countrywork/1"));
    file("config/war/wartitle/1", R"({
      [1] = {name = "士兵", countrylevel = 1}, [2] = {name = "校尉", countrylevel = 2},
      [3] = {name = "将军", countrylevel = 4}, [4] = {name = "元帅", countrylevel = 5},
      [5] = {name = "王侯", countrylevel = 4}})");
    file("config/place/pkplace",
         R"({[1] = {name = "青龙国"}, [2] = {name = "白虎国"}, [3] = {name = "朱雀国"}, [101] = {name = "青龙城"}})");
    season(2, kNoon - 3600, kNoon);
  }
  void TearDown() override {
    guide.current = nullptr;
    ExchangeViews::TearDown();
  }
  static std::string fixture(const std::string& name) {
    std::ifstream in(std::string(GAME_FIXTURES_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void season(double season, double startTime, double seasonTime, double endTime = kNoon + 86400) {
    push("wartime", {{1,
                      {{"warTmplId", Value(1)},
                       {"oreLevel", Value(1)},
                       {"season", Value(season)},
                       {"startTime", Value(startTime)},
                       {"seasonTime", Value(seasonTime)},
                       {"endTime", Value(endTime)}}}});
  }
  // Country id -> (level, force, homeCity), record id = country id.
  void countries(const std::vector<std::tuple<double, double, double, double>>& rows) {
    std::vector<std::pair<double, campaignmaptest::Fields>> out;
    for (const auto& [id, level, force, home] : rows)
      out.push_back(
          {id,
           {{"countryId", Value(id)}, {"level", Value(level)}, {"force", Value(force)}, {"homeCity", Value(home)}}});
    push("warcountry", out);
  }
  // The member reply: "" then the entries (id, name, level, title, devote).
  struct Member {
    double id;
    std::string name;
    double level, workLv, devote;
  };
  void members(const std::vector<Member>& rows) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_VisitCountryWork);
    m->WriteString("");
    m->WriteNumber(static_cast<double>(rows.size()));
    for (const Member& r : rows) {
      m->WriteNumber(r.id);
      m->WriteString(r.name);
      m->WriteNumber(r.level);
      m->WriteNumber(r.workLv);
      m->WriteNumber(r.devote);
    }
    wire.serverSends(m);
    frames(1);
  }
  std::size_t requests() { return sent(native::MSG_TAG::War_VisitCountryWork).size(); }
  static std::vector<Member> someMembers() {
    return {{7, "疾风", 30, 1, 900}, {kPlayer, "我", 20, 2, 300}, {9, "铁狼", 12, 3, 40}};
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  void tap(engine::Node* n) {
    ASSERT_TRUE(n);
    testsupport::tapMiddle(*n);
    frames(1);
  }

  NoticeGuide guide;
};

}  // namespace countryviewtest
