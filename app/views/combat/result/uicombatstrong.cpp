/*
 * Builds two linked dialogs that tell a player how to improve. The advice list runs the rules of a
 * config table, lets AdviceList choose and order the entries, and places their tabs into the
 * layout's slots from the left. The after-defeat dialog sums the cached teams' fight power to pick
 * a text, then offers either the comparison or the building's own destination. Both open
 * themselves as secondary views at the end of onCreate and close through their parent.
 */
#include "app/views/combat/result/uicombatstrong.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/viewbits.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatresult {

using namespace app::nodebits;
using namespace viewbits;

namespace {

// The table, read anew each time; a missing or bad file lists nothing.
std::vector<core::Value> readAdvice(const char* file) {
  std::vector<core::Value> out;
  const core::Value table = app::readTableFile(app::gameFileReader(), file);
  if (!table.isTable()) {
    core::printError("advice table %s does not read", file);
    return out;
  }
  // Keys count from 1 and reading stops at the first gap: a table with keys 1, 2 and 4 yields two
  // entries.
  for (double i = 1;; ++i) {
    core::Value e = table.asTable().get(i);
    if (e.isNil()) break;
    out.push_back(std::move(e));
  }
  return out;
}

// A rule's result; a rule that raises counts as none.
core::Value runRule(const core::Value& rule) {
  if (!rule.isCallable()) return {};
  core::Value out;
  // The guard keeps one raising rule from stopping the whole list from being built.
  if (!core::guarded([&] { out = rule.asCallable().call({}); })) return {};
  return out;
}

// A lock rule gives a text key, or a list of the key and its values.
std::string lockText(const core::Value& lock) {
  // Nil and false both mean not locked and give an empty text, which pressTab and the greying take
  // as usable.
  if (lock.isNil() || (lock.isBool() && !lock.asBool())) return {};
  if (!lock.isTable()) return core::toDisplayText(app::Localization::GetDesc(core::toDisplayText(lock)));
  std::vector<core::Value> values;
  // Key 1 holds the text key, so the values start at 2: {key, 10, 20} formats the key's text with
  // 10 and 20.
  for (double i = 2;; ++i) {
    core::Value v = lock.asTable().get(i);
    if (v.isNil()) break;
    values.push_back(std::move(v));
  }
  return core::toDisplayText(app::Localization::GetDesc(core::toDisplayText(lock.asTable().get(1.0)),
                                                        core::Args(values.data(), values.size())));
}

// Items use slots 1 to 6, matching the list's own keys, and slot 0 stays 0. A missing list, or an
// entry that is not a number, leaves zeros.
ItemValues valuesOf(const core::Value& list) {
  ItemValues v{};
  for (std::size_t k = 1; k <= 6 && list.isTable(); ++k) {
    const core::Value e = list.asTable().get(static_cast<double>(k));
    if (e.isNumber()) v[k] = e.asNumber();
  }
  return v;
}

// Anything that is not a node falls back to the running scene, so the dialog can open without a
// parent argument.
engine::Node* parentOf(const core::Value& v) {
  engine::Node* n = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
  return n ? n : engine::Director::instance().getRunningScene();
}

void runGoto(app::MyApp& app, const core::Value& actions) { app.manager<task::TaskMgr>()->DoTaskTmplGoTo(actions); }

}  // namespace

void UICombatStrong::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentOf(core::arg(args, 0));
  const int type = core::wholeOr<int>(core::arg(args, 1), 1);
  const ItemValues own = valuesOf(core::arg(args, 2)), enemy = valuesOf(core::arg(args, 3));
  const std::vector<core::Value> table = readAdvice(kTable);

  std::vector<engine::Vec2> slots;
  // Positions are saved before the tabs are hidden, because the shown tabs are later dealt into
  // these slots in order. The loop ends at the first number without a tab.
  for (int i = 1; engine::Node* tab = bound(*this, "btTab", i); ++i) {
    slots.push_back(tab->getPosition());
    tab->setVisible(false);
  }
  std::vector<AdviceEntry> entries;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const core::Value& e = table[i];
    AdviceEntry a;
    // The index counts from 1 and names both the table entry (table[index - 1]) and the btTab
    // node, so it must survive any reordering.
    a.index = static_cast<int>(i + 1);
    a.level = app::recordField(e, "level").numberOr(0);
    a.isSoldier = app::recordField(e, "isSoldier").numberOr(0) == 1;
    a.isHero = app::recordField(e, "isHero").numberOr(0) == 1;
    a.valueType = core::wholeIn<int>(app::recordField(e, "valueType"));
    // An entry without this rule, or whose rule raises, is not hidden.
    a.hidden = runRule(app::recordField(e, "notVisible")).truthy();
    entries.push_back(a);
  }
  double level = 0;
  if (auto* data = getApp().manager<playerdata::PlayerDataMgr>().get())
    if (core::Ref<core::HostObject> player = data->GetPlayerDataOne("player"))
      level = player->member("level").numberOr(0);

  const std::vector<ShownAdvice> shown = AdviceList(entries, type, level, own, enemy);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    Tab t;
    t.index = shown[k].index;
    t.recommended = shown[k].recommended;
    t.entry = table[static_cast<std::size_t>(t.index - 1)];
    // The lock rule runs only for entries that are shown, unlike notVisible, which runs for the
    // whole table.
    const core::Value lock = runRule(app::recordField(t.entry, "notOpen"));
    t.lock = lockText(lock);
    engine::Node* tab = bound(*this, "btTab", t.index);
    if (tab) {
      tab->setVisible(true);
      // The slot follows the place in the shown list, not the tab's number: if entry 5 comes
      // first, btTab 5 moves to the first slot.
      if (k < slots.size()) tab->setPosition(slots[k]);
      show(bound(*tab, "tuijian"), t.recommended);
      grey(tab, !t.lock.empty());
      // Copied out because t is local to the loop and moved into tabs_; the handler keeps just the
      // number.
      const int index = t.index;
      onClick(tab, [this, index] { pressTab(index); });
    }
    tabs_.push_back(std::move(t));
  }
  if (auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "ScrollView")); list && slots.size() >= 2) {
    const std::size_t n = shown.size();
    // Past the last slot the next one stands a slot's step further.
    const float step = slots[1].x - slots[0].x;
    const float next = n < slots.size() ? slots[n].x : slots.back().x + step * static_cast<float>(n + 1 - slots.size());
    // The width runs from the first slot to the one after the last shown tab, less 10. With slots
    // at 50, 150 and 250, two tabs give 250 - 50 - 10 = 190 and three give 350 - 50 - 10 = 290. No
    // tabs would give -10, which is raised to 0.
    list->setInnerContainerSize(
        engine::Size(std::max(0.0f, next - slots[0].x - 10), list->getInnerContainerSize().height));
  }
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  if (parent)
    app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder);
}

// Looks the tab up by its table index, not its place on screen; an index that is not shown does
// nothing. A locked tab shows its reason and goes nowhere.
void UICombatStrong::pressTab(int index) {
  auto it = std::find_if(tabs_.begin(), tabs_.end(), [index](const Tab& t) { return t.index == index; });
  if (it == tabs_.end()) return;
  if (!it->lock.empty()) {
    app::toasts().show(it->lock, false);
    return;
  }
  runGoto(getApp(), it->entry);
}

void UIContrastStrong::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentOf(core::arg(args, 0));
  auto* control = getApp().manager<combat::CombatManager>().get();
  // Without a manager or cached teams both sums stay 0, and AfterDefeatText decides from those.
  double own = 0, enemy = 0;
  if (control) {
    if (auto teams = control->GetCachedBattleTeam()) {
      for (const core::Value& t : teams->first) own += app::recordField(t, "fightPower").numberOr(0);
      for (const core::Value& t : teams->second) enemy += app::recordField(t, "fightPower").numberOr(0);
    }
  }
  const core::Value building = control ? control->GetCachedBattleBuilding() : core::Value();
  const core::Value losemsg = app::recordField(building, "losemsg");
  // The building's own message takes precedence, and the power sums are then not used.
  if (!losemsg.isNil()) {
    text_ = 3;
    setText(bound(*this, "ndAlloc", 3), core::toDisplayText(app::Localization::GetDesc(core::toDisplayText(losemsg))));
  } else {
    text_ = AfterDefeatText(own, enemy);
  }
  for (int i = 1; i <= 3; ++i) show(bound(*this, "ndAlloc", i), i == text_);
  goto_ = app::recordField(building, "goto");
  // Exactly one of the two buttons shows, depending on whether the building names a destination;
  // goto_ is kept for pressGoto.
  show(bound(*this, "btnContrast"), goto_.isNil());
  show(bound(*this, "btnGoto"), !goto_.isNil());
  onClick(bound(*this, "btnContrast"), [this] { pressContrast(); });
  onClick(bound(*this, "btnGoto"), [this] { pressGoto(); });
  onClick(bound(*this, "btClose"), [this] { close(); });
  if (parent)
    app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder);
}

void UIContrastStrong::pressGoto() {
  if (!goto_.isNil()) runGoto(getApp(), goto_);
}

void UIContrastStrong::pressContrast() {
  auto* control = getApp().manager<combat::CombatManager>().get();
  auto teams = control ? control->GetCachedBattleTeam() : std::nullopt;
  if (!teams) return;
  // Packs the values into a table in their order, the form in which a view argument can carry a
  // list.
  const auto asList = [](const std::vector<core::Value>& values) {
    auto t = core::Table::make();
    for (const auto& v : values) t->push(v);
    return core::Value(t);
  };
  // The teams are a local copy, and nothing after this line touches a member, so the dialog may go
  // away here before the comparison opens.
  close();
  const core::Value args[] = {asList(teams->first), asList(teams->second)};
  app::sceneViews().open(UICombatContrast::kViewName, core::Args(args, 2));
}

// Does nothing for a view that has no parent, so a repeated close after removal is harmless.
void UIContrastStrong::close() {
  if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
}

void registerStrongViews() {
  app::registerView<UICombatStrong>(UICombatStrong::kViewName);
  app::registerView<UIContrastStrong>(UIContrastStrong::kViewName);
}

}  // namespace combatresult
