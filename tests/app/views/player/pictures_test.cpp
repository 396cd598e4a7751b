// The profile window and another player's profile drawn headless at the
// design size, kept as pictures for a look: the own profile, the settings
// of a channel build with the guest panel, and a player without alliance.

#include <gtest/gtest.h>

#include "app/views/player/uiotherplayerprofile.hpp"
#include "app/views/player/uiplayerinfo.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/player/player_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/pictures.hpp"

namespace playertest {
namespace {

class ProfilePictures : public PlayerViews {
 protected:
  // False without a GL context (the test skips).
  bool start() {
    // A missing context is reported by the return value because GTEST_SKIP returns from the
    // function it stands in, so the skip has to be written in the test body itself.
    screen_ = engine::render::testing::makePictureScreen();
    if (!screen_.context) return false;
    // Replaces the scene made in SetUp. open() hands scene_ to the view as its parent, so start()
    // has to come before any open().
    scene_ = testsupport::runDarkScene();
    return true;
  }
  // Has to run before the window opens, because the profile page is drawn from the records at that
  // moment.
  void records() {
    push("player", {{kMe, {{"level", Value(12)}, {"exp", Value(6200)}, {"name", Value("开发者")}}}});
    push("dsplayerinfo", {{kMe, {{"infoPlayerId", Value(kMe)}, {"countryId", Value(2)}}}});
    push("attrschool", {{1, {{"tmplId", Value(1)}}}, {2, {{"tmplId", Value(5)}}}});
  }
  engine::render::Image shoot(const char* file) {
    // Runs 60 frames on top of the 30 that open() has already run, so the picture shows the view
    // after it has settled.
    step(1);
    return testsupport::shootPicture(screen_, file);
  }

  // TearDown lets go of the window and the scene before the fixture's members are destroyed, so
  // the fixture's references to nodes are gone before the screen is.
  engine::render::testing::PictureScreen screen_;
};

TEST_F(ProfilePictures, TheOwnProfile) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  records();
  auto& w = dynamic_cast<player::UIPlayerInfo&>(*open(player::UIPlayerInfo::kViewName));
  const engine::render::Image shot = shoot("player_profile.png");
  // The tab button belongs to the window, while the bar and the flag are looked up in the page
  // inside it.
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(w, "btTab", 1)));
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*w.page(), "playerExpBar")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*w.page(), "ndGuildFlag")));
}

TEST_F(ProfilePictures, TheSettingsOfAChannelBuildWithTheGuestPanel) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  // 0x9 is 0x1 plus 0x8: the first bit brings the account button and the second the guest panel.
  // Guest 1 adds the bind button to that panel, so all three are in one picture.
  channel(0x9, 1);
  records();
  auto& w = dynamic_cast<player::UIPlayerInfo&>(*open(player::UIPlayerInfo::kViewName));
  // Changing the tab makes a new page, so page() is asked again below and no pointer from before
  // is kept.
  w.pressTab(2);
  const engine::render::Image shot = shoot("player_settings_guest.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*w.page(), "btChangeAccount")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*w.page(), "btBind")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*w.page(), "btMusicEnabled")));
}

TEST_F(ProfilePictures, AnotherPlayerWithoutAlliance) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  records();
  auto t = core::Table::make();
  // A guildId of 0 alone marks the player as having no alliance; the name and flag fields are left
  // out of this record.
  for (const auto& [k, v] : Fields{{"playerId", Value(20001)},
                                   {"name", Value("远山")},
                                   {"level", Value(30)},
                                   {"exp", Value(20000)},
                                   {"fightPower", Value(35210)},
                                   {"attack", Value(40)},
                                   {"defence", Value(25)},
                                   {"magic", Value(15)},
                                   {"soldiers", Value(300)},
                                   {"guildId", Value(0)}})
    t->set(Value(k), v);
  auto& p = dynamic_cast<player::UIOtherPlayerProfile&>(*open(player::UIOtherPlayerProfile::kViewName, {Value(t)}));
  const engine::render::Image shot = shoot("player_other_noalliance.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(p, "lbNoGuild")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(p, "btSendMail")));
}

}  // namespace
}  // namespace playertest
