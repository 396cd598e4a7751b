// The war screens' small HUDs: labels that change with the whole second,
// the watch HUD's faces and the war HUD's taken-over model nodes.

#include "app/controls/component/portraitutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/combat/hud/uicombattiny.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/combat/hud/hud_fixture.hpp"

namespace hudtest {
namespace {

using combatview::UICombatTiny;

class UICombatTinyTest : public HudFixture {
 protected:
  // One stack of ten soldiers at place 1, a hero and one weapon. The hero made with 4 and 3 is the
  // one later seen with the ring "quality4" and three stars, and the weapon's resid of 0 is what
  // leads to the key "skeleton/weapon/0". A null playerName leaves heroName out of the hero record
  // altogether, which is not the same as an empty name.
  static core::Value armed(const char* playerName = nullptr) {
    core::Value h = hero(4, 3, "将军");
    if (playerName) h.asTable().set("heroName", core::Value(playerName));
    core::Value t = teamInfo({{.count = 10, .initpos = 1}}, h);
    t.asTable().set(
        "weapons",
        list({core::Table::map({{core::Value("pos"), core::Value(1)}, {core::Value("resid"), core::Value(0)}})}));
    return t;
  }
  std::string text(std::string_view name) {
    auto* t = dynamic_cast<engine::ui::Text*>(node(name));
    return t ? t->getString() : "<none>";
  }
  // The cast is to a reference, so a view of another class throws std::bad_cast here and the test
  // does not go on with a null pointer.
  UICombatTiny& tiny(const char* name) { return dynamic_cast<UICombatTiny&>(hud(name)); }
};

// Of 90 s the HUD shows 01 : 30 at logic time 0 and still at 0.5, with 89.5 s left. At 1.2 one
// whole second has gone and it shows 01 : 29. The round label waits for the same moment: round 2
// is set before the frame at 0.5 but is read only at 1.2.
TEST_F(UICombatTinyTest, LabelsChangeOnlyWithTheWholeSecond) {
  Battle& b = battle({armed()}, {armed()});
  b.field.m_fMaxTime = 90;
  tiny(UICombatTiny::kWatchView);
  frames(1);
  EXPECT_EQ(text("lbTime"), "01 : 30");
  EXPECT_EQ(text("lbRound"), "第1回合");
  b.field.m_nCurRound = 2;
  b.field.m_fCombatLogicTime = 0.5;
  frames(1);
  EXPECT_EQ(text("lbTime"), "01 : 30");
  EXPECT_EQ(text("lbRound"), "第1回合");
  b.field.m_fCombatLogicTime = 1.2;
  frames(1);
  EXPECT_EQ(text("lbTime"), "01 : 29");
  EXPECT_EQ(text("lbRound"), "第2回合");
  EXPECT_TRUE(node("lbRound")->isVisible());
  // A new battle on the same scene shows on the next frame.
  Battle next(true);
  next.armies({armed()}, {armed()});
  next.field.m_fMaxTime = 30;
  // The empty deleter makes this a pointer that does not own: next lives on the stack and must not
  // be deleted through it.
  host_->shown = std::shared_ptr<CombatField>(&next.field, [](CombatField*) {});
  frames(1);
  EXPECT_EQ(text("lbTime"), "00 : 30");
  // next ends with this body, before the fixture is torn down, so the HUD goes first and does not
  // outlive the battle it shows.
  hud_->removeFromParent();
  hud_ = nullptr;
}

TEST_F(UICombatTinyTest, TheWatchHudDrawsFacesAndPlayerNames) {
  // Only the attacker has a player name, so one battle covers both the filled label and the one
  // left alone.
  battle({armed("甲方")}, {armed()});
  UICombatTiny& h = tiny(UICombatTiny::kWatchView);
  EXPECT_FALSE(h.isWar());
  engine::Node* atk = node("heroInfo", 1);
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*atk, "lbName"))->getString(), "将军");
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*atk, "lbPlayerName"))->getString(), "甲方");
  // Without a name the label keeps its text.
  EXPECT_EQ(
      dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*node("heroInfo", 2), "lbPlayerName"))->getString(), "");
  // The hero's three stars light nodes 1 to 3, while 4 and 5 stay hidden.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(app::ViewUtil::BoundNode(*atk, "ndStar", i)->isVisible(), i <= 3) << i;
  EXPECT_EQ(app::PortraitUtil::PortraitName(app::ViewUtil::BoundNode(*atk, "ndIcon")), "icon/hero1/1.png");
  engine::Node* model = node("ndAtkHero");
  ASSERT_NE(model->getChildByName("heroNode"), nullptr);
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(model->getChildByName("heroNode")), "skeleton/hero/0");
  EXPECT_EQ(app::PortraitUtil::SkeletonName(model->getChildByName("ringNode")), "quality4");
}

TEST_F(UICombatTinyTest, TheWarHudTakesOverTheWarViewsNodes) {
  battle({armed()}, {armed()});
  // The test holds its own reference to each node it lends out, so the pointers compared below
  // stay valid while the HUD moves the nodes to new parents.
  core::Ref<engine::Node> warView = engine::Node::create();
  host_->addChild(warView);
  core::Ref<engine::Node> theirHero = engine::Node::create();
  // The mirroring, the offset and the weapon's half scale differ from the defaults on purpose: the
  // hero must come back to scale 1 at the origin, while the weapon must keep its 0.5.
  theirHero->setScaleX(-1);
  theirHero->setPosition({300, 120});
  core::Ref<engine::Node> theirWeapon = engine::Node::create();
  theirWeapon->setScale(0.5f);
  warView->addChild(theirHero);
  warView->addChild(theirWeapon);
  host_->withOuts = true;
  // Only side 0, the attacker, lends nodes, each under its skeleton path. The defender has none to
  // take and must make its own.
  host_->outs[0]["skeleton/hero/0"] = theirHero;
  host_->outs[0]["skeleton/weapon/0"] = theirWeapon;
  UICombatTiny& h = tiny(UICombatTiny::kWarView);
  EXPECT_TRUE(h.isWar());
  // Attacker: the war view's nodes, unmirrored at the model node's origin
  // and in the weapon icon's place.
  EXPECT_EQ(theirHero->getParent(), node("ndAtkHero"));
  EXPECT_EQ(theirHero->getName(), "heroNode");
  EXPECT_EQ(theirHero->getScaleX(), 1);
  EXPECT_EQ(theirHero->getPosition().x, 0);
  EXPECT_EQ(theirHero->getPosition().y, 0);
  engine::Node* weapon = node("ndAtkWeapon", 1);
  EXPECT_EQ(app::ViewUtil::BoundNode(*weapon, "ndIcon"), theirWeapon.get());
  EXPECT_EQ(theirWeapon->getParent(), weapon);
  EXPECT_EQ(theirWeapon->getScaleX(), 0.5f);
  EXPECT_EQ(weapon->getChildrenCount(), 2u);  // the taken node and ndMsg
  // Defender: nodes of the view's own.
  engine::Node* own = node("ndDefHero")->getChildByName("heroNode");
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, theirHero.get());
  // A later refresh keeps them.
  h.Update();
  // The same pointers as before the refresh: a HUD that built its models anew on each update would
  // lose the nodes it took over.
  EXPECT_EQ(app::ViewUtil::BoundNode(*weapon, "ndIcon"), theirWeapon.get());
  EXPECT_EQ(node("ndAtkHero")->getChildByName("heroNode"), theirHero.get());
  // The faces stay as laid out.
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*node("heroInfo", 1), "lbName"))->getString(), "");
}

TEST_F(UICombatTinyTest, SkillClicksOpenLevelOneWithoutTheMarker) {
  for (const char* view : {UICombatTiny::kWatchView, UICombatTiny::kWarView}) {
    SCOPED_TRACE(view);
    // Each pass makes its battle by hand, because the skill must be in the battle's templates
    // before a team can refer to it. The previous pass has removed its HUD by now, so no HUD is
    // left on the battle being replaced.
    battle_ = std::make_unique<Battle>(true);
    Battle& b = *battle_;
    const auto skill = b.templates->addSkill(
        330,
        "{id = 330, type = 0, useprob = 10000, anilength = 700, icon = 7, quality = 2, name = \"落雷\","
        " desc = \"伤害${lv*5}\", target = {type = 1}}");
    b.armies({teamInfo({{.count = 10, .initpos = 1}}, hero(3, 2, "将军", {skillEntry(skill, 4)}))}, {armed()});
    b.field.PrepareCombat();
    host_->shown = std::shared_ptr<CombatField>(&b.field, [](CombatField*) {});
    UICombatTiny& h = tiny(view);
    engine::Node* skillNode = app::ViewUtil::BoundNode(*node("heroInfo", 1), "nodeSkill", 1);
    ASSERT_TRUE(skillNode->isVisible());
    testsupport::tapMiddle(*skillNode);
    frames(1);
    app::ViewBase* hint = openHint();
    ASSERT_NE(hint, nullptr);
    // The description is worked out for level one: 1 * 5 gives 5. The entry was made with 4, which
    // would have given 20.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*hint, "labelSkillDesc"))->getString(), "伤害5");
    EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "lbActive")->isVisible());
    app::HintBase::CloseHint();
    // The use effect sits on the skill's icon.
    h.PlayHeroSkillUseEffect(0, false, 1);
    // The effect was just added to the skill node, so it is the last child.
    engine::Node* last = skillNode->getChildren().back().get();
    EXPECT_EQ(last->getPosition().x, app::ViewUtil::BoundNode(*skillNode, "ndIcon")->getPosition().x);
    frames(30);
    hud_->removeFromParent();
    hud_ = nullptr;
  }
}

}  // namespace
}  // namespace hudtest
