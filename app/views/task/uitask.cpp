/*
 * Runs the quest window and its rows. UITask takes its rows from TaskMgr, turns them into table
 * values for the table view, and refills the list whenever the player's task data changes. Each
 * UITinyTask turns its value back into a TaskRow, chooses between the claim and go-to states, and
 * keeps the row and template for its buttons. A claim goes out as a message whose reply only shows
 * a refusal or starts the reward flights; the list itself is renewed through the data listener.
 */
#include "app/views/task/uitask.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace taskview {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("task");

// The table view carries values, so a row travels as a table and rowOf reads it back. The keys
// must match in both, since a missing one silently reads as 0.
core::Value rowValue(const task::TaskRow& r) {
  return core::Value(core::Table::map({{core::Value("dataId"), core::Value(r.dataId)},
                                       {core::Value("tmplId"), core::Value(r.tmplId)},
                                       {core::Value("value"), core::Value(r.value)},
                                       {core::Value("completeTmplId"), core::Value(r.completeTmplId)}}));
}

task::TaskRow rowOf(const core::Value& v) {
  auto num = [&](const char* k) { return v.isTable() ? v.asTable().get(k).numberOr(0) : 0; };
  // Filled by position, so this order is tied to the order of TaskRow's fields.
  return {num("dataId"), num("tmplId"), num("value"), num("completeTmplId")};
}

// Anything but a node, including no argument, falls back to the running scene. The result can
// still be null, in which case onCreate does not open the window.
engine::Node* parentOf(const core::Value& v) {
  engine::Node* n = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
  return n ? n : engine::Director::instance().getRunningScene();
}

}  // namespace

void UITask::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* list = bound(*this, "nodeTaskList");
  const engine::Size area = list ? list->getContentSize() : engine::Size(kCellWidth, 4 * kCellHeight);
  auto update = [this](engine::Node& cell, const core::Value& row, int) {
    // Rows get the window's close as a callback, so a cell needs no pointer to the window.
    if (auto* tiny = dynamic_cast<UITinyTask*>(&cell)) tiny->onUpdate(rowOf(row), [this] { close(); });
  };
  table_ = app::TableViewUtil::CreateTableView(area.width, area.height, app::CellViewSource(UITinyTask::kViewName),
                                               kCellWidth, kCellHeight, {}, update);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (list)
    list->addChild(table_);
  else
    addChild(table_);
  onClick(bound(*this, "btClose"), [this] { close(); });
  // Listens before the first fill and stays in place for later changes, such as those after a
  // claim.
  app::ViewUtil::ListenPlayerDataChange(this, {"task"}, [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  if (engine::Node* parent = parentOf(core::arg(args, 0)))
    app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder, [this] { close(); });
}

void UITask::onUpdate() {
  rows_ = getApp().manager<task::TaskMgr>()->windowRows();
  if (!table_) return;
  std::vector<core::Value> data;
  for (const task::TaskRow& r : rows_) data.push_back(rowValue(r));
  app::TableViewUtil::UpdateData(*table_, std::move(data));
  // Back to the first row, at once.
  table_->setContentOffset(engine::Vec2(0, table_->minContainerOffset().y), false);
}

void UITask::close() {
  // Without a parent the window is not on show, so a repeated close does nothing.
  if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
}

bool UITask::isHaveReward(app::MyApp& app) { return app.manager<task::TaskMgr>()->isHaveReward(); }

void UITinyTask::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btComplete"), [this] { pressComplete(); });
  onClick(bound(*this, "btGoto"), [this] { pressGoto(); });
}

void UITinyTask::onUpdate(const task::TaskRow& row, std::function<void()> closeWindow) {
  row_ = row;
  closeWindow_ = std::move(closeWindow);
  auto tasks = getApp().manager<task::TaskMgr>();
  // A finished quest with its reward unclaimed takes precedence over the running one. With tmplId
  // 12 and completeTmplId 11 the cell shows quest 11, and a target of 5 reads 5 of 5.
  const bool waiting = row.completeTmplId > 0;
  tmpl_ = tasks->GetTaskTmpl(waiting ? row.completeTmplId : row.tmplId);
  const core::Table* t = tmpl_.isTable() ? &tmpl_.asTable() : nullptr;
  setText(bound(*this, "taskName"), t ? core::toDisplayText(t->get("name")) : std::string());
  const double target = t ? t->get("value").numberOr(0) : 0;
  // A waiting reward reads full, also while the chain runs its next quest.
  const double current = waiting ? target : task::TaskMgr::GetTaskValue(row);
  show(bound(*this, "btGoto"), !waiting && t && t->get("goto").isTable());
  show(bound(*this, "btComplete"), waiting);
  show(bound(*this, "iconFinish"), waiting);
  show(bound(*this, "iconNotFinish"), !waiting);
  const core::Value progress[] = {core::Value(current), core::Value(target)};
  if (engine::Node* label = bound(*this, "taskProcess")) app::ViewUtil::SetLocalString(label, core::Args(progress, 2));

  // Currency rewards only, side by side.
  std::size_t drawn = 0;
  float x = 0;
  engine::Node* holder = bound(*this, "rewardNode");
  auto costs = getApp().manager<cost::CostMgr>();
  // Slots are made on demand and reused by later rows. After a row with three rewards, a row with
  // one fills the first slot and the final loop hides the other two. Widths 40 and 60 put the
  // second slot at 40 + kRewardGap and the third at 100 + 2 * kRewardGap.
  for (const task::RewardEntry& e : task::rewardsOf(tmpl_)) {
    if (e.type != 1 || !holder) continue;
    if (drawn == rewardNodes_.size()) {
      rewardNodes_.push_back(engine::Node::create());
      holder->addChild(rewardNodes_.back());
    }
    engine::Node& slot = *rewardNodes_[drawn++];
    slot.setVisible(true);
    slot.setPosition({x, 0});
    const std::optional<engine::Size> size = costs->SetCost(slot, {1, e.param, e.value}, false);
    x += (size ? size->width : 0) + kRewardGap;
  }
  for (std::size_t i = drawn; i < rewardNodes_.size(); ++i) rewardNodes_[i]->setVisible(false);
}

void UITinyTask::pressComplete() {
  if (!row_ || row_->completeTmplId == 0) return;
  // Copied at the press, since the cell may show another quest by the time the reply arrives.
  // Rewards of every type are kept here, not just the currencies drawn.
  claimed_.clear();
  for (const task::RewardEntry& e : task::rewardsOf(tmpl_)) claimed_.push_back({e.type, e.param, e.value});
  // The handler works on this cell, so it goes through SafeAckFunc instead of being passed bare.
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) { onCompleteReply(core::arg(a, 0)); }));
  const core::Value fields[] = {core::Value(row_->dataId)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Task_Complete, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void UITinyTask::onCompleteReply(const core::Value& reply) {
  native::ReplyReader r(core::Args(&reply, 1));
  // A reply with a text is a refusal.
  const std::string refusal = r.errorText();
  // Checked after errorText, because ok reports on the read just made. An unreadable reply is
  // logged without a toast and starts no flights.
  if (!r.ok()) {
    kLog.error("Task_Complete reply not read: %s", r.error().c_str());
    return;
  }
  if (!refusal.empty()) {
    app::toasts().show(refusal, false);
    return;
  }
  engine::Node* from = bound(*this, "rewardNode");
  auto tasks = getApp().manager<task::TaskMgr>();
  for (const app::DropFlight& e : claimed_) tasks->fly(e, from ? from : this);
}

void UITinyTask::pressGoto() {
  if (tmpl_.isNil()) return;
  // The list is taken out before the window closes, and the manager acts on it afterwards.
  const core::Value list = tmpl_.isTable() ? tmpl_.asTable().get("goto") : core::Value();
  if (closeWindow_) closeWindow_();
  getApp().manager<task::TaskMgr>()->DoTaskTmplGoTo(list);
}

// The window's table creates its cells by the row's view name, so both views need registering.
void registerTaskViews() {
  app::registerView<UITask>(UITask::kViewName);
  app::registerView<UITinyTask>(UITinyTask::kViewName);
}

}  // namespace taskview
