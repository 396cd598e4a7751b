/*
 * Reads the shield's end, today's entry of the protection table and its costs once, fills the
 * dialog from them and keeps the entry for the confirm button. An entry is missing, free or paid,
 * and each case sets the price area differently; grey_ records that opening isn't possible now.
 * Each frame showShield compares the stored end with server time. onSure checks the costs again
 * before it sends the request and closes.
 */
#include "app/views/raid/uiwallprotectopen.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace raidview {

using namespace app::nodebits;

namespace {

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

// Returns an empty list if the entry has no cost table, which makes onSure's check pass for a free
// opening. Elements that costOf can't read are left out.
std::vector<cost::Cost> costsOf(const core::Value& entry) {
  std::vector<cost::Cost> out;
  const core::Value list = app::recordField(entry, "cost");
  if (!list.isTable()) return out;
  for (const core::Value& c : list.asTable().arrayPart())
    if (std::optional<cost::Cost> k = cost::costOf(c)) out.push_back(*k);
  return out;
}

bool isGold(const cost::Cost& c) {
  return c.type == cost::CostType::Currency && c.param == double(currency::CURRENCY_TYPE::RMB);
}

}  // namespace

engine::Node* UIWallProtectOpen::inLayer(const char* layer, int index, const char* name) {
  engine::Node* l = bound(*this, layer, index);
  return l ? bound(*l, name) : nullptr;
}

// Looks for the highest whole-number key, so neither key order nor gaps matter. With keys 0 to 3,
// a count of 0 leaves 4, a count of 3 leaves 1, and 4 or more leaves 0. The optional tells an
// empty table from one whose highest key is 0.
int openingsLeft(const core::Value& table, int usedToday) {
  std::optional<int> highest;
  if (table.isTable())
    table.asTable().forEach([&](const core::Value& k, const core::Value&) {
      if (const std::optional<int> i = core::wholeIn<int>(k)) highest = std::max(highest.value_or(*i), *i);
    });
  if (!highest) return 0;
  return std::max(0, *highest - usedToday + 1);
}

void UIWallProtectOpen::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& city = *getApp().manager<city::CityMgr>();
  auto& costs = *getApp().manager<cost::CostMgr>();

  shieldEnd_ = raid::wallProtectEnd(data);
  if (engine::Node* timer = inLayer("lyProtect", 1, "lbProtectTime"))
    app::TimeUtil::SetTimeCountDown(*timer, {}, shieldEnd_);
  showShield();
  // Tested every frame so that the layers swap when the shield runs out while the dialog is open.
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("shield", [this](float) { showShield(); });

  std::pair<core::Value, int> today{core::Value(), 0};
  core::guarded([&] { today = city.GetWallProtectTmpl(); });
  core::Value all;
  core::guarded([&] { all = city.GetWallProtectTmplAll(); });
  const core::Value left(double(openingsLeft(all, today.second)));
  app::ViewUtil::SetLocalString(bound(*this, "lbOpenAmt"), core::Args(&left, 1));

  entry_ = today.first.isTable() ? today.first : core::Value();
  auto* price = boundAs<engine::ui::Text>(*this, "lbCost");
  if (entry_.isNil()) {
    show(bound(*this, "lyCost", 0), false);
    show(bound(*this, "lyCost", 1), false);
    setText(price, "???");
    if (price) price->setTextColor({255, 255, 255, 255});
    setText(bound(*this, "lbAddProtectTime"), "0");
    grey_ = true;
  } else {
    const std::vector<cost::Cost> list = costsOf(entry_);
    // Only the presence of a cost table makes an opening paid; its contents don't matter for the
    // choice of layer.
    const bool paid = app::recordField(entry_, "cost").isTable();
    show(bound(*this, "lyCost", 0), !paid);
    show(bound(*this, "lyCost", 1), paid);
    if (paid) {
      for (const cost::Cost& c : list) {
        // Only a gold cost is written to the price label, but every cost is checked, and a single
        // one that can't be met greys the button.
        if (isGold(c)) costs.SetCostComp(nullptr, price, nullptr, nullptr, c, true);
        if (!costs.CheckCost(c.type, c.param, c.value, false).first) grey_ = true;
      }
      if (engine::Node* free = inLayer("lyCost", 1, "lbFreeTime"))
        app::TimeUtil::SetTimeCountDown(*free, {}, app::TimeUtil::GetNextDayTime(now()));
    } else {
      setText(price, "0");
    }
    double added = app::numberField(entry_, "protectTime");
    // The wall's own time steps in only if the entry has no such number; an entry that states 0
    // keeps 0.
    if (!app::numberFieldIf(entry_, "protectTime")) {
      core::Value wall;
      core::guarded([&] { wall = city.GetWallTmpl(); });
      added = app::numberField(wall, "protectTime");
    }
    setText(bound(*this, "lbAddProtectTime"), app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, added));
  }
  // Greying changes the look only. The tap stays bound, and onSure does its own checks.
  if (engine::Node* sure = bound(*this, "btSure")) app::ColorUtil::GrayNode(*sure, grey_);
  onTap(bound(*this, "btSure"), [this] { onSure(); });
  onTap(bound(*this, "btCancel"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIWallProtectOpen::showShield() {
  // At the exact end second the difference is 0 and the shield already counts as off.
  const bool on = shieldEnd_ - now() > 0;
  show(bound(*this, "lyProtect", 0), !on);
  show(bound(*this, "lyProtect", 1), on);
}

// Without an entry nothing happens and the dialog stays open. The costs are checked again because
// the player's holdings may have changed since the dialog was filled; the first one not met stops
// before anything is sent.
void UIWallProtectOpen::onSure() {
  if (entry_.isNil()) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  for (const cost::Cost& c : costsOf(entry_))
    if (!costs.CheckCost(c.type, c.param, c.value, true).first) return;
  raid::setProtect(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), true);
  // Closes right after sending, without waiting for a reply.
  close();
}

// Falls back to the node's current parent if no usable parent was passed in.
void UIWallProtectOpen::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

void registerUIWallProtectOpen() { app::registerView<UIWallProtectOpen>(UIWallProtectOpen::kViewName); }

}  // namespace raidview
