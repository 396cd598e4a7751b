// Pictures of the guild war's screens with the game's art and the real
// flag: the declaration short of force with its give-up block, the retreat
// list with a marked city, the city info with its members, and the hints.

#include "app/views/campaignmap/nodecity.hpp"
#include "app/views/war/uihintwarcity.hpp"
#include "app/views/war/uiwarcityinfo.hpp"
#include "app/views/war/uiwardeclare.hpp"
#include "app/views/war/uiwarretreatcity.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace guildwartest {
namespace {

// Seeds one state of the guild war and draws the real screens over it. Each test makes a picture
// screen, opens a view, runs frames so that it can build itself, takes a shot and asks whether
// chosen nodes were drawn. The three overrides select the real city icon, the art and the real
// flag. City 201, held by the other guild, serves the declaration, the retreat list and the city
// hint; 1103, with three members stationed, serves the city info.
class GuildWarPictures : public GuildWarViews {
 protected:
  void registerCityIcon() override { campaignmap::registerNodeCity(); }
  bool withArt() const override { return true; }
  bool realFlag() const override { return true; }
  void SetUp() override {
    GuildWarViews::SetUp();
    guild(kGuild, 2,
          {{"refreshTime", Value(static_cast<double>(campaignmaptest::kNoon))}, {"warDeclareAmt", Value(1)}});
    guild(kOther, 1);
    member(kPlayer, kGuild, "开发者", 12, 80);
    member(900, kGuild, "关山", 35, 420);
    member(901, kGuild, "白羽", 28, 260);
    hold(201, kOther, 3);
    hold(1102, kGuild, 1);
    hold(1103, kGuild, 2);
    hold(1203, kGuild, 2, 1);
    hold(1104, 0, 1);
    // The battle hint below is opened for 1104, so it depends on this declaration.
    declare(1, 1104, kGuild);
    stay(31, 1103, 900, 1);
    stay(32, 1103, 901, 2);
    stay(33, 1103, kPlayer, 3);
    stay(34, 201, 950);
    push("holycity", {{1, {{"cityId", Value(201)}}}});
  }
};

TEST_F(GuildWarPictures, TheDeclarationShortOfForceWithItsGiveUpBlock) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Without a GL context nothing can be drawn, so the test is skipped rather than failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  war::UIWarDeclare& d = open<war::UIWarDeclare>(war::UIWarDeclare::kViewName, 201);
  frames(30);
  // The warning for too little force belongs to this state. Seed data that met every condition
  // would make the picture show something else, so the test stops here first.
  ASSERT_FALSE(d.allPass);
  const engine::render::Image shot = testsupport::shootPicture(made, "guildwar_declare.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, d));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "btSelRetreat")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "imgForceLimitWrong")));
  // Looks at the icon inside the holder, not at the holder itself, which could be there with
  // nothing in it.
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(d, "ndCityIcon")->getChildren().at(0)));
}

TEST_F(GuildWarPictures, TheRetreatList) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  war::UIWarRetreatCity& r = open<war::UIWarRetreatCity>(war::UIWarRetreatCity::kViewName, 201);
  r.flip(0);
  frames(60);
  const engine::render::Image shot = testsupport::shootPicture(made, "guildwar_retreat.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(r, "lyWarCity")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(r, "btRetreat")));
}

TEST_F(GuildWarPictures, TheCityInfo) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  war::UIWarCityInfo& w = open<war::UIWarCityInfo>(war::UIWarCityInfo::kViewName, 1103);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "guildwar_cityinfo.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "lyCityPlayer")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "btDismiss")));
}

TEST_F(GuildWarPictures, TheHints) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  struct Shot {
    const char* view;
    double city;
    const char* name;
  };
  for (const Shot& s : {Shot{war::UIHintWarCity::kViewName, 201, "guildwar_hint_city.png"},
                        Shot{war::UIHintWarCityBattle::kViewName, 1104, "guildwar_hint_battle.png"}}) {
    // Args takes a pointer and a count, so the value needs a name and has to live through the
    // createView call.
    const Value arg(s.city);
    core::Ref<app::ViewBase> v = app_->createView(s.view, core::Args(&arg, 1));
    auto* hint = dynamic_cast<app::HintBase*>(v.get());
    ASSERT_NE(hint, nullptr);
    hint->ShowHint({400, 320}, app::HintBase::RIGHT);
    frames(30);
    const engine::render::Image shot = testsupport::shootPicture(made, s.name);
    EXPECT_TRUE(testsupport::drawnOver(shot, *hint->m_panelHint)) << s.name;
    // Both hints are drawn on the same scene, so the first has to be gone before the second is
    // shot.
    hint->removeFromParent(true);
    frames(2);
  }
}

}  // namespace
}  // namespace guildwartest
