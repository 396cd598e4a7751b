// Another player's profile: the server's record drawn with or without an
// alliance, and the letter it starts.

#include "app/views/player/uiotherplayerprofile.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/portraitutil.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/player/player_fixture.hpp"

namespace playertest {
namespace {

using player::UIOtherPlayerProfile;

Value record(Fields fields) {
  // The defaults describe a level 1 player without an alliance, so a test names just the fields it
  // is about.
  Fields all{
      {"playerId", Value(20001)},  {"name", Value("远山")}, {"level", Value(1)},       {"exp", Value(60)},
      {"fightPower", Value(3500)}, {"attack", Value(11)},   {"defence", Value(12)},    {"magic", Value(13)},
      {"soldiers", Value(140)},    {"guildId", Value(0)},   {"guildName", Value("")},  {"guildTinyName", Value("")},
      {"guildTitle", Value("")},   {"guildFlag", Value(0)}, {"guildFColor", Value(0)}, {"guildFEmblem", Value(0)}};
  // Assignment and not insert, because insert would keep the default for a key that is already
  // there.
  for (auto& [k, v] : fields) all[k] = v;
  auto t = core::Table::make();
  for (const auto& [k, v] : all) t->set(Value(k), v);
  return Value(t);
}

class OtherProfile : public PlayerViews {
 protected:
  UIOtherPlayerProfile& profile(Fields fields) {
    // The app is made before record() builds its table, as the arguments of open() are worked out
    // before open() itself runs.
    app();
    return dynamic_cast<UIOtherPlayerProfile&>(*open(UIOtherPlayerProfile::kViewName, {record(std::move(fields))}));
  }
  static float percent(engine::Node& v) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(node(v, "playerExpBar"));
    // -1 lies outside the bar's 0 to 100, so a missing bar can't pass for an empty one.
    return bar ? bar->getPercent() : -1;
  }
};

TEST_F(OtherProfile, TheRecordIsDrawnWithItsAlliance) {
  UIOtherPlayerProfile& p = profile({{"guildId", Value(5)},
                                     {"guildName", Value("长风联盟")},
                                     {"guildTinyName", Value("CF")},
                                     {"guildTitle", Value("官员")},
                                     {"guildFlag", Value(2)},
                                     {"guildFColor", Value(3)},
                                     {"guildFEmblem", Value(4)}});
  EXPECT_EQ(p.getParent(), scene_.get());
  EXPECT_EQ(text(p, "lbPlayerName"), "远山");
  EXPECT_EQ(text(p, "lbPlayerLevel"), "等级：1");
  EXPECT_EQ(text(p, "lbPlayerExp"), "60/120");
  // 60 of the 120 that level 1 needs is half the bar.
  EXPECT_EQ(percent(p), 50);
  EXPECT_EQ(text(p, "lbGuildTitle"), "官员");
  EXPECT_EQ(text(p, "lbGuildName"), "[CF]长风联盟");
  EXPECT_FALSE(visible(p, "lbNoGuild"));
  alliance::UIFlag* flag = flagOf(p);
  ASSERT_NE(flag, nullptr);
  // The back and the colour layer both take their picture from the shape, guildFlag 2. The emblem
  // follows guildFEmblem 4, and guildFColor 3 appears in none of the three names.
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag->backLayer()), "icon/allnflag/flag_bg_2.png");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag->colourLayer()), "icon/allnflag/flag_color_2.png");
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag->emblemLayer()), "icon/allnflag/emblem_4.png");
  // Attack, defence, magic and soldiers, in this order, straight from the record.
  EXPECT_EQ(attrs(p), (std::vector<std::string>{"11", "12", "13", "140"}));
  EXPECT_EQ(text(p, "lbPlayerFightPower"), "战斗力：3500");
  EXPECT_FALSE(visible(p, "btBlackList")) << "no blacklist";
}

// guildId decides, not the other fields: the record still carries a guild name and flag 3, yet
// both guild lines are hidden and the flag falls back to shape 0.
TEST_F(OtherProfile, WithoutAllianceTheFlagIsBuiltFromNothingAndTheNoAllianceLineShows) {
  UIOtherPlayerProfile& p = profile({{"guildName", Value("旧名")}, {"guildFlag", Value(3)}});
  EXPECT_FALSE(visible(p, "lbGuildTitle"));
  EXPECT_FALSE(visible(p, "lbGuildName"));
  EXPECT_TRUE(visible(p, "lbNoGuild"));
  alliance::UIFlag* flag = flagOf(p);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(app::PortraitUtil::PortraitName(flag->backLayer()), "icon/allnflag/flag_bg_0.png")
      << "shape 0, not the record's";
}

TEST_F(OtherProfile, TheExperienceLineFollowsTheLevelTable) {
  struct Case {
    const char* name;
    double level, exp;
    float percent;
    const char* label;
  } cases[] = {
      {"more than the maximum", 1, 300, 100, "300/120"},
      {"past the table", 99, 10, 100, "-/-"},
  };
  for (const Case& c : cases) {
    UIOtherPlayerProfile& p = profile({{"level", Value(c.level)}, {"exp", Value(c.exp)}});
    EXPECT_EQ(percent(p), c.percent) << c.name;
    EXPECT_EQ(text(p, "lbPlayerExp"), c.label) << c.name;
    // Takes the profile out of the scene before the next case opens its own.
    p.removeFromParent();
  }
}

TEST_F(OtherProfile, TheLetterGoesToTheOtherPlayerNeverToOneself) {
  // The record carries the own id, so the button answers with a toast and opens nothing.
  UIOtherPlayerProfile& self = profile({{"playerId", Value(kMe)}});
  press(self, "btSendMail");
  EXPECT_TRUE(views.opened.empty());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("不能给自己发送邮件"), false));
  // Removed so that it can't take the tap meant for the second profile.
  self.removeFromParent();

  UIOtherPlayerProfile& other = profile({});
  press(other, "btSendMail");
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimailwrite");
  // The letter is addressed by the player's name; the id 20001 is not handed over.
  EXPECT_EQ(views.opened[0].args, (std::vector<Value>{Value(1), Value("远山")}));
  EXPECT_EQ(other.getParent(), scene_.get()) << "the profile stays beneath";
  press(other, "btnClose");
  // Closing is given 60 frames to finish. Reading the parent afterwards is possible because
  // window_ still holds the view.
  step(1);
  EXPECT_EQ(other.getParent(), nullptr);
}

}  // namespace
}  // namespace playertest
