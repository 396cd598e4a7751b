/*
 * Keeps one hero head and one soldier cell per holder node, in two maps keyed by the node's
 * address. The first request creates, scales and attaches the widget; later ones find it again.
 * cell creates on demand, while made only looks up, so touch code can ask without adding widgets.
 * The static methods place the soldier tooltip beside a cell.
 */
#include "app/views/combat/prepare/teamwidgets.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

namespace {
constexpr float kHeadScale = 0.5f;
constexpr float kCellScale = 0.6f;
}  // namespace

void TeamWidgets::head(engine::Node* holder, const core::Value& hero, bool showAdd) {
  if (!holder) return;
  // If creation fails, the entry stays null and the next call tries again.
  core::Ref<app::ViewBase>& h = heads_[holder];
  if (!h) {
    h = owner_.getApp().createView("hero.uiherohead");
    if (!h) return;
    h->setScale(kHeadScale);
    holder->addChild(h);
  }
  h->invoke("Update", hero, core::Value(), false, false, showAdd, false, false, false);
}

soldier::UITeamSoldier* TeamWidgets::cell(engine::Node* holder) {
  if (!holder) return nullptr;
  core::Ref<soldier::UITeamSoldier>& c = cells_[holder];
  if (!c) {
    core::Ref<app::ViewBase> v = owner_.getApp().createView(soldier::UITeamSoldier::kViewName);
    c = core::Ref<soldier::UITeamSoldier>(dynamic_cast<soldier::UITeamSoldier*>(v.get()));
    if (!c) return nullptr;
    c->setScale(kCellScale);
    holder->addChild(c);
  }
  return c.get();
}

soldier::UITeamSoldier* TeamWidgets::made(engine::Node* holder) const {
  auto it = cells_.find(holder);
  return it == cells_.end() ? nullptr : it->second.get();
}

engine::Vec2 TeamWidgets::rightEdge(soldier::UITeamSoldier& cell) {
  engine::Node* area = cell.GetTouchNode();
  if (!area) area = &cell;
  const engine::Size s = area->getContentSize();
  // The point is in the area's own space, so scaling of the cell and its parents is included by
  // the conversion.
  return area->convertToWorldSpace({s.width, s.height / 2});
}

void TeamWidgets::hintRight(soldier::UITeamSoldier& cell, core::Args args) {
  if (!app::hasService<app::SceneViews>()) return;
  const engine::Vec2 p = rightEdge(cell);
  app::sceneViews().showHint(kHintSoldier, args, p.x, p.y, kHintRight, std::nullopt);
}

}  // namespace combatprepare
