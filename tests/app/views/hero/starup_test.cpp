// Star-up: spares of the same template in their fixed order, picks into
// the lowest empty slot of 1 to amount, worth by each spare's own star,
// busy spares refused with their reasons, and Hero_UpgradeStar in slot
// order; success opens the skill choice.

#include <gtest/gtest.h>

#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/uiheroupgradestar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace {

using core::Value;
using heroview::UIHeroUpgradeStar;
namespace tag = native::MSG_TAG;

// Tests write the hero rows, call open() and then drive the popup by taps and presses. The results
// are read from its slots, the toasts, the opened views and the requests in the trace.
class StarUp : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    app::registerUIEmptyView();
    writePng("icon/currency/crystal.png");
  }
  // The popup is taken out of the scene before the base fixture ends. A test whose popup has
  // already closed must set view to null, or this would use a node that may be gone.
  void TearDown() override {
    frames(2);
    if (view) view->removeFromParent();
    view = nullptr;
    HeroViewFixture::TearDown();
  }
  void hero(double id, double tmplId, double star, double level = 1) {
    row("hero", id, {{"tmplId", Value(tmplId)}, {"star", Value(star)}, {"level", Value(level)}});
  }
  // Hero 1 of template 103 (quality 3) at star 1: amount 4, 600 crystals.
  UIHeroUpgradeStar& open(double crystal = 1000) {
    // The balance and hero 1 must be in the data before the view is made, because the view
    // receives the hero's record as its second argument.
    row("player", 1, {{"crystal", Value(crystal)}});
    const Value info[] = {Value(), Value(data().GetPlayerData("hero", 1))};
    core::Ref<app::ViewBase> v = app_->createView(UIHeroUpgradeStar::kViewName, core::Args(info, 2));
    scene_->addChild(v);
    // This is a plain pointer; after open() returns, the scene's reference is what keeps the popup
    // alive.
    view = dynamic_cast<UIHeroUpgradeStar*>(v.get());
    return *view;
  }
  // Turns a hero id into the index that tapCandidate takes. An id that isn't listed gives the size
  // of the list, one past its end.
  std::size_t at(double id) const {
    const auto ids = view->candidates();
    return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent 903[")) out.push_back(t.substr(5));
    return out;
  }
  testsupport::Wire wire;
  UIHeroUpgradeStar* view = nullptr;
};

TEST_F(StarUp, CandidatesInOrderAndWorthByTheirOwnStar) {
  hero(1, 103, 1);
  hero(2, 103, 2, 5);
  hero(3, 103, 0, 9);
  hero(4, 103, 0, 3);
  hero(5, 104, 0);  // another template
  // Hero 4 has the star of hero 3 and a lower level, so it would come first if free; leading a
  // team moves it to the end.
  row("team", 1, {{"heroId", Value(4)}});
  auto& v = open();
  // Free heroes by star, level and id; then team leaders.
  EXPECT_EQ(v.candidates(), (std::vector<double>{3, 2, 4}));
  EXPECT_EQ(v.amount(), 4);
  EXPECT_EQ(v.worth(2), 3);
  EXPECT_EQ(v.worth(3), 1);
}

TEST_F(StarUp, WorthsThreeAndOneCompleteAnAmountOfFourWithTwoIdsInSlotOrder) {
  hero(1, 103, 1);
  hero(2, 103, 2);  // worth 3
  hero(3, 103, 0);  // worth 1
  hero(4, 103, 0);
  auto& v = open();
  // Nothing is picked yet, so the press gives a toast in place of a request.
  v.pressUpgrade();
  EXPECT_TRUE(sent().empty());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UIHeroUpgradeStar::kPickMore);
  // Hero 3 takes slot 1 and hero 4 slot 2. Emptying slot 1 doesn't move hero 4 down, so hero 2
  // lands in slot 1 and the worth is 3 + 1 = 4.
  v.tapCandidate(at(3));
  v.tapCandidate(at(4));
  v.tapSlot(1);  // slot 1 emptied in place
  EXPECT_FALSE(v.slots()[0].has_value());
  v.tapCandidate(at(2));  // fills slot 1 again
  EXPECT_EQ(v.slots()[0], std::optional<double>(2));
  EXPECT_EQ(v.chosenWorth(), 4);
  EXPECT_FALSE(v.buttonGrey());
  v.pressUpgrade();
  // The request carries hero 1, the number of spares, 2, and then their ids 2 and 4 in slot order,
  // although hero 4 was tapped before hero 2.
  EXPECT_EQ(sent(), (std::vector<std::string>{"903[1,2,2,4]"}));
  // Success takes the popup out of the scene and with it the scene's reference. This extra one
  // keeps the node valid for the parent check; afterwards both pointers are dropped so that
  // TearDown leaves it alone.
  core::Ref<engine::Node> keep(view);
  wire.serverSends(tag::Hero_UpgradeStar, "");
  EXPECT_EQ(view->getParent(), nullptr) << "closed on success";
  keep = nullptr;
  view = nullptr;
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UIHeroUpgradeStar::kSelectSkillView);
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 1);
}

TEST_F(StarUp, BusySparesAreRefusedAndATrainingOneIsNotGreyed) {
  hero(1, 103, 1);
  hero(2, 103, 0);
  hero(3, 103, 0);
  row("team", 1, {{"heroId", Value(2)}});
  row("herotrain", 1, {{"heroId", Value(3)}, {"endTime", Value(now_ + 60)}});
  auto& v = open();
  // Both spares are listed and can be tapped, but each tap ends in a toast and fills no slot, so
  // the worth stays 0.
  v.tapCandidate(at(2));
  v.tapCandidate(at(3));
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0].first, UIHeroUpgradeStar::kInTeam);
  EXPECT_EQ(toasts.shown[1].first, UIHeroUpgradeStar::kInTraining);
  EXPECT_EQ(v.chosenWorth(), 0);
  EXPECT_TRUE(v.buttonGrey());
}

TEST_F(StarUp, NoMoreThanAmountArePickedAndShortCrystalsSendNothing) {
  hero(1, 103, 0);  // amount 2, 300 crystals
  for (double id = 2; id <= 4; ++id) hero(id, 103, 0);
  auto& v = open(100);
  // There are two slots for three taps: heroes 2 and 3 fill them, and hero 4 finds none empty, so
  // the worth stays 2.
  for (double id = 2; id <= 4; ++id) v.tapCandidate(at(id));
  EXPECT_EQ(v.slots().size(), 2u);
  EXPECT_EQ(v.chosenWorth(), 2);
  // The worth is complete at 2 of 2, so the grey comes from holding 100 crystals against a price
  // of 300.
  EXPECT_TRUE(v.buttonGrey()) << "crystals short";
  v.pressUpgrade();
  EXPECT_TRUE(sent().empty());
}

}  // namespace
