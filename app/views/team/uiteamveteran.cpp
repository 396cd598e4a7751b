/*
 * Lists the veteran stacks and sends the request that raises one of them. The popup's refresh
 * stores the list in entries_ and hands the table nothing but indexes; each cell then fetches its
 * entry and passes it to the row's onUpdate. The row keeps a copy, from which onAmountChange works
 * out price_, and pressUpgrade checks that same price_ before it sends. A change in the team or
 * home stacks runs refresh again, which closes the circle after a raise.
 */
#include "app/views/team/uiteamveteran.hpp"

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

namespace {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

// The width serves the list and its rows alike. At 331 high and 210 a row, about one and a half
// rows are visible at a time.
constexpr float kListWidth = 906;
constexpr float kListHeight = 331;
constexpr float kRowHeight = 210;
constexpr float kCostGap = 15;

// Looks up one player record whose fields equal all the given pairs. The result can be nil, as
// pressUpgrade expects for a stack that is gone.
core::Value recordWith(app::MyApp& app, std::string_view tag, std::initializer_list<std::pair<const char*, double>> f) {
  auto filter = core::Table::make();
  for (const auto& [k, v] : f) filter->set(k, core::Value(v));
  return core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get()));
}

// The toast after a raise, from the level-up row of the target level.
std::string raisedText(soldier::SoldierManager& sm, double tmplId, double level, double amount,
                       const std::string& name) {
  // The level shown comes from the row's tags, not from the level itself: lvTag 3 with lvSubTag 2
  // reads Lv3(+2), and with lvSubTag 0 just Lv3. Without a numeric lvTag the plain level is used.
  const core::Value row = sm.GetSoldierUpLvTmpl(tmplId, level);
  const core::Value tag = app::recordField(row, "lvTag");
  const double sub = app::recordField(row, "lvSubTag").numberOr(0);
  if (tag.isNumber() && sub > 0)
    return app::Localization::GetDescText("{1}个{2}成功升级到了Lv{3}(+{4})", amount, name, tag.asNumber(), sub);
  return app::Localization::GetDescText("{1}个{2}成功升级到了Lv{3}", amount, name,
                                        tag.isNumber() ? tag.asNumber() : level);
}

}  // namespace

// With n 4, current costs of 50 and 10 and old costs of 30 and 10 for the same two kinds, out
// starts as 200 and 40. Taking off 120 and 40 leaves 80 for the first, and the second drops out at
// 0.
std::vector<cost::Cost> raisePrice(const std::vector<cost::Cost>& now, const std::vector<cost::Cost>& then, double n) {
  std::vector<cost::Cost> out;
  for (const cost::Cost& c : now) out.push_back({c.type, c.param, c.value * n});
  for (const cost::Cost& old : then) {
    for (auto it = out.begin(); it != out.end(); ++it) {
      if (it->type != old.type || it->param != old.param) continue;
      it->value -= old.value * n;
      // Erasing makes the iterator invalid, so the break below must follow at once. It also means
      // that an old cost is taken off the first match alone.
      if (it->value <= 0) out.erase(it);
      break;
    }
  }
  return out;
}

// ---- a row ----

UITinyVeteranSoldier::~UITinyVeteranSoldier() = default;

void UITinyVeteranSoldier::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  setContentSize({kListWidth, kRowHeight});
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btUpgrade"), [this] { pressUpgrade(); });
  // A row that has shown only team stacks has no picker, so the button does nothing there.
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnMax"), [this] {
    if (picker_ && hasEntry_) picker_->setCurAmount(core::clampWhole(entry_.amount, 0));
  });
}

void UITinyVeteranSoldier::onUpdate(const Veteran& entry) {
  // Stored before anything else, because onAmountChange, which is reached further down, reads
  // entry_ and returns early while hasEntry_ is false.
  entry_ = entry;
  hasEntry_ = true;
  soldier::SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value tmpl = sm.GetSoldierTemplate(entry.tmplId);
  if (engine::Node* icon = bound(*this, "soldierIcon")) {
    app::PortraitUtil::IconOptions sync;
    sync.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "resid"))), sync);
  }
  app::nodebits::setText(bound(*this, "soldierName"), core::toDisplayText(app::recordField(tmpl, "name")));
  // A teamId of 0 marks a stack at home. The same test decides the layout half, the cost area and
  // the request.
  const bool home = entry.teamId == 0;
  show(bound(*this, "lyHomeSoldier"), home);
  show(bound(*this, "lyTeamSoldier"), !home);
  if (home) {
    // A row can be given entry after entry, so the picker is made once and later only gets a new
    // maximum. The maximum is set before the amount, which then starts at the whole stack.
    if (!picker_) {
      picker_ = app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMinus")),
                                         dynamic_cast<engine::ui::Widget*>(bound(*this, "btnPlus")),
                                         dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderBuy")),
                                         bound(*this, "soldierAmt"), core::clampWhole(entry.amount, 0),
                                         [this](int n) { onAmountChange(n); });
    } else {
      picker_->setMaxAmount(core::clampWhole(entry.amount, 0));
    }
    picker_->setCurAmount(core::clampWhole(entry.amount, 0));
  } else {
    // A team stack has no picker to choose an amount, so the price is worked out here for the
    // whole stack.
    onAmountChange(core::clampWhole(entry.amount, 0));
  }
  // level is the one the stack was trained at, soldierLv the one it would be raised to. Both tags
  // are set before the nodes are gathered below, since only visible nodes take part in the
  // centring.
  sm.SetSoldierLevelTag(entry.tmplId, entry.level, bound(*this, "soldierLevel"), bound(*this, "soldierSubLv"), nullptr);
  sm.SetSoldierLevelTag(entry.tmplId, entry.soldierLv, bound(*this, "soldierLevelNext"),
                        bound(*this, "soldierSubLvNext"), nullptr);
  // The row is laid out whole, the arrow between the two levels: left out,
  // it stayed where the layout put it, under the next level.
  engine::Node* level = bound(*this, "soldierLevel");
  // The arrow is found by name next to the level label, and is left out if the label or its parent
  // is missing.
  engine::Node* arrow = level && level->getParent() ? level->getParent()->getChildByName("arrow") : nullptr;
  std::vector<engine::Node*> tags;
  for (engine::Node* t :
       {level, bound(*this, "soldierSubLv"), arrow, bound(*this, "soldierLevelNext"), bound(*this, "soldierSubLvNext")})
    if (t && t->isVisible()) tags.push_back(t);
  app::ViewUtil::CenterWithParent(tags);

  std::string owner = kHome;
  if (!home) {
    // The owner's name takes four steps: the team record gives heroId, the hero record gives
    // tmplId, and the template found by that gives the name.
    const core::Value teamRec = recordWith(getApp(), "team", {{"dataId", entry.teamId}});
    const core::Value hero = recordWith(getApp(), "hero", {{"dataId", num(teamRec, "heroId")}});
    core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
    const core::Value heroTmpl = heroes ? heroes->GetHeroTemplate(num(hero, "tmplId")) : core::Value();
    owner = core::toDisplayText(app::recordField(heroTmpl, "name"));
  }
  const core::Value ownerArg[] = {core::Value(owner)};
  app::ViewUtil::SetLocalString(bound(*this, "heroName"), core::Args(ownerArg, 1));
}

void UITinyVeteranSoldier::onAmountChange(int n) {
  if (!hasEntry_) return;
  app::nodebits::setText(bound(*this, "soldierAmt"), core::formatNumber(n));
  const core::Value tmpl = getApp().manager<soldier::SoldierManager>()->GetSoldierTemplate(entry_.tmplId);
  // The first list is the cost at the target level, the second the cost at the stack's level. At
  // 120 and 100 for one soldier, raising 5 costs 600 less 500, so 100.
  price_ = raisePrice(soldier::costList(soldier::rowAt(tmpl, "buildCost", entry_.soldierLv)),
                      soldier::costList(soldier::rowAt(tmpl, "buildCost", entry_.level)), n);
  const bool home = entry_.teamId == 0;
  engine::Node* area = bound(*this, home ? "homeSoldierCost" : "teamSoldierCost");
  if (!area) return;
  // Home and team have separate node lists because the nodes are children of different areas, and
  // a row may change from one to the other.
  std::vector<core::Ref<engine::Node>>& nodes = home ? homeNodes_ : teamNodes_;
  auto& costs = *getApp().manager<cost::CostMgr>();
  float x = 0;
  // Nodes are reused, and new ones are made only when the price has more parts than before. Each
  // part starts after the width of the last plus the gap: a first part 80 wide puts the second at
  // x 95.
  for (std::size_t i = 0; i < price_.size(); ++i) {
    if (i >= nodes.size()) {
      nodes.push_back(engine::Node::create());
      area->addChild(nodes.back());
    }
    nodes[i]->setVisible(true);
    nodes[i]->setPosition({x, 0});
    const std::optional<engine::Size> size = costs.SetCost(*nodes[i], price_[i]);
    x += (size ? size->width : 0) + kCostGap;
  }
  // A shorter price than the last one leaves nodes over, which would otherwise still show old
  // costs.
  for (std::size_t i = price_.size(); i < nodes.size(); ++i) nodes[i]->setVisible(false);
}

void UITinyVeteranSoldier::pressUpgrade() {
  if (!hasEntry_) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  // Stops at the first cost the player cannot pay, before any request is built. price_ is the one
  // last drawn, so the check matches what the row shows.
  for (const cost::Cost& c : price_)
    if (!costs.CheckCost(c.type, c.param, c.value, true).first) return;
  soldier::SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  // Copied to locals because the reply comes later, when the row may hold another entry.
  const double tmplId = entry_.tmplId;
  const double target = entry_.soldierLv;
  const std::string name = core::toDisplayText(app::recordField(sm.GetSoldierTemplate(tmplId), "name"));
  std::vector<core::Value> fields;
  double amount = entry_.amount;
  int number = native::MSG_TAG::Team_SoldierUpLv;
  if (entry_.teamId == 0) {
    // The request needs the stack's dataId, which is looked up here by kind and trained level.
    const core::Value stack = recordWith(getApp(), "homesoldier", {{"tmplId", tmplId}, {"level", entry_.level}});
    // The stack went after the row was drawn: nothing to raise.
    if (stack.isNil()) {
      app::toasts().show(kGone, false);
      return;
    }
    // For a home stack the chosen amount is sent and later named in the toast. A team request
    // carries no amount, and its toast names the whole stack.
    amount = picker_ ? picker_->curAmount : entry_.amount;
    number = native::MSG_TAG::Team_HomeSoldierUpLv;
    fields = {core::Value(num(stack, "dataId")), core::Value(amount)};
  } else {
    fields = {core::Value(entry_.teamId), core::Value(tmplId)};
  }
  // The reply captures the app and copied values instead of the row, which may no longer exist by
  // then.
  app::MyApp* appPtr = &getApp();
  // The toast shows also when the popup has closed meanwhile.
  auto reply = app::errorTextReply([appPtr, tmplId, target, amount, name](const std::string& error) {
    if (!error.empty())
      app::toasts().show(error, false);
    else
      app::toasts().show(raisedText(*appPtr->manager<soldier::SoldierManager>(), tmplId, target, amount, name), true);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(number, core::Args(fields.data(), fields.size()), true,
                                             core::Value(reply));
}

// ---- the popup ----

void UITeamVeteran::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& parent = core::arg(args, 0);
  // Stays null if the argument is not a node. The popup then skips SecondaryView both for opening
  // and closing and just removes itself from its parent.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnClose"), [this] {
    if (parent_)
      app::SecondaryView::CloseSecondaryView(parent_, this);
    else
      removeFromParent();
  });
  table_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight,
                                               app::CellViewSource(UITinyVeteranSoldier::kViewName), kListWidth,
                                               kRowHeight, {}, [this](engine::Node& cell, const core::Value&, int idx) {
                                                 auto* row = dynamic_cast<UITinyVeteranSoldier*>(&cell);
                                                 // The index is checked against entries_, so a cell
                                                 // asked for beyond the current list is left as it
                                                 // is.
                                                 if (row && static_cast<std::size_t>(idx) < entries_.size())
                                                   row->onUpdate(entries_[static_cast<std::size_t>(idx)]);
                                               });
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = bound(*this, "veteranListNode"))
    holder->addChild(table_);
  else
    addChild(table_);
  // Both kinds are watched because the list mixes stacks at home with stacks in teams.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"teamsoldier", "homesoldier"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
  // Needs table_, so it comes after the table is made, and it fills the list before the popup is
  // opened.
  refresh();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this), kBackdrop);
}

void UITeamVeteran::refresh() {
  // Replaced before UpdateData, because the cells read entries_ through the indexes handed over
  // there.
  entries_ = getApp().manager<TeamManager>()->GetAllVeteranSoldiers();
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < entries_.size(); ++i) rows.emplace_back(static_cast<double>(i));
  app::TableViewUtil::UpdateData(*table_, std::move(rows));
  // The scroll position is set anew on each refresh, so the place the player had scrolled to is
  // not kept when data changes.
  table_->setContentOffset(table_->minContainerOffset());
  app::nodebits::setText(bound(*this, "veteranDesc"), entries_.empty() ? kNone : kSome);
}

void registerUITeamVeteran() {
  // The table creates its rows by this view name, so the row has to be registered along with the
  // popup.
  app::registerView<UITinyVeteranSoldier>(UITinyVeteranSoldier::kViewName);
  app::registerView<UITeamVeteran>(UITeamVeteran::kViewName);
}

}  // namespace team
