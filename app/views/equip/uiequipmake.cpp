/*
 * Builds the forge popups: a row of tier cells with the costs of the chosen tier, and a schedule
 * of coming windows. Creating the tier popup wires its cells, cost places and buttons once;
 * afterwards a tap on another available tier sets selected_ and runs drawChoice, which reads the
 * costs afresh and repaints. Painting and pressing share tierCosts and covered, so the button's
 * look and its effect rest on the same test. A press sends the build request, and the reply
 * decides whether the popup closes. The schedule holds no state besides its parent and is drawn
 * whole each time.
 */
#include "app/views/equip/uiequipmake.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::sendWaiting;
using namespace app::nodebits;

namespace {

constexpr const char* kNeedLevelHint = "ui/treasure/hint_equip";
constexpr const char* kCostHint = "hint.hintcost";
constexpr const char* kEmptyHint = "base.view.uihintempty";

// Costs are read from index 1 up to the first entry that is not a table. An entry costOf turns
// down is dropped and the later ones move up: if the second of three is dropped, the third stands
// at index 1 of the result and is shown in cost place 2. A template without the list gives no
// costs.
std::vector<cost::Cost> tierCosts(const core::Value& tmpl) {
  std::vector<cost::Cost> out;
  const core::Value list = app::recordField(tmpl, "generalforege");
  if (!list.isTable()) return out;
  for (double i = 1; list.asTable().get(i).isTable(); ++i)
    if (auto c = cost::costOf(list.asTable().get(i))) out.push_back(*c);
  return out;
}

}  // namespace

void UIEquipMakeNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Cells and cost places are made ready before drawChoice, which walks both, and the popup is
// opened last, with its content complete. Without a parent it is built but not opened here.
void UIEquipMake::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  slot_ = core::wholeOr<int>(core::arg(args, 1), 0);
  forge::ForgeManager& fm = *getApp().manager<forge::ForgeManager>();
  auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lyList"));
  const int total = fm.GetTotal();
  // Tiers count from 1 and cells_ from 0, so tier t sits at cells_[t - 1]. Each tier is pushed,
  // even when there is no list to hang it on; cell() and drawChoice rely on that.
  for (int t = 1; t <= total; ++t) {
    core::Ref<app::ViewBase> c = getApp().createView(UIEquipMakeNode::kViewName);
    fm.SetForgeInfo(t, bound(*c, "ndIcon"), boundText(*c, "lbName"), bound(*c, "imgQuality"));
    show(bound(*c, "imgSel"), false);
    const bool available = fm.CheckAvailable(t);
    c->setCascadeColorEnabled(true);
    if (!available) c->setColor({110, 110, 110});
    onClick(boundButton(*c, "btTouch"), [this, t] { tapTier(t); });
    // Centres the cell in its own column: at 150 wide, tier 1 stands at x 75 and tier 2 at 225.
    c->setPosition({kCellWidth * (static_cast<float>(t) - 0.5f), list ? list->getContentSize().height / 2 : 0});
    if (list) list->addChild(c);
    cells_.push_back(c);
    // Each available tier overwrites the one before, which leaves the highest; with none available
    // the optional stays empty.
    if (available) selected_ = t;
  }
  if (list) {
    const engine::Size area = list->getContentSize();
    // The inner width is at least the visible one. Seven tiers need 1050 and scroll sideways; five
    // or fewer do not scroll at all.
    list->setInnerContainerSize({std::max(area.width, kCellWidth * static_cast<float>(total)), area.height});
    list->setDirection(total > kRowTiers ? engine::ui::ScrollView::Direction::Horizontal
                                         : engine::ui::ScrollView::Direction::None);
  }
  for (double c = 1; engine::Node* place = bound(*this, "lyCost", c); ++c) {
    const int index = static_cast<int>(c);
    // The place number is fixed here, but the costs are looked up at the tap, because the chosen
    // tier may have changed since the wiring.
    onClick(boundButton(*place, "btTouch"), [this, index, place] {
      if (!selected_) return;
      const auto list = tierCosts(getApp().manager<forge::ForgeManager>()->GetForgeTemplate(*selected_));
      // A tier may have fewer costs than there are places; this also keeps index - 1 inside the
      // list.
      if (index > static_cast<int>(list.size())) return;
      const cost::Cost& k = list[static_cast<std::size_t>(index - 1)];
      auto rec = core::Table::map({{core::Value("type"), core::Value(k.type)},
                                   {core::Value("param"), core::Value(k.param)},
                                   {core::Value("value"), core::Value(k.value)}});
      const core::Value a[] = {core::Value(rec)};
      // If the catalogue does not know the hint view, the tap does nothing.
      if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kCostHint)) return;
      core::Ref<app::ViewBase> hint = getApp().createView(kCostHint, a);
      if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
        h->ShowHint(place->convertToWorldSpace({0, 40}), app::HintBase::UP);
    });
  }
  onClick(boundButton(*this, "btForge"), [this] { pressForge(); });
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  drawChoice();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Turns a tier number into its cell and gives null outside 1 to the number of cells, so tier 0 is
// harmless to ask for.
engine::Node* UIEquipMake::cell(int tier) const {
  return tier >= 1 && tier <= static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(tier - 1)].get()
                                                              : nullptr;
}

// A tier that is not available leaves the choice as it was and answers with a hint. A tap on the
// tier already chosen changes nothing and skips the redraw.
void UIEquipMake::tapTier(int tier) {
  forge::ForgeManager& fm = *getApp().manager<forge::ForgeManager>();
  if (!fm.CheckAvailable(tier)) {
    engine::Node* c = cell(tier);
    const core::Value layout[] = {core::Value(kNeedLevelHint)};
    core::Ref<app::ViewBase> hint = getApp().createView(kEmptyHint, layout);
    if (auto* h = dynamic_cast<app::HintBase*>(hint.get())) {
      const core::Value level[] = {core::Value(fm.GetSmithLevel(tier))};
      setFormat(bound(*h, "lbText"), level);
      if (c) h->ShowHint(c->convertToWorldSpace({0, -50}), app::HintBase::DOWN);
    }
    return;
  }
  if (selected_ == tier) return;
  selected_ = tier;
  drawChoice();
}

// No chosen tier counts as not covered, while a chosen tier with an empty cost list is covered,
// since no cost fails. Each cost is tested on its own.
bool UIEquipMake::covered() const {
  if (!selected_) return false;
  for (const cost::Cost& c : tierCosts(getApp().manager<forge::ForgeManager>()->GetForgeTemplate(*selected_)))
    if (!getApp().manager<cost::CostMgr>()->CheckCost(c.type, c.param, c.value, false).first) return false;
  return true;
}

bool UIEquipMake::forgeBright() const { return covered(); }

// Repaints everything that depends on selected_, so it has to run after each change of it. An
// empty selected_ equals no tier: all marks go off and all cost places are hidden.
void UIEquipMake::drawChoice() {
  for (int t = 1; t <= static_cast<int>(cells_.size()); ++t)
    show(bound(*cells_[static_cast<std::size_t>(t - 1)], "imgSel"), selected_ == t);
  const auto list = selected_ ? tierCosts(getApp().manager<forge::ForgeManager>()->GetForgeTemplate(*selected_))
                              : std::vector<cost::Cost>{};
  bool lacking = false;
  for (double c = 1; engine::Node* place = bound(*this, "lyCost", c); ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    // Place 1 shows list[0]. With two costs, places 1 and 2 are shown and the others hidden, their
    // old content left alone.
    place->setVisible(i < list.size());
    if (i >= list.size()) continue;
    const cost::Cost& k = list[i];
    cost::CostMgr& cm = *getApp().manager<cost::CostMgr>();
    const double held = cm.GetCanCostAmount(k.type, k.param, 1);
    const bool enough = cm.CheckCost(k.type, k.param, k.value, false).first;
    lacking = lacking || !enough;
    cm.SetCostComp(bound(*place, "ndIcon"), nullptr, nullptr, nullptr, k);
    engine::ui::Text* value = boundText(*place, "lbValue");
    // The format takes the held amount first and the needed one second; the text is white when the
    // cost is covered and red when it is not.
    const core::Value a[] = {core::Value(core::formatNumber(held)), core::Value(core::formatNumber(k.value))};
    setFormat(value, a);
    if (value)
      value->setTextColor(enough ? engine::ui::Color4B{255, 255, 255, 255} : engine::ui::Color4B{255, 0, 0, 255});
  }
  show(bound(*this, "lbLack"), lacking);
  setGrey(boundButton(*this, "btForge"), !covered());
}

// The cost test is repeated at the press, because balances can change after the last drawChoice
// and nothing here redraws for them.
void UIEquipMake::pressForge() {
  if (!selected_ || !covered()) return;
  // The fields go out in this order: tier, 0, slot. An error text is toasted and the popup stays
  // open for another try; an empty one means success.
  sendWaiting(*this, native::MSG_TAG::Equip_Build, {core::Value(*selected_), core::Value(0), core::Value(slot_)},
              [this](const std::string& error) {
                if (!error.empty()) {
                  app::toasts().show(app::Localization::GetDescText(error), false);
                  return;
                }
                app::toasts().show(kDone, true);
                // Closing comes last, so nothing after it uses this view.
                app::SecondaryView::CloseSecondaryView(parent_, this);
              });
}

std::string hourText(double hour) { return core::formatNumber(hour) + ":00"; }

void UIEquipMakeUp::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  // The listener ignores the two values it is given, because draw asks the manager for the whole
  // schedule again.
  app::ViewUtil::ListenPlayerDataChange(this, {"homebuilding"},
                                        [this](const core::Value&, const core::Value&) { draw(); });
  draw();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// The places are counted first, since that count is how many windows the manager is asked for.
// With three places and two windows, the third place is hidden.
void UIEquipMakeUp::draw() {
  int places = 0;
  while (bound(*this, "ndPlace", places + 1)) ++places;
  const auto next = getApp().manager<forge::ForgeManager>()->getNextUp(places);
  for (int j = 1; j <= places; ++j) {
    engine::Node* place = bound(*this, "ndPlace", j);
    const bool has = j <= static_cast<int>(next.size());
    place->setVisible(has);
    if (!has) continue;
    const auto& w = next[static_cast<std::size_t>(j - 1)];
    const core::Value name[] = {app::recordField(w.tmpl, "name")};
    setFormat(bound(*place, "lbDesc"), name);
    const app::TimeUtil::YMDT date = app::TimeUtil::GetYMDT(w.startTime);
    // The format takes month, day, opening hour and closing hour in this order. The date comes
    // from the window's start time but the hours from its template: 9 and 21 give "9:00" and
    // "21:00".
    const core::Value when[] = {
        core::Value(static_cast<double>(date.month)), core::Value(static_cast<double>(date.day)),
        core::Value(hourText(numberField(w.tmpl, "from"))), core::Value(hourText(numberField(w.tmpl, "to")))};
    setFormat(bound(*place, "lbTime"), when);
  }
}

// The cell is registered as well, because UIEquipMake creates it by name.
void registerUIEquipMake() {
  app::registerView<UIEquipMakeNode>(UIEquipMakeNode::kViewName);
  app::registerView<UIEquipMake>(UIEquipMake::kViewName);
  app::registerView<UIEquipMakeUp>(UIEquipMakeUp::kViewName);
}

}  // namespace equip
