// The own profile window: its two tabs, the profile drawn from the
// player's records and the settings with the channel's account lines.

#include "app/views/player/uiplayerinfo.hpp"

#include <gtest/gtest.h>

#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/player/uiplayerprofile.hpp"
#include "app/views/player/uiplayersetting.hpp"
#include "core/format.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/player/player_fixture.hpp"

namespace playertest {
namespace {

using player::UIPlayerInfo;
using player::UIPlayerProfile;
using player::UIPlayerSetting;

class OwnProfile : public PlayerViews {
 protected:
  UIPlayerInfo& window() { return dynamic_cast<UIPlayerInfo&>(*open(UIPlayerInfo::kViewName)); }
  // True needs a button that exists and takes taps, so a missing tab button counts as disabled.
  bool tabEnabled(UIPlayerInfo& w, int tab) {
    auto* bt = dynamic_cast<engine::ui::Button*>(node(w, "btTab", tab));
    return bt && bt->isEnabled();
  }
  static float percent(engine::Node& page) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(node(page, "playerExpBar"));
    return bar ? bar->getPercent() : -1;
  }
};

// The window starts on tab 1. The button of the chosen tab is disabled, and choosing the other one
// replaces the page and swaps which button can be tapped.
TEST_F(OwnProfile, TheTabsMakeTheirPageAnewAndTheChosenButtonTakesNoTap) {
  player(1, 60);
  UIPlayerInfo& w = window();
  EXPECT_EQ(w.getParent(), scene_.get()) << "a popup over its parent";
  ASSERT_NE(dynamic_cast<UIPlayerProfile*>(w.page()), nullptr);
  EXPECT_FALSE(tabEnabled(w, 1));
  EXPECT_TRUE(tabEnabled(w, 2));
  // Kept for comparing addresses: had the tap on the chosen tab rebuilt the page, page() would
  // give another object.
  app::ViewBase* first = w.page();
  press(w, "btTab", 1);
  EXPECT_EQ(w.page(), first) << "the chosen tab does nothing";
  press(w, "btTab", 2);
  ASSERT_NE(dynamic_cast<UIPlayerSetting*>(w.page()), nullptr);
  EXPECT_TRUE(tabEnabled(w, 1));
  EXPECT_FALSE(tabEnabled(w, 2));
  // Back to the profile: made again from the records as they are now.
  player(2, 100, "新名字");
  press(w, "btTab", 1);
  ASSERT_NE(dynamic_cast<UIPlayerProfile*>(w.page()), nullptr);
  // The name and level pushed while the settings were showing appear now, so the page was made
  // from the records and not brought back from before.
  EXPECT_EQ(text(*w.page(), "lbPlayerName"), "新名字");
  EXPECT_EQ(text(*w.page(), "lbPlayerLevel"), "等级：2");
  int pages = 0;
  // Counts the window's direct children that are views; a page left behind by a tab change would
  // make it more than one.
  for (const auto& c : w.getChildren()) pages += dynamic_cast<app::ViewBase*>(c.get()) != nullptr;
  EXPECT_EQ(pages, 1) << "one page at a time";
  press(w, "btnClose");
  step(1);
  EXPECT_EQ(w.getParent(), nullptr) << "closed";
}

TEST_F(OwnProfile, TheExperienceBarFollowsTheLevelTable) {
  // The shipped table: level 1 fills at 120, the top level is 60.
  struct Case {
    const char* name;
    double level, exp;
    float percent;
    const char* label;
  } cases[] = {
      {"half way", 1, 60, 50, "60/120"},
      {"more than the maximum", 1, 500, 100, "500/120"},
      {"the top level's maximum", 60, 0, 0, "0/126480"},
      {"past the table", 61, 900, 100, "-/-"},
  };
  for (const Case& c : cases) {
    // The record is changed before the window opens, since each case reads a newly drawn page.
    player(c.level, c.exp);
    UIPlayerInfo& w = window();
    EXPECT_EQ(percent(*w.page()), c.percent) << c.name;
    EXPECT_EQ(text(*w.page(), "lbPlayerExp"), c.label) << c.name;
    w.removeFromParent();
  }
}

TEST_F(OwnProfile, CountryTitleAttributesAndFightPower) {
  player(12, 30);
  struct Case {
    const char* name;
    double country;
    bool joiner;
    const char* flag;
    bool nationShown;
    const char* nation;
  } cases[] = {
      {"no country, no war record", 0, false, "icon/nation/flag0.png", false, ""},
      {"a country and a war record", 2, true, "icon/nation/flag2.png", true, "白虎国"},
  };
  // Both strongholds are pushed once, ahead of the loop, so the attributes are the same in the two
  // cases: neither the country nor the war record changes them.
  push("attrschool", {{1, {{"tmplId", Value(1)}}}, {2, {{"tmplId", Value(5)}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    push("dsplayerinfo", {{kMe, {{"infoPlayerId", Value(kMe)}, {"countryId", Value(c.country)}}}});
    // The war record stays in the player data once pushed, so the case without one has to come
    // first.
    if (c.joiner)
      push("warjoiner", {{1, {{"warPlayerId", Value(kMe)}, {"countryId", Value(c.country)}, {"workId", Value(0)}}}});
    UIPlayerInfo& w = window();
    engine::Node& page = *w.page();
    alliance::UIFlag* flag = flagOf(page);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(app::PortraitUtil::PortraitName(flag->backLayer()), std::string(c.flag));
    EXPECT_EQ(visible(page, "lbNationName"), c.nationShown);
    // The name is compared just when it is shown; without a country the label's text is of no
    // interest.
    if (c.nationShown) {
      EXPECT_EQ(text(page, "lbNationName"), c.nation);
    }
    // The guild line follows the war record here, shown with one and hidden without.
    EXPECT_EQ(visible(page, "lbGuildName"), c.joiner);
    EXPECT_EQ(attrs(page), (std::vector<std::string>{"15", "5", "5", "20"}));
    // The expected number comes from the page's own sum, so this checks the label's wording and
    // number format, whatever the tables hold.
    EXPECT_EQ(text(page, "lbPlayerFightPower"),
              "战斗力：" + core::formatNumber(UIPlayerProfile::totalFightPower(app())));
    w.removeFromParent();
  }
}

TEST_F(OwnProfile, TheExperienceHintOpensDownwardFromTheButtonsLowerEdge) {
  player(3, 10);
  UIPlayerInfo& w = window();
  engine::Node* bt = node(*w.page(), "btPlayerExpHint");
  ASSERT_NE(bt, nullptr);
  press(*w.page(), "btPlayerExpHint");
  ASSERT_EQ(views.hints.size(), 1u);
  const auto& hint = views.hints[0];
  EXPECT_EQ(hint.name, "hint.hintplayerexp");
  EXPECT_EQ(hint.direction, app::HintBase::DOWN);
  // In the button's own space y = 0 is the lower edge, and half the width is its middle. The point
  // is turned into world coordinates because the hint is placed in those.
  const engine::Vec2 edge = bt->convertToWorldSpace({bt->getContentSize().width / 2, 0});
  EXPECT_FLOAT_EQ(hint.x, edge.x);
  EXPECT_FLOAT_EQ(hint.y, edge.y);
  ASSERT_EQ(hint.args.size(), 1u);
  // The argument is the record object itself, so the hint can read level and the other fields from
  // it.
  EXPECT_EQ(hint.args[0].asHost().member("level"), Value(3)) << "the player record";
}

class Settings : public OwnProfile {
 protected:
  UIPlayerSetting& settings() {
    UIPlayerInfo& w = window();
    // Goes through the tab button as a player would. The page returned belongs to the window and
    // is replaced when the tab changes again.
    press(w, "btTab", 2);
    return dynamic_cast<UIPlayerSetting&>(*w.page());
  }
};

TEST_F(Settings, AFreshInstallHasMusicAndSoundOnAndEachPairSwaps) {
  player(1, 0);
  UIPlayerSetting& s = settings();
  // The cases build on each other, each tap starting from the state the one before left: on/on,
  // off/on, off/off, on/off and back to on/on. Reordering them would break the expected values.
  struct Case {
    const char* tap;
    bool music, sound;
  } cases[] = {
      {nullptr, true, true},
      {"btMusicEnabled", false, true},
      {"btSoundEnabled", false, false},
      {"btMusicDisabled", true, false},
      {"btSoundDisabled", true, true},
  };
  for (const Case& c : cases) {
    if (c.tap) press(s, c.tap);
    const char* name = c.tap ? c.tap : "at first";
    EXPECT_EQ(app::MusicUtil::bgmEnabled(), c.music) << name;
    EXPECT_EQ(app::MusicUtil::soundEnabled(), c.sound) << name;
    // Of each pair one button shows at a time, the one for the present state, and tapping it leads
    // to the other.
    EXPECT_EQ(visible(s, "btMusicEnabled"), c.music) << name;
    EXPECT_EQ(visible(s, "btMusicDisabled"), !c.music) << name;
    EXPECT_EQ(visible(s, "btSoundEnabled"), c.sound) << name;
    EXPECT_EQ(visible(s, "btSoundDisabled"), !c.sound) << name;
  }
}

TEST_F(Settings, ThePlayerIdShowsEveryDigit) {
  struct Case {
    Value id;
    // 123456789012345 is below 2^53 and so exact in a double; the text has to give all 15 digits
    // and no exponent form.
    const char* shown;
  } cases[] = {{Value(kMe), "4294967297"}, {Value(123456789012345.0), "123456789012345"}, {Value(7), "7"}};
  for (const Case& c : cases) EXPECT_EQ(player::idText(c.id), c.shown);
  player(1, 0);
  EXPECT_EQ(text(settings(), "lbPlayerId"), "4294967297");
}

TEST_F(Settings, TheAccountLinesFollowTheChannelsSupport) {
  struct Case {
    const char* name;
    // Support is read by bits: 0x1 shows the account button and 0x8 the guest panel, so 0x9 shows
    // both. Guest then picks the line in the panel, and the bind button is there for guest 1 but
    // not for 0.
    std::optional<double> support, guest;
    bool account, panel;
    const char* line;
    bool bind;
  } cases[] = {
      {"no channel SDK", std::nullopt, std::nullopt, false, false, "", false},
      {"logout only", 0x1, std::nullopt, true, false, "", false},
      {"a guest", 0x9, 1, true, true, "游客登录", true},
      {"a bound account", 0x8, 0, false, true, "账号登录", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The installed SDK and its parameters belong to the app's state, so each case drops the app
    // and runs SetUp again. Otherwise the bits of one case would carry into the next.
    testsupport::dropApp(app_);
    testsupport::resetAppSingletons();
    SetUp();
    if (c.support) channel(*c.support, c.guest);
    player(1, 0);
    UIPlayerSetting& s = settings();
    EXPECT_EQ(visible(s, "btChangeAccount"), c.account);
    EXPECT_EQ(visible(s, "lyGuest"), c.panel);
    // With the panel hidden, its line and its bind button are not looked at.
    if (!c.panel) continue;
    EXPECT_EQ(text(s, "lbGuest"), c.line);
    EXPECT_EQ(visible(s, "btBind"), c.bind);
  }
}

TEST_F(Settings, AGuestWhoBindsSeesTheLineChangeWhileTheTabIsOpen) {
  auto sdk = channel(0x9, 1);
  player(1, 0);
  UIPlayerSetting& s = settings();
  press(s, "btBind");
  // The tap sends one binding operation to the SDK and nothing else; the page changes when the
  // answer comes.
  EXPECT_EQ(sdk->codes, std::vector<int>{login::PlatOpt::OptTp_Binding});
  auto command = native::QelNetMsg::create();
  // The answer is built by hand as a platform command: the type first, then the command's name.
  command->WriteType(native::kPlatformCommandMsg);
  command->WriteString("binding_success");
  native::NetWork::instance().injectReceived(command);
  // The injected message waits until poll() hands it on, and the open page then redraws its line
  // without a change of tab.
  native::NetWork::instance().poll();
  EXPECT_EQ(text(s, "lbGuest"), "账号登录");
  EXPECT_FALSE(visible(s, "btBind"));
}

TEST_F(Settings, TheAccountSwitchAsksFirst) {
  channel(0x1, std::nullopt);
  player(1, 0);
  UIPlayerSetting& s = settings();
  press(s, "btChangeAccount");
  ASSERT_EQ(alerts.shown.size(), 1u);
  // The tap brings up a question with a confirm choice, not the switch itself.
  EXPECT_TRUE(alerts.shown[0].confirm);
  EXPECT_EQ(alerts.shown[0].text, "你确定要切换账号吗？");
  EXPECT_EQ(alerts.shown[0].title, "切换账号");
  alerts.shown[0].press(false);
  // After the refusal the page still has its parent, so the window was neither closed nor rebuilt.
  EXPECT_EQ(s.getParent() != nullptr, true) << "cancelling does nothing";
}

}  // namespace
}  // namespace playertest
