// The garrison views no scene creates, driven in a host: the pre-battle
// team sprite drawn from an enemy team record (its hero stand-in, the
// mirroring of a defender, nothing of star, tag or colours, the player
// team hint at the left edge).

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/views/war/uiwarbattleteambefore.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
namespace portrait = app::PortraitUtil;

// "campaignmap.hintplayerteam" (built elsewhere): what it was made with and
// where it was shown.
struct TeamHintStandIn final : app::ViewBase {
  TeamHintStandIn(app::MyApp& app, std::string name, core::Args args)
      : ViewBase(app, std::move(name), args), made(args.begin(), args.end()) {}
  std::string_view typeName() const override { return "TeamHintStandIn"; }
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "ShowHint") return ViewBase::call(m, a);
    shown.push_back({made, core::arg(a, 0)});
    return {};
  }
  std::vector<core::Value> made;
  struct Shown {
    std::vector<core::Value> args;
    core::Value at;
  };
  static inline std::vector<Shown> shown;
};

class DefenderViews : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    combatteam::registerCombatTeamModels();
    s.view<TeamHintStandIn>(war::UIWarBattleTeamBefore::kHintView);
    TeamHintStandIn::shown.clear();
  }
  war::UIWarBattleTeamBefore& sprite(double side, double tmplId) {
    const Value args[] = {Value(side), Value(tmplId), Value(), Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleTeamBefore::kViewName, core::Args(args, 4));
    scene_->addChild(v);
    v->setPosition({568, 320});
    frames(2);
    return *dynamic_cast<war::UIWarBattleTeamBefore*>(v.get());
  }
};

TEST_F(DefenderViews, ThePreBattleSpriteByItsSide) {
  for (const double side : {1.0, -1.0}) {
    war::UIWarBattleTeamBefore& s = sprite(side, 120011);
    EXPECT_EQ(s.heroSkPath, "skeleton/hero/0") << "the template's hero has no skeleton of its own";
    EXPECT_EQ(bound(s, "ndIcon")->getScaleX() < 0, side < 0) << side;
    for (engine::Node* slot : app::nodebits::boundList(s, "ndSoldier")) {
      if (slot && portrait::SkeletonPath(slot)) {
        EXPECT_EQ(slot->getScaleX() < 0, side < 0) << side;
      }
    }
    EXPECT_EQ(portrait::SkeletonPath(bound(s, "ndSoldier", 1)).has_value(), true) << "stacks stand by position";
    EXPECT_EQ(text(bound(s, "lbHeroName")), "卡珊");
    for (const char* n : {"imgStar", "lbStar", "lbcityName", "bgHpBar"}) EXPECT_FALSE(shown(bound(s, n))) << n;
    EXPECT_EQ(s.defaultAnima(), "idle");
    EXPECT_EQ(portrait::SkeletonName(bound(s, "ndIcon")), "idle");
    s.removeFromParent();
  }
  testsupport::clearLog();
}

TEST_F(DefenderViews, ThePreBattleSpritesHintAtTheLeftEdge) {
  war::UIWarBattleTeamBefore& s = sprite(-1, 120011);
  s.setDefaultAnima("attack");
  s.turnToDefault();
  EXPECT_EQ(portrait::SkeletonName(bound(s, "ndIcon")), "attack");
  engine::Node* bg = bound(s, "lyBg");
  testsupport::tapMiddle(*bg);
  ASSERT_EQ(TeamHintStandIn::shown.size(), 1u);
  const auto& hint = TeamHintStandIn::shown[0];
  ASSERT_EQ(hint.args.size(), 3u);
  EXPECT_EQ(app::textField(hint.args[0], "name"), "卡珊");
  EXPECT_EQ(app::numberField(hint.args[0], "level"), 4);
  EXPECT_EQ(app::numberField(hint.args[0], "countryId"), 0);
  EXPECT_EQ(core::toDisplayText(hint.args[2]), "npc");
  const Value first = hint.args[1].asTable().get(Value(1));
  EXPECT_EQ(app::numberField(first, "heroTmplId"), 321);
  const Value third = app::recordField(first, "npcteamsoldier").asTable().get(Value(3));
  EXPECT_EQ(app::numberField(third, "amount"), 15);
  EXPECT_EQ(app::numberField(third, "pos"), 3);
  const engine::Vec2 edge = bg->convertToWorldSpace({0, bg->getContentSize().height / 2});
  EXPECT_EQ(app::numberField(hint.at, "x"), edge.x);
  EXPECT_EQ(app::numberField(hint.at, "y"), edge.y);
  testsupport::clearLog();
}

}  // namespace
