// The smithy against the local server: a forge started from the tier
// choice, the server's clock moved past its end, the finished piece
// collected and shown, put on a hero, rerolled and the roll kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/forge/equiprules.hpp"
#include "app/models/forge/registration.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/equip/registration.hpp"
#include "app/views/equip/uiequipmake.hpp"
#include "app/views/equip/uiequiprand.hpp"
#include "app/views/equip/uiequipselect.hpp"
#include "app/views/equip/uiequipshopblacksmith.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

// 2026-03-10 09:00:00 UTC: no rate-up window is open.
constexpr std::int64_t kStart = 1773133200;

// Walks one piece of equipment, number 100, through the smithy on a real client and a local server
// inside one test. Each step presses a view, waits with replied() for the server's answer, then
// reads the changed player records through field() and the page's slots through slotState(). Later
// steps build on earlier ones: only a collected piece can be worn, and the reroll opens on its
// record. Toasts and scene openings land in the recording members, and the server's request log is
// checked at the end.
class SmithyLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    forge::registerForgeModels();
    app::registerHintViews();
    app::registerRichText();
    bag::registerBagViews();
    equip::registerEquipViews();
    // The city over the shipped buildings; the scenario's smithy (124)
    // stands at level 2.
    city::registerCityMgr();
    standIns.service<app::SceneViews>(views).service<app::Alerts>(alerts).service<app::Toasts>(toasts);
  }
  // ScreenLoopback::TearDown calls this before it resets the director and lets the scene go, so
  // the views' last references held here end first.
  void dropViews() override { made_.clear(); }
  // The reference stays valid until dropViews(), as made_ keeps the view alive even when the
  // vector grows. V has to be the type registered under name, because the result of the cast is
  // used unchecked.
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    return *dynamic_cast<V*>(made_.back().get());
  }
  core::Value piece(double id) {
    auto f = core::Table::map({{core::Value("dataId"), core::Value(id)}});
    return core::Value(data().GetPlayerDataOne("equip", f.get()));
  }
  // A missing record or a field that is no number gives -1, so a check for 0, as on forgeEndtime,
  // passes only when the record is there and really holds 0.
  double field(const char* t, double id, const char* name) {
    auto f = core::Table::map({{core::Value("dataId"), core::Value(id)}});
    auto r = data().GetPlayerDataOne(t, f.get());
    return r ? r->member(name).numberOr(-1) : -1;
  }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(SmithyLoopback, ForgeCollectEquipAndReroll) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("smithy/scenario.json"));
  data();
  ASSERT_TRUE(
      loopback::logIn(server, kStart, connected_, [&] { return data().GetPlayerDataOne("player") != nullptr; }));
  // The forge is judged by the server's time, so the client gets its first one before the page is
  // made.
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  using Page = equip::UIEquipShopBlacksmith;
  auto& page = make<Page>(Page::kViewName);
  // The page is made without the scene as an argument, unlike the popups below, so the test adds
  // it itself; only then do the director's steps reach it.
  scene_->addChild(core::Ref<engine::Node>(&page));
  ASSERT_EQ(page.slotState(1), forge::SlotState::Idle);
  EXPECT_EQ(page.slotState(2), forge::SlotState::Locked);

  // Forge tier 2 in slot 1.
  auto& make2 = make<equip::UIEquipMake>(equip::UIEquipMake::kViewName, {core::Value(scene_), core::Value(1)});
  // Nothing is tapped to choose the tier: 2 is the popup's own preselection, and the request
  // expected at the end, Equip_Build(2, 0, 1), rests on it.
  ASSERT_EQ(make2.selected(), 2);
  make2.pressForge();
  // replied() is also true when nothing was being awaited, so the toast and the record below are
  // what prove that the forge was accepted.
  ASSERT_TRUE(replied(tag::Equip_Build));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"打造成功", true}));
  for (int i = 0; i < 3; ++i) engine::Director::instance().step(1.0f / 60);
  ASSERT_EQ(page.slotState(1), forge::SlotState::Forging);
  EXPECT_EQ(field("equip", 100, "forgePos"), 1);

  // The server's clock moves past the end; the client hears the time again.
  server.advanceClock(3601);
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  // The base time is already set from the first sync, so waiting for it again would end at once.
  // The wait is for the time itself to reach 1773133200 + 3601 = 1773136801.
  ASSERT_TRUE(pumpUntil([&] { return app::SyncTimer::GetServerTime().first >= kStart + 3601; }));
  // These steps make 3 x 0.6 = 1.8 s of frame time, against 0.05 s for the three above. They move
  // the client's clock on too, but that only takes it further past the end.
  for (int i = 0; i < 3; ++i) engine::Director::instance().step(0.6f);
  ASSERT_EQ(page.slotState(1), forge::SlotState::Completed);

  // Collect: the piece's own record change shows the result.
  page.pressSlot(1);
  ASSERT_TRUE(replied(tag::Equip_Build_Get));
  EXPECT_EQ(field("equip", 100, "forgeEndtime"), 0);
  EXPECT_EQ(page.slotState(1), forge::SlotState::Idle);
  // Stops the test here when nothing was opened, since back() on an empty list is undefined.
  ASSERT_FALSE(views.opened.empty());
  EXPECT_EQ(views.opened.back().name, "bag.uibagget");
  EXPECT_EQ(views.opened.back().args.at(0).asTable().get(1.0).asTable().get("param").numberOr(0), 504);

  // Put it on hero 7 through the picker, as the hero's empty slot does.
  const auto candidates = forge::equipCandidates(*app_, 2, 7);
  ASSERT_EQ(candidates.size(), 1u);
  auto list = core::Table::make();
  list->push(candidates[0]);
  // Stands for the hero screen's callback: the picker hands it the chosen piece, and it sends that
  // piece's dataId with hero 7, logged as Equip_Equip(100, 7). It goes out as a waiting message,
  // which gives replied() something to await.
  auto wear = core::function([](core::Args a) {
    const core::Value f[] = {core::Value(core::arg(a, 0).asHost().member("dataId")), core::Value(7)};
    app::MessageDelegate::SendSimpleWaitingMsg(tag::Equip_Equip, core::Args(f, 2), true);
    return core::Value();
  });
  auto& picker = make<equip::UIEquipSelect>(equip::UIEquipSelect::kViewName,
                                            {core::Value(scene_), core::Value(list), core::Value(), core::Value(wear),
                                             core::Value(equip::kWearTitle), core::Value(equip::kTakeOffTitle)});
  picker.pressSelect();
  ASSERT_TRUE(replied(tag::Equip_Equip));
  EXPECT_EQ(field("equip", 100, "heroId"), 7);
  EXPECT_EQ(field("heroequip", 100, "heroId"), 7);

  // Reroll with the first attribute locked, then keep the roll.
  auto& reroll = make<equip::UIEquipRand>(equip::UIEquipRand::kViewName, {core::Value(scene_), piece(100)});
  reroll.tapLock(1);
  reroll.pressReroll();
  ASSERT_TRUE(replied(tag::Equip_RandExAttr));
  // The roll is only pending so far: it stands in randTmplId, and the same 3 appears in tmplId
  // once pressSave(true) has been answered. The locked attribute is named in the request by 1001,
  // while the roll lands on 1002.
  EXPECT_EQ(field("equipExAttr", 1002, "randTmplId"), 3);
  EXPECT_TRUE(app::ViewUtil::BoundNode(reroll, "ndPending")->isVisible());
  reroll.pressSave(true);
  ASSERT_TRUE(replied(tag::Equip_RandExAttrSave));
  EXPECT_EQ(field("equipExAttr", 1002, "tmplId"), 3);
  EXPECT_EQ(field("equipExAttr", 1002, "value"), 7);
  EXPECT_FALSE(app::ViewUtil::BoundNode(reroll, "ndPending")->isVisible());

  // Each expected line must match a whole log entry, arguments included. Their order is not
  // checked, and other requests, such as the time syncs, may stand between them.
  const std::vector<std::string> log = server.requestLog();
  for (const char* request : {"Equip_Build(2, 0, 1)", "Equip_Build_Get(100)", "Equip_Equip(100, 7)",
                              "Equip_RandExAttr(100, 1, 1001)", "Equip_RandExAttrSave(100, 1)"})
    EXPECT_NE(std::find(log.begin(), log.end(), request), log.end()) << request;
}

}  // namespace
