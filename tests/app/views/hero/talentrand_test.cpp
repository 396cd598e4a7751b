// Talent reroll: the talents by position into the slots, the drawn row and
// the second button set while a drawn talent waits, the price of the
// hero's quality, and the three requests each redrawing on success only.

#include <gtest/gtest.h>

#include "app/models/hero/logicglobaldef.hpp"
#include "app/views/hero/uiherotalentrand.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using heroview::UIHeroTalentRand;
namespace tag = native::MSG_TAG;

// Tests write talent rows, open the popup and play the server: they change the rows and then send
// the answer, since the popup is expected to redraw on the answer.
class TalentRand : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    writePng("icon/currency/gold.png");
    // These are the talent templates the tests place or draw. The table is static, so the entries
    // are put in before any popup looks them up.
    for (double id : {21, 22, 23, 24, 31})
      heroviewtest::SkillFiles::templates[id] =
          heroviewtest::table({{"id", Value(id)}, {"name", Value("t" + std::to_string(int(id)))}, {"icon", Value(0)}});
  }
  // As the scene holds the popup, it has to be removed here, while the base fixture's app is still
  // in place.
  void TearDown() override {
    frames(2);
    if (view) view->removeFromParent();
    view = nullptr;
    HeroViewFixture::TearDown();
  }
  // Hero 1 of template 103 (quality 3).
  UIHeroTalentRand& open(double gold) {
    row("player", 1, {{"gold", Value(gold)}});
    row("hero", 1, {{"tmplId", Value(103)}, {"level", Value(5)}});
    // The popup takes the merged hero info, not the bare record, so the hero row must be written
    // first.
    const Value a[] = {Value(), Value(app::MergeInfo(Value(data().GetPlayerData("hero", 1)), Value()))};
    core::Ref<app::ViewBase> v = app_->createView(UIHeroTalentRand::kViewName, core::Args(a, 2));
    scene_->addChild(v);
    view = dynamic_cast<UIHeroTalentRand*>(v.get());
    return *view;
  }
  // Calling this again with the same id rewrites the record, which is how the tests play a
  // server-side change. A randTmplId of 0 means that no drawn talent waits.
  void talent(double id, double pos, double tmplId, double randTmplId = 0) {
    row("herotalent", id,
        {{"heroId", Value(1)}, {"pos", Value(pos)}, {"tmplId", Value(tmplId)}, {"randTmplId", Value(randTmplId)}});
  }
  // Lists slots 1 to kSlots of the drawn or the current row. This name hides the base fixture's
  // shown(), so the tests have to write HeroViewFixture::shown to ask about a node.
  std::vector<Value> shown(bool drawn) const {
    std::vector<Value> out;
    for (int i = 1; i <= UIHeroTalentRand::kSlots; ++i) out.push_back(view->shownTalent(drawn, i));
    return out;
  }
  // Rerolls (907) and acknowledgements (908) go into one list, so their order relative to each
  // other can be checked as well.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& t : wire.trace)
      if (t.starts_with("sent 907[") || t.starts_with("sent 908[")) out.push_back(t.substr(5));
    return out;
  }
  testsupport::Wire wire;
  UIHeroTalentRand* view = nullptr;
};

TEST_F(TalentRand, PositionsOneTwoFourFillTheFirstThreeSlots) {
  // The rows arrive out of order and position 3 is missing. The talents are sorted by position and
  // packed, so position 4 ends up in slot 3.
  talent(3, 4, 23);
  talent(1, 1, 21);
  talent(2, 2, 22);
  auto& v = open(500);
  EXPECT_EQ(shown(false), (std::vector<Value>{Value(21), Value(22), Value(23)}));
  EXPECT_FALSE(v.pending());
  EXPECT_FALSE(HeroViewFixture::shown(v, "rowRand"));
  EXPECT_TRUE(HeroViewFixture::shown(v, "btSet1"));
  EXPECT_FALSE(HeroViewFixture::shown(v, "btSet2"));
}

TEST_F(TalentRand, NoRecordsLockEverySlotAndFewerLockTheRest) {
  // With no talent rows all three slots give an empty value, which is the locked state, yet the
  // reroll is still priced and 500 gold covers it.
  auto& v = open(500);
  EXPECT_EQ(shown(false), (std::vector<Value>{Value(), Value(), Value()}));
  EXPECT_FALSE(v.pending());
  EXPECT_FALSE(v.rerollGrey()) << "priced at the quality all the same";
}

TEST_F(TalentRand, APendingDrawShowsBothRowsAndADrawOfZeroShowsTheRandomFace) {
  // One record with a draw is enough to make the popup pending. In the drawn row 0 and an empty
  // value differ: the second talent exists without a draw, the third doesn't exist.
  talent(1, 1, 21, 31);
  talent(2, 2, 22, 0);
  auto& v = open(500);
  EXPECT_TRUE(v.pending());
  EXPECT_EQ(shown(true), (std::vector<Value>{Value(31), Value(0), Value()}));
  EXPECT_TRUE(HeroViewFixture::shown(v, "rowRand"));
  EXPECT_TRUE(HeroViewFixture::shown(v, "btSet2"));
  EXPECT_FALSE(HeroViewFixture::shown(v, "btSet1"));
}

TEST_F(TalentRand, RerollKeepAndDiscardRedrawOnSuccessOnly) {
  talent(1, 1, 21);
  auto& v = open(500);
  v.pressReroll();
  // The draw is already in the data when the refusal arrives. pending() must still be false, which
  // shows that the popup keeps its last drawn state and doesn't follow the records by itself.
  talent(1, 1, 21, 31);
  wire.serverSends(tag::Hero_TalendRand, "busy");
  EXPECT_FALSE(v.pending()) << "a refusal leaves the popup as it was";
  v.pressReroll();
  wire.serverSends(tag::Hero_TalendRand, "");
  EXPECT_TRUE(v.pending());
  v.pressReroll();  // offered again while a draw waits
  wire.serverSends(tag::Hero_TalendRand, "");
  v.pressAck(true);
  // Keeping the draw is played as the server would store it: 31 becomes the talent and the draw
  // goes back to 0.
  talent(1, 1, 31, 0);
  wire.serverSends(tag::Hero_TalendRandAck, "");
  EXPECT_FALSE(v.pending());
  EXPECT_EQ(shown(false)[0], Value(31));
  // The second argument of 908 tells the two choices apart: 1 keeps the drawn talent, 0 discards
  // it.
  v.pressAck(false);
  // The three rerolls are the refused one, the one that brought the draw, and the one pressed
  // while it waited.
  EXPECT_EQ(sent(), (std::vector<std::string>{"907[1]", "907[1]", "907[1]", "908[1,1]", "908[1,0]"}));
}

TEST_F(TalentRand, ShortPremiumCurrencyGreysAndSendsNothing) {
  // Template 103 has quality 3, so this is the price the popup uses. One less is the highest whole
  // balance that still falls short.
  const double price = *hero::LogicGlobalDef::HeroTalendRandCost(3);
  auto& v = open(price - 1);
  EXPECT_TRUE(v.rerollGrey());
  EXPECT_TRUE(HeroViewFixture::shown(v, "btRand1")) << "grey, still there";
  v.pressReroll();
  EXPECT_TRUE(sent().empty());
  ASSERT_EQ(views.opened.size(), 1u);
  // The press opens the lack-of-money alert in place of the request.
  EXPECT_EQ(views.opened[0].name, "base.view.uialertlackofmoney");
}

TEST_F(TalentRand, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // One picture covers three kinds of slot: two different drawn talents and a talent whose draw is
  // 0.
  talent(1, 1, 21, 31);
  talent(2, 2, 22, 24);
  talent(3, 3, 23, 0);
  auto& v = open(5);
  v.setPosition({568, 320});  // where a popup opens: the middle of the screen
  frames(30);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "talent_reroll.png"), v)) << "the reroll popup";
}

TEST(TalentRandCost, EveryHeroQualityHasAPriceAndNothingElseDoes) {
  for (double q : {1, 2, 3, 4, 5, 6}) EXPECT_TRUE(hero::LogicGlobalDef::HeroTalendRandCost(q)) << q;
  // The price needs an exact quality: 2.5 lies inside the range of 1 to 6 and still has none, and
  // it is not rounded.
  for (double q : {0.0, 7.0, 2.5, -1.0}) EXPECT_FALSE(hero::LogicGlobalDef::HeroTalendRandCost(q)) << q;
}

}  // namespace
