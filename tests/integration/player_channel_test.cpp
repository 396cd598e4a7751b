// The player's channel reports and the guest binding in a channel build
// over the loopback: the scripted guest SDK of a channel that takes every
// role event through the SDK signs in; a pushed level-up gives one level-up
// report, a rename one rename report, the login's first sighting none; the
// settings tab binds the guest account and its line turns to the account.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/player/registration.hpp"
#include "app/views/player/registration.hpp"
#include "app/views/player/uiplayersetting.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/integration/channel_loopback.hpp"
#include "tests/support/touches.hpp"

namespace {

using core::Value;
using login::PlatOpt;
using login::SmTp;

constexpr const char* kChannel = "83komJ3";

class PlayerChannel : public loopback::ChannelLoopback {
 protected:
  void SetUp() override {
    ChannelLoopback::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    player::registerPlayerModels();
    player::registerPlayerViews();
    sdk = fakesdk::installFakeSdk(std::string(kChannel) + fakesdk::kGuestSuffix);
  }
  // The role-event reports the SDK was given, by their event code.
  std::vector<double> reports() const {
    std::vector<double> out;
    for (const auto& op : sdk->operations())
      if (op.code == PlatOpt::OptTp_UserInfo) out.push_back(op.params.asTable().get("dataType").numberOr(-1));
    return out;
  }
  // The player's record pushed again with these fields changed.
  void pushPlayer(const std::map<std::string, Value>& changed) {
    core::Ref<core::HostObject> player = data().GetPlayerDataOne("player");
    std::map<std::string, Value> fields;
    for (const auto& f : data().m_tDataStruct.at("player")->fields) fields[f.name] = player->member(f.name);
    for (const auto& [k, v] : changed) fields[k] = v;
    server->push(*rowMessage("player", player->member("dataId").numberOr(0), fields));
  }
  double level() { return data().GetPlayerDataOne("player")->member("level").numberOr(0); }
};

TEST_F(PlayerChannel, ALevelUpAndARenameAreReportedOnceEachButNotTheFirstSighting) {
  signIn();
  ASSERT_TRUE(play([&] { return app_->managerIfAny<player::PlayerMgr>()->playerLv.has_value(); }));
  const std::vector<double> atLogin = reports();
  for (double code : atLogin)
    EXPECT_TRUE(code == static_cast<double>(SmTp::SmTp_CREATE_ROLE) ||
                code == static_cast<double>(SmTp::SmTp_ENTER_GAME))
        << code << ": the login's own";
  const double before = level();
  pushPlayer({{"level", Value(before + 3)}});
  ASSERT_TRUE(play([&] { return level() == before + 3; }));
  play([&] { return reports().size() > atLogin.size(); });
  std::vector<double> expected = atLogin;
  expected.push_back(SmTp::SmTp_LEVEL_UP);
  EXPECT_EQ(reports(), expected) << "one report for three levels";
  pushPlayer({{"name", Value("新名字")}});
  ASSERT_TRUE(play([&] { return reports().size() > expected.size(); }));
  expected.push_back(SmTp::SmTp_CHANGE_NAME);
  EXPECT_EQ(reports(), expected);
  pushPlayer({{"exp", Value(7)}});
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(reports(), expected) << "neither level nor name";
}

TEST_F(PlayerChannel, TheGuestBindsFromTheSettingsTab) {
  signIn();
  core::Ref<app::ViewBase> tab = app_->createView(player::UIPlayerSetting::kViewName);
  scene->addChild(tab);
  frame();
  auto line = [&] {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*tab, "lbGuest"));
    return t ? t->getString() : std::string("<none>");
  };
  ASSERT_TRUE(app::ViewUtil::BoundNode(*tab, "lyGuest")->isVisible());
  EXPECT_EQ(line(), "游客登录");
  engine::Node* bind = app::ViewUtil::BoundNode(*tab, "btBind");
  ASSERT_TRUE(bind && bind->isVisible());
  testsupport::tapMiddle(*bind);
  ASSERT_TRUE(play([&] { return line() == "账号登录"; }));
  EXPECT_EQ(sdk->codes().back(), PlatOpt::OptTp_Binding);
  EXPECT_FALSE(bind->isVisible());
  tab->removeFromParent();
}

}  // namespace
