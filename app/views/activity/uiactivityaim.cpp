/*
 * Draws the quests of the running day as a list and lets the player take a finished quest's
 * reward. The page joins the player's task records with their templates, sorts them and hands them
 * to a table whose cells draw one row each. A tap on a cell sends the claim, and the rewards drawn
 * in that cell fly in when the answer arrives. The page draws again when the player's task data
 * changes.
 */
#include "app/views/activity/uiactivityaim.hpp"

#include "app/views/activity/pagelist.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/task/taskrules.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

// A value of -1 stands for a full count, so -1 with target 5 gives c 5 and complete. With value 3
// and target 5 the quest is neither complete nor taken, even when completeTmplId is 0, because
// taken also asks for complete.
AimProgress aimProgress(double value, double target, double completeTmplId) {
  AimProgress p;
  p.target = target;
  p.c = value == -1 ? target : value;
  p.complete = p.c >= target;
  p.taken = p.complete && completeTmplId == 0;
  return p;
}

namespace {

// The quest template under the merged row (whose value is the record's
// progress, not the target).
core::Value templateOf(const core::Value& info) {
  // Entry 2 of mergeAry is the template because onUpdateAim passes it to MergeInfo as the second
  // argument. A row without that list gives nil.
  const core::Value sources = app::recordField(info, "mergeAry");
  return sources.isTable() ? sources.asTable().get(2.0) : core::Value();
}

// The target has to come from the template, since the record's own "value" hides it in the merged
// row.
double targetOf(const core::Value& info) { return app::numberField(templateOf(info), "value"); }

}  // namespace

void UIActivityAimNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  nb::onClick(nb::bound(*this, "btnGetReward"), [this] { take(); });
}

// Sets both states of each switched node, so a cell drawn earlier for another quest keeps nothing
// of it. The row is kept in info_ for take().
void UIActivityAimNode::onUpdate(const core::Value& info) {
  info_ = info;
  const AimProgress p =
      aimProgress(app::numberField(info, "value"), targetOf(info), app::numberField(info, "completeTmplId"));
  engine::Node* name = nb::bound(*this, "name");
  nb::setText(name, app::Localization::GetDescText(app::textField(info, "name")));
  // Measured after the name's text is set, because the progress text is placed right behind it and
  // the width depends on that text.
  const float after = name ? name->getPosition().x + name->getContentSize().width * name->getScaleX() : 0;
  const core::Value counts[] = {core::Value(p.c), core::Value(p.target)};
  engine::Node* shownDesc = nb::bound(*this, p.complete ? "finishDesc" : "notFinishDesc");
  nb::show(*this, "finishDesc", p.complete);
  nb::show(*this, "notFinishDesc", !p.complete);
  nb::setFormat(shownDesc, core::Args(counts, 2));
  if (shownDesc && name) shownDesc->setPosition(after, shownDesc->getPosition().y);
  nb::show(*this, "text4", p.taken);
  nb::show(*this, "btnGetReward", !p.taken);
  nb::grey(nb::bound(*this, "btnGetReward"), !p.complete);

  // Rebuilt with the icons below, so that the rewards flying in after a claim are the ones drawn
  // here.
  fly_.clear();
  engine::Node* area = nb::bound(*this, "ndIcon");
  std::size_t drawn = 0;
  float x = 0;
  auto costs = getApp().manager<cost::CostMgr>();
  for (const task::RewardEntry& e : task::rewardsOf(templateOf(info))) {
    if (e.type != drop::DROP_TYPE::Currency && e.type != drop::DROP_TYPE::Item) continue;
    if (!area) break;
    // Display nodes are kept from draw to draw and added only when a row needs more than before.
    // With two nodes and three rewards, one is created; a later row with one reward uses the first
    // and hides the other two.
    if (drawn == displays_.size()) {
      displays_.push_back(engine::Node::create());
      area->addChild(displays_.back());
    }
    engine::Node& display = *displays_[drawn++];
    display.setVisible(true);
    display.setPosition(x, 0);
    const std::optional<engine::Size> size =
        costs->SetCost(display, cost::Cost{static_cast<int>(e.type), e.param, e.value}, false);
    // Icons stand side by side by their measured width. Widths 40 and 60 with the gap of 15 put
    // the next ones at x 55 and 130. An icon without a size moves the next by the gap alone.
    x += (size ? size->width : 0) + kRewardGap;
    fly_.push_back({e.type, e.param, e.value});
  }
  for (std::size_t i = drawn; i < displays_.size(); ++i) displays_[i]->setVisible(false);
}

// Works out the state again from info_, so a tap on an unfinished or already taken quest ends in a
// toast and sends nothing.
void UIActivityAimNode::take() {
  const AimProgress p =
      aimProgress(app::numberField(info_, "value"), targetOf(info_), app::numberField(info_, "completeTmplId"));
  if (p.taken) return app::toasts().show("已经领取奖励", false);
  if (!p.complete) return app::toasts().show("任务尚未完成", false);
  // The reward list is copied into the callback, because a task change may redraw this cell and
  // refill fly_ before the answer arrives.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this, drops = fly_](core::Args) {
                                            for (const FlyDrop& d : drops) flyReward(d, nb::bound(*this, "ndIcon"));
                                          }));
  const core::Value fields[] = {core::Value(app::numberField(info_, "dataId"))};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Task_Complete, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void UIActivityAim::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The list must exist before the first onUpdateAim, which dereferences it.
  list_ =
      pageList(*this, "aimTableView", {kRowWidth, kRowHeight * 6}, UIActivityAimNode::kViewName, kRowWidth, kRowHeight,
               [](engine::Node& cell, const core::Value& row, int) {
                 if (auto* node = dynamic_cast<UIActivityAimNode*>(&cell)) node->onUpdate(row);
               },
               {});
  app::ViewUtil::ListenPlayerDataChange(this, {"task"},
                                        [this](const core::Value&, const core::Value&) { onUpdateAim(); });
  onUpdateAim();
}

// Rebuilds the whole list from player data. Without an aimTask record the quests of day 1 are
// listed.
void UIActivityAim::onUpdateAim() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto aim = data.GetPlayerDataOne("aimTask");
  const double day = aim ? app::numberField(aim, "tmplId", 1) : 1;
  if (engine::Node* left = nb::bound(*this, "lastTime"))
    app::TimeUtil::SetTimeCountDown(*left, {}, app::numberField(aim, "endTime"));

  auto tasks = getApp().manager<task::TaskMgr>();
  std::vector<std::pair<double, core::Value>> rows;
  for (double id : getApp().manager<ActivityManager>()->GetTaskList(day)) {
    const core::Value tmpl = tasks->GetTaskTmpl(id);
    // A quest id without a template is left out, as there would be no target or reward to draw.
    if (tmpl.isNil()) continue;
    core::Table filter;
    filter.set("tmplId", id);
    // One template id may match several records, and each becomes its own row. An id without a
    // record adds none.
    data.GetPlayerDataAll("task", &filter)->forEach([&](const core::Value&, const core::Value& record) {
      rows.emplace_back(id, core::Value(app::MergeInfo(record, tmpl)));
    });
  }
  // Orders by template id. The sort is stable, so records that share an id keep the order in which
  // the player data gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<core::Value> list;
  for (auto& r : rows) list.push_back(std::move(r.second));
  showRows(*list_, std::move(list));
}

void registerUIActivityAim() {
  app::registerView<UIActivityAim>(UIActivityAim::kViewName);
  app::registerView<UIActivityAimNode>(UIActivityAimNode::kViewName);
}

}  // namespace activity
