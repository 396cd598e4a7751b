// The detail's star skills: which rows a kind lists (groups by the star
// reached), the sparkles of a star-up that wait until no popup covers the
// scene and that paging cancels, and the feature tooltip of entry 5.

#include <gtest/gtest.h>

#include <functional>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "app/views/soldier/uitinysoldierskill.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldier;
using soldier::UISoldierMain;
using soldier::UITinySoldierSkill;

// Checks the star skills in the soldier detail: the rows for a star, the sparkles after a star-up,
// the scrolling of the list and the feature tooltip. Kind 1101 is rewritten in SetUp with single
// skills and groups, and the star in its row decides what is listed. Pushing that row again with a
// higher star is the star-up; the view then marks a sparkle as waiting and plays it some frames
// later if nothing covers the scene. Frames must therefore pass before particles are looked for.
class SoldierSkills : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    files_["config/soldiers/1101"] =
        "{tmplid = 1101, race = 1, type = 1, name = \"s1101\", resid = \"s1101\", attrId = 1, grade = 1, barracklv = "
        "0, "
        "effectDesc = \"冲锋时无视地形\", skills = {[-1] = {skId = 100}, [1] = {skId = 103}, [2] = {[1] = {skId = "
        "102}, "
        "[3] = {skId = 101}}, [4] = {[5] = {skId = 101}}}, upgradeStar = {[0] = {}, [1] = {}, [2] = {}}}";
    // Both effects get the same particle file, as the tests ask whether a particle is attached and
    // not what it looks like.
    for (const char* plist : {"particles/open_star.plist", "particles/open_soldierskill.plist"})
      write(plist, read(GAME_SOURCE_DIR "/res/particles/sparkle.plist"));
    write("particles/sparkle.png", read(GAME_SOURCE_DIR "/res/particles/sparkle.png"));
    app::registerView<app::HintTitleString>(app::HintTitleString::kViewName);
  }
  // Reads in binary mode, so the picture's bytes stay unchanged. A file that cannot be opened
  // gives an empty string and no error.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  UISoldierMain& open(double tmplId) {
    core::Ref<app::MergedRecord> entry;
    for (const auto& e : soldiers().GetRaceSoldiers(1))
      if (e->get("tmplId").numberOr(0) == tmplId) entry = e;
    EXPECT_TRUE(entry) << tmplId;
    auto& scene = make<UISoldier>(UISoldier::kViewName, {core::Value(core::Ref<core::HostObject>(entry))});
    scene_->addChild(core::Ref<engine::Node>(&scene));
    // Lets the first frames of the new scene pass before a test touches the view.
    frames(2);
    return *scene.mainView();
  }
  static std::vector<std::pair<double, double>> rows(const UISoldierMain& m) {
    std::vector<std::pair<double, double>> out;
    // Pairs of star and skill id; -1 in either place shows that the row lacked the field.
    for (const auto& r : m.skillRows())
      out.emplace_back(r->get("star").numberOr(-1), app::recordField(r->get("skInfo"), "skId").numberOr(-1));
    return out;
  }
  static std::vector<UITinySoldierSkill*> cells(UISoldierMain& m) {
    std::vector<UITinySoldierSkill*> out;
    // Walks the whole tree because the cells sit somewhere below the table, inside nodes of its
    // own. A std::function is used as the lambda has to call itself.
    std::function<void(engine::Node&)> find = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<UITinySoldierSkill*>(&n)) out.push_back(c);
      for (auto& child : n.getChildren()) find(*child);
    };
    find(*static_cast<engine::Node*>(m.skillTable()));
    return out;
  }
  static bool skillSparkles(UISoldierMain& m) {
    for (UITinySoldierSkill* c : cells(m))
      if (app::ViewUtil::timedParticle(*at(*c, "nodeIcon"))) return true;
    return false;
  }
  // A popup over the soldier scene.
  core::Ref<engine::Node> cover() {
    // A plain node will do: being added to the same parent after the soldier scene is enough to
    // count as covering it.
    core::Ref<engine::Node> popup = engine::Node::create();
    scene_->addChild(popup);
    return popup;
  }
};

TEST_F(SoldierSkills, RowsListStarsAboveZeroAndAGroupsMemberForTheStarReached) {
  struct Case {
    double star;
    std::vector<std::pair<double, double>> rows;
  } cases[] = {
      // The group at 4 opens at sub-star 5 only: no row.
      {1, {{1, 103}, {2, 102}}},
      {3, {{1, 103}, {2, 101}}},
  };
  // At star 1 the group at 2 gives its member 1, skill 102; at star 3 it gives member 3, skill
  // 101. The row keeps the group's star 2 in both cases and is listed even before that star is
  // reached.
  for (const Case& c : cases) {
    soldierRow(1, 1101, 1, c.star);
    EXPECT_EQ(rows(open(1101)), c.rows) << c.star;
  }
  soldierRow(2, 1102);
  UISoldierMain& base = open(1102);
  EXPECT_TRUE(base.skillRows().empty()) << "only the base skill";
  // Paging builds the next kind's rows, at its star (3).
  base.page(1);
  frames(20);
  EXPECT_EQ(rows(base), (std::vector<std::pair<double, double>>{{1, 103}, {2, 101}}));
}

TEST_F(SoldierSkills, AStarUpSparklesOnceNoPopupCoversTheScene) {
  soldierRow(1, 1101, 1, 0);
  UISoldierMain& m = open(1101);
  core::Ref<engine::Node> popup = cover();
  // The same row with star 1 in place of 0 is what the view takes for a star-up. The cover is put
  // on beforehand, as the waiting begins with this push.
  soldierRow(1, 1101, 1, 1);
  EXPECT_TRUE(m.sparkleWaiting());
  // Twelve frames are enough for the sparkle once the cover is gone, as seen below, so its absence
  // here is due to the cover.
  frames(12);
  EXPECT_TRUE(m.sparkleWaiting()) << "the star-up popup is still open";
  EXPECT_EQ(app::ViewUtil::timedParticle(*at(m, "soldierStar", 1)), nullptr);
  EXPECT_FALSE(skillSparkles(m));
  popup->removeFromParent();
  frames(12);
  EXPECT_FALSE(m.sparkleWaiting());
  EXPECT_NE(app::ViewUtil::timedParticle(*at(m, "soldierStar", 1)), nullptr);
  EXPECT_EQ(m.lastSoldierStarNode(), at(m, "soldierStar", 1));
  EXPECT_TRUE(skillSparkles(m)) << "the skill of star 1 opened";
  // A redraw at the same star sparkles nothing new.
  frames(90);
  m.onUpdate();
  frames(12);
  EXPECT_EQ(app::ViewUtil::timedParticle(*at(m, "soldierStar", 1)), nullptr);
}

TEST_F(SoldierSkills, PagingAwayCancelsAWaitingSparkle) {
  soldierRow(1, 1101, 1, 0);
  soldierRow(2, 1102, 1, 0);
  UISoldierMain& m = open(1101);
  core::Ref<engine::Node> popup = cover();
  soldierRow(1, 1101, 1, 1);
  ASSERT_TRUE(m.sparkleWaiting());
  // Leaves the kind that gained the star while its sparkle still waits for the cover to go.
  m.page(1);
  frames(20);
  EXPECT_FALSE(m.sparkleWaiting());
  popup->removeFromParent();
  frames(12);
  // The star nodes belong to the view and now show 1102, so a sparkle that outlived the paging
  // would appear on the wrong kind.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(app::ViewUtil::timedParticle(*at(m, "soldierStar", i)), nullptr) << i;
  EXPECT_FALSE(skillSparkles(m));
}

TEST_F(SoldierSkills, TheFeatureTooltipShowsOnlyWithAText) {
  // Counts the tooltips on the shared parent. The first one stays open, so the count of 1 after
  // the second press means that nothing was added.
  const auto tooltips = [this] {
    int n = 0;
    for (const auto& c : scene_->getChildren())
      if (dynamic_cast<app::HintTitleString*>(c.get())) ++n;
    return n;
  };
  soldierRow(1, 1101);
  soldierRow(2, 1102);
  UISoldierMain& with = open(1101);
  with.pressFeature();
  EXPECT_EQ(tooltips(), 1);
  UISoldierMain& without = open(1102);
  without.pressFeature();
  EXPECT_EQ(tooltips(), 1);
}

TEST_F(SoldierSkills, TheNewlyOpenedSkillScrollsIntoViewAndOtherRedrawsKeepTheOffset) {
  // Four single skills at stars 1 to 4 give four rows, enough to be taller than the list. The base
  // skill under -1 gets no row.
  files_["config/soldiers/1101"] =
      "{tmplid = 1101, race = 1, type = 1, name = \"s1101\", resid = \"s1101\", attrId = 1, grade = 1, barracklv = 0, "
      "skills = {[-1] = {skId = 100}, [1] = {skId = 103}, [2] = {skId = 103}, [3] = {skId = 103}, [4] = {skId = "
      "103}}, upgradeStar = {[0] = {}, [1] = {}, [2] = {}, [3] = {}}}";
  soldierRow(1, 1101, 1, 0);
  UISoldierMain& m = open(1101);
  app::UtilTableView& list = *m.skillTable();
  // The smallest offset shows the top of the content and the largest its end, so scrolling down
  // raises y.
  const float minY = list.minContainerOffset().y;
  const float maxY = list.maxContainerOffset().y;
  ASSERT_LT(minY, maxY) << "the rows overflow the list";
  EXPECT_EQ(list.getContentOffset().y, minY) << "a kind's first draw shows the top";
  // A redraw without a new skill keeps where the player scrolled.
  const float scrolled = std::min(minY + 40, maxY);
  list.setContentOffset({list.getContentOffset().x, scrolled});
  m.onUpdate();
  EXPECT_EQ(list.getContentOffset().y, scrolled);
  // Star 4 opens the last row, drawn once before at the bottom: out of
  // view, its top goes to the top of the view as far as the content allows.
  list.setContentOffset({list.getContentOffset().x, maxY});
  frames(1);
  list.setContentOffset({list.getContentOffset().x, minY});
  frames(1);
  soldierRow(1, 1101, 1, 4);
  // The heights of the three rows before the new one are the distance from the top of the content
  // to its top edge. Added to minY this puts the row at the top of the view; the cap at maxY
  // applies when too little content follows it.
  float above = 0;
  for (int i = 0; i < 3; ++i)
    above +=
        UITinySoldierSkill::CaculateSize(*app_, core::Value(m.soldierData()), core::Value(m.skillRows()[i])).height;
  EXPECT_EQ(list.getContentOffset().y, std::min(minY + above, maxY));
}

}  // namespace
