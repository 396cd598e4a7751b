// The reward choice and the box confirmation: fillers up to a multiple of
// four and the shorter list of one row, a choice confirmed and one
// cancelled, a touch that moves (no tooltip) and one that does not (the
// cost or the equipment tooltip), equipment stars in both, a free box, an
// unpayable one, the box's row and price; the older exploration and
// treasure hints; their pictures.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/worldmap/explore/hints.hpp"
#include "app/views/worldmap/explore/uitreasurechoose.hpp"
#include "app/views/worldmap/explore/uitreasureconfirm.hpp"
#include "core/callable.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/render/scene_renderer.hpp"
#include "tests/app/views/worldmap/explore/explore_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using worldmap::UITreasureChoose;
using worldmap::UITreasureChooseNode;
using worldmap::UITreasureConfirm;

// n drop entries: coin, wood, the item 101, the equipment 503, coin ...
core::Value drops(int n) {
  // Tests count on this order: position 3 is the item and position 4 the equipment, so a test
  // about stars asks for at least four drops. The index wraps, so drops(5) ends with the first
  // kind again.
  static const char* const kinds[] = {"{type = 1, param = 2, amount = 10}", "{type = 1, param = 3, amount = 20}",
                                      "{type = 4, param = 101, amount = 2}", "{type = 4, param = 503, amount = 1}"};
  std::string text = "{";
  for (int i = 0; i < n; ++i) text += std::string(kinds[i % 4]) + ", ";
  return app::Serialize::unserialize(text + "}");
}

// Swaps the alerts service for a recorder, so a test can read the confirmation an opened view puts
// up and answer it with press(). Both openers go through make(), which puts the running scene in
// front of the arguments and steps ten frames before the view is looked at.
class TreasureViewsTest : public exploretest::ExploreFixture {
 protected:
  void SetUp() override {
    ExploreFixture::SetUp();
    standIns_.service<app::Alerts>(alerts);
  }
  UITreasureChoose& choose(int n, std::vector<double>* chosen = nullptr, core::Value title = {}) {
    // The vector is captured by pointer and must outlive the view; with null the choice is
    // dropped. An argument that is no number is recorded as -1, which cannot be taken for a
    // position.
    auto cb = core::function([chosen](core::Args a) {
      if (chosen) chosen->push_back(core::arg(a, 0).numberOr(-1));
      return core::Value();
    });
    // A view of another type makes the reference cast throw, which fails the test at once. The
    // reference stays usable after the view has closed, because make() keeps a counted one in
    // views_ until TearDown.
    return dynamic_cast<UITreasureChoose&>(make(UITreasureChoose::kViewName, {drops(n), core::Value(cb), title}));
  }
  // The cell view showing the entry at position (from 1), or null.
  UITreasureChooseNode* cellOf(UITreasureChoose& v, int position) {
    // A depth-first walk with its own stack, starting at the list. Fillers share index 0, so for
    // position 0 it returns whichever visible filler it reaches first.
    std::vector<engine::Node*> walk{v.list()};
    while (!walk.empty()) {
      engine::Node* n = walk.back();
      walk.pop_back();
      if (auto* c = dynamic_cast<UITreasureChooseNode*>(n);
          c && c->isVisible() && app::numberField(c->entry(), "index") == position)
        return c;
      for (const auto& ch : n->getChildren()) walk.push_back(ch.get());
    }
    return nullptr;
  }
  // The counter is dereferenced without a check, so it must not be null and has to outlive the
  // view. Two boxes may share one counter, as the free and the priced box do below.
  UITreasureConfirm& box(const char* tmpl, const core::Value& items, int* opened) {
    auto cb = core::function([opened](core::Args) {
      ++*opened;
      return core::Value();
    });
    return dynamic_cast<UITreasureConfirm&>(
        make(UITreasureConfirm::kViewName, {app::Serialize::unserialize(tmpl), items, core::Value(cb)}));
  }
  // The confirmation and the treasure hint read droptype, dropparam and dropamount, while drops()
  // writes type, param and amount for the choice; the two lists are not interchangeable. {4, 503,
  // 1} here means type 4, param 503, amount 1.
  static core::Value items(std::initializer_list<std::array<double, 3>> list) {
    auto t = core::Table::make();
    for (const auto& i : list)
      t->push(core::Value(core::Table::map({{core::Value("droptype"), core::Value(i[0])},
                                            {core::Value("dropparam"), core::Value(i[1])},
                                            {core::Value("dropamount"), core::Value(i[2])}})));
    return core::Value(t);
  }

  testsupport::RecordingAlerts alerts;
  testsupport::StandIns standIns_;
};

TEST_F(TreasureViewsTest, FillersUpToAMultipleOfFour) {
  // Two drops are padded to 4 cells and five to 8, while 4 and 8 need no padding. Up to four cells
  // make one row, which selects the shorter list.
  struct Case {
    int n;
    std::size_t cells;
    bool oneRow;
  } cases[] = {{2, 4, true}, {4, 4, true}, {5, 8, false}, {8, 8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    UITreasureChoose& v = choose(c.n);
    ASSERT_EQ(v.cells().size(), c.cells);
    for (std::size_t i = 0; i < c.cells; ++i) {
      // Real entries carry their position from 1 and the padding carries 0: five drops give 1, 2,
      // 3, 4, 5, 0, 0, 0.
      const double index = v.cells()[i]->get("index").numberOr(-1);
      EXPECT_EQ(index, i < static_cast<std::size_t>(c.n) ? static_cast<double>(i + 1) : 0) << i;
    }
    const engine::Size holder = node(v, "tableView")->getContentSize();
    const float listHeight = v.list()->getContentSize().height;
    // One row takes 150 off both the list and the background, 480 becoming 330. The holder keeps
    // its layout height, so it serves as the measure for both cases.
    EXPECT_EQ(listHeight, c.oneRow ? holder.height - 150 : holder.height);
    EXPECT_EQ(node(v, "bgccontent")->getContentSize().height, c.oneRow ? 480 - 150 : 480);
    // A filler shows nothing.
    if (c.n % 4) {
      UITreasureChooseNode* filler = cellOf(v, 0);
      ASSERT_NE(filler, nullptr);
      EXPECT_FALSE(node(*filler, "nodeDrop")->isVisible());
    }
    // Twenty frames of 1/30 give the closing two thirds of a second, so the next case starts
    // without this view on the scene.
    app::SecondaryView::CloseAll();
    steps(20);
  }
}

TEST_F(TreasureViewsTest, AChoiceIsConfirmedFirst) {
  std::vector<double> chosen;
  UITreasureChoose& v = choose(5, &chosen, core::Value("木质宝箱"));
  EXPECT_EQ(textIn(node(v, "labelDesc")), "木质宝箱");
  // The same cell is tapped twice, before and after the cancel, which works because a cancelled
  // alert leaves the view and its cells in place.
  UITreasureChooseNode* third = cellOf(v, 3);
  ASSERT_NE(third, nullptr);
  testsupport::tapMiddle(*node(*third, "btnChoose"));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否确认选择该奖励");
  EXPECT_EQ(alerts.shown[0].title, "确定购买");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "取消");
  // Cancelled: nothing chosen, the choice stays.
  alerts.shown[0].press(false);
  steps(20);
  EXPECT_TRUE(chosen.empty());
  EXPECT_NE(v.getParent(), nullptr);
  testsupport::tapMiddle(*node(*third, "btnChoose"));
  ASSERT_EQ(alerts.shown.size(), 2u);
  alerts.shown[1].press(true);
  // The callback gets the position counted from 1, and just once: the cancelled round added
  // nothing to the vector.
  EXPECT_EQ(chosen, std::vector<double>{3});
  steps(20);
  EXPECT_EQ(v.getParent(), nullptr);
  // A filler offers no choice.
  v.Choose(0);
  // Called directly with a filler's index, since the tap path needs a button. The count staying at
  // 2 shows that no third alert was put up.
  EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(TreasureViewsTest, OnlyATouchThatDoesNotMoveShowsTheTooltip) {
  UITreasureChoose& v = choose(4);
  auto& touches = engine::Director::instance().eventDispatcher();
  struct Case {
    int position;
    bool moved;
    const char* hint;  // none: no tooltip
  } cases[] = {{1, true, nullptr}, {1, false, "hint.hintcost"}, {4, false, "bag.hintequiptmpl"}};
  for (const Case& c : cases) {
    // The recorder keeps hints across the loop, so it is emptied to make the counts below belong
    // to one case.
    views.hints.clear();
    UITreasureChooseNode* cell = cellOf(v, c.position);
    ASSERT_NE(cell, nullptr);
    const engine::Vec2 at = testsupport::middleOf(*node(*cell, "hintPanel"));
    touches.touchesBegan({{1, at}});
    // The finger moves 30 up and lifts there, still under touch id 1. Position 1 is tried with and
    // without this move, so the movement alone decides whether its tooltip appears.
    if (c.moved) touches.touchesMoved({{1, {at.x, at.y + 30}}});
    touches.touchesEnded({{1, c.moved ? engine::Vec2{at.x, at.y + 30} : at}});
    if (!c.hint) {
      EXPECT_TRUE(views.hints.empty()) << c.position;
      continue;
    }
    ASSERT_EQ(views.hints.size(), 1u) << c.position;
    EXPECT_EQ(views.hints[0].name, c.hint);
    EXPECT_FALSE(views.hints[0].direction) << "the side chosen for it";
    ASSERT_EQ(views.hints[0].args.size(), 1u);
    // The equipment tooltip is handed a record with the equipment's id, the cost tooltip one with
    // the drop's type, so each is checked by the field it carries.
    if (std::string(c.hint) == "bag.hintequiptmpl")
      EXPECT_EQ(app::numberField(views.hints[0].args[0], "id"), 503);
    else
      EXPECT_EQ(app::numberField(views.hints[0].args[0], "type"), 1);
  }
}

TEST_F(TreasureViewsTest, EquipmentStarsInBothViews) {
  // Written before the view is made, replacing the one-star record of the fixture. Two of three
  // stars tell a lit star from one that merely exists: 1 and 2 are lit, 3 is not.
  file("config/equips/503", "{id = 503, name = \"寒铁剑\", icon = 501, quality = 4, type = 1, star = 2, maxstar = 3}");
  UITreasureChoose& v = choose(4);
  UITreasureChooseNode* equip = cellOf(v, 4);
  ASSERT_NE(equip, nullptr);
  // seen() also checks the parents, so a star row inside a hidden container would fail here, where
  // isVisible() on the node alone would pass.
  EXPECT_TRUE(seen(node(*equip, "equipStar")));
  EXPECT_TRUE(node(*equip, "star", 1)->isVisible());
  EXPECT_TRUE(node(*equip, "star", 2)->isVisible());
  EXPECT_FALSE(node(*equip, "star", 3)->isVisible());
  EXPECT_FALSE(node(*cellOf(v, 1), "equipStar")->isVisible()) << "a currency has no stars";

  int opened = 0;
  UITreasureConfirm& b = box("{costType = 0}", items({{4, 503, 1}, {1, 2, 10}}), &opened);
  ASSERT_EQ(b.entries().size(), 2u);
  engine::Node& e = *b.entries()[0];
  EXPECT_TRUE(node(e, "lyStar")->isVisible());
  // The confirmation has a lit and a grey picture for each star, and exactly one of the pair
  // shows. With star = 2 the third position shows the grey one.
  const bool lit[] = {true, true, false}, unlit[] = {false, false, true};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(node(e, "star", i)->isVisible(), lit[i - 1]) << i;
    EXPECT_EQ(node(e, "starGray", i)->isVisible(), unlit[i - 1]) << i;
  }
  EXPECT_FALSE(node(*b.entries()[1], "lyStar")->isVisible());
}

TEST_F(TreasureViewsTest, AFreeBoxAndAnUnpayableOne) {
  int opened = 0;
  UITreasureConfirm& free = box("{costType = 0, costValue = 0}", items({{1, 2, 10}, {1, 3, 20}, {4, 101, 2}}), &opened);
  // The spacing is measured between two layout nodes instead of being written down. Three entries
  // are centred around zero, so they stand at -s, 0 and s.
  const float s = node(free, "ndItemSpace")->getPosition().x - node(free, "ndItem")->getPosition().x;
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(free.entries()[k]->getPosition().x, (k - 1) * s);
  EXPECT_TRUE(node(free, "lbFree")->isVisible());
  EXPECT_FALSE(node(free, "openCostType")->isVisible());
  EXPECT_FALSE(node(free, "openCostValue")->isVisible());
  testsupport::tapMiddle(*node(free, "btOpen"));
  EXPECT_EQ(opened, 1);
  steps(20);
  EXPECT_EQ(free.getParent(), nullptr);

  // 20 diamonds the player does not have: the shortfall is reported, the box stays.
  push("player", {{501, {{"playerId", core::Value(501)}, {"gold", core::Value(5)}}}});
  // The price of 20 is above the 5 in the pushed record. The counter still holds 1 from the free
  // box, so staying at 1 below means this box's callback did not run.
  UITreasureConfirm& priced = box("{costType = 1, costValue = 20}", items({{1, 2, 10}}), &opened);
  EXPECT_FALSE(node(priced, "lbFree")->isVisible());
  EXPECT_TRUE(node(priced, "openCostType")->isVisible());
  EXPECT_EQ(textIn(node(priced, "openCostValue")), "20");
  EXPECT_FALSE(node(priced, "openCostType")->getChildren().empty()) << "the diamond's icon";
  views.opened.clear();
  testsupport::tapMiddle(*node(priced, "btOpen"));
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertlackofmoney");
  steps(20);
  EXPECT_NE(priced.getParent(), nullptr);
  // Paid for: it opens.
  push("player", {{501, {{"playerId", core::Value(501)}, {"gold", core::Value(50)}}}});
  // The same open view is tapped again after the push to 50, so the balance has to be read at the
  // tap and not when the view was made.
  testsupport::tapMiddle(*node(priced, "btOpen"));
  EXPECT_EQ(opened, 2);
}

TEST_F(TreasureViewsTest, TheOlderHints) {
  building(1051009, "simple",
           "dropList = {{type = 1, param = 2, amount = 5}, {type = 1, param = 3, amount = 6}, "
           "{type = 4, param = 101, amount = 1}}");
  building(1051010, "simple");
  app::HintBase& h = open(worldmap::UIExploreHint::kViewName, 1051009);
  auto& explore = dynamic_cast<worldmap::UIExploreHint&>(h);
  ASSERT_EQ(explore.entries().size(), 3u);
  // The entries go down in steps of 42 from -21: -21, -63, -105.
  const float ys[] = {-21, -63, -105};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(explore.entries()[k]->getPosition(), (engine::Vec2{42, ys[k]})) << k;
  EXPECT_EQ(explore.entries()[0]->getParent(), node(h, "nodeDrop"));
  auto& none = dynamic_cast<worldmap::UIExploreHint&>(open(worldmap::UIExploreHint::kViewName, 1051010));
  EXPECT_TRUE(none.entries().empty()) << "no dropList, no entries";
  app::HintBase::CloseHint();
  steps(20);

  // The currency panel needs both a single entry and a currency type. One item fails the second
  // condition and two currencies the first, so both fall back to the box.
  struct Case {
    const char* what;
    core::Value list;
    bool currency;
  } cases[] = {
      {"one currency", items({{1, 1, 100}}), true},
      {"one item", items({{4, 101, 1}}), false},
      {"two currencies", items({{1, 1, 100}, {1, 2, 5}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty second argument means no go callback, which leaves the hint in its get mode.
    const core::Value a[] = {c.list, core::Value()};
    core::Ref<app::ViewBase> v = app_->createView(worldmap::HintTreasure::kViewName, core::Args(a, 2));
    EXPECT_EQ(node(*v, "nodeRes")->isVisible(), c.currency);
    EXPECT_EQ(node(*v, "nodeBox")->isVisible(), !c.currency);
    EXPECT_TRUE(node(*v, "btnGet")->isVisible()) << "as the layout has it";
    if (c.currency) {
      EXPECT_EQ(app::PortraitUtil::PortraitName(node(*v, "nodeResIcon")),
                std::optional<std::string>("icon/currency/gold.png"));
      EXPECT_EQ(textIn(node(*v, "labelRes")), "内有大量钻石");
    }
  }
  // Go mode: only the go button, which hides the hint before it goes.
  std::vector<std::string> log;
  // Captured by reference and filled in after the view exists, since the callback has to be passed
  // in before there is a hint to point to. It is read at the tap; a null would be logged as "go
  // while shown" and fail the test.
  app::HintBase* shown = nullptr;
  auto go = core::function([&](core::Args) {
    log.push_back(shown && shown->state() != app::HintBase::State::Shown ? "go after hiding" : "go while shown");
    return core::Value();
  });
  const core::Value a[] = {items({{1, 1, 100}}), core::Value(go)};
  core::Ref<app::ViewBase> v = app_->createView(worldmap::HintTreasure::kViewName, core::Args(a, 2));
  shown = dynamic_cast<app::HintBase*>(v.get());
  shown->ShowHint({300, 320}, app::HintBase::RIGHT);
  steps(10);
  EXPECT_TRUE(node(*v, "btnGo")->isVisible());
  EXPECT_FALSE(node(*v, "btnGet")->isVisible());
  testsupport::tapMiddle(*node(*v, "btnGo"));
  EXPECT_EQ(log, std::vector<std::string>{"go after hiding"});
}

TEST_F(TreasureViewsTest, Pictures) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  UITreasureChoose& two = choose(2, nullptr, core::Value("木质宝箱"));
  steps(20);
  engine::render::Image shot = testsupport::shootPicture(made, "treasure_choose_two.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*cellOf(two, 1), "bgquality")));
  app::SecondaryView::CloseAll();
  steps(20);
  UITreasureChoose& six = choose(6, nullptr, core::Value("铁质宝箱"));
  steps(20);
  shot = testsupport::shootPicture(made, "treasure_choose_six.png");
  // Position 5 is the first cell of the second row, so this also proves that the taller list draws
  // its lower row.
  EXPECT_TRUE(testsupport::drawnOver(shot, *node(*cellOf(six, 5), "bgquality")));
  app::SecondaryView::CloseAll();
  steps(20);
  int opened = 0;
  UITreasureConfirm& b = box("{costType = 1, costValue = 20}", items({{4, 503, 1}, {1, 2, 1500}}), &opened);
  steps(20);
  shot = testsupport::shootPicture(made, "treasure_confirm.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *b.entries()[0]));
}

}  // namespace
