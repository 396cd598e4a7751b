/*
 * Shows the rewards of a draw one after another and lets the player draw again from the same
 * popup. ShowResult rebuilds the entries, prices and buttons, then reveal works through queue_,
 * the end of one entry's animation starting the next. The button row stays hidden until the queue
 * is empty. pressDraw sends a request whose reply leads back into ShowResult. The animation and
 * reply callbacks hold a weak copy of alive_ and do nothing once it has expired.
 */
#include "app/views/barrack/barrackdrawresult.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/barrack/barracklog.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::nodebits::bound;
using app::nodebits::boundText;
using app::nodebits::show;

// ---- one entry ----

void BarrackResultNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  drop_ = drop::dropOf(core::arg(args, 0));
  drop::DropManager& drops = *getApp().manager<drop::DropManager>();
  engine::ui::Text* amount = boundText(*this, "labelAmount");
  engine::ui::Text* name = boundText(*this, "labelName");
  drops.SetDrop(drop_, bound(*this, "nodeIcon"), amount, name, nullptr);
  // Comes after SetDrop, which is handed the same two labels. A currency shows its amount, such as
  // 500 filled into "x{1}", and hides its name; other drops show the name and hide the amount.
  if (drop::GetRootDropType(drop_.type) == drop::DROP_TYPE::Currency) {
    const core::Value fill[] = {core::Value(drop_.amount)};
    app::nodebits::setText(amount, core::toDisplayText(app::Localization::GetDesc("x{1}", core::Args(fill, 1))));
    show(amount, true);
    show(name, false);
  } else {
    app::nodebits::setText(name, drops.GetDropName(drop_).value_or(""));
    show(name, true);
    show(amount, false);
  }
  // Attached, not played: Show plays it.
  if (engine::layout::Timeline* t = getResourceTimeline(); t && !t->getTarget())
    getResourceNode()->runAction(core::Ref<engine::Action>(t));
}

void BarrackResultNode::Show(const std::string& animation, const std::string& skeletonPath,
                             std::function<void()> done) {
  setVisible(true);
  engine::Node* holder = bound(*this, "nodeskeleton");
  // With nothing to play, done runs at once, inside this call. Without that the chain of reveals
  // would stop here and the button row would stay hidden.
  if (!holder || !app::PortraitUtil::IsSkeletonExist(skeletonPath)) {
    if (holder) app::PortraitUtil::SetSkeletonAnima(holder, std::nullopt);
    if (done) done();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The layout's "show" timeline waits for the skeleton's start callback, so the two run together.
  auto started = core::function([this, alive](core::Args) {
    if (alive.expired()) return core::Value();
    if (engine::layout::Timeline* t = getResourceTimeline()) t->play("show", false);
    return core::Value();
  });
  auto ended = core::function([alive, done](core::Args) {
    if (!alive.expired() && done) done();
    return core::Value();
  });
  app::PortraitUtil::SetSkeletonAnima(holder, skeletonPath, animation, ended, started);
}

// ---- the popup ----

void BarrackDrawResult::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  takeParent(args);
  buildingLevel_ = core::arg(args, 2).numberOr(0);
  currency_ = core::wholeOr<int>(core::arg(args, 3), 0);
  price_ = core::arg(args, 4).numberOr(0);
  tenPrice_ = core::arg(args, 5).numberOr(0);
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { close(); });
  std::vector<drop::Drop> first;
  const core::Value& list = core::arg(args, 1);
  if (list.isTable())
    for (const core::Value& d : list.asTable().arrayPart()) first.push_back(drop::dropOf(d));
  // Filled before the popup opens. If ShowResult gives up early, the popup still opens, without
  // entries.
  ShowResult(first);
  openPopup(kDimOpacity);
}

// Walks the children of the holder and not queue_, which loses an entry with each reveal. The cast
// is needed because bound takes a non-const view, though nothing is changed here.
std::vector<BarrackResultNode*> BarrackDrawResult::nodes() const {
  std::vector<BarrackResultNode*> out;
  if (engine::Node* holder = bound(const_cast<BarrackDrawResult&>(*this), "nodeResult"))
    for (const auto& c : holder->getChildren())
      if (auto* n = dynamic_cast<BarrackResultNode*>(c.get())) out.push_back(n);
  return out;
}

void BarrackDrawResult::ShowResult(const std::vector<drop::Drop>& drops) {
  app::MyApp& app = getApp();
  // The whole-number level serves the log lines; the lookup below uses the level as received.
  const int level = core::clampWhole<int>(buildingLevel_, 0);
  auto record = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("barrack");
  if (!record) {
    kLog.printError("can't find barrack level:%d data", level);
    return;
  }
  const core::Value tier = app.manager<BarrackMgr>()->GetLvTmpl(buildingLevel_);
  if (!tier.isTable()) {
    kLog.printError("can't find barrack level:%d template", level);
    return;
  }
  engine::Node* holder = bound(*this, "nodeResult");
  // Both lookups are done by now, so a failed one leaves the earlier entries, queue and prices as
  // they were.
  if (holder) holder->removeAllChildren();
  queue_.clear();
  for (const drop::Drop& d : drops) {
    // The drop is turned back into a record because views take their arguments as values; the
    // entry's onCreate reads it with dropOf.
    auto value = core::Table::map(
        {{"type", core::Value(d.type)}, {"param", core::Value(d.param)}, {"amount", core::Value(d.amount)}});
    const core::Value args[] = {core::Value(value)};
    core::Ref<engine::Node> made = app.createView(BarrackResultNode::kViewName, core::Args(args, 1));
    auto* node = dynamic_cast<BarrackResultNode*>(made.get());
    if (!node) continue;
    if (holder) holder->addChild(made);
    queue_.emplace_back(node);
  }
  if (!queue_.empty()) {
    // The first entry's box gives the cell size for the whole grid. Places count from 1 and the
    // queue from 0, hence the - 1 below.
    const engine::Rect box = queue_.front()->getCascadeBoundingBox();
    const int n = static_cast<int>(queue_.size());
    for (int i = 1; i <= n; ++i) {
      const GridPlace at = gridPlace(i, n, box.size.width, box.size.height);
      queue_[static_cast<std::size_t>(i) - 1]->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    }
  }

  // Kept as a member so that pressDraw checks the same price the buttons show, and sends the
  // premium and half flags that belong to it.
  prices_ = drawPrices(currency_, price_, tenPrice_, core::Value(record), tier, app::serverTime());
  pricesSet_ = true;
  const std::vector<engine::Node*> buttons = app::nodebits::boundList(*this, "btnDraw");
  currency::CurrencyManager& currencies = *app.manager<currency::CurrencyManager>();
  // The first button draws ten and the second draws one; further buttons are left alone.
  for (std::size_t k = 0; k < buttons.size() && k < 2; ++k) {
    const bool ten = k == 0;
    engine::Node* button = buttons[k];
    currencies.SetCurrency(currency_, ten ? prices_.ten : prices_.single, bound(*button, "iconPrice"),
                           boundText(*button, "labelPrice"), nullptr);
    app::nodebits::onClick(button, [this, ten] { pressDraw(ten); });
  }
  // Comes last, because it takes entries off the queue that the placing loop above still needs.
  reveal();
}

void BarrackDrawResult::pressDraw(bool ten) {
  if (!pricesSet_) return;
  const double price = ten ? prices_.ten : prices_.single;
  // A failed cost check ends the press before anything is sent.
  if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, currency_, price, true).first) return;
  // The order is level, premium, ten, half. A ten-draw at level 3, half price and not premium,
  // sends 3, 0, 1, 1.
  const core::Value fields[] = {core::Value(buildingLevel_), core::Value(prices_.premium ? 1 : 0),
                                core::Value(ten ? 1 : 0), core::Value(prices_.half ? 1 : 0)};
  std::weak_ptr<bool> alive = alive_;
  auto reply = core::function([this, alive](core::Args a) {
    if (alive.expired()) return core::Value();
    const core::Value& m = core::arg(a, 0);
    // A reply that is not a network message is ignored, and the current result stays on screen.
    if (auto* msg = m.isHost() ? dynamic_cast<native::QelNetMsg*>(&m.asHost()) : nullptr)
      ShowResult(readDrawDrops(*msg));
    return core::Value();
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Home_BarrackDraw, core::Args(fields, 4), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, reply)));
}

void BarrackDrawResult::reveal() {
  engine::Node* row = bound(*this, "ndButton");
  // A visible button row marks the start of a run: the row and all queued entries are hidden once.
  // Later steps find the row hidden and skip this. With 3 entries the first call hides all three,
  // and the fourth finds the queue empty and brings the row back.
  if (row && row->isVisible() && !queue_.empty()) {
    row->setVisible(false);
    for (const auto& n : queue_) n->setVisible(false);
  }
  if (queue_.empty()) {
    show(row, true);
    return;
  }
  // Taken off the queue before Show, which may call back at once and re-enter reveal; the nested
  // call must find the following entry at the front. The local reference keeps this entry alive
  // meanwhile.
  core::Ref<BarrackResultNode> next = queue_.front();
  queue_.pop_front();
  std::optional<double> quality;
  // Quality is looked up for item drops; for other kinds, or an unknown item, it stays empty and
  // revealAnimation decides without it.
  if (drop::GetRootDropType(next->dropShown().type) == drop::DROP_TYPE::Item) {
    const core::Value tmpl = getApp().manager<item::ItemManager>()->GetItemTemplate(next->dropShown().param);
    if (tmpl.isTable() || tmpl.isHost()) quality = app::numberField(tmpl, "quality");
  }
  std::weak_ptr<bool> alive = alive_;
  next->Show(std::string(revealAnimation(next->dropShown(), quality)), kSkeleton, [this, alive] {
    if (!alive.expired()) reveal();
  });
}

// Both views are registered because ShowResult creates its entries by view name.
void registerBarrackDrawResult() {
  app::registerView<BarrackResultNode>(BarrackResultNode::kViewName);
  app::registerView<BarrackDrawResult>(BarrackDrawResult::kViewName);
}

}  // namespace barrack
