// The soldier sprite: speeds through battle-speed changes, loop effects
// shared by buffs, the reveal's timing, blinking, facing, the star row,
// dimming, and letting go of its stack when it leaves the scene.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/views/combat/combatview_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace combatviewtest {
namespace {

using combatview::SoldierSprite;

class SoldierSpriteTest : public CombatViewFixture {};

TEST_F(SoldierSpriteTest, SpeedsFollowTheBattleSpeedOnce) {
  SoldierSprite& s = sprite();
  ASSERT_NE(s.skeleton(), nullptr);
  s.SetTimeScale(2);
  s.PlayAnimation("attack", false, 3);
  EXPECT_FLOAT_EQ(s.skeleton()->getTimeScale(), 6);
  s.PlayLoopEffect(7, 1, 500);
  s.PlayEffect(combatview::EffectId(std::string("combatappear")), 1);
  ASSERT_NE(s.loopEffect(7), nullptr);
  EXPECT_FLOAT_EQ(s.loopEffect(7)->getTimeScale(), 2);  // started at the battle speed, not twice it
  s.SetTimeScale(4);
  EXPECT_FLOAT_EQ(s.skeleton()->getTimeScale(), 12);
  for (const auto& fx : s.effectHolder()->getChildren())
    EXPECT_FLOAT_EQ(dynamic_cast<engine::skeleton::SkeletonNode&>(*fx).getTimeScale(), 4);
  s.SetTimeScale(2);
  s.SetTimeScale(1);
  EXPECT_FLOAT_EQ(s.skeleton()->getTimeScale(), 3);
  EXPECT_FLOAT_EQ(s.loopEffect(7)->getTimeScale(), 1);
}

TEST_F(SoldierSpriteTest, LoopEffectsAreSharedByTheirBuffs) {
  SoldierSprite& s = sprite();
  s.PlayLoopEffect(7, 1, 500);
  engine::skeleton::SkeletonNode* running = s.loopEffect(7);
  s.PlayLoopEffect(7, 2, 501);
  s.PlayLoopEffect(7, 1, 501);
  EXPECT_EQ(s.loopEffect(7), running);
  EXPECT_EQ(s.effectHolder()->getChildrenCount(), 1u);
  EXPECT_EQ(s.loopBuffs(7), (std::set<double>{500, 501}));
  s.StopLoopEffect(7, 999);  // never held it
  s.StopLoopEffect(8, 500);  // not playing
  s.StopLoopEffect(7, 500);
  EXPECT_EQ(s.loopEffect(7), running);
  s.StopLoopEffect(7, 501);
  EXPECT_EQ(s.loopEffect(7), nullptr);
  EXPECT_EQ(s.effectHolder()->getChildrenCount(), 0u);
}

// The appear effect at 0.3 s; the skeleton, the bar and the callback at
// 1 s; a sprite already revealed calls back on the next frame only.
TEST_F(SoldierSpriteTest, RevealTimes) {
  combat::CombatSoldier& unit = stack();
  SoldierSprite& s = sprite(&unit);
  int called = 0;
  s.ShowSkeleton(true, [&] { ++called; });
  EXPECT_EQ(s.m_nStatus, SoldierSprite::SKELETON);
  frames(17);  // 0.283 s
  EXPECT_EQ(s.effectHolder()->getChildrenCount(), 0u);
  frames(2);
  EXPECT_EQ(s.effectHolder()->getChildrenCount(), 1u);
  frames(40);  // 0.983 s
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(s.bar()->isVisible());
  frames(2);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(s.bar()->isVisible());
  EXPECT_EQ(s.skeletonHolder()->getOpacity(), 255);
  EXPECT_FALSE(s.icon()->isVisible());

  s.ShowSkeleton(true, [&] { ++called; });
  EXPECT_EQ(called, 1);
  frames(1);
  EXPECT_EQ(called, 2);
  s.ShowSkeleton(false, [&] { ++called; });
  frames(5);
  EXPECT_EQ(called, 2);
}

// A second start is the same blink, so one stop ends it.
TEST_F(SoldierSpriteTest, BlinkStartsOnce) {
  SoldierSprite& s = sprite();
  s.StopBlink();
  EXPECT_EQ(s.icon()->getOpacity(), 255);
  s.StartBlink();
  s.StartBlink();
  EXPECT_EQ(s.icon()->getNumberOfRunningActions(), 1u);
  frames(15);
  EXPECT_LT(s.icon()->getOpacity(), 255);
  s.StopBlink();
  frames(15);
  EXPECT_EQ(s.icon()->getOpacity(), 255);
  EXPECT_EQ(s.icon()->getActionByTag(SoldierSprite::kBlinkTag), nullptr);
}

TEST_F(SoldierSpriteTest, FacingMirrorsTheFigureOnly) {
  SoldierSprite& s = sprite();
  const engine::Vec2 barAt = s.bar()->getPosition();
  for (auto [dx, sx] : {std::pair{0.0, -1.0f}, {0.5, 1.0f}, {-3.0, -1.0f}}) {
    s.SetDirection(dx);
    EXPECT_EQ(s.skeletonHolder()->getScaleX(), sx) << dx;
    EXPECT_EQ(s.effectHolder()->getScaleX(), sx) << dx;
    EXPECT_EQ(s.icon()->findChild("lbCount")->getScaleX(), 1) << dx;
  }
  EXPECT_EQ(s.bar()->getPosition(), barAt);
  EXPECT_GT(barAt.y, 0);  // at the skeleton's anchor_hpbar
}

// Effects stand at the anchor bone; without a skeleton or that bone, at
// the origin.
TEST_F(SoldierSpriteTest, EffectPlacement) {
  SoldierSprite& s = sprite();
  s.PlayEffect(combatview::EffectId(std::string("combatappear")), 1);
  s.PlayEffect(combatview::EffectId(std::string("combatappear")), 9);
  ASSERT_EQ(s.effectHolder()->getChildrenCount(), 2u);
  EXPECT_GT(s.effectHolder()->getChildren()[0]->getPosition().y, 0);
  EXPECT_EQ(s.effectHolder()->getChildren()[1]->getPosition(), (engine::Vec2{0, 0}));
  SoldierSprite& bare = sprite(nullptr, 0);
  EXPECT_EQ(bare.skeleton(), nullptr);
  bare.PlayEffect(combatview::EffectId(std::string("combatappear")), 1);
  ASSERT_EQ(bare.effectHolder()->getChildrenCount(), 1u);
  EXPECT_EQ(bare.effectHolder()->getChildren()[0]->getPosition(), (engine::Vec2{0, 0}));
  bare.PlayAnimation("idle", true, 1);  // nothing to play
  frames(60);                           // one-shot effects go after their animation
  EXPECT_EQ(s.effectHolder()->getChildrenCount(), 0u);
}

TEST_F(SoldierSpriteTest, StarsAndCountOnTheHeadIcon) {
  for (double stars : {0.0, 2.0}) {
    combat::CombatSoldier& unit = stack(37, stars);
    SoldierSprite& s = sprite(&unit);
    engine::Node* row = s.icon()->findChild("ndStar");
    EXPECT_EQ(row->isVisible(), stars > 0);
    EXPECT_EQ(dynamic_cast<engine::ui::Text&>(*s.icon()->findChild("lbCount")).getString(), "37");
    if (stars == 0) continue;
    EXPECT_TRUE(row->findChild("imgStar_2")->isVisible());
    EXPECT_FALSE(row->findChild("imgStar_3")->isVisible());
  }
}

// The soldier model over the game's files and a soldier kind 101 whose
// level 1 carries the sub-level given.
class LevelTagApp {
 public:
  explicit LevelTagApp(double subLevel) {
    const std::string kind =
        "{tmplid = 101, race = 1, type = 1, attrId = 1, skills = {[-1] = {skId = 21010}}, upgradelevel = {[1] = "
        "{lvTag = 3, lvSubTag = " +
        core::formatNumber(subLevel) + "}}}";
    playerdata::registerPlayerDataMgr();
    skill::registerSkillModels();
    standIns_.manager(soldier::SoldierManager::kKey, [kind](app::MyApp& app, const std::string& key) {
      soldier::SoldierManager::Options o;
      o.reader = [kind, game = app::gameFileReader()](std::string_view name) -> std::optional<std::string> {
        return name == "config/soldiers/101" ? std::optional<std::string>(kind) : game(name);
      };
      return core::Ref<app::ManagerBase>(new soldier::SoldierManager(app, key, std::move(o)));
    });
    app_ = app::MyApp::create();
    app_->manager<playerdata::PlayerDataMgr>()->setDataStruct(
        native::playerdata::parseSchema(testsupport::shippedSchema(), "structs.json"));
  }
  ~LevelTagApp() { testsupport::dropApp(app_); }

 private:
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
};

TEST_F(SoldierSpriteTest, TheLevelTagComesFromTheSoldierModel) {
  {
    SoldierSprite& s = sprite(&stack());  // no app: nothing asked, nothing breaks
    EXPECT_EQ(s.icon()->findChild("lbSubLevel")->isVisible(), true) << "as laid out";
  }
  for (double sub : {0.0, 2.0}) {
    SCOPED_TRACE(sub);
    LevelTagApp app(sub);
    SoldierSprite& s = sprite(&stack());
    engine::Node* level = s.icon()->findChild("lbLevel");
    engine::Node* subLabel = s.icon()->findChild("lbSubLevel");
    EXPECT_EQ(subLabel->isVisible(), sub > 0) << "the sub-level shows only above 0";
    if (sub > 0) {
      EXPECT_EQ(subLabel->getPosition().x, level->getContentSize().width) << "right after the level";
    }
    s.removeFromParent();
  }
}

TEST_F(SoldierSpriteTest, DimmingReachesEveryPart) {
  combat::CombatSoldier& unit = stack();
  SoldierSprite& s = sprite(&unit);
  s.ShowSkeleton(false);
  s.setOpacity(160);
  frames(1);
  EXPECT_EQ(s.skeletonHolder()->getDisplayedOpacity(), 160);
  EXPECT_EQ(s.bar()->getDisplayedOpacity(), 160);
  EXPECT_EQ(s.effectHolder()->getDisplayedOpacity(), 160);
}

// Leaving the scene while bound unbinds both ways: no sink call can reach
// a removed sprite.
TEST_F(SoldierSpriteTest, CleanupLetsGoOfTheStack) {
  combat::CombatSoldier& unit = stack();
  SoldierSprite& s = sprite(&unit);
  ASSERT_EQ(unit.m_sprSoldier, &s);
  s.removeFromParent();
  EXPECT_EQ(unit.m_sprSoldier, nullptr);
  EXPECT_EQ(s.m_tSoldier, nullptr);
}

}  // namespace
}  // namespace combatviewtest

namespace combatviewtest {
namespace {

// A tap on the stack's own tile while its head icon shows opens the
// tooltip beside the icon, on the side away from the enemy; a move past
// 5 points is a drag, not a tap.
TEST_F(SoldierSpriteTest, TapOpensTheTooltip) {
  combat::fieldtest::Battle b;
  b.armies({combat::fieldtest::teamInfo({{}})}, {combat::fieldtest::teamInfo({{}})});
  b.field.PrepareCombat();
  struct Case {
    bool defending;
    float move;
    bool opens;
  } cases[] = {{false, 5, true}, {false, 6, false}, {true, 0, true}};
  for (const Case& c : cases) {
    combat::CombatSoldier& unit = b.stack(c.defending, 0);
    ASSERT_NE(unit.tile, nullptr);
    SoldierSprite& s = sprite(&unit);
    const combat::Point at = combat::HexLib::hex_to_pixel(b.field.m_tMap->m_Layout, unit.tile->m_tCoord);
    s.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    std::vector<float> opened;
    s.openTip = [&](combat::CombatSoldier& who, engine::Vec2 p) {
      EXPECT_EQ(&who, &unit);
      opened.push_back(p.x - static_cast<float>(at.x));
    };
    const engine::Vec2 press{static_cast<float>(at.x), static_cast<float>(at.y)};
    ASSERT_TRUE(s.TouchBegan(press));
    s.TouchMoved({press.x + c.move, press.y});
    s.TouchEnded();
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.move;
    if (c.opens) {
      EXPECT_EQ(opened[0], c.defending ? -38 : 38);  // half the icon's background
    }
    EXPECT_FALSE(s.TouchBegan({press.x + 200, press.y}));  // another tile
    s.ShowSkeleton(false);
    EXPECT_FALSE(s.TouchBegan(press));  // revealed: no tooltip
    unit.DetachView();
  }
  EXPECT_FALSE(sprite().TouchBegan({0, 0}));  // unbound
}

// A slide takes 10/60 s and then asks the battle scene to re-sort; a jump
// asks nothing.
TEST_F(SoldierSpriteTest, SlidesAskTheSceneToResort) {
  combat::fieldtest::Battle b(true);
  b.armies({combat::fieldtest::teamInfo({{}})}, {combat::fieldtest::teamInfo({{}})});
  b.field.PrepareCombat();
  combat::fieldtest::FakeScene scene;
  b.field.AttachWithView(&scene);
  scene.calls.clear();
  SoldierSprite& s = sprite(&b.stack(false, 0));
  s.SetPosition({300, 200}, false);
  EXPECT_EQ(s.getPosition(), (engine::Vec2{300, 200}));
  s.SetPosition({360, 200}, true);
  frames(9);
  EXPECT_TRUE(scene.calls.empty());
  frames(2);
  EXPECT_EQ(s.getPosition(), (engine::Vec2{360, 200}));
  EXPECT_EQ(scene.calls, std::vector<std::string>{"resort"});
  b.stack(false, 0).DetachView();
  b.field.AttachWithView(nullptr);
}

}  // namespace
}  // namespace combatviewtest
