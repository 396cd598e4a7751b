// The currency manager's drawing into existing widgets: the icon through
// the portrait icons (loaded at once, so the node can be measured), the
// short-form amount and the name.

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/text.hpp"

namespace currency {
namespace {

constexpr engine::ui::Color4B kShort{255, 0, 0, 255};

// A price's icon takes the size its layout gives the node, kept in
// proportion and centred there, whatever the picture's own size; a node of
// no size shows the picture as it is.
void fitIcon(engine::Node& node) {
  const engine::Size box = node.getContentSize();
  if (!(box.width > 0) || !(box.height > 0)) return;
  for (const auto& child : node.getChildren()) {
    auto* sprite = dynamic_cast<engine::render::SpriteNode*>(child.get());
    if (!sprite) continue;
    const engine::Size own = sprite->getContentSize();
    if (!(own.width > 0) || !(own.height > 0)) continue;
    sprite->setScale(std::min(box.width / own.width, box.height / own.height));
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    sprite->setPosition(box.width * anchor.x, box.height * anchor.y);
  }
}

void setIcon(engine::Node* node, const std::string& name) {
  app::PortraitUtil::IconOptions sync;
  sync.sync = true;
  app::PortraitUtil::SetIcon(node, core::Value(name), sync);
  fitIcon(*node);
}

}  // namespace

void CurrencyManager::SetCurrency(int code, std::optional<double> value, engine::Node* icon, engine::ui::Text* amount,
                                  engine::ui::Text* name, bool check) const {
  const std::string field(CURRENCY_NAME(code));
  if (icon) setIcon(icon, "currency/" + field);
  if (amount) {
    if (check && !CheckCurrency(code, value.value_or(0))) amount->setTextColor(kShort);
    amount->setString(GetCurrencyString(value.value_or(0)));
  }
  if (name) name->setString(GetCurrencyName(code));
}

void CurrencyManager::SetSpeCurrency(int dropType, std::optional<double> value, engine::Node* icon,
                                     engine::ui::Text* amount, engine::ui::Text* name) const {
  const PseudoCurrency shown = pseudoCurrency(dropType);
  if (icon) setIcon(icon, shown.icon);
  if (amount) amount->setString(GetCurrencyString(value.value_or(0)));
  if (name) name->setString(app::Localization::GetDescText(shown.name));
}

}  // namespace currency
