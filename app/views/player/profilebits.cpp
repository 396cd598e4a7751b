/*
 * Draws a player record into whichever profile view is passed in, finding the nodes by their bound
 * names. The functions hold no state of their own and can be called in any order. drawFlag leaves
 * its widget in the view and finds it again on the next call, while wireHints leaves a click
 * handler that keeps the record it was given.
 */
#include "app/views/player/profilebits.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/player/expline.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/format.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {

using namespace app::nodebits;

void drawLevel(app::MyApp& app, engine::Node& view, const core::Value& record) {
  const double level = app::numberField(record, "level");
  setText(bound(view, "lbPlayerName"), app::textField(record, "name"));
  const core::Value lv(level);
  setFormat(bound(view, "lbPlayerLevel"), core::Args(&lv, 1));
  // The level table may be unavailable; expLineOf then gets no maximum, and the bar and numbers
  // are still drawn from the line it returns.
  auto players = app.managerIfAny<PlayerMgr>();
  const ExpLine line =
      expLineOf(app::numberField(record, "exp"), players ? players->GetLevelMaxExp(level) : std::nullopt);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(view, "playerExpBar")))
    bar->setPercent(static_cast<float>(line.percent));
  const core::Value numbers[] = {core::Value(line.exp), core::Value(line.max)};
  setFormat(bound(view, "lbPlayerExp"), core::Args(numbers, 2));
}

void drawFlag(app::MyApp& app, engine::Node& view, const core::Value& flag, const core::Value& colour,
              const core::Value& emblem) {
  engine::Node* holder = bound(view, "ndGuildFlag");
  if (!holder) return;
  auto* widget = dynamic_cast<alliance::UIFlag*>(holder->getChildByName(alliance::UIFlag::kViewName));
  if (!widget) {
    // Asked before creating, so a catalog without the flag view leaves the holder empty.
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + alliance::UIFlag::kViewName)) return;
    core::Ref<app::ViewBase> made = app.createView(alliance::UIFlag::kViewName);
    widget = dynamic_cast<alliance::UIFlag*>(made.get());
    if (!widget) return;
    // The name is what the lookup above searches for; without it, every call would add another
    // widget to the holder.
    widget->setName(alliance::UIFlag::kViewName);
    holder->addChild(made);
  }
  widget->onUpdate(holder->getContentSize(), flag, colour, emblem);
}

// Rows and values pair up by index, and the shorter of the two ends the loop: with three rows the
// fourth value is not drawn. A null row is skipped without shifting the others.
void drawAttrs(engine::Node& view, const std::array<double, 4>& values) {
  const std::vector<engine::Node*> rows = boundList(view, "heroAttr");
  for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
    if (rows[i]) setText(bound(*rows[i], "attrVal"), core::formatNumber(values[i]));
}

void wireHints(engine::Node& view, const core::Value& record) {
  if (auto* attr = dynamic_cast<engine::ui::Widget*>(bound(view, "btAttrSchoolHint")))
    app::BaseUtil::SetHintString(attr, kAttrHint, attr, app::HintBase::UP);
  engine::Node* exp = bound(view, "btPlayerExpHint");
  // The record is captured by value, so a press shows the one given at wiring, even if the
  // caller's variable has since been assigned another.
  onClick(exp, [exp, record] {
    // From the middle of the button's lower edge, downward.
    const engine::Size size = exp->getContentSize();
    const engine::Vec2 at = exp->convertToWorldSpace({size.width / 2, 0});
    app::sceneViews().showHint(kExpHintView, core::Args(&record, 1), at.x, at.y, app::HintBase::DOWN, std::nullopt);
  });
}

}  // namespace player
