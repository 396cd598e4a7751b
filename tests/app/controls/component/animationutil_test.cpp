#include "app/controls/component/animationutil.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/services/music.hpp"
#include "core/random.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/text.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/reward_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace anim = app::AnimationUtil;
using engine::Director;
using engine::Vec2;
using testsupport::HudStandIn;
using testsupport::RewardWorld;
using Calls = std::vector<std::string>;

// Logs the paths of effects instead of playing them, so tests can tell departures from landings by
// sound; the two switches do nothing.
class RecordingMusic final : public app::Music {
 public:
  void playEffect(const std::string& path) override { played.push_back(path); }
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
  std::vector<std::string> played;
};

constexpr float kFrame = 1.0f / 60;

class AnimationUtilTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    engine::assets::setPlaceholderArt(true);
    RewardWorld::get().clear();
    // A fixed seed makes whatever is drawn from the script random repeat from run to run.
    core::scriptRandom().seed(7);
    standIns_.service<app::CurrencyLooks>(currencies_)
        .service<app::ItemTemplates>(items_)
        .view<HudStandIn>(anim::kCurrencyView)
        .view<HudStandIn>(anim::kCountryView)
        .view<HudStandIn>(anim::kMainView)
        .service<app::Music>(music_);
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
    Director::instance().step(kFrame);
  }
  void TearDown() override { MvcTest::TearDown(); }

  // The names in offered are the methods this HUD answers to, which decides whether a flight can
  // lock and credit through it. The name must be one registered as HudStandIn in SetUp, because
  // the result of the cast is used unchecked.
  HudStandIn& addHud(const char* name, std::set<std::string, std::less<>> offered, engine::Node* parent = nullptr) {
    auto view = app_->createView(name);
    auto* hud = dynamic_cast<HudStandIn*>(view.get());
    hud->offered = std::move(offered);
    (parent ? parent : scene_.get())->addChild(view);
    // The local reference ends here, so the caller may use the view only while its parent keeps
    // it.
    return *hud;
  }
  HudStandIn& currencyBar() {
    auto& hud = addHud(anim::kCurrencyView, {"GetResDestPos", "LockCurrency", "AddCurrency", "UnlockCurrency"});
    hud.targets["GetResDestPos"] = anim::pointValue({500, 600});
    return hud;
  }
  // An empty scene with only the currency bar, nothing cached or recorded.
  void freshCurrencyBar() {
    // Cases of one loop share the scene and the log. Without this, a cached target or leftover
    // calls of the previous case would show up in the next one.
    anim::Reset();
    scene_->removeAllChildren();
    hudCalls().clear();
    currencyBar();
  }
  // Icons in flight: plain nodes at the flight's z-order.
  int icons() const {
    int n = 0;
    for (const auto& c : scene_->getChildren())
      n += c->getLocalZOrder() == anim::kZOrder && !dynamic_cast<engine::ui::Text*>(c.get());
    return n;
  }
  engine::ui::Text* label() const {
    for (const auto& c : scene_->getChildren())
      if (auto* t = dynamic_cast<engine::ui::Text*>(c.get())) return t;
    return nullptr;
  }
  static void run(float seconds) {
    // Summing t in floats can shift the number of steps by one, so run suits waits with some
    // slack; checks that hang on a single frame use frames instead.
    for (float t = 0; t < seconds; t += kFrame) Director::instance().step(kFrame);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().step(kFrame);
  }
  static Calls& hudCalls() { return RewardWorld::get().hudCalls; }

  testsupport::CurrencyLooksFake currencies_;
  testsupport::ItemTemplatesFake items_;
  testsupport::StandIns standIns_;
  RecordingMusic music_;
  core::Ref<engine::Node> scene_;
};

// Adds in order, lock first and unlock after the last share.
Calls credited(int type, std::vector<double> shares) {
  // For example, credited(2, {142, 148}) gives the lock, AddCurrency(2, 142), AddCurrency(2, 148)
  // and the unlock. It ends with an unlock even for no shares, so a flight that only locks has to
  // be written out by hand.
  Calls c{"LockCurrency(" + std::to_string(type) + ", AnimationUtil, 3)"};
  for (double s : shares) c.push_back("AddCurrency(" + std::to_string(type) + ", " + core::formatNumber(s) + ")");
  c.push_back("UnlockCurrency(" + std::to_string(type) + ", AnimationUtil)");
  return c;
}
// Here n counts the last share too and must be at least 1, since n - 1 is turned into an unsigned
// size. shares(7, 142, 148) is six times 142 and once 148, together 1000.
std::vector<double> shares(int n, double each, double last) {
  std::vector<double> s(static_cast<std::size_t>(n - 1), each);
  s.push_back(last);
  return s;
}

TEST_F(AnimationUtilTest, CurrencyFlightsCountIconsAndCreditShareByShare) {
  struct Case {
    const char* what;
    int type;
    double amount;
    int icons;
    Calls calls;
  };
  // Shares are whole numbers and the last one takes the remainder. For 4501 coins over 30 icons,
  // 29 shares of 150 make 4350 and the last is 151; for 50 diamonds, 29 shares of 1 leave 21. The
  // coin counts fit one icon per 150, so 1000 gives 7, with 30 as the ceiling. An amount of 0
  // locks but has no landing that could unlock.
  const Case cases[] = {
      {"1,000 coin", 2, 1000, 7, credited(2, shares(7, 142, 148))},
      {"4,500 coin", 2, 4500, 30, credited(2, shares(30, 150, 150))},
      {"4,501 coin", 2, 4501, 30, credited(2, shares(30, 150, 151))},
      {"12 diamonds", 1, 12, 12, credited(1, shares(12, 1, 1))},
      {"50 diamonds", 1, 50, 30, credited(1, shares(30, 1, 21))},
      {"nothing", 2, 0, 0, {"LockCurrency(2, AnimationUtil, 3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshCurrencyBar();
    anim::ResourceGet(c.type, c.amount, Vec2(100, 100), std::nullopt);
    EXPECT_EQ(icons(), c.icons);
    // The label appears even for an amount of 0, when no icon flies. The assert guards the
    // dereference that follows.
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->getString(), core::formatNumber(c.amount));
    run(3);
    EXPECT_EQ(hudCalls(), c.calls);
    EXPECT_EQ(icons(), 0) << "every icon removes itself";
    EXPECT_EQ(label(), nullptr) << "the label too";
  }
}

TEST_F(AnimationUtilTest, IconsLeaveTwoFramesApartAndLandAfterOneSecond) {
  currencyBar();
  anim::ResourceGet(2, 450, Vec2(100, 100), std::nullopt);  // 3 icons
  const std::string collect = "audio/sound/base/currency_coin_collect.mp3";
  const std::string ding = "audio/sound/base/currency_coin_ding.mp3";
  // A tiny first step sets the flight going with almost no time used, so the frame counts below
  // can be read as time since the start.
  Director::instance().step(0.001f);
  EXPECT_EQ(music_.played, (std::vector<std::string>{collect}));
  frames(2);
  EXPECT_EQ(music_.played.size(), 2u) << "the second leaves 2/60 s later";
  // This makes 58 frames, about 0.967 s, just short of the first landing.
  frames(56);
  EXPECT_EQ(hudCalls().size(), 1u) << "locked, nothing landed before 1 s";
  frames(3);
  EXPECT_EQ(hudCalls().size(), 2u) << "the first lands after 1 s";
  // After 61 frames, 1.017 s, only the first icon had landed; the others are due at 1.033 s and
  // 1.067 s. These four frames reach 1.083 s, which gives the lock, three adds and the unlock.
  frames(4);
  EXPECT_EQ(hudCalls().size(), 5u) << "the other two 2/60 s apart, then the unlock";
  EXPECT_EQ(std::count(music_.played.begin(), music_.played.end(), ding), 3);
}

TEST_F(AnimationUtilTest, WhoGetsLockedAndCredited) {
  struct Case {
    const char* what;
    bool ownTarget;
    std::optional<core::Value> flag;
    Calls calls;
  };
  // What counts is whether the flag is given, not its value: false and true both leave the lock
  // without adds or unlock. With the caller's own target the currency bar is not even locked,
  // although it is in the scene. The two icons fly in each case.
  const Case cases[] = {
      {"a fifth argument of false", false, core::Value(false), {"LockCurrency(2, AnimationUtil, 3)"}},
      {"a fifth argument of true", false, core::Value(true), {"LockCurrency(2, AnimationUtil, 3)"}},
      {"the caller's own target", true, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshCurrencyBar();
    anim::ResourceGet(2, 300, Vec2(100, 100), c.ownTarget ? std::optional<Vec2>(Vec2(9, 9)) : std::nullopt, c.flag);
    EXPECT_EQ(icons(), 2);
    run(3);
    EXPECT_EQ(hudCalls(), c.calls);
  }
}

TEST_F(AnimationUtilTest, DataTurnsCreditingOffByGivingAFifthArgumentAtAll) {
  const core::Value mod = anim::module();
  const core::Value source = anim::pointValue({100, 100});
  struct Case {
    const char* what;
    std::vector<core::Value> args;
    std::size_t calls;
  };
  // The same rule through the module's argument list, where a trailing nil must count as absent.
  // 300 coins make two icons of 150, so full crediting is four calls.
  const Case cases[] = {
      {"four arguments", {core::Value(2), core::Value(300), source, core::Value()}, 4},
      {"a fifth of nil, as not given", {core::Value(2), core::Value(300), source, core::Value(), core::Value()}, 4},
      {"a fifth of false", {core::Value(2), core::Value(300), source, core::Value(), core::Value(false)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshCurrencyBar();
    mod.asHost().call("ResourceGet", core::Args(c.args.data(), c.args.size()));
    run(3);
    EXPECT_EQ(hudCalls().size(), c.calls) << "lock, two shares and the unlock; or the lock alone";
  }
}

TEST_F(AnimationUtilTest, TheNationPanelMetFirstTakesIconsButCreditsNothing) {
  auto holder = engine::Node::create();
  scene_->addChild(holder);
  // The panel sits one level deeper than the bar but under an earlier child of the scene, so the
  // walk goes down into the holder before it reaches the bar. It offers no lock or add method,
  // hence the empty log.
  auto& panel = addHud(anim::kCountryView, {"GetResDestPos"}, holder.get());
  panel.targets["GetResDestPos"] = anim::pointValue({40, 50});
  currencyBar();  // later in the walk
  anim::ResourceGet(2, 300, Vec2(100, 100), std::nullopt);
  EXPECT_EQ(icons(), 2);
  run(3);
  EXPECT_TRUE(hudCalls().empty());

  // The exchange area hidden: no target, nothing flies.
  panel.targets["GetResDestPos"] = core::Value();
  // The bar is still in the scene with a target of its own, yet the panel's nil answer is final
  // and the search does not move on to it.
  anim::ResourceGet(2, 300, Vec2(100, 100), std::nullopt);
  EXPECT_EQ(icons(), 0);
  EXPECT_EQ(label(), nullptr);
}

TEST_F(AnimationUtilTest, ActionPointsFlyToTheMiddleOfTheBarAndCreditIt) {
  auto& main = addHud(anim::kMainView, {"LockActionPoint", "AddActionPoint", "UnlockActionPoint"});
  auto bar = engine::Node::create();
  bar->setContentSize({200, 20});
  bar->setPosition(300, 40);
  main.addChild(bar);
  main.actBar = bar;
  auto target = anim::SearchCurrencyGetDestPos(anim::kActionPt);
  ASSERT_TRUE(target);
  // Half the bar's width is added to its x, 300 + 200 / 2 = 400, while y stays at the bar's own
  // 40.
  EXPECT_EQ(target->pos, Vec2(400, 40));
  anim::ResourceGet(anim::kActionPt, 20, Vec2(100, 100), std::nullopt);
  run(3);
  EXPECT_EQ(hudCalls(),
            (Calls{"LockActionPoint(AnimationUtil, 3)", "AddActionPoint(20)", "UnlockActionPoint(AnimationUtil)"}));

  // Without its bar the main HUD gives no target.
  main.actBar = nullptr;
  // The same search succeeded above, so this also shows that an earlier find does not outlast the
  // bar.
  EXPECT_FALSE(anim::SearchCurrencyGetDestPos(anim::kActionPt));
}

TEST_F(AnimationUtilTest, ExperienceAndItemFlightsAreCappedAndCreditNothing) {
  auto& main = addHud(anim::kMainView, {"GetXPDestPos", "GetHeroXPDestPos", "GetItemDestPos"});
  for (const char* q : {"GetXPDestPos", "GetHeroXPDestPos", "GetItemDestPos"})
    main.targets[q] = anim::pointValue({5, 5});
  RewardWorld::get().items[101] = core::Value(core::Table::map({{"icon", "potion"}}));
  RewardWorld::get().equips[202] = core::Value(core::Table::map({{"icon", "sword"}}));
  struct Case {
    const char* what;
    std::function<void()> fly;
    int icons;
    bool label;
  };
  // One main HUD serves all cases; each flight is run to its end so that its icons are gone before
  // the next count. Experience is bundled, 2500 giving 3 icons, while items fly one icon apiece,
  // both up to 30. Template 202 is only among the equips and 303 in neither table, so the latter
  // has no icon to show.
  const Case cases[] = {
      {"2,500 player experience", [] { anim::PlayerXPGet(2500, Vec2(1, 1)); }, 3, true},
      {"90,000 hero experience", [] { anim::TeamHeroXPGet(90000, Vec2(1, 1)); }, 30, true},
      {"5 items", [] { anim::ItemGet(101, 5, Vec2(1, 1)); }, 5, false},
      {"100 items", [] { anim::ItemGet(101, 100, Vec2(1, 1)); }, 30, false},
      {"an equipment template", [] { anim::ItemGet(202, 2, Vec2(1, 1)); }, 2, false},
      {"neither template", [] { anim::ItemGet(303, 2, Vec2(1, 1)); }, 0, false},
      {"no source", [] { anim::ItemGet(101, 2, std::nullopt); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fly();
    EXPECT_EQ(icons(), c.icons);
    EXPECT_EQ(label() != nullptr, c.label);
    run(3);
    EXPECT_EQ(icons(), 0);
  }
  EXPECT_TRUE(hudCalls().empty());
}

TEST_F(AnimationUtilTest, WithoutAHudNothingFlies) {
  anim::ResourceGet(2, 300, Vec2(100, 100), std::nullopt);
  anim::PlayerXPGet(300, Vec2(100, 100));
  EXPECT_EQ(icons(), 0);
  EXPECT_EQ(label(), nullptr);
}

TEST_F(AnimationUtilTest, TheCachedTargetGoesWithItsView) {
  auto& bar = currencyBar();
  ASSERT_TRUE(anim::SearchCurrencyGetDestPos(2));
  // The scene may hold the last reference, so bar must not be used after this line.
  bar.removeFromParent();
  EXPECT_FALSE(anim::SearchCurrencyGetDestPos(2)) << "forgotten at its cleanup, and nothing else to find";
}

TEST_F(AnimationUtilTest, MadeNodesFlyAndReportEachLanding) {
  auto parent = engine::Node::create();
  scene_->addChild(parent);
  std::vector<int> landed;
  // The maker has to put its node into the tree itself. All three nodes exist before the first
  // frame, landings are numbered from 1, and each node is removed once it has landed.
  anim::CreateResourceAnima(
      3,
      [&](int) {
        auto n = engine::Node::create();
        parent->addChild(n);
        return n;
      },
      Vec2(0, 0), Vec2(50, 50), [&](int i) { landed.push_back(i); });
  EXPECT_EQ(parent->getChildrenCount(), 3u);
  run(1.2f);
  EXPECT_EQ(landed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_TRUE(music_.played.empty()) << "no sound";
}

TEST_F(AnimationUtilTest, BlinkFlashesTwiceAndBlinkFadePulses) {
  auto node = engine::render::SpriteNode::create();
  scene_->addChild(node);
  anim::blink(*node);
  std::vector<bool> seen;
  for (int i = 0; i < 5; ++i) {
    // One sample per 0.2 s: overlay, normal, overlay, normal, and a fifth still normal to show
    // that there is no third flash.
    run(0.2f);
    seen.push_back(node->getLook() == engine::render::Look::Overlay);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, false}));

  anim::blinkFade(*node, 0.5f, 40);
  // One pulse is two halves of 0.5 s, down to 40 and back up to 255. The tolerance allows for the
  // wait ending slightly off the turning point.
  run(0.5f);
  EXPECT_NEAR(node->getOpacity(), 40, 6);
  run(0.5f);
  EXPECT_NEAR(node->getOpacity(), 255, 6);
  run(5);
  // Just one action also means that the earlier blink has ended and only the pulse goes on.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "without end";
}

}  // namespace
