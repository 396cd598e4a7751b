// The featured heroes: marks on the first heroes of a list, the detail
// opened at the tapped cell, paging that wraps, one entry without paging,
// a new hero's attributes and growth, and the random talents shown once
// each, also after paging to a hero without any.

#include <gtest/gtest.h>

#include "app/models/hero/heromanager.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/herostar.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/tavern/uitavernexhibition.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using tavern::UITavernExhibition;
using tavern::UITavernExhibitionDetail;
using tavern::UITavernExhibitionDetailInfo;

// Builds the featured-hero list or its detail through the app's view factory, lets frames run,
// then reads records, cells and bound nodes back. list() starts from a row id and shows what that
// row holds, while detail() starts from entries made in place, so paging and talents need no list
// first. Views made by these two helpers are kept in views_, because the tests work with plain
// references that must stay valid after a view closes. Taps go through the real touch areas or the
// event dispatcher, and frames have to pass before their effect is read.
class Exhibition : public taverntest::TavernFixture {
 protected:
  void SetUp() override {
    TavernFixture::SetUp();
    app::registerUIEmptyView();
  }
  // The returned reference stays usable after close(), since views_ still holds the view; a test
  // can therefore ask a closed list for its parent.
  UITavernExhibition& list(double id) {
    const Value a[] = {Value(scene_), Value(id)};
    core::Ref<app::ViewBase> v = app_->createView(UITavernExhibition::kViewName, core::Args(a, 2));
    views_.push_back(v);
    frames(20);
    return *dynamic_cast<UITavernExhibition*>(v.get());
  }
  // Null means no detail is on the scene, so the same call proves both that one opened and that it
  // has gone.
  UITavernExhibitionDetail* openDetail() {
    for (const auto& c : scene_->getChildren())
      if (auto* d = dynamic_cast<UITavernExhibitionDetail*>(c.get())) return d;
    return nullptr;
  }
  // Each template id becomes an entry numbered from 1, as the list numbers its own. The start
  // position is 1-based too: 4 in {411, 412, 301, 302} opens on 302.
  UITavernExhibitionDetailInfo& detail(std::vector<double> tmplIds, int first) {
    auto entries = core::Table::make();
    for (std::size_t i = 0; i < tmplIds.size(); ++i)
      entries->push(tavern::showEntry(false, tmplIds[i], static_cast<int>(i + 1)));
    const Value a[] = {Value(scene_), Value(entries), Value(first)};
    core::Ref<app::ViewBase> v = app_->createView(UITavernExhibitionDetail::kViewName, core::Args(a, 3));
    views_.push_back(v);
    frames(20);
    // Tests get the inner part, since that is what carries the shown hero, the paging buttons and
    // the talents.
    return *dynamic_cast<UITavernExhibitionDetailInfo*>(dynamic_cast<UITavernExhibitionDetail&>(*v).info());
  }
  // Taps the bound button instead of calling a paging method, so the button's wiring is tested as
  // well. The frames let the change finish before the caller reads the new hero.
  void page(UITavernExhibitionDetailInfo& info, const char* button) {
    tap(*part(info, button));
    frames(30);
  }
  hero::HeroManager& heroes() { return *app_->manager<hero::HeroManager>(); }
  // The views are released first, while the base fixture they were built on is still up.
  void TearDown() override {
    views_.clear();
    TavernFixture::TearDown();
  }
  std::vector<core::Ref<app::ViewBase>> views_;
};

TEST_F(Exhibition, TheLeadingHeroesOfAListCarryTheMark) {
  struct Case {
    double id;
    std::vector<double> tmplIds;
    std::vector<bool> marked;
  };
  // How many heroes carry the mark depends on the row: two in row 1, but only one in row 2.
  const Case cases[] = {
      {1, {411, 412, 301, 302}, {true, true, false, false}},
      {2, {201, 202, 103, 104}, {true, false, false, false}},
      {9, {}, {}},  // no such row: an empty list
  };
  for (const Case& c : cases) {
    UITavernExhibition& l = list(c.id);
    // Must stop the test on a mismatch, because the loop below indexes entries() by the expected
    // length.
    ASSERT_EQ(l.entries().size(), c.tmplIds.size()) << c.id;
    for (std::size_t i = 0; i < c.tmplIds.size(); ++i) {
      const Value& e = l.entries()[i];
      EXPECT_EQ(app::recordField(e, "tmplId").numberOr(0), c.tmplIds[i]) << c.id << " " << i;
      // idx counts from 1 while entries() counts from 0: entry 0 carries idx 1. cell() takes the
      // 1-based number.
      EXPECT_EQ(app::recordField(e, "idx").numberOr(0), static_cast<double>(i + 1));
      EXPECT_EQ(app::recordField(e, "recommend").truthy(), c.marked[i]) << c.id << " " << i;
      tavern::UITavernExhibitionNode* node = l.cell(static_cast<int>(i + 1));
      ASSERT_NE(node, nullptr) << c.id << " " << i;
      // Five to a row, from the left.
      EXPECT_FLOAT_EQ(node->getPosition().x, 160.0f * static_cast<float>(i));
      // The drawn mark is held against the same expectation as the record's flag, so a cell that
      // ignores its record fails here.
      EXPECT_EQ(shown(*node, "heroRecommend"), c.marked[i]);
      EXPECT_EQ(textOf(node->head(), "heroLevel"), "Lv.1");
      EXPECT_FALSE(shown(node->head(), "nodeBusy"));
      EXPECT_FALSE(shown(node->head(), "heroDot"));
      EXPECT_TRUE(shown(node->head(), "nostar"));
    }
    // The list is closed and given time to leave, so that the next row's list does not open on top
    // of it.
    l.close();
    frames(30);
  }
}

TEST_F(Exhibition, ATappedCellOpensTheDetailThereAndAnOutsideTapClosesOnlyTheList) {
  UITavernExhibition& l = list(1);
  tavern::UITavernExhibitionNode* cell = l.cell(3);
  ASSERT_NE(cell, nullptr);
  // The third cell belongs to 301 in row 1, which is the hero the detail has to open on; a detail
  // that started at the first entry would show 411.
  tap(*cell->head().touchArea());
  frames(20);
  // The head gives the press feedback; its click sound ships, so nothing is missing.
  EXPECT_EQ(takeErrors(), std::vector<std::string>{});
  UITavernExhibitionDetail* d = openDetail();
  ASSERT_NE(d, nullptr);
  auto& info = dynamic_cast<UITavernExhibitionDetailInfo&>(*d->info());
  EXPECT_EQ(info.tmplId(), 301);
  // Outside both popups: the detail stays, the list under it stays too
  // while the detail covers the screen.
  auto& events = engine::Director::instance().eventDispatcher();
  // A press and a release of the same touch at one point make a tap; the point lies close to the
  // screen's corner.
  events.touchesBegan({{0, {2, 2}}});
  events.touchesEnded({{0, {2, 2}}});
  frames(30);
  // Comparing with the earlier pointer shows that the detail was neither closed nor replaced by a
  // new one.
  EXPECT_EQ(openDetail(), d);
  d->close();
  frames(30);
  EXPECT_EQ(openDetail(), nullptr);
  // The same tap as before now reaches the list, because the detail no longer covers it.
  events.touchesBegan({{0, {2, 2}}});
  events.touchesEnded({{0, {2, 2}}});
  frames(30);
  EXPECT_EQ(l.getParent(), nullptr);
}

TEST_F(Exhibition, PagingWrapsAtBothEndsAndOneEntryHasNoButtons) {
  // Starting on the last entry covers both wraps in few steps: right goes from 4 to 1 (411), left
  // from 1 back to 4 (302), and one more left is a plain step to 3 (301).
  UITavernExhibitionDetailInfo& info = detail({411, 412, 301, 302}, 4);
  EXPECT_EQ(info.tmplId(), 302);
  page(info, "btSwapRight");
  EXPECT_EQ(info.tmplId(), 411);
  page(info, "btSwapLeft");
  EXPECT_EQ(info.tmplId(), 302);
  page(info, "btSwapLeft");
  EXPECT_EQ(info.tmplId(), 301);
  EXPECT_TRUE(shown(info, "btSwapLeft"));
  EXPECT_TRUE(shown(info, "btSwapRight"));

  UITavernExhibitionDetailInfo& one = detail({411}, 1);
  EXPECT_EQ(one.tmplId(), 411);
  EXPECT_FALSE(shown(one, "btSwapLeft"));
  EXPECT_FALSE(shown(one, "btSwapRight"));
}

TEST_F(Exhibition, ANewHeroShowsLevelOneAttributesAndGrowthWithoutStars) {
  UITavernExhibitionDetailInfo& info = detail({411}, 1);
  // The expected values come from the hero manager, so the test asks whether the view shows what
  // the model computes. The growth texts below are written out by hand.
  const core::Ref<core::Table> attrs = heroes().GetHeroAttrs(0.0, 411, 0, 1);
  // Growth of the first three attributes is shown in hundredths, so 500 reads +5.00 and 390 reads
  // +3.90, while leadership 11 stays whole as +11.00.
  struct Row {
    const char* attr;
    const char* growth;
  };
  // 411: strength 500, constitution 390, intelligence 300, leadership 11,
  // quality 6 grows 1000 per thousand at star 0.
  const Row rows[] = {{"attack", "(+5.00)"}, {"defence", "(+3.90)"}, {"magic", "(+3.00)"}, {"soldiers", "(+11.00)"}};
  for (int i = 0; i < 4; ++i) {
    engine::Node& row = *app::ViewUtil::BoundNode(info, "attr", i + 1);
    // A missing attribute becomes -1 here, so it shows up as a mismatch instead of passing as
    // zero.
    EXPECT_EQ(textOf(row, "lbValue"), core::formatNumber(attrs->get(rows[i].attr).numberOr(-1))) << rows[i].attr;
    EXPECT_EQ(textOf(row, "lbGrow"), rows[i].growth) << rows[i].attr;
  }
  EXPECT_EQ(textOf(info, "labelName"), "伊格纳斯");
  EXPECT_EQ(textOf(info, "labelLevel"), "等级 1");
  EXPECT_FALSE(shown(info, "ndStar"));
}

TEST_F(Exhibition, AnAttributeRowOpensItsHintPointingDown) {
  UITavernExhibitionDetailInfo& info = detail({411}, 1);
  for (int row = 1; row <= 4; ++row) {
    info.tapAttr(row);
    app::HintBase* hint = nullptr;
    for (const auto& c : scene_->getChildren())
      if (auto* h = dynamic_cast<app::HintBase*>(c.get())) hint = h;
    ASSERT_NE(hint, nullptr) << row;
    EXPECT_EQ(hint->typeName(), "HintHeroAttrDetail");
    // Without this, the hint of row 1 would still be found for row 2 and hide a row that opens
    // none.
    hint->removeFromParent();
  }
}

TEST_F(Exhibition, RandomTalentsShowEachSkillOnceAndEmptyAfterPagingToAHeroWithout) {
  // Two random slots whose groups share 30011 and 30051, and a fixed one.
  auto talents = core::Table::make();
  for (const char* grp : {"1", "3"}) talents->push(heroviewtest::table({{"skillGrp", Value(std::stod(grp))}}));
  talents->push(heroviewtest::table({{"skill", Value(32202)}}));
  // Both templates are put straight into the manager's table. 900 has three talent slots, 901 has
  // no talent field at all.
  heroes().m_tHeroTemplate.keep(900, heroviewtest::table({{"tmplid", Value(900)},
                                                          {"name", Value("试")},
                                                          {"quality", Value(2)},
                                                          {"icon", Value(101)},
                                                          {"type", Value(1)},
                                                          {"talent", Value(talents)}}));
  heroes().m_tHeroTemplate.keep(901, heroviewtest::table({{"tmplid", Value(901)},
                                                          {"name", Value("无")},
                                                          {"quality", Value(2)},
                                                          {"icon", Value(101)},
                                                          {"type", Value(1)}}));
  UITavernExhibitionDetailInfo& info = detail({900, 901}, 1);
  // The two groups hold eight skills between them, but the shared 30011 and 30051 may appear only
  // once, which leaves six.
  EXPECT_EQ(info.randomSkills(), (std::vector<double>{30011, 30021, 30041, 30051, 30031, 30091}));
  ASSERT_EQ(info.randomNodes().size(), 6u);
  // The row is centred on 0 with 90 between neighbours: six nodes run from -225 to 225, since half
  // of the five gaps is 5 * 45.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(info.randomNodes()[i]->getPosition().x, static_cast<float>(i) * 90 - 5 * 45) << i;
  // A random slot reports 0 in place of a skill, while the fixed slot reports its own, 32202.
  ASSERT_EQ(info.slots().size(), 3u);
  EXPECT_EQ(info.slots()[0]->talent().numberOr(-1), 0);
  EXPECT_EQ(info.slots()[1]->talent().numberOr(-1), 0);
  EXPECT_EQ(info.slots()[2]->talent().numberOr(-1), 32202);
  // The copy keeps the nodes alive after the view drops them, so their parents can still be
  // checked after paging.
  std::vector<core::Ref<app::ViewBase>> nodes = info.randomNodes();

  page(info, "btSwapRight");
  EXPECT_EQ(info.tmplId(), 901);
  EXPECT_TRUE(info.randomSkills().empty());
  EXPECT_TRUE(info.randomNodes().empty());
  // An emptied list is not enough: the old nodes must also have left the node tree, or they would
  // stay on screen.
  for (const auto& n : nodes) EXPECT_EQ(n->getParent(), nullptr);
  // Nil differs from the 0 of a random slot: here the slot has no talent at all.
  for (const auto& s : info.slots()) EXPECT_TRUE(s->talent().isNil());

  // Right from the last entry wraps to 900, and the six nodes have to be built again.
  page(info, "btSwapRight");
  EXPECT_EQ(info.tmplId(), 900);
  EXPECT_EQ(info.randomNodes().size(), 6u);
}

}  // namespace
