/*
 * Builds the dialog that sends up to three teams against a raid target, and the rows that show
 * those teams. The dialog's selectTeam array holds the choices: a row draws from it and changes it
 * through SelectTeam, which stores the team, reloads the list and recomputes the carry. A row's
 * button opens the picker, whose callback leads back into SelectTeam; onDispatch then checks the
 * cost and sends the ids. The reply can arrive after the dialog is gone, so it tests a shared
 * alive flag first.
 */
#include "app/views/raid/uidispatch.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/team/uiwallpage.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace raidview {

using namespace app::nodebits;
using Record = core::Ref<core::HostObject>;

namespace {

// Fields of the raid target record that onCreate scans for the largest single amount.
constexpr const char* kLoot[] = {"invcoin", "invwood", "invstone", "inviron", "invcrystal"};

// Used for both the cost shown in onCreate and the check in onDispatch, so the two can't drift
// apart.
cost::Cost actionPoints() {
  return {cost::CostType::Currency, double(currency::CURRENCY_TYPE::ActionPt),
          team::LogicGlobalDef::Raid_DispatchActPt};
}

// The values are copied into a vector because Args takes a pointer and a count; the vector lives
// until the call returns. A null node is skipped.
void localText(engine::Node* n, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> v(values);
  if (n) app::ViewUtil::SetLocalString(n, core::Args(v.data(), v.size()));
}

// The stored status is mapped through RootStatus before the comparison, so the raw field must not
// be compared with TEAM_STATUS_IDLE directly.
bool idle(const Record& team) {
  return team::LogicGlobalDef::RootStatus(app::numberField(team, "status")) == team::LogicGlobalDef::TEAM_STATUS_IDLE;
}

}  // namespace

// Example: 3725 gives 1 hour, then 125 left over for 2 minutes, then 5 seconds. An exact 3600
// still prints 0 minutes and 0 seconds, since the minute test looks at the whole time. Negative
// input is raised to 0 and fractions are dropped.
std::string marchText(double seconds) {
  const double t = std::max(0.0, std::floor(seconds));
  std::string out;
  if (t >= 3600) out += app::Localization::GetDescText("{1}小时", std::floor(t / 3600));
  if (t >= 60) out += app::Localization::GetDescText("{1}分钟", std::floor(std::fmod(t, 3600) / 60));
  out += app::Localization::GetDescText("{1}秒", std::fmod(t, 60));
  return out;
}

// ---- slot row ----

void UIDispatchNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The hero head is created once here and refilled by onUpdate; the nil update starts it without
  // a hero.
  if (engine::Node* holder = bound(*this, "nodeHero")) {
    holder->setScale(0.45f);
    head_ = getApp().createView(heroview::UIHeroHead::kViewName);
    holder->addChild(head_);
    head_->invoke("Update", core::Value());
  }
  // Holders are numbered from 1 and stacks_ from 0. A holder missing from the layout leaves a null
  // entry, which onUpdate steps over.
  for (int i = 1; i <= kStacks; ++i)
    if (engine::Node* holder = bound(*this, "nodeSoldier", i)) {
      auto& s = stacks_[static_cast<std::size_t>(i - 1)];
      s = getApp().createView(soldier::UITeamSoldier::kViewName);
      holder->addChild(s);
    }
}

// Redraws the whole row from the dialog's current choice, so it has to set or hide each part for
// both the filled and the empty case: the same row is drawn again after a team is swapped or
// removed.
void UIDispatchNode::onUpdate(int slot, UIDispatch& dialog) {
  slot_ = slot;
  dialog_ = &dialog;
  show(bound(*this, "btSpeedUp"), false);
  show(bound(*this, "labelStatus"), false);
  engine::Node* bt1 = bound(*this, "btnOpt", 1);
  engine::Node* bt2 = bound(*this, "btnOpt", 2);
  const auto title = [](engine::Node* bt, const char* text) {
    if (bt) setText(app::ViewUtil::BoundNode(*bt, "btnTitle"), app::Localization::GetDescText(text));
  };
  // A slot outside 1 to 3, such as the 0 that a row value falls back to, is drawn as an empty row.
  const Record team = slot >= 1 && slot <= 3 ? dialog.selectTeam[static_cast<std::size_t>(slot - 1)] : nullptr;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  double power = 0;
  if (team) {
    const double teamId = app::numberField(team, "dataId");
    const double heroId = app::numberField(team, "heroId");
    const Record hero = heroId > 0 ? data.GetPlayerData("hero", heroId) : nullptr;
    if (head_) head_->invoke("Update", hero ? core::Value(hero) : core::Value());
    double limit = 0;
    // Without a hero or its attributes the soldier limit stays 0, and the stacks are still drawn
    // with that limit.
    if (hero) {
      core::Ref<core::Table> attrs;
      core::guarded([&] {
        attrs = getApp().manager<hero::HeroManager>()->GetHeroAttrs(heroId, app::numberField(hero, "tmplId"),
                                                                    app::numberField(hero, "star"),
                                                                    app::numberField(hero, "level"), true);
      });
      limit = attrs ? attrs->get("soldiers").numberOr(0) : 0;
    }
    // Sorts the team's soldier records into their positions. A position that is not a whole number
    // from 1 to 5 is dropped, and of two records with the same position the later one is kept.
    std::array<Record, kStacks> byPos{};
    for (const Record& s : soldier::sortedRecords(data, "teamsoldier", "teamId", teamId))
      if (const std::optional<int> pos = core::wholeIn<int>(s->member("pos")); pos && *pos >= 1 && *pos <= kStacks)
        byPos[static_cast<std::size_t>(*pos - 1)] = s;
    for (std::size_t i = 0; i < stacks_.size(); ++i) {
      auto* view = dynamic_cast<soldier::UITeamSoldier*>(stacks_[i].get());
      if (!view) continue;
      // Visibility is set in both directions, because the view may still show a stack of the team
      // that stood here before.
      view->setVisible(static_cast<bool>(byPos[i]));
      if (byPos[i]) view->Update(core::Value(byPos[i]), limit, false, core::Value(), core::Value());
    }
    power = getApp().manager<soldier::SoldierManager>()->GetTeamFightPower(teamId);
    show(bt1, true);
    title(bt1, "更换部队");
    show(bt2, true);
    title(bt2, "停止作战");
  } else {
    if (head_) head_->invoke("Update", core::Value());
    for (auto& s : stacks_)
      if (s) s->setVisible(false);
    show(bt1, true);
    title(bt1, "选择部队");
    show(bt2, false);
  }
  team::fillTeamPower(*this, power);
  onTap(bt1, [this] { openPicker(); });
  onTap(bt2, [this] {
    if (dialog_) dialog_->SelectTeam(slot_, nullptr);
  });
}

// Offers the idle teams that stand in no slot, which also leaves out the team now in this row. The
// picker gets the list and a callback that puts the chosen team into this slot.
void UIDispatchNode::openPicker() {
  UIDispatch* dialog = dialog_;
  if (!dialog) return;
  const std::vector<Record> free = dialog->freeTeams();
  if (free.empty()) {
    app::toasts().show(app::Localization::GetDescText("没有空闲的队伍"), false);
    return;
  }
  // The table counts from 1, so free[0] is stored under key 1.
  auto list = core::Table::make();
  for (std::size_t i = 0; i < free.size(); ++i) list->set(double(i + 1), core::Value(free[i]));
  // The callback holds a counted reference to the dialog and a copy of the slot number instead of
  // the row, since the pick may come after the row is gone.
  core::Ref<engine::Node> keep(dialog);
  const int slot = slot_;
  const core::Value pick(core::function([keep, slot](core::Args a) {
    auto* d = dynamic_cast<UIDispatch*>(keep.get());
    const core::Value t = core::arg(a, 0);
    Record team(t.isHost() ? &t.asHost() : nullptr);
    // A dialog without a parent has been taken off the screen; a pick that comes then is ignored,
    // as is one that carries no record.
    if (d && d->getParent() && team) d->SelectTeam(slot, team);
    return core::Value();
  }));
  const core::Value args[] = {core::Value(list), pick};
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(UIDispatch::kPicker, core::Args(args, 2));
}

// ---- dialog ----

UIDispatch::~UIDispatch() { *alive_ = false; }

// The order matters at the end: resMax and the list must be ready before SelectTeam runs, because
// it reloads the list and compares the carry with resMax.
void UIDispatch::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // An argument that is not a node gives a null parent, and the dialog is then not opened as a
  // secondary view here.
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  targetId = core::arg(args, 1).numberOr(0);
  // Cleanup clears the flag as well as the destructor, because a reference such as the picker
  // callback's can keep the object in memory after it has left the screen.
  addHandler(engine::Node::Event::Cleanup, [this] { *alive_ = false; });
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // A target gone before the dialog opened offers nothing; the server
  // still answers for the id given.
  const Record target = data.GetPlayerData("raidtarget", targetId);
  // Keeps the largest amount, not the sum: 300, 1200, 0, 0 and 50 give 1200.
  for (const char* f : kLoot) resMax = std::max(resMax, app::numberField(target, f));
  show(bound(*this, "lbCantDesc"), false);

  localText(bound(*this, "labelDispatchTime"), {core::Value(marchText(team::LogicGlobalDef::Raid_DispatchTime))});
  if (engine::Node* c = bound(*this, "nodeCost")) getApp().manager<cost::CostMgr>()->SetCost(*c, actionPoints(), true);
  // A starting value; the SelectTeam call at the end replaces it.
  localText(bound(*this, "lbHave"), {core::Value(0.0)});

  onTapSwallowed(bound(*this, "btnDispatch"), [this] { onDispatch(); });
  onTap(bound(*this, "btClose"), [this] { close(); });

  // The row values are the slot numbers themselves, passed on to onUpdate and from there to
  // SelectTeam.
  const std::vector<core::Value> rows = {core::Value(1), core::Value(2), core::Value(3)};
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(UIDispatchNode::kViewName),
                                              kListWidth, kCellHeight, rows,
                                              [this](engine::Node& cell, const core::Value& row, int) {
                                                if (auto* n = dynamic_cast<UIDispatchNode*>(&cell))
                                                  n->onUpdate(core::wholeOr<int>(row, 0), *this);
                                              });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = bound(*this, "nodeTableView")) holder->addChild(list_);
  list_->setContentOffset(list_->minContainerOffset());
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));

  // Slot 1 starts with the first idle team in table order. With none idle, first stays null and
  // SelectTeam still runs to set the carry labels.
  Record first;
  for (const Record& t : soldier::sortedRecords(data, "team"))
    if (idle(t)) {
      first = t;
      break;
    }
  SelectTeam(1, first);
}

std::vector<Record> UIDispatch::freeTeams() const {
  std::vector<Record> out;
  for (const Record& t : soldier::sortedRecords(*getApp().manager<playerdata::PlayerDataMgr>(), "team")) {
    if (!idle(t)) continue;
    const double id = app::numberField(t, "dataId");
    // Teams are matched by dataId, so a different record object for the same team still counts as
    // placed.
    const bool placed = std::any_of(selectTeam.begin(), selectTeam.end(),
                                    [&](const Record& s) { return s && app::numberField(s, "dataId") == id; });
    if (!placed) out.push_back(t);
  }
  return out;
}

// A null team empties the slot. The choice is stored before the reload because the rows read
// selectTeam while they are drawn. Nothing here compares the slots with each other; callers should
// pass a team from freeTeams.
void UIDispatch::SelectTeam(int slot, Record team) {
  if (slot < 1 || slot > 3) return;
  selectTeam[static_cast<std::size_t>(slot - 1)] = std::move(team);
  if (list_) list_->reloadData();
  CalculateyourResInfo();
}

void UIDispatch::CalculateyourResInfo() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& sm = *getApp().manager<soldier::SoldierManager>();
  // Summed again from zero on each call, so replaced and removed teams leave nothing behind.
  carry = 0;
  for (const Record& t : selectTeam)
    if (t)
      carry += raid::carryOf(soldier::sortedRecords(data, "teamsoldier", "teamId", app::numberField(t, "dataId")),
                             [&](double level) { return sm.GetSoldierLvLimit(level); });
  localText(bound(*this, "lbHave"), {core::Value(carry)});
  // The notice shows when the richest resource exceeds the carry: with resMax 1200, a carry of
  // 1000 shows it and 1200 hides it.
  show(bound(*this, "lbCantDesc"), resMax > carry);
}

// Ids keep their slot position, with 0 for an empty one: teams 7 and 9 in slots 1 and 3 are sent
// as 7, 0, 9. An empty selection or a failed cost check ends here with no request sent.
void UIDispatch::onDispatch() {
  std::array<double, 3> ids{};
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    ids[i] = selectTeam[i] ? app::numberField(selectTeam[i], "dataId") : 0;
    any = any || selectTeam[i];
  }
  if (!any) {
    app::toasts().show(app::Localization::GetDescText("没有选择任何队伍"), false);
    return;
  }
  const cost::Cost ap = actionPoints();
  if (!getApp().manager<cost::CostMgr>()->CheckCost(ap.type, ap.param, ap.value, true).first) return;
  std::weak_ptr<bool> alive = alive_;
  raid::dispatch(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), targetId, ids,
                 [this, alive](const std::string& error) {
                   // expired covers a destroyed dialog; a false flag covers one that was cleaned
                   // up but is still referenced. In both cases this must not be touched.
                   if (alive.expired() || !*alive.lock()) return;
                   if (error.empty())
                     close();
                   else
                     app::toasts().show(app::Localization::GetDescText(error), false);
                 });
}

void UIDispatch::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

// The row needs its own registration because the list creates its cells by view name.
void registerUIDispatch() {
  app::registerView<UIDispatchNode>(UIDispatchNode::kViewName);
  app::registerView<UIDispatch>(UIDispatch::kViewName);
}

}  // namespace raidview
