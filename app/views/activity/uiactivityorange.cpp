/*
 * Provides two list cells: one shows a player's rank, name and score, the other a rank range with
 * its rewards. The lists reach them by method name, so each cell overrides call, which finds
 * onUpdate in a small member table and passes the row on. A cell takes everything it draws from
 * the row, so it can be reused for another one.
 */
#include "app/views/activity/uiactivityorange.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

using namespace app::nodebits;

// Ranks 4 to 10 give "4-10", and 1 to 1 gives "1". An upper rank above 1000 means open-ended, so
// 101 to 9999 gives "101+". That test comes first, so equal ranks above 1000 also get the plus
// sign; exactly 1000 is still written out.
std::string tierRangeText(double fromrank, double torank) {
  if (torank > 1000) return core::formatNumber(fromrank) + "+";
  if (fromrank != torank) return core::formatNumber(fromrank) + "-" + core::formatNumber(torank);
  return core::formatNumber(fromrank);
}

void UIActivityOrange::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIActivityOrange::onUpdate(const core::Value& row) {
  setText(bound(*this, "rank"), core::formatNumber(app::numberField(row, "rank")));
  setText(bound(*this, "name"), core::toDisplayText(app::recordField(row, "name")));
  setText(bound(*this, "score"), core::formatNumber(app::numberField(row, "score")));
}

namespace {

// What the page's lists call on a cell: onUpdate with its row.
template <class Cell>
const core::MemberTable<Cell>& cellMembers() {
  // One table per cell type, built on first use.
  static const auto table = [] {
    core::MemberTable<Cell> t;
    t.method("onUpdate", [](Cell& c, core::Args a) {
      // Only the first argument is used, and the caller gets an empty value back.
      c.onUpdate(core::arg(a, 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIActivityOrange::call(std::string_view method, core::Args args) {
  // Names missing from the table go to the base class, so its own methods stay callable.
  return cellMembers<UIActivityOrange>().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

void UIActivityOrange1::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIActivityOrange1::onUpdate(const core::Value& tier) {
  if (engine::Node* label = bound(*this, "lbRank")) {
    const core::Value range(tierRangeText(app::numberField(tier, "fromrank"), app::numberField(tier, "torank")));
    app::ViewUtil::SetLocalString(label, core::Args(&range, 1));
  }
  const std::vector<core::Value> rewards = app::listRows(app::recordField(tier, "dropList"));
  const std::vector<engine::Node*> icons = boundList(*this, "ndIcon");
  // Without a drop manager the slots are still shown or hidden, but no reward is drawn into them.
  auto drops = getApp().managerIfAny<drop::DropManager>();
  // Slots past the tier's rewards stay empty.
  for (std::size_t k = 0; k < icons.size(); ++k) {
    // Icons are counted from 0, while the matching amount and quality nodes are numbered from 1.
    const int n = static_cast<int>(k) + 1;
    const bool has = k < rewards.size();
    // Set both ways, since a reused cell may have shown more or fewer rewards before. With two
    // rewards and four icons, slots 3 and 4 are hidden.
    show(icons[k], has);
    show(bound(*this, "lbAmt", n), has);
    show(bound(*this, "itemQuality", n), has);
    if (has && drops)
      drops->SetDrop(drop::dropOf(rewards[k]), icons[k], dynamic_cast<engine::ui::Text*>(bound(*this, "lbAmt", n)),
                     nullptr, bound(*this, "itemQuality", n));
  }
}

core::Value UIActivityOrange1::call(std::string_view method, core::Args args) {
  return cellMembers<UIActivityOrange1>().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

void registerActivityOrangeCells() {
  app::registerView<UIActivityOrange>(UIActivityOrange::kViewName);
  app::registerView<UIActivityOrange1>(UIActivityOrange1::kViewName);
}

}  // namespace activity
