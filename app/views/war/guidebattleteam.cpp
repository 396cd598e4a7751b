/*
 * Builds one team's sprite and adds a win label, a retreat and a teleport to the inherited action
 * queue. doTeamVictory raises victoryAmt_, and updateCost copies it to keepWin_ and shows it, so
 * the two differ only while a win is yet to be drawn.
 */
#include "app/views/war/guidebattleteam.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/war/teamfigure.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_interval.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UIWarBattleTeamGuide::onCreate(core::Args args) {
  // Reduced to a bare sign, as it later multiplies distances: -3 becomes -1, while 0 or no
  // argument becomes 1.
  facing_ = core::arg(args, 0).numberOr(1) < 0 ? -1 : 1;
  team_ = core::arg(args, 1);
  if (const core::Value z = core::arg(args, 2); z.isTable())
    z.asTable().forEach([this](const core::Value& k, const core::Value& v) {
      if (k.isNumber()) posZ_[k.asNumber()] = core::clampWhole<int>(v, 0, {-10000, 10000});
    });
  loadSideLayout(facing_);
  show(bound(*this, "lyRwd"), false);
  // Stacks by list index; a team without a country gets the missing-id name.
  buildTeamFigure(*this, team_, facing_);
  setDefaultAnima("idle");
  victoryAmt_ = 0;
  show(bound(*this, "bgHpBar"), false);
}

void UIWarBattleTeamGuide::updateCost() {
  // Without this test each call would start the "keepWin" timeline over for an unchanged count.
  if (victoryAmt_ == keepWin_) return;
  keepWin_ = victoryAmt_;
  if (!(keepWin_ > 0)) return;
  if (engine::Node* label = bound(*this, "lbWinAmt")) {
    const core::Value v(keepWin_);
    app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
  }
  if (timeline_) timeline_->play("keepWin", false);
}

void UIWarBattleTeamGuide::doTeamBack(float) {
  turnBack(facing_);
  // Fade and walk run together. The minus sends an attacker (1) towards lower x and a defender
  // (-1) towards higher x.
  runAction(engine::Spawn::create({engine::FadeTo::create(kBackTime, 0),
                                   engine::MoveBy::create(kBackTime, {-kBack * static_cast<float>(facing_), 0})}));
}

void UIWarBattleTeamGuide::doTeamVictory(float time) {
  victoryAmt_ += 1;
  QueuedTeamSprite::doTeamVictory(time);
}

void UIWarBattleTeamGuide::doTeamTrans(float time, engine::Vec2 pos) {
  // The reference keeps the sprite alive until the callback has run. A showPos without an entry
  // leaves the z-order alone.
  core::Ref<UIWarBattleTeamGuide> keep(this);
  QueuedTeamSprite::doTeamTrans(time, pos, [keep] {
    const auto z = keep->posZ_.find(app::numberField(keep->team_, "showPos"));
    if (z != keep->posZ_.end()) keep->setLocalZOrder(z->second);
  });
}

void registerUIWarBattleTeamGuide() { app::registerView<UIWarBattleTeamGuide>(UIWarBattleTeamGuide::kViewName); }

}  // namespace war
