/*
 * Shows three defence positions in a scrolling table and lets the player put a team on one or take
 * it off. The page creates the table, and each row gets its position through onUpdate, which
 * follows the raid, army and army-team records and draws the occupied or the empty state. A click
 * ends in send, which only makes a request. The new state appears when the dsArmyteam or team
 * records change and the page reloads its table, so nothing is drawn ahead of the data.
 */
#include "app/views/team/uiwallpage.hpp"

#include <functional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

namespace {

// Looks up one record by several number fields at once, such as armyId with pos. The local
// reference keeps the filter table alive while its raw pointer is in use. Callers test the result
// with isNil.
core::Value one(app::MyApp& app, std::string_view tag, std::initializer_list<std::pair<const char*, double>> f) {
  auto filter = core::Table::make();
  for (const auto& [k, v] : f) filter->set(k, core::Value(v));
  return core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get()));
}

}  // namespace

void fillTeamPower(engine::Node& view, double power) {
  // Power 1200 gives 1200 and two empty strings; power 0 gives 0, the bracketed note and an empty
  // string.
  const core::Value args[] = {
      core::Value(power),
      core::Value(power > 0 ? std::string() : "(" + app::Localization::GetDescText("尚未配置士兵") + ")"),
      core::Value(std::string())};
  engine::Node* label = bound(view, "lbTeamFightPower");
  if (label) app::ViewUtil::SetLocalString(label, core::Args(args, 3));
  const core::Value none[] = {core::Value(std::string())};
  if (engine::Node* name = bound(view, "lbTeamPlayerName")) app::ViewUtil::SetLocalString(name, core::Args(none, 1));
  // Centring comes after the texts are set, because a label's width follows its text. Hidden
  // siblings are left out so that they take no room in the row.
  if (label && label->getParent()) {
    std::vector<engine::Node*> row;
    for (const auto& c : label->getParent()->getChildren())
      if (c->isVisible()) row.push_back(c.get());
    app::ViewUtil::CenterWithParent(row);
  }
}

// Positions count from 1 and the array from 0: stack(1) reads stacks_[0], stack(5) reads
// stacks_[4], while 0 and 6 give null. A position whose holder the layout lacks is null too, so
// callers must check.
soldier::UITeamSoldier* UIWallNode::stack(int i) const {
  return i >= 1 && i <= kStacks ? stacks_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// Creates the head and stack views once; onUpdate then only refills, shows or hides them, however
// often the table reloads.
void UIWallNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* holder = bound(*this, "nodeHero")) {
    head_ = getApp().createView("hero.uiherohead");
    holder->addChild(head_);
    head_->invoke("Update", core::Value());
  }
  for (int i = 1; i <= kStacks; ++i)
    if (engine::Node* holder = bound(*this, "nodeSoldier", i)) {
      auto& s = stacks_[static_cast<std::size_t>(i - 1)];
      s = core::Ref<soldier::UITeamSoldier>(
          dynamic_cast<soldier::UITeamSoldier*>(getApp().createView(soldier::UITeamSoldier::kViewName).get()));
      holder->addChild(s);
    }
}

// Asks for a team to be put on a position; teamId 0 clears the position, which is how the stop
// button uses it.
void UIWallNode::send(int pos, double teamId) {
  const double player = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
  app::sendWaiting(*this, native::MSG_TAG::Raid_SetDefenceTeam,
                   {core::Value(player), core::Value(static_cast<double>(pos)), core::Value(teamId)},
                   [](const std::string& error) {
                     // Only a failure is reported here. Success needs no drawing, since the
                     // changed records reload the table.
                     if (!error.empty()) app::toasts().show(error, false);
                   });
}

// Draws one position completely. The same cell may have shown the other state before, so both
// branches set the two buttons, the status label, the head and the stacks.
void UIWallNode::onUpdate(int pos) {
  app::MyApp& app = getApp();
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const core::Value raid(data.GetPlayerDataOne("raid"));
  // The lookup is a chain: the raid record names the defence army, and the army's dataId together
  // with pos finds the entry. Any missing link makes entry nil, and the position is drawn as
  // empty.
  const core::Value army =
      raid.isNil() ? core::Value() : core::Value(data.GetPlayerData("dsArmy", num(raid, "defenceArmyId")));
  const core::Value entry =
      army.isNil() ? core::Value() : one(app, "dsArmyteam", {{"armyId", num(army, "dataId")}, {"pos", pos}});
  engine::Node* bt1 = bound(*this, "btnOpt", 1);
  engine::Node* bt2 = bound(*this, "btnOpt", 2);
  const auto title = [](engine::Node* bt, const char* text) {
    if (bt) app::nodebits::setText(app::ViewUtil::BoundNode(*bt, "btnTitle"), app::Localization::GetDescText(text));
  };
  if (!entry.isNil()) {
    // The entry keeps these values under heroTmplId, heroLevel and heroStar, so they are copied to
    // the shorter field names that the head view is given.
    const core::Value hero(core::Table::map({{core::Value("tmplId"), core::Value(num(entry, "heroTmplId"))},
                                             {core::Value("level"), core::Value(num(entry, "heroLevel"))},
                                             {core::Value("star"), core::Value(num(entry, "heroStar"))}}));
    if (head_) head_->invoke("Update", hero);
    // The cap is the hero's soldiers attribute plus the entry's own soldiers: 500 and 200 make
    // 700. Without a hero manager only the 200 counts.
    core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
    const double cap =
        (heroes ? num(core::Value(heroes->GetHeroAttrs(std::nullopt, num(entry, "heroTmplId"), num(entry, "heroStar"),
                                                       num(entry, "heroLevel"), false)),
                      "soldiers")
                : 0) +
        num(entry, "soldiers");
    // Every stack position is visited, so one without a record is hidden instead of keeping the
    // stack drawn before.
    for (int q = 1; q <= kStacks; ++q) {
      soldier::UITeamSoldier* w = stack(q);
      if (!w) continue;
      const core::Value s = one(app, "dsArmyteamsoldier", {{"teamId", num(entry, "dataId")}, {"pos", q}});
      w->setVisible(!s.isNil());
      if (!s.isNil()) w->Update(s, cap, false, {}, {});
    }
    // Power is looked up by the entry's teamId, while the stacks above use its dataId; the two ids
    // are not interchangeable. Without a soldier manager the power is 0, which brings up the note.
    core::Ref<soldier::SoldierManager> sm = app.managerIfAny<soldier::SoldierManager>();
    fillTeamPower(*this, sm ? sm->GetTeamFightPower(num(entry, "teamId")) : 0);
    show(bt1, false);
    show(bt2, true);
    title(bt2, "停止防守");
    show(bound(*this, "labelStatus"), true);
    app::nodebits::setText(bound(*this, "labelStatus"), app::Localization::GetDescText("部队防守中"));
    app::nodebits::onClick(dynamic_cast<engine::ui::Widget*>(bt2), [this, pos] { send(pos, 0); });
    return;
  }
  // Clears whatever an occupied drawing left behind: stacks, hero and power.
  for (auto& s : stacks_)
    if (s) s->setVisible(false);
  if (head_) head_->invoke("Update", core::Value());
  fillTeamPower(*this, 0);
  // One idle team is enough to keep the button from being greyed.
  bool idle = false;
  for (const auto& t : soldier::sortedRecords(data, "team"))
    if (t->member("status").numberOr(0) == 0) idle = true;
  show(bt1, true);
  title(bt1, "选择部队");
  if (bt1) app::ColorUtil::GrayNode(*bt1, !idle);
  show(bt2, false);
  show(bound(*this, "labelStatus"), false);
  show(bound(*this, "btSpeedUp"), false);
  app::nodebits::onClick(dynamic_cast<engine::ui::Widget*>(bt1), [this, pos] {
    // Teams are read again at the click, since their status may have changed after the button was
    // drawn.
    auto& d = *getApp().manager<playerdata::PlayerDataMgr>();
    auto list = core::Table::make();
    double n = 0;
    // The key grows only when a team is taken, so the list runs 1, 2, 3 without gaps even if busy
    // teams lie between.
    for (const auto& t : soldier::sortedRecords(d, "team"))
      if (t->member("status").numberOr(-1) == LogicGlobalDef::TEAM_STATUS_IDLE) list->set(++n, core::Value(t));
    if (n == 0) return app::toasts().show(app::Localization::GetDescText("没有空闲的队伍"), false);
    // The picker can call back long after this click, so the callback holds a reference that keeps
    // the cell in memory.
    core::Ref<engine::Node> self(this);
    const core::Value pick(core::function([self, pos](core::Args a) {
      auto* slot = dynamic_cast<UIWallNode*>(self.get());
      // A cell that has left its parent by then ignores the choice.
      if (slot && slot->getParent()) slot->send(pos, soldier::num(core::arg(a, 0), "dataId"));
      return core::Value();
    }));
    const core::Value args[] = {core::Value(list), pick};
    if (app::hasService<app::SceneViews>()) app::sceneViews().open(kPicker, core::Args(args, 2));
  });
}

// Searches the whole tree below the table, because a slot sits inside a list cell and it is the
// cell that carries the position. Returns null when no cell currently has pos or the table does
// not exist yet.
UIWallNode* UIWallPage::slot(int pos) const {
  UIWallNode* found = nullptr;
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (auto* s = dynamic_cast<UIWallNode*>(&n))
      if (auto* cell = dynamic_cast<app::ListCell*>(s->getParent()); cell && cell->dataIdx == pos) found = s;
    for (auto& c : n.getChildren()) walk(*c);
  };
  if (table_) walk(*static_cast<engine::Node*>(table_.get()));
  return found;
}

void UIWallPage::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  const core::Value wall = city ? city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Wall) : core::Value();
  // Level 0 stands for a missing city manager or wall template. With a manager, the effect text is
  // still asked for at level 0; without one, the fixed text is used.
  const int level = wall.isNil() || !city ? 0 : city->GetBuildingLevel(num(wall, "id"));
  const core::Value effect = city ? city->GetWallDesc(level) : core::Value("无效果");
  const core::Value info[] = {core::Value(level), effect};
  if (engine::Node* label = bound(*this, "labelWallInfo")) app::ViewUtil::SetLocalString(label, core::Args(info, 2));

  // The row values are the positions themselves and reach onUpdate unchanged, so they must match
  // the pos field of the records.
  std::vector<core::Value> rows = {core::Value(1), core::Value(2), core::Value(3)};
  table_ = app::TableViewUtil::CreateTableView(kWidth, kHeight, app::CellViewSource(UIWallNode::kViewName), kWidth,
                                               kCellHeight, rows, [](engine::Node& cell, const core::Value& row, int) {
                                                 if (auto* s = dynamic_cast<UIWallNode*>(&cell))
                                                   s->onUpdate(core::wholeOr<int>(row, 0));
                                               });
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = bound(*this, "nodeTableView")) holder->addChild(table_);
  // Three rows of 200 are 600 high in a view of 440, so the list is taller than its window and
  // needs a starting offset.
  table_->setContentOffset(table_->minContainerOffset());
  // Both tags matter: dsArmyteam changes who defends, and team changes whether an idle team is
  // left to choose.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"dsArmyteam", "team"},
                                        [this](const core::Value&, const core::Value&) { table_->reloadData(); });
}

void registerUIWallPage() {
  app::registerView<UIWallNode>(UIWallNode::kViewName);
  app::registerView<UIWallPage>(UIWallPage::kViewName);
}

}  // namespace team
