// Level-up and star-up popups and the effect they leave: the barracks
// guard, the price, the next star's skill, the requests and what follows
// their replies, and an effect that ignores touches until its "close".

#include <gtest/gtest.h>

#include "app/views/soldier/uisoldierupgrade.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/soldier/soldierviews_fixture.hpp"

namespace {

using soldier::UISoldierUpEffect;
using soldier::UISoldierUpLv;
using soldier::UISoldierUpStar;
namespace tag = native::MSG_TAG;

// Takes the level-up and star-up popups from opening through the press and the request to the
// effect that follows the reply. Each popup gets the scene and a record merged over its template,
// and it checks price and barracks again when pressed. For a success the raised row is pushed
// before the empty reply, because the effect reads the level or star reached from the record. The
// effect hangs on the scene by itself, where effect() finds it, and goes when it is touched after
// its close event or when its record is missing.
class SoldierUpgrade : public soldierviewtest::SoldierViewsFixture {
 protected:
  void SetUp() override {
    SoldierViewsFixture::SetUp();
    // A kind whose first star brings a skill and whose first star-up is free.
    files_["config/soldiers/1150"] =
        "{tmplid = 1150, race = 1, type = 1, name = \"s1150\", resid = \"s1102\", attrId = 1, skills = {[-1] = "
        "{skId = 100}, [1] = {skId = 101}}, upgradeStar = {[0] = {}, [1] = {{type = 4, param = 9002, value = 1}, "
        "{type = 4, param = 9001, value = 2}}}}";
    std::string attrs = "{";
    for (int lv = 1; lv <= 7; ++lv) {
      // Each value grows by a fixed step per level: hp is 100 at level 1, 100 + 20 = 120 at level
      // 2 and 140 at level 3. The expected texts further down are worked out from these.
      const auto n = [lv](int base, int step) { return std::to_string(base + step * (lv - 1)); };
      attrs += "[" + std::to_string(lv) + "] = {hp = " + n(100, 20) + ", attack = " + n(200, 20) +
               ", defence = " + n(50, 10) + ", speed = 3, dmgMin = " + n(10, 2) + ", dmgMax = " + n(15, 3) + "}, ";
    }
    files_["config/soldierattrs/1"] = attrs + "}";
    files_["config/skills/101"] = "{id = 101, type = 1, name = \"s101\", icon = 101, quality = 1, bufflist = {1}}";
    picture("icon/skill/101.png", 40, {200, 200, 60, 255});
    write("config/item/9002", "{id = 9002, type = 1, name = \"星魂\", quality = 3, icon = 9002}");
    picture("icon/item/9002.png", 32, {160, 60, 200, 255});
    for (const char* sound : {"audio/sound/base/lvup.mp3", "audio/sound/soldier/upstar.mp3"}) write(sound, "ID3");
    soldier::registerUISoldierUpgrade();
  }
  // The record over its template, as the detail hands it on.
  core::Value info(double dataId) {
    auto rec = data().GetPlayerData("soldier", dataId);
    const core::Value r{core::Ref<core::HostObject>(rec)};
    return core::Value(core::Ref<core::HostObject>(app::MergeInfo(r, soldiers().GetSoldierTemplate(num(r, "tmplId")))));
  }
  // A missing or non-numeric field counts as 0.
  static double num(const core::Value& v, const char* f) { return app::recordField(v, f).numberOr(0); }
  template <class V>
  V& popup(const char* name, double dataId) {
    // The order of the arguments matters: the scene first, then the merged record.
    return make<V>(name, {core::Value(scene_), info(dataId)});
  }
  std::string attr(engine::Node& view, int row, const char* label) {
    engine::Node* r = at(view, "soldierAttr", row);
    // A missing row gives a text of its own, so a failed check tells it apart from a row with an
    // empty label.
    return r ? textOf(at(*r, label)) : "<no row>";
  }
  UISoldierUpEffect* effect() {
    // Looks at the direct children of the scene alone and gives the first effect, or null if there
    // is none.
    for (const auto& c : scene_->getChildren())
      if (auto* fx = dynamic_cast<UISoldierUpEffect*>(c.get())) return fx;
    return nullptr;
  }
  bool onScene(engine::Node& v) {
    for (const auto& c : scene_->getChildren())
      if (c.get() == &v) return true;
    return false;
  }
};

TEST_F(SoldierUpgrade, TheLevelPopupGuardsByTheBarracks) {
  struct Case {
    int barracks;
    double level;
    bool button;
    std::string need;
  } cases[] = {
      {2, 2, true, ""},
      // The barracks allows level 2 only: level 3 needs barracks 2.
      {1, 2, false, "需要兵营2级"},
      // No barracks level reaches level 7.
      {3, 6, false, "需要兵营-1级"},
  };
  for (const Case& c : cases) {
    barracks(c.barracks);
    soldierRow(1, 1101, c.level);
    auto& p = popup<UISoldierUpLv>(UISoldierUpLv::kViewName, 1);
    EXPECT_EQ(visible(at(p, "btUpgrade")), c.button) << c.level;
    // The price goes with the button and the limit's text takes their place, so the two are never
    // on show together.
    EXPECT_EQ(visible(at(p, "costNode")), c.button) << c.level;
    EXPECT_EQ(visible(at(p, "lbErrDesc")), !c.button) << c.level;
    if (!c.button) {
      EXPECT_EQ(textOf(at(p, "lbErrDesc")), c.need);
    }
  }
  // Both columns are filled at the limit too.
  soldierRow(1, 1101, 2);
  barracks(1);
  auto& p = popup<UISoldierUpLv>(UISoldierUpLv::kViewName, 1);
  // Level 2 has 100 + 20 hp and damage 10 + 2 to 15 + 3; the next column is level 3 with 140 and
  // 14 to 21.
  EXPECT_EQ(attr(p, 1, "attrVal"), "生命 120");
  EXPECT_EQ(attr(p, 1, "attrNext"), "→ 140");
  EXPECT_EQ(attr(p, 4, "attrVal"), "伤害 12-18");
  EXPECT_EQ(attr(p, 4, "attrNext"), "→ 14-21");
}

TEST_F(SoldierUpgrade, TheLevelButtonChecksThenSendsAndTheReplyLeavesTheEffect) {
  soldierRow(1, 1101, 2);
  auto& p = popup<UISoldierUpLv>(UISoldierUpLv::kViewName, 1);
  // The price of level 2 (one 9001) is not held.
  p.pressUpgrade();
  EXPECT_TRUE(sent(tag::Soldier_LevelUpgrade).empty());
  // Now the price is held, so the refusal after the next press can come from the barracks alone.
  itemRow(1, 9001, 1);
  // The barracks fell between opening and pressing.
  barracks(1);
  // The popup was opened with a barracks that allowed the level. The press must look at the
  // present one, or a request bound to be refused would go out.
  p.pressUpgrade();
  EXPECT_TRUE(sent(tag::Soldier_LevelUpgrade).empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("兵营等级不足"), false));
  barracks(2);
  p.pressUpgrade();
  EXPECT_EQ(sent(tag::Soldier_LevelUpgrade), std::vector<std::string>{"1004[1101]"});
  // A refusal in the reply's text changes nothing.
  wire.serverSends(tag::Soldier_LevelUpgrade, "no");
  EXPECT_EQ(effect(), nullptr);
  // The refused reply left the popup open and usable, so the same button sends again.
  p.pressUpgrade();
  // Pushed before the reply, so that the effect finds level 3 in the record.
  soldierRow(1, 1101, 3);
  wire.serverSends(tag::Soldier_LevelUpgrade, "");
  UISoldierUpEffect* fx = effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->getLocalZOrder(), UISoldierUpEffect::kZOrder);
  frames(30);
  EXPECT_FALSE(onScene(p)) << "the popup closed";
  // Gains from level 2 to 3, the damage row minimum first.
  EXPECT_EQ(textOf(at(*fx, "soldierLv")), "3");
  // Level 3 less level 2: hp 140 - 120 = 20, defence 70 - 60 = 10, lowest damage 14 - 12 = 2 and
  // highest 21 - 18 = 3.
  EXPECT_EQ(attr(*fx, 1, "attrVal"), "生命 +20");
  EXPECT_EQ(attr(*fx, 3, "attrVal"), "防御 +10");
  EXPECT_EQ(attr(*fx, 4, "attrVal"), "伤害 +2-3");
}

TEST_F(SoldierUpgrade, TheStarPopupShowsTheNextStarsSkillAndLaysItsPriceLeftwards) {
  struct Case {
    double star;
    bool skill;
  } cases[] = {{0, true}, {1, false}};
  UISoldierUpStar* last = nullptr;
  for (const Case& c : cases) {
    soldierRow(1, 1150, 1, c.star);
    auto& p = popup<UISoldierUpStar>(UISoldierUpStar::kViewName, 1);
    // Keeps the popup of the last case, star 1. The first case is free and would have no price to
    // measure.
    last = &p;
    EXPECT_EQ(visible(at(p, "nodeSkill")), c.skill) << c.star;
    if (c.skill) {
      EXPECT_EQ(textOf(at(p, "skName")), "s101");
    }
    EXPECT_EQ(textOf(at(p, "labelStar")), core::formatNumber(c.star));
    EXPECT_EQ(textOf(at(p, "nextLabelStar")), core::formatNumber(c.star + 1));
    // The preview lights one star more than the kind has: one at star 0 and two at star 1.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(visible(at(p, "nextSoldierStar", i)), i <= c.star + 1) << i;
  }
  // Star 1 costs two records: the first stands rightmost, the caption left of both.
  engine::Node* holder = at(*last, "costNode");
  ASSERT_NE(holder, nullptr);
  std::vector<float> xs;
  for (const auto& child : holder->getChildren())
    if (child.get() != at(*last, "costLabel")) xs.push_back(child->getPosition().x);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_LT(xs[0], 0);
  EXPECT_LT(xs[1], xs[0]);
  EXPECT_EQ(at(*last, "costLabel")->getPosition().x, xs[1]);
}

TEST_F(SoldierUpgrade, AFreeStarUpSendsAtOnceAndTheEffectWaitsForClose) {
  soldierRow(1, 1150, 1, 0);
  auto& p = popup<UISoldierUpStar>(UISoldierUpStar::kViewName, 1);
  // No item row was written, yet the request goes out: an empty price counts as paid.
  p.pressUpgrade();
  EXPECT_EQ(sent(tag::Soldier_StarUpgrade), std::vector<std::string>{"1005[1150]"});
  soldierRow(1, 1150, 1, 1);
  wire.serverSends(tag::Soldier_StarUpgrade, "");
  UISoldierUpEffect* fx = effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(textOf(at(*fx, "soldierStar")), "1");
  EXPECT_EQ(textOf(at(*fx, "featDesc")), "s101") << "the reached star's skill";
  // The touch comes before any frame has passed, while the effect's animation is still short of
  // its close event, so it must have no result.
  tap(at(*fx, "touchNode"));
  EXPECT_TRUE(onScene(*fx)) << "touched before its close event";
  EXPECT_FALSE(fx->closable());
  // Long enough for the animation to reach that event, after which the same touch removes the
  // effect.
  frames(40);
  EXPECT_TRUE(fx->closable());
  tap(at(*fx, "touchNode"));
  EXPECT_FALSE(onScene(*fx));
}

TEST_F(SoldierUpgrade, AStarPriceNotHeldSendsNothing) {
  // The kind has a star price and no item row is written, so the press stops before the request.
  soldierRow(1, 1101, 1, 0);
  auto& p = popup<UISoldierUpStar>(UISoldierUpStar::kViewName, 1);
  p.pressUpgrade();
  EXPECT_TRUE(sent(tag::Soldier_StarUpgrade).empty());
}

TEST_F(SoldierUpgrade, AnEffectForAKindGoneClosesAtOnce) {
  // There is no row 42. The effect is still put on the scene and takes itself off within the next
  // frames, without a touch.
  UISoldierUpEffect::Show(*app_, 42, UISoldierUpEffect::LEVEL);
  ASSERT_NE(effect(), nullptr);
  frames(2);
  EXPECT_EQ(effect(), nullptr);
}

TEST_F(SoldierUpgrade, AReachedStarWithoutSkillLeavesTheEffectsSkillEmpty) {
  // Star 1 of this kind opens no skill, in contrast to 1150, so the description must be empty
  // while the star number is still filled in.
  soldierRow(1, 1101, 1, 1);
  UISoldierUpEffect::Show(*app_, 1, UISoldierUpEffect::STAR);
  UISoldierUpEffect* fx = effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(textOf(at(*fx, "featDesc")), "");
  EXPECT_EQ(textOf(at(*fx, "soldierStar")), "1");
  // The effect would stay until touched after its close event; the test does not wait for that and
  // takes it off by hand.
  fx->removeFromParent();
}

}  // namespace
