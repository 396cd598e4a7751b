// The hero detail scene: the browse list kept on its hero through
// re-sorts, browsing that stops at both ends, the new mark cleared when a
// hero is drawn, and the star particle that waits for the popup above the
// scene to close.

#include <gtest/gtest.h>

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/hero/uihero.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHero;
using heroview::UIHeroMain;
namespace tag = native::MSG_TAG;

// The panel as the main view sees it: star sprites m_starAry 1 to 5 and the
// heroes it was handed.
class PanelStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Static because the scene builds the panel itself from the name registered in SetUp, so a test
  // has no instance to ask. SetUp clears it, or updates seen by an earlier test would be counted
  // in a later one.
  static inline std::vector<Value> shown;
  std::string_view typeName() const override { return "PanelStandIn"; }
  void onCreate(core::Args) override {
    auto stars = core::Table::make();
    // Keys run from 1 to 5, not from 0, so the second star is get(2.0).
    for (int n = 1; n <= 5; ++n) {
      core::Ref<engine::Node> s = engine::Node::create();
      addChild(s);
      stars->set(static_cast<double>(n), Value(s));
    }
    stars_ = Value(stars);
  }
  Value member(std::string_view name) override { return name == "m_starAry" ? stars_ : ViewBase::member(name); }
  Value stars_;
  // Catches onUpdate alone and keeps its first argument without telling the base class. Other
  // methods go on to ViewBase, so the panel otherwise behaves as a plain view.
  Value call(std::string_view method, core::Args a) override {
    if (method != "onUpdate") return ViewBase::call(method, a);
    shown.push_back(core::arg(a, 0));
    return {};
  }
};

// Holds at most one open scene. Tests write hero rows first, then call open() with a browse list
// and read the main view it returns.
class HeroDetail : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    // Has to come before the first open(): the main view makes its panel under this name, and the
    // tests later read stars and updates from that panel.
    app::registerView<PanelStandIn>(UIHeroMain::kPanelView);
    PanelStandIn::shown.clear();
  }
  void TearDown() override {
    // The scene leaves the tree before the base fixture takes down what its views were built on.
    closeScene();
    HeroViewFixture::TearDown();
  }
  // Writing a row for an id that already exists changes that hero, which the tests use to make an
  // open scene redraw.
  void hero(double id, double tmplId, double star = 0, double isNew = 0) {
    row("hero", id, {{"tmplId", Value(tmplId)}, {"level", Value(1)}, {"star", Value(star)}, {"new", Value(isNew)}});
  }
  // The list in the order of order, each with its key.
  core::Ref<core::Callable> listOf(const std::vector<double>* order) {
    // The vector is captured by pointer and read anew at each call, so a test re-sorts the list by
    // assigning to it. It must be alive whenever the scene asks for the list.
    return core::function([this, order](core::Args) {
      auto out = core::Table::make();
      for (double id : *order) {
        // Id 2 gives "hero_2", the same text open() takes as its key. Merging this small table
        // with the player's record lets recordField find the key and the hero's own fields in one
        // value.
        auto key = heroviewtest::table({{"heroKey", Value("hero_" + core::formatNumber(id))}});
        out->push(Value(app::MergeInfo(key, Value(data().GetPlayerData("hero", id)))));
      }
      return Value(out);
    });
  }
  void closeScene() {
    if (scene) scene->removeFromParent();
    // Cleared so that TearDown can call this again after a test has closed its scene itself.
    scene = nullptr;
  }
  UIHeroMain& open(const std::string& key, core::Ref<core::Callable> list) {
    scene = &make<UIHero>(UIHero::kViewName, {Value(key), Value(list)});
    // One frame runs before the main view is handed out, so the checks read it after the scene has
    // been through an update.
    frames(1);
    return *scene->mainView();
  }
  static std::string shownKey(UIHeroMain& m) {
    return core::toDisplayText(app::recordField(m.currentHero(), "heroKey"));
  }
  bool buttons(UIHeroMain& m, bool left, bool right) {
    return shown(m, "btSwapLeft") == left && shown(m, "btSwapRight") == right;
  }
  UIHero* scene = nullptr;
};

TEST_F(HeroDetail, BrowsingStopsAtBothEndsAndOneHeroHasNoButtons) {
  for (double id = 1; id <= 3; ++id) hero(id, 103);
  std::vector<double> one{2}, three{1, 2, 3};
  struct Case {
    const std::vector<double>* list;
    const char* key;
    bool left, right;
  };
  // In the list 1, 2, 3 the middle hero has a neighbour on both sides, and the end heroes lose the
  // button that points outward. A list of one loses both.
  const Case cases[] = {{&one, "hero_2", false, false},
                        {&three, "hero_1", false, true},
                        {&three, "hero_2", true, true},
                        {&three, "hero_3", true, false}};
  for (const Case& c : cases) {
    UIHeroMain& m = open(c.key, listOf(c.list));
    EXPECT_EQ(shownKey(m), c.key);
    EXPECT_TRUE(buttons(m, c.left, c.right)) << c.key;
    closeScene();
  }
}

TEST_F(HeroDetail, AResortKeepsTheHeroAndAMissingKeyShowsTheFirst) {
  for (double id = 1; id <= 3; ++id) hero(id, 103);
  std::vector<double> order{1, 2, 3};
  UIHeroMain& m = open("hero_3", listOf(&order));
  // The index counts from 1: hero_3 is the third entry of {1, 2, 3}.
  EXPECT_EQ(m.currentIndex(), 3);
  // Assigning to the vector tells nobody. The scene fetches the list again only because of the row
  // written next, and that row belongs to hero 2, so the shown hero keeps its place by key and not
  // because it was the one that changed.
  order = {3, 1, 2};
  hero(2, 103, 1);  // a change of the hero table
  EXPECT_EQ(shownKey(m), "hero_3");
  EXPECT_EQ(m.currentIndex(), 1);
  // Left on and right off are the buttons of the old index 3. Index 1 of three would have them the
  // other way round.
  EXPECT_TRUE(buttons(m, true, false)) << "kept until the next step";
  closeScene();
  UIHeroMain& other = open("hero_9", listOf(&order));
  // No entry has the key hero_9, and the order is still {3, 1, 2}, so the first entry is hero 3
  // and not hero 1.
  EXPECT_EQ(shownKey(other), "hero_3");
}

TEST_F(HeroDetail, ANewHeroIsMarkedSeenWhenDrawnOnItsOverlayOnly) {
  // The wire has to be listening before open(), since the message goes out while the scene draws
  // its hero.
  testsupport::Wire wire;
  hero(1, 103, 0, 1);
  std::vector<double> order{1};
  UIHeroMain& m = open("hero_1", listOf(&order));
  std::vector<std::string> sent;
  for (const auto& t : wire.trace)
    if (t.starts_with("sent 801[")) sent.push_back(t);
  EXPECT_EQ(sent, (std::vector<std::string>{"sent 801[hero,1]"}));
  // The shown value reads 0 while the stored record still reads 1: the mark is cleared on the
  // merged value and the player data is left as it was. The fallback of -1 tells a missing field
  // from a real 0.
  EXPECT_EQ(app::recordField(m.currentHero(), "new").numberOr(-1), 0);
  EXPECT_EQ(app::recordField(Value(data().GetPlayerData("hero", 1)), "new").numberOr(-1), 1);
}

TEST_F(HeroDetail, TheStarParticleWaitsForThePopupAboveToClose) {
  hero(1, 103, 1);
  hero(2, 104, 0);
  std::vector<double> order{1, 2};
  UIHeroMain& m = open("hero_1", listOf(&order));
  const Value sprites = m.panel()->member("m_starAry");
  // The hero goes from one star to two below, so the second sprite is the one that gets the
  // particle.
  auto* star2 = dynamic_cast<engine::Node*>(&sprites.asTable().get(2.0).asHost());
  core::Ref<engine::Node> popup = engine::Node::create();
  // Added before the star changes, so that the scene already has something above it when the
  // particle falls due.
  scene_->addChild(popup, 2);
  hero(1, 103, 2);
  // Thirty frames with the popup up bring no particle, while ten after its removal do. The wait
  // therefore ends with the popup and not with a fixed delay.
  frames(30);
  EXPECT_EQ(app::ViewUtil::timedParticle(*star2), nullptr);
  popup->removeFromParent();
  frames(10);
  EXPECT_NE(app::ViewUtil::timedParticle(*star2), nullptr);
  // Another hero drawn plays nothing new and removes what played.
  EXPECT_EQ(PanelStandIn::shown.size(), 2u);
}

TEST_F(HeroDetail, TheBackButtonShowsOnlyWithAStepToGoBackTo) {
  hero(1, 103);
  std::vector<double> order{1};
  open("hero_1", listOf(&order));
  EXPECT_FALSE(shown(*scene, "btBack"));
  EXPECT_TRUE(shown(*scene, "iconNoBack"));
  closeScene();
  // The step does nothing and is not run here; that it lies on the stack is enough to swap the
  // icon for the button.
  app::ViewStack::pushView(core::function([](core::Args) { return Value(); }));
  // Opened afresh, because the earlier scene was built while there was no step to return to.
  open("hero_1", listOf(&order));
  EXPECT_TRUE(shown(*scene, "btBack"));
  EXPECT_FALSE(shown(*scene, "iconNoBack"));
}

}  // namespace
