// The nation panel as a player sees it: one picture per tab of its own
// (my country, the feed, the chariots), the locked exchange tab's bar, and
// the announcement editor over the panel.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountry;

// The alliance feed's cells (not in this build): a plate of the cell's
// height with the sender and the text, player text through the shared
// markup helper, own chat lines on the right.
struct FeedCellStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "FeedCellStandIn"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "onUpdate") return ViewBase::call(method, a);
    removeAllChildren();
    const Value entry = core::arg(a, 0);
    const Value data = app::recordField(entry, "data");
    const float h = war::country::UICountryCommunicationNode::CalculateCellH(entry);
    const std::string tag = app::textField(data, "tag");
    const bool own = app::recordField(data, "talkPlayerId") == Value(kPlayer);
    std::string line;
    if (tag == "countryRed") line = app::textField(data, "sendPlayerName") + " 发了一个红包  [抢红包]";
    if (tag == "time") line = "今天";
    if (tag == "talk") line = app::textField(data, "talkPlayerName") + "：" + app::textField(data, "content");
    auto plate = engine::ui::Layout::create();
    plate->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    plate->setBackGroundColor(tag == "time" ? engine::Color3B{28, 32, 42}
                              : own         ? engine::Color3B{60, 90, 140}
                                            : engine::Color3B{120, 60, 60});
    plate->setContentSize({tag == "time" ? 760.0f : 520.0f, h - 6});
    plate->setPosition({tag == "time" ? 0.0f : own ? 230.0f : 10.0f, 3});
    addChild(plate);
    core::Ref<app::RichText> r = app::RichText::create(app::ParsePlayerText(line), 500, {}, {}, {}, 20);
    r->setAnchorPoint({0, 0.5f});
    r->setPosition({tag == "time" ? 340.0f : own ? 240.0f : 20.0f, h / 2});
    addChild(r);
    return {};
  }
};

class CountryPictures : public CountryViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    CountryViews::registerMore(s);
    for (const char* name :
         {"alliance.communicate.uinodered", "alliance.communicate.uinodetime", "alliance.communicate.uinodetalk"})
      s.view<FeedCellStandIn>(name);
  }
  void SetUp() override {
    CountryViews::SetUp();
    push("wartime", {{1, {{"warTmplId", Value(1)}, {"oreLevel", Value(1)}, {"startTime", Value(kNoon - 3600)}}}});
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"level", Value(3)},
                          {"force", Value(260)},
                          {"homeCity", Value(101)},
                          {"desc", Value("本周六晚八点集合攻打白虎城，请各位将军准时上线，听从国王号令。[3]")}}}});
    cities({{101, 1, 0}, {103, 1, 0}, {102, 1, 0}});
    joiner(3, 1, 2, 101);
    silver(150);
    embassy(1);
    office(1);
    push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}, {2, {{"cityId", Value(103)}}}});
    push("countryRed", {{1,
                         {{"countryId", Value(1)},
                          {"time", Value(t(4000))},
                          {"sendPlayerName", Value("铁狼")},
                          {"sendPlayerWorkId", Value(1)}}}});
    push("talk", {{1,
                   {{"type", Value(3)},
                    {"time", Value(t(300))},
                    {"talkPlayerId", Value(7)},
                    {"talkPlayerName", Value("疾风")},
                    {"content", Value("今晚集合<b>攻城</b>[5]")}}},
                  {2,
                   {{"type", Value(3)},
                    {"time", Value(t(120))},
                    {"talkPlayerId", Value(kPlayer)},
                    {"talkPlayerName", Value("我")},
                    {"content", Value("收到，准时上线")}}}});
    push("player", {{kPlayer,
                     {{"playerId", Value(kPlayer)},
                      {"warGuide", Value(3)},
                      {"gold", Value(1200)},
                      {"coin", Value(53000)},
                      {"silver", Value(150)},
                      {"honor", Value(80)}}}});
  }
};

TEST_F(CountryPictures, EachTabOfItsOwn) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UICountry& p = panel();
  frames(3);
  const engine::render::Image mine = testsupport::shootPicture(made, "nation_mine.png");
  EXPECT_TRUE(testsupport::drawnOver(mine, *bound(*p.tabView(), "lyDescBg")));
  EXPECT_TRUE(testsupport::drawnOver(mine, *bound(p, "resource")));
  p.selectTab(Value(3));
  frames(4);
  ASSERT_EQ(p.tabIndex(), 3);
  const engine::render::Image feed = testsupport::shootPicture(made, "nation_communicate.png");
  EXPECT_TRUE(testsupport::drawnOver(feed, *bound(*p.tabView(), "btChat")));
  p.selectTab(Value(5));
  frames(3);
  ASSERT_EQ(p.tabIndex(), 5);
  const engine::render::Image car = testsupport::shootPicture(made, "nation_chariot.png");
  EXPECT_TRUE(testsupport::drawnOver(car, *bound(*bound(*p.tabView(), "lyCar", 2), "btUpgrade")));
}

TEST_F(CountryPictures, TheExchangeTabAndTheEditor) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::FuncOpenGuideStandIn::open = {nation::FuncDef_CountryWarShop};
  UICountry& p = panel({Value(8)});
  frames(3);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_exchange.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(p, "resourceExchange")));
  p.selectTab(Value(1));
  frames(1);
  auto& editor = make<war::country::UICountryEditDesc>(war::country::UICountryEditDesc::kViewName,
                                                       {Value(scene_), Value("本周六晚八点集合")});
  frames(30);
  const engine::render::Image edit = testsupport::shootPicture(made, "nation_editannounce.png");
  EXPECT_TRUE(testsupport::drawnOver(edit, *bound(editor, "btSure")));
}

}  // namespace
}  // namespace countryviewtest
