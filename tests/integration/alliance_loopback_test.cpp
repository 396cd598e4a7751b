// The alliance against the local server: the embassy opens the own
// alliance, the member page fills from the member request, a promotion is
// pushed and toasted with the new title, a refused demotion toasts the
// server's text, and the waiting devote chest is taken and its popup closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 50101;

class AllianceLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    app::LocalConfig::Reset();
    testsupport::registerEconomyModels();
    city::registerCityMgr();
    alliance::registerAllianceModels();
    alliance::registerAllianceViews();
    standIns.service<app::SceneEntry>(scenes)
        .service<app::SceneViews>(views)
        .service<app::Alerts>(alerts)
        .service<app::Toasts>(toasts);
  }
  void dropViews() override { made_.clear(); }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    if (!made_.back()->getParent()) scene_->addChild(made_.back());
    return *dynamic_cast<V*>(made_.back().get());
  }
  double field(double id, const char* name) {
    core::Ref<core::HostObject> r = data().GetPlayerData("guildmember", id);
    return r ? r->member(name).numberOr(-1) : -1;
  }
  bool toasted(const std::string& text) {
    return pumpUntil([&] {
      frame();
      return !toasts.shown.empty() && toasts.shown.back().first == text;
    });
  }
  alliance::UIMemberNode* row(alliance::UIMainMember& page, std::size_t i) {
    engine::ui::TableViewCell* cell = page.list()->cellAtIndex(i);
    return cell ? dynamic_cast<alliance::UIMemberNode*>(cell->getChildren().front().get()) : nullptr;
  }

  testsupport::RecordingSceneEntry scenes;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(AllianceLoopback, EmbassyMembersPromotionAndTheChest) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("guildmember", kPlayer) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);  // as the login manager keeps it from the login reply
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  app_->manager<city::CityMgr>()->OpenFuncView(city::CityMgr::BuildingFunc_Embassy);
  ASSERT_EQ(scenes.entered, std::vector<std::string>{"alliance.uialliancemain"});
  auto& scene = make<alliance::UIAllianceMain>(scenes.entered[0].c_str());
  auto* page = dynamic_cast<alliance::UIMainMember*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(replied(tag::Guild_Request));
  EXPECT_EQ(requests(server, "Guild_Request"), std::vector<std::string>{"Guild_Request(7)"});
  ASSERT_EQ(page->rows().size(), 5u);
  EXPECT_TRUE(scene.dotShown(1)) << "the waiting chest";
  EXPECT_TRUE(scene.dotShown(4)) << "a join request the leader has not seen";

  // Promote Ashen (fourth by devote) from member to officer.
  frame();
  alliance::UIMemberNode* ashen = row(*page, 3);
  ASSERT_NE(ashen, nullptr);
  EXPECT_EQ(app::textField(ashen->record(), "name"), "Ashen");
  page->tapRow(ashen->record(), *ashen);
  auto* hint = dynamic_cast<alliance::HintMember*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->actions().promote);
  hint->tapPromote(true);
  ASSERT_TRUE(toasted("成功将Ashen提升为官员"));
  EXPECT_TRUE(toasts.shown.back().second);
  EXPECT_EQ(field(50104, "authority"), 2);
  EXPECT_EQ(requests(server, "Guild_Member"), std::vector<std::string>{"Guild_Member(50104, 2)"});
  frame();
  ashen = row(*page, 3);
  ASSERT_NE(ashen, nullptr);
  EXPECT_EQ(app::textField(ashen->record(), "name"), "Ashen");

  // A refused demotion: the server's text as a bad-news toast.
  server.setVar("refuseMember", 1);
  page->tapRow(ashen->record(), *ashen);
  hint = dynamic_cast<alliance::HintMember*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  hint->tapPromote(false);
  ASSERT_TRUE(toasted("权限不足"));
  EXPECT_FALSE(toasts.shown.back().second);
  EXPECT_EQ(field(50104, "authority"), 2);

  // The chest of position 1 earned at level 3: taken, the popup closes.
  page->tapBox();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uialliancereward");
  std::vector<core::Value> args{core::Value(scene_)};
  args.insert(args.end(), views.opened[0].args.begin(), views.opened[0].args.end());
  auto& popup = make<alliance::UIAllianceReward>(alliance::UIAllianceReward::kViewName, args);
  frame();
  alliance::UIAllianceRewardNode* first = popup.pageView(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(app::nodebits::bound(*first->group(1), "btGetReward")->isVisible());
  first->tapTake();
  ASSERT_TRUE(replied(tag::Guild_TakeDevoteChest));
  EXPECT_EQ(field(kPlayer, "chest"), 0);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return popup.getParent() == nullptr;
  }));
  app::NotifyDispatch::DispatchNotifications();
  EXPECT_FALSE(scene.dotShown(1));
}

}  // namespace
