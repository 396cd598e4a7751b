/*
 * Fills two resource views from game data. The reward cell is drawn once on creation from its
 * arguments, with a currency amount extended by the bonus the city gives. The currency bar redraws
 * from the player record on creation and again on each player-data notification, until its node is
 * cleaned up. registerResourceViews makes both available by name.
 */
#include "app/views/worldmap/respoint/noderesource.hpp"

#include <cmath>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::boundText;

// An amount of 250 at 125 per mille gives 31.25, shown as 31 after the plus sign; 5 at 100 gives
// 0.5, which floors to 0 and yields the empty text.
std::string bonusText(double amount, double perMille) {
  const double bonus = std::floor(amount * perMille / 1000);
  return bonus > 0 ? "+" + core::formatNumber(bonus) : std::string();
}

void NodeResource::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const drop::Drop d = drop::dropOf(core::arg(args, 0));
  const bool withAmount = core::arg(args, 1).truthy();
  auto& drops = *getApp().manager<drop::DropManager>();
  engine::Node* icon = bound(*this, "nodeIcon");
  engine::ui::Text* label = boundText(*this, "labelAmount");
  // The label goes to SetDrop in a different position for a cell without an amount than for one
  // with it. For a currency it isn't passed at all, because its text is set below.
  if (!withAmount) {
    drops.SetDrop(d, icon, nullptr, label, nullptr);
    return;
  }
  if (drop::GetRootDropType(d.type) != drop::DROP_TYPE::Currency) {
    drops.SetDrop(d, icon, label, nullptr, nullptr);
    return;
  }
  drops.SetDrop(d, icon, nullptr, nullptr, nullptr);
  // A currency without a workshop gets 0 from the city, so no bonus.
  const double perMille = getApp().manager<city::CityMgr>()->GetCurrencyIncrease(core::wholeOr<int>(d.param, 0));
  if (!label) return;
  // The bonus is passed even when empty, so the label's text always receives two arguments.
  const core::Value parts[] = {core::Value(d.amount), core::Value(bonusText(d.amount, perMille))};
  app::ViewUtil::SetLocalString(label, core::Args(parts, 2));
}

void UIResourceInfo::onCreate(core::Args) {
  // Binding comes first, as UpdateData finds the labels by their bound names.
  app::ViewUtil::BindComponent(*this);
  auto listener = core::function([this](core::Args) {
    UpdateData();
    return core::Value();
  });
  app::NotifyDispatch::AddNotifyListener(app::NOTIFY_TAG::PLAYERDATA_CHANGE, listener);
  // The listener holds a bare pointer to this view, so it has to be removed at cleanup, with the
  // same function that was added; otherwise a later notification would reach a destroyed view.
  addHandler(engine::Node::Event::Cleanup,
             [listener] { app::NotifyDispatch::RemoveNotifyListener(app::NOTIFY_TAG::PLAYERDATA_CHANGE, listener); });
  UpdateData();
}

void UIResourceInfo::UpdateData() {
  core::Ref<core::HostObject> player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  // Without a player record the labels keep their present text; a missing currency in an existing
  // record shows as 0.
  if (!player) return;
  const std::pair<const char*, const char*> labels[] = {
      {"m_labelCoin", "coin"}, {"m_labelGold", "gold"}, {"m_labelWood", "wood"}, {"m_labelStone", "stone"}};
  for (const auto& [field, name] : labels)
    if (auto* t = dynamic_cast<engine::ui::Text*>(boundNode(field)))
      t->setString(core::formatNumber(player->member(name).numberOr(0)));
}

std::optional<engine::Vec2> UIResourceInfo::GetResDestPos(std::string_view field) const {
  const char* node = field == "coin"    ? "m_labelCoin"
                     : field == "gold"  ? "m_labelGold"
                     : field == "wood"  ? "m_labelWood"
                     : field == "stone" ? "m_labelStone"
                                        : nullptr;
  engine::Node* label = node ? boundNode(node) : nullptr;
  if (!label || !label->getParent()) return std::nullopt;
  // A node's position is relative to its parent, so the parent does the conversion.
  return label->getParent()->convertToWorldSpace(label->getPosition());
}

void registerResourceViews() {
  app::registerView<NodeResource>(NodeResource::kViewName);
  app::registerView<UIResourceInfo>(UIResourceInfo::kViewName);
}

}  // namespace worldmap
