// The hall list and the building hint: card order and the per-frame
// budget, the drag that is not a tap, the slot handed to the upgrade
// window, the hint for a building that cannot rise with its side, reason
// and Go, and closing when an upgrade starts but not when one ends.

#include <gtest/gtest.h>

#include "app/controls/common/localization.hpp"
#include "app/views/city/hinthallbuilding.hpp"
#include "app/views/city/uihall.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"

namespace {

using city::HintHallBuilding;
using city::UIHall;

TEST(HallListOrder, TopRowFirstThenLeftToRightThenById) {
  std::vector<UIHall::Pending> cards{{107, nullptr, 90, 100},
                                     {105, nullptr, 90, 100},
                                     {101, nullptr, 435, 900},
                                     {106, nullptr, 260, 100},
                                     {102, nullptr, 90, 500}};
  UIHall::SortCards(cards);
  std::vector<double> ids;
  for (const auto& c : cards) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<double>{101, 102, 105, 107, 106}));
}

class HallList : public citytest::UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerUIHall();
    city::registerHintHallBuilding();
    lord(1000, 1000, 0, 1);
    record(101, 1);
  }
  void TearDown() override {
    UIHall::setClock({});
    if (hall_) hall_->removeFromParent();
    hall_ = nullptr;
    UpgradeFixture::TearDown();
  }
  UIHall& open(double posId = 0) {
    std::vector<core::Value> a{core::Value(root_), core::Value(posId)};
    hall_ = app_->createView(UIHall::kViewName, core::Args(a.data(), a.size()));
    return *dynamic_cast<UIHall*>(hall_.get());
  }
  HintHallBuilding* hint() {
    for (const auto& c : root_->getChildren())
      if (auto* h = dynamic_cast<HintHallBuilding*>(c.get())) return h;
    return nullptr;
  }
  core::Ref<app::ViewBase> hall_;
};

TEST_F(HallList, OnlyBuildingsOfTheTableGetCardsAndAtLeastOneAFrame) {
  double t = 0;
  UIHall::setClock([&t] { return t += 1; });  // every card takes a second
  UIHall& h = open();
  // The board names 36 ids; this city's table has eight of them.
  ASSERT_EQ(h.pending().size(), 8u);
  EXPECT_EQ(h.pending().front().id, 101) << "the top row first";
  for (std::size_t n = 1; n <= 8; ++n) {
    frames(1);
    EXPECT_EQ(h.cards().size(), n);
  }
  frames(1);
  EXPECT_TRUE(h.pending().empty());
}

TEST_F(HallList, WithinTheBudgetEveryCardComesInOneFrame) {
  UIHall::setClock([] { return 5.0; });
  UIHall& h = open();
  frames(1);
  EXPECT_EQ(h.cards().size(), 8u);
}

TEST_F(HallList, AnUpgradableCardOpensTheWindowWithTheListsSlot) {
  struct Case {
    double posId;
  } cases[] = {{2}, {0}};
  for (const Case& c : cases) {
    views.opened.clear();
    UIHall& h = open(c.posId);
    h.onCardTap(101);
    ASSERT_EQ(views.opened.size(), 1u);
    EXPECT_EQ(views.opened[0].name, "city.uihallbuilding");
    EXPECT_EQ(views.opened[0].args.at(1).numberOr(-1), c.posId);
    EXPECT_FALSE(h.closing()) << "the list stays beneath the window";
    h.close();
  }
}

TEST_F(HallList, ADragOfMoreThanTenIsNoTap) {
  struct Case {
    engine::Vec2 to;
    bool opens;
  } cases[] = {{{0, -11}, false}, {{10, -10}, true}, {{-11, 0}, false}, {{0, 0}, true}};
  for (const Case& c : cases) {
    views.opened.clear();
    UIHall& h = open();
    h.onBoardTouch(true, {0, 0});
    h.onBoardTouch(false, {0, -40});
    h.onBoardTouch(false, c.to);  // the last move counts
    h.onCardTap(101);
    EXPECT_EQ(views.opened.size(), c.opens ? 1u : 0u) << c.to.x << "," << c.to.y;
    h.close();
  }
}

TEST_F(HallList, ALockedCardShowsTheHintOnItsSide) {
  struct Case {
    double id;
    double lordLevel;
    int direction;
    const char* reason;
    bool go;
  } cases[] = {
      {102, 1, app::HintBase::RIGHT, "需要城堡2级", false},      // the tavern, left column
      {124, 1, app::HintBase::RIGHT, "需要领主达到5级", false},  // the smithy, left column too
  };
  for (const Case& c : cases) {
    lord(1000, 1000, 0, c.lordLevel);
    UIHall& h = open();
    frames(3);
    h.onCardTap(c.id);
    EXPECT_TRUE(views.opened.empty());
    HintHallBuilding* shown = hint();
    ASSERT_NE(shown, nullptr) << c.id;
    EXPECT_EQ(shown->showDirection.value_or(0), c.direction) << c.id;
    EXPECT_EQ(textOf(at(*shown, "lbUpgradeErr")), c.reason);
    EXPECT_EQ(visible(at(*shown, "btGo")), c.go);
    shown->removeFromParent();
    h.close();
  }
}

TEST_F(HallList, TheHintOfTheTopLevelAndItsGo) {
  record(101, 5);
  UIHall& h = open();
  frames(3);
  h.onCardTap(101);
  HintHallBuilding* top = hint();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->showDirection.value_or(0), app::HintBase::LEFT) << "the castle's card is in the centre";
  EXPECT_EQ(textOf(at(*top, "labelEffectName")), app::Localization::GetDescText(city::UIHallBuilding::kMaxTitle));
  EXPECT_EQ(textOf(at(*top, "lbUpgradeErr")), "已达到最高等级");
  EXPECT_FALSE(visible(at(*top, "btGo")));
  top->removeFromParent();

  // Nothing in the way: Go closes the list and, with no city scene
  // running, enters it with the focus kept for it.
  std::vector<core::Value> a{city().GetBuildingTmpl(124), core::Value(core::function([&h](core::Args) { h.close(); }))};
  lord(1000, 1000, 0, 9);
  auto made = app_->createView(HintHallBuilding::kViewName, core::Args(a.data(), a.size()));
  auto* go = dynamic_cast<HintHallBuilding*>(made.get());
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(visible(at(*go, "btGo")));
  EXPECT_FALSE(visible(at(*go, "lbUpgradeErr")));
  go->onGo();
  EXPECT_TRUE(h.closing());
  EXPECT_TRUE(static_cast<bool>(city::CityScene::initFunc));
  ASSERT_FALSE(scenes.entered.empty());
  EXPECT_EQ(scenes.entered.back(), city::CityScene::kViewName);
  city::CityScene::initFunc = nullptr;
}

TEST_F(HallList, ClosesWhenAnUpgradeStartsNotWhenOneEnds) {
  upgrading(124, 1, 600);
  UIHall& h = open();
  record(124, 2);  // a finish: one fewer running
  EXPECT_FALSE(h.closing());
  upgrading(105, 0, 600);  // a start
  EXPECT_TRUE(h.closing());
}

}  // namespace
