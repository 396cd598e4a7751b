// The team page against the local server playing "soldiers.json": a
// reserve dragged onto a slot sends Team_AddSoldier, the edit shows before
// the reply, and the rows pushed with it rebuild the working copy; a
// refusal by MsgError unfreezes the page and the slot shows the mirror.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/team/registration.hpp"
#include "app/views/team/uiteampage.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/hero_model.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

using loopback::kNow;

// The hero head: nothing drawn.
class HeadStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Swallows Update with an empty value, so the page can refresh its hero head without the real
  // view. Other methods still reach the base class.
  core::Value call(std::string_view method, core::Args a) override {
    return method == "Update" ? core::Value() : ViewBase::call(method, a);
  }
};

// Opens the team page on a logged-in client and plays a drag on it. The helpers read three
// separate things: the page's working copy (slot2), the server's request log (adds) and the
// widgets, so a test can tell an edit made locally from one the server confirmed.
class TroopsLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    toastErrors(toasts, false);
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    soldier::registerSoldierModels();
    team::registerTeamModels();
    soldier::registerSoldierViews();
    team::registerTeamViews();
    // Every hero leads stacks of up to 100 soldiers (no leadership to grow
    // with its level).
    standIns.manager(hero::HeroManager::kKey, testsupport::heroModelWithTemplate("quality = 1, soldiers = 100"))
        .view<HeadStandIn>("hero.uiherohead")
        .service<app::Toasts>(toasts);
  }
  // The page leaves the scene before the fixture lets go of it; it is null if a test never opened
  // one. Texture loads still running are then finished and one more frame is stepped.
  void dropViews() override {
    if (page_) page_->removeFromParent();
    page_ = nullptr;
    engine::assets::TextureCache::instance().waitForLoads();
    engine::Director::instance().step(1.0f / 60);
  }
  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("soldiers.json"); }
  team::UITeamPage& openPage(localserver::LocalServer& server) {
    data();
    // The page is created once three reserve rows and one army row are in, since it builds its
    // working copy from them. EXPECT is used because gtest's ASSERT cannot return from a function
    // that yields a reference.
    EXPECT_TRUE(loopback::logIn(server, kNow, connected_, [&] {
      return data().GetPlayerDataAmount("homesoldier") == 3 && data().GetPlayerDataAmount("dsArmyteamsoldier") == 1;
    }));
    const core::Value pos[] = {core::Value(1)};
    page_ = app_->createView(team::UITeamPage::kViewName, core::Args(pos, 1));
    scene_->addChild(page_);
    engine::Director::instance().step(1.0f / 60);
    return *dynamic_cast<team::UITeamPage*>(page_.get());
  }
  // A bounding box is in the parent's space, so the parent does the conversion. The node must
  // therefore have a parent.
  static engine::Vec2 middle(engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2});
  }
  // The reserve entry of 1102 at level 1 dragged onto slot 2.
  void dragReserveOntoSlot2(team::UITeamPage& p) {
    // Places count from 1, so 0 stands for not found. If several visible entries match, the last
    // one is taken.
    int place = 0;
    for (int i = 1; i <= 12; ++i)
      if (auto* n = p.reserveList()->nodeAt(i);
          n && n->isVisible() && soldier::num(n->homeSoldierData(), "tmplId") == 1102)
        place = i;
    // A failure here ends the helper and not the calling test, which goes on to fail at its own
    // slot check.
    ASSERT_NE(place, 0);
    const engine::Vec2 from = middle(p.reserveList()->nodeAt(place)->GetTouchNode());
    const engine::Vec2 to = middle(p.slotWidget(2)->GetTouchNode());
    auto& events = engine::Director::instance().eventDispatcher();
    // One touch, id 0, from press to release, with a first move of 40 along y before the jump to
    // the slot. No frame is stepped between the events, so the caller sees the page as the drop
    // left it.
    events.touchesBegan({{0, from}});
    events.touchesMoved({{0, {from.x, from.y + 40}}});
    events.touchesMoved({{0, to}});
    events.touchesEnded({{0, to}});
  }
  // Reads the working copy, not the widget, for team 1, slot 2, as template:amount, for example
  // "1102:80". A missing team and an empty slot both give "".
  static std::string slot2(const team::UITeamPage& p) {
    auto team = p.tempTeamSoldiers().find(1);
    if (team == p.tempTeamSoldiers().end()) return "";
    auto s = team->second.find(2);
    return s == team->second.end() ? ""
                                   : core::formatNumber(s->second.tmplId) + ":" + core::formatNumber(s->second.amount);
  }
  static std::vector<std::string> adds(localserver::LocalServer& server) {
    std::vector<std::string> out;
    for (const std::string& line : server.requestLog())
      if (line.starts_with("Team_AddSoldier")) out.push_back(line);
    return out;
  }

  testsupport::RecordingToasts toasts;
  core::Ref<app::ViewBase> page_;
};

TEST_F(TroopsLoopback, ADragAddsTheEditShowsAndThePushedRowsRebuildTheCopy) {
  localserver::LocalServer server(options());
  team::UITeamPage& p = openPage(server);
  // The slot starts empty, so the stack found below can come from nothing but the drag.
  ASSERT_EQ(slot2(p), "");
  dragReserveOntoSlot2(p);
  // Before any reply: the copy holds the edit, the page is frozen.
  EXPECT_EQ(slot2(p), "1102:80");
  // The 80 soldiers fit within the limit of 100, so the stack moves whole and its reserve entry
  // disappears instead of shrinking.
  EXPECT_EQ(p.tempHomeSoldiers().count("1102_1"), 0u);
  EXPECT_EQ(p.lockData(), 1);
  // The lock falling back to 0 marks the reply as handled; the checks after it would otherwise
  // read the local edit again.
  ASSERT_TRUE(pumpUntil([&] { return p.lockData() == 0; }));
  // Comparing the whole list also proves that the drag sent a single request.
  EXPECT_EQ(adds(server), (std::vector<std::string>{"Team_AddSoldier(701, 1102, 1, 2)"}));
  // The copy is the mirror again, and the mirror holds the server's move.
  EXPECT_EQ(data().GetPlayerDataAmount("teamsoldier"), 2u);
  EXPECT_EQ(slot2(p), "1102:80");
  EXPECT_EQ(p.tempHomeSoldiers().count("1102_1"), 0u);
  EXPECT_TRUE(p.slotWidget(2)->isVisible());
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(TroopsLoopback, ARefusalUnfreezesThePageAndTheSlotShowsTheMirror) {
  localserver::LocalServer server(options());
  server.setVar("troopsRefuse", 1);
  team::UITeamPage& p = openPage(server);
  dragReserveOntoSlot2(p);
  // The edit shows even though the server is going to refuse, because the page applies it without
  // waiting for the answer.
  EXPECT_EQ(slot2(p), "1102:80");
  // Waits for the toast and not the lock, so the unfreezing is checked on its own right after.
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown[0].first, "队伍不可编辑");
  EXPECT_EQ(p.lockData(), 0);
  EXPECT_EQ(slot2(p), "");
  EXPECT_FALSE(p.slotWidget(2)->isVisible());
  // The stack is back in the reserve with its full 80, so the refusal undid both sides of the
  // move. at() throws if the entry is missing.
  EXPECT_EQ(p.tempHomeSoldiers().at("1102_1").amount, 80);
}

}  // namespace
