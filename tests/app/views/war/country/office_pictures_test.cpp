// The offices tab, the appointment list and the order dialog, and the war
// title tab as a player sees them inside the nation panel.

#include <gtest/gtest.h>

#include "app/views/base/secondaryview.hpp"
#include "tests/app/views/war/country/offices_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountry;

// Puts the player in nation 1 with gold and devotion of his own. Each test then decides through
// servants whether he is the king, an officer or without office.
class OfficePictures : public OfficeViews {
 protected:
  void SetUp() override {
    OfficeViews::SetUp();
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"gold", Value(1200)}}}});
    // The nation's signCityId 1102 is one of the two cities pushed next, so the record and the map
    // agree.
    push("warcountry", {{1, {{"countryId", Value(1)}, {"level", Value(2)}, {"signCityId", Value(1102)}}}});
    cities({{101, 1, 0}, {1102, 1, 0}});
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"workId", Value(2)},
                         {"devote", Value(400)},
                         {"totalDevote", Value(700)}}}});
  }
};

TEST_F(OfficePictures, TheKingsOfficesAndHisAppointmentList) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The player holds office 1, so he sees the king's view with its appoint buttons, and his term
  // ends five hours after noon. Office 3 stays vacant for the appointment list opened below.
  servants({{1, kPlayer, "开发者", 9999, static_cast<double>(kNoon) + 5 * 3600},
            {2, 20, "青龙甲", 101},
            {4, 40, "疾风", 102}});
  // The applicants are not sorted by devotion: 800, 1200, 300. The first of them, player 20,
  // already holds office 2.
  push("warCountryServantApply",
       {{1, {{"warPlayerId", Value(20)}, {"playerName", Value("青龙甲")}, {"totalDevote", Value(800)}}},
        {2, {{"warPlayerId", Value(50)}, {"playerName", Value("铁狼")}, {"totalDevote", Value(1200)}}},
        {3, {{"warPlayerId", Value(60)}, {"playerName", Value("Rook")}, {"totalDevote", Value(300)}}}});
  UICountry& p = panel({Value(7)});
  frames(3);
  ASSERT_EQ(p.tabIndex(), 7);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_office.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*p.tabView(), "heroQuality")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*bound(*p.tabView(), "lyOffice", 1), "btRenming")));
  // The second argument is the office number, not the slot: office 3 is the second officer slot,
  // as the king's own office has no slot.
  auto& list = make<war::country::UICountryOfficeAppoint>(war::country::UICountryOfficeAppoint::kViewName,
                                                          {Value(scene_), Value(3)});
  frames(40);
  const engine::render::Image appoint = testsupport::shootPicture(made, "nation_office_appoint.png");
  EXPECT_TRUE(testsupport::drawnOver(appoint, *bound(list, "lyList")));
}

TEST_F(OfficePictures, AMembersOfficesAndTheOrderDialog) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Here another player is king and the player holds office 3. The election button is drawn
  // because only the king has it hidden.
  servants({{1, 9, "老王", 101}, {3, kPlayer, "开发者", 102}});
  UICountry& p = panel({Value(7)});
  frames(3);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_office_member.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*p.tabView(), "btJingxuan")));
  // The push repeats the fields from SetUp and adds an assembly that ends in 600 seconds, so the
  // order dialog has ten minutes to show in lbAssembleTime.
  push("warcountry", {{1,
                       {{"countryId", Value(1)},
                        {"level", Value(2)},
                        {"signCityId", Value(1102)},
                        {"assembleEndTime", Value(static_cast<double>(kNoon) + 600)}}}});
  auto& order = make<war::country::UICountryOfficeOrder>(war::country::UICountryOfficeOrder::kViewName,
                                                         {Value(scene_), Value(101)});
  frames(40);
  const engine::render::Image dialog = testsupport::shootPicture(made, "nation_office_order.png");
  EXPECT_TRUE(testsupport::drawnOver(dialog, *bound(order, "btAssemble")));
  EXPECT_TRUE(testsupport::drawnOver(dialog, *bound(order, "lbAssembleTime")));
}

// No office is held here. One button is checked in each of the tab's two panels, the upgrade in
// lyWork 2 and the reward in lyWork 1.
TEST_F(OfficePictures, TheWarTitleTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UICountry& p = panel({Value(2)});
  frames(3);
  ASSERT_EQ(p.tabIndex(), 2);
  const engine::render::Image shot = testsupport::shootPicture(made, "nation_title.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*bound(*p.tabView(), "lyWork", 2), "btUpgradeWork")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(*bound(*p.tabView(), "lyWork", 1), "btTakeReward")));
}

}  // namespace
}  // namespace countryviewtest
