// The reward fly-in of one treasure entry, by the entry's root type, with
// the bars' stand-ins as the flights' targets.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/component/animationutil.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/reward_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace anim = app::AnimationUtil;
using testsupport::HudStandIn;
using testsupport::RewardWorld;

class TreasureFlyIn : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    engine::assets::setPlaceholderArt(true);
    RewardWorld::get().clear();
    standIns_.service<app::CurrencyLooks>(currencies_)
        .service<app::ItemTemplates>(items_)
        .view<HudStandIn>(anim::kCurrencyView)
        .view<HudStandIn>(anim::kMainView);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    engine::Director::instance().step(kFrame);
    hud(anim::kCurrencyView, {"GetResDestPos", "LockCurrency", "AddCurrency", "UnlockCurrency"});
    hud(anim::kMainView, {"GetXPDestPos", "GetHeroXPDestPos", "GetItemDestPos"});
    RewardWorld::get().items[101] = core::Value(core::Table::map({{"icon", "potion"}}));
    box_ = engine::Node::create();
    box_->setContentSize({48, 40});
    box_->setPosition(300, 200);
    scene_->addChild(box_);
  }
  void TearDown() override { MvcTest::TearDown(); }
  // Creates a HUD view that offers just the named methods. Those starting with "Get" ask where a
  // flight ends and are all answered with (500, 600); the others are only recorded.
  void hud(const char* name, std::set<std::string, std::less<>> offered) {
    auto view = app_->createView(name);
    auto* h = dynamic_cast<HudStandIn*>(view.get());
    h->offered = offered;
    for (const std::string& q : offered)
      if (q.rfind("Get", 0) == 0) h->targets[q] = anim::pointValue({500, 600});
    scene_->addChild(view);
  }
  // Tells icons from the scene's other children by their z order, and leaves out text nodes, which
  // can fly at the same height.
  int icons() const {
    int n = 0;
    for (const auto& c : scene_->getChildren())
      n += c->getLocalZOrder() == anim::kZOrder && !dynamic_cast<engine::ui::Text*>(c.get());
    return n;
  }
  static constexpr float kFrame = 1.0f / 60;
  testsupport::CurrencyLooksFake currencies_;
  testsupport::ItemTemplatesFake items_;
  testsupport::StandIns standIns_;
  core::Ref<engine::Node> scene_, box_;
};

TEST_F(TreasureFlyIn, ByRootType) {
  // The root type is the low 16 bits of droptype: 1 + (3 << 16) = 196609 still counts as type 1
  // and flies like plain currency. A false flag keeps the two icons but drops the credit, while an
  // absent flag credits.
  struct Case {
    const char* what;
    double droptype, dropparam, dropamount;
    std::optional<core::Value> flag;
    int icons;
    bool credited;
  } cases[] = {
      {"currency 300", 1, 2, 300, std::nullopt, 2, true},
      {"currency with a sub type", 1 + (3 << 16), 2, 300, std::nullopt, 2, true},
      {"currency, the flag false", 1, 2, 300, core::Value(false), 2, false},
      {"player experience", 13, 0, 2500, std::nullopt, 3, false},
      {"an item", 4, 101, 5, std::nullopt, 5, false},
      {"team hero experience", 20, 0, 90000, std::nullopt, 30, false},
      {"a hero: nothing", 2, 7, 1, std::nullopt, 0, false},
      {"code 21: nothing", 21, 0, 500, std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    RewardWorld::get().hudCalls.clear();
    worldmap::Treasure::AnimaTreasure({c.droptype, c.dropparam, c.dropamount}, box_.get(), c.flag);
    // Counted before any frame is stepped, so all icons must exist when AnimaTreasure returns.
    EXPECT_EQ(icons(), c.icons) << c.what;
    // 240 frames of 1/60 s are 4 s, enough for the flights to end. Icons still in the scene would
    // be added to the next case's count.
    for (int i = 0; i < 240; ++i) engine::Director::instance().step(kFrame);
    bool added = false;
    // Looks for the call's name only; the amount credited is not checked.
    for (const std::string& call : RewardWorld::get().hudCalls) added |= call.rfind("AddCurrency", 0) == 0;
    EXPECT_EQ(added, c.credited) << c.what;
  }
}

}  // namespace
