/*
 * Shows the season's tasks, the player's own and those of the country, in one sorted list and lets
 * the player take finished rewards. Gathering joins each mirrored task record with its template
 * and works out there whether it is taken or can be taken; sorting, cells, button and dot all rely
 * on those flags. The list's rows hold only positions in tasks_, so the vector and the list data
 * have to be renewed together, which rebuild does. Taking a reward changes nothing in tasks_
 * itself: the list follows when a listened record changes.
 */
#include "app/views/war/season/uiseasontask.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/season/buttonlook.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace warseason {

using namespace app::nodebits;

namespace {

constexpr engine::Color3B kTakeColour{60, 110, 70};

// The player's side in the war. present is false without a joiner record, and IsHaveDot then
// reports no dot whatever the tasks say.
struct Joiner {
  bool present = false;
  double countryId = 0;
  double workId = 0;
};

Joiner joinerOf(app::MyApp& app) {
  const playerdata::WarCountry side = playerdata::warCountry(*app.manager<playerdata::PlayerDataMgr>());
  return {static_cast<bool>(side.joiner), side.id, app::numberField(side.joiner, "workId")};
}

// Appends to out, so a caller can collect several record sets in one vector. Rows that are not
// host objects or have no template are left out, since a cell needs both record and template.
void addTasks(app::MyApp& app, const core::Ref<core::Table>& rows, bool country, double workId,
              std::vector<SeasonTask>& out) {
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  // The mirror's order is none; the sort gives the list its order.
  rows->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    core::Ref<core::HostObject> record(&row.asHost());
    const double tmplId = app::numberField(record, "tmplId");
    core::Value tmpl = war->GetWarTaskTmpl(tmplId);
    if (!tmpl.isTable()) return;
    auto filter = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
    // A task counts as taken as soon as a "warTaskGetReward" record with its tmplId exists.
    // canTake starts as false and is set right after, because taskTakeable needs isTaken as an
    // input.
    SeasonTask t{record, tmpl, country, data.GetPlayerDataOne("warTaskGetReward", filter.get()) != nullptr, false};
    t.canTake = taskTakeable(t.isTaken, app::numberField(record, "value"), app::numberField(tmpl, "parama"), workId,
                             app::numberField(tmpl, "workerlimit"));
    out.push_back(std::move(t));
  });
}

// Task rows point to their country by the dataId of its "warcountry" record, not by countryId. For
// country 2 with dataId 17 the rows with warcountryId 17 are chosen. If the player's country has
// no record, no filter applies and the rows of all countries are returned.
std::vector<SeasonTask> countryTasks(app::MyApp& app, const Joiner& joiner) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto byCountry = core::Table::map({{core::Value("countryId"), core::Value(joiner.countryId)}});
  core::Ref<core::HostObject> country = data.GetPlayerDataOne("warcountry", byCountry.get());
  core::Ref<core::Table> rows;
  if (country) {
    auto filter = core::Table::map({{core::Value("warcountryId"), country->member("dataId")}});
    rows = data.GetPlayerDataAll("warCountryTask", filter.get());
  } else {
    rows = data.GetPlayerDataAll("warCountryTask");
  }
  std::vector<SeasonTask> out;
  addTasks(app, rows, true, joiner.workId, out);
  return out;
}

// The third key is the progress still missing: a goal of 10 with a value of 7 gives 3. It goes
// below zero when the value passes the goal.
TaskOrder orderOf(const SeasonTask& t) {
  return {t.isTaken, t.canTake, app::numberField(t.tmpl, "parama") - app::numberField(t.record, "value"),
          app::numberField(t.tmpl, "workerlimit"), app::numberField(t.tmpl, "id")};
}

// The reward popup gets its drops as tables with named fields.
core::Value dropTable(const drop::Drop& d) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(d.type)},
                                       {core::Value("param"), core::Value(d.param)},
                                       {core::Value("amount"), core::Value(d.amount)}}));
}

}  // namespace

// Own tasks come first. The order matters beyond this function, because the stable sort keeps it
// for tasks that compare as equal.
std::vector<SeasonTask> gatherSeasonTasks(app::MyApp& app) {
  const Joiner joiner = joinerOf(app);
  std::vector<SeasonTask> out;
  addTasks(app, app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("warPlyTask"), false, joiner.workId, out);
  std::vector<SeasonTask> country = countryTasks(app, joiner);
  out.insert(out.end(), country.begin(), country.end());
  return out;
}

void sortSeasonTasks(std::vector<SeasonTask>& tasks) {
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const SeasonTask& a, const SeasonTask& b) { return taskBefore(orderOf(a), orderOf(b)); });
}

// Static, so it can answer without a page; that is why it takes the app from AppStatic, which may
// be null. The country's tasks are gathered only when none of the player's own can be taken.
bool UISeasonTask::IsHaveDot() {
  if (!app::AppStatic) return false;
  app::MyApp& app = *app::AppStatic;
  const Joiner joiner = joinerOf(app);
  if (!joiner.present) return false;
  std::vector<SeasonTask> own;
  addTasks(app, app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("warPlyTask"), false, joiner.workId, own);
  auto takeable = [](const SeasonTask& t) { return t.canTake; };
  if (std::any_of(own.begin(), own.end(), takeable)) return true;
  const std::vector<SeasonTask> country = countryTasks(app, joiner);
  return std::any_of(country.begin(), country.end(), takeable);
}

void UISeasonTask::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Made with no rows, since tasks_ is still empty; rebuild supplies them. The callback checks
  // each row value as a whole number within tasks_ before it is used as an index.
  list_ = war::listIn(getApp(), bound(*this, "lyList"), kCellLayout, kCellHeight, 0,
                      [this](engine::Node& cell, const core::Value& row, int) {
                        if (std::optional<std::size_t> i = core::wholeIn<std::size_t>(row))
                          if (*i < tasks_.size()) fillCell(cell, *i);
                      });
  rebuild();
  // Shows the top of the list on opening. The listener below calls rebuild alone, so later changes
  // do not jump back to the top from here.
  if (list_) list_->setContentOffset(list_->minContainerOffset());
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags(ListenTag()),
                                        [this](const core::Value&, const core::Value&) { rebuild(); });
}

// tasks_ is replaced before the list gets its new positions, because filling a cell reads tasks_.
// Three tasks give the positions 0, 1 and 2.
void UISeasonTask::rebuild() {
  tasks_ = gatherSeasonTasks(getApp());
  sortSeasonTasks(tasks_);
  if (!list_) return;
  std::vector<core::Value> positions;
  for (std::size_t i = 0; i < tasks_.size(); ++i) positions.emplace_back(static_cast<double>(i));
  app::TableViewUtil::UpdateData(*list_, std::move(positions));
}

// Cells are reused, so nodes that depend on the task are both shown and hidden here, and greying
// is also switched off again.
void UISeasonTask::fillCell(engine::Node& cell, std::size_t index) {
  const SeasonTask& t = tasks_[index];
  setText(bound(cell, "lbName"), core::toDisplayText(app::recordField(t.tmpl, "name")));
  setText(bound(cell, "lbDesc"), core::toDisplayText(app::recordField(t.tmpl, "desc")));

  const std::vector<drop::Drop> plain = war::rewardsOf(app::recordField(t.tmpl, "dropList"));
  const std::vector<drop::Drop> first = war::rewardsOf(app::recordField(t.tmpl, "firstDropList"));
  const double own = joinerOf(getApp()).countryId;
  const double winner = app::numberField(t.record, "completeCountryId");
  // A completeCountryId of 0 means no country is recorded as the first. For a player of country 2,
  // a winner of 3 means lost, while 2 or 0 does not.
  const bool lost = winner != 0 && winner != own;
  auto drops = getApp().managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> slots = boundList(cell, "lyRwd");
  for (std::size_t j = 0; j < slots.size(); ++j) {
    engine::Node* slot = slots[j];
    // The first-completion rewards follow the plain ones. With two plain and one first reward,
    // slots 0 and 1 show the plain ones, slot 2 shows first[0] and slot 3 is hidden. Rewards
    // beyond the number of slots are not shown.
    const bool has = j < plain.size() + first.size();
    show(slot, has);
    if (!has || !slot) continue;
    const bool isFirst = j >= plain.size();
    const drop::Drop& d = isFirst ? first[j - plain.size()] : plain[j];
    if (drops)
      drops->SetDrop(d, bound(*slot, "ndIcon"), boundText(*slot, "lbAmt"), nullptr, bound(*slot, "imgQuality"));
    // Only a country task's first-completion rewards carry badges.
    const bool badged = isFirst && t.country;
    // The second badge and the grey look are added to the first badge when another country was
    // faster.
    show(bound(*slot, "imgBadge", 1), badged);
    show(bound(*slot, "imgBadge", 2), badged && lost);
    grey(slot, badged && lost);
  }

  const double value = app::numberField(t.record, "value");
  const double parama = app::numberField(t.tmpl, "parama");
  const double workerlimit = app::numberField(t.tmpl, "workerlimit");
  show(bound(cell, "imgTaken"), t.isTaken);
  engine::ui::Button* button = boundButton(cell, "btTake");
  show(button, !t.isTaken);
  show(bound(cell, "imgTaskValue"), !t.isTaken);
  // Dimming is only a look, and the handler is set either way; take refuses a task that cannot be
  // taken.
  if (button) {
    dimButton(button, !t.canTake, kTakeColour);
    onClick(button, [this, index] { take(index); });
  }
  engine::Node* title = bound(cell, "lbWorkTitle");
  // The title is named only when the player's workId is what falls short. With a workerlimit of 5
  // and a workId of 3 the name of title 5 appears; with a workId of 5 an unfinished task shows
  // none.
  const bool lowTitle = !t.isTaken && !t.canTake && joinerOf(getApp()).workId < workerlimit;
  show(title, lowTitle);
  if (lowTitle && title) {
    auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
    const core::Value name = war ? app::recordField(war->GetWarTitleTmpl(workerlimit), "name") : core::Value();
    app::ViewUtil::SetLocalString(title, core::Args(&name, 1));
  }
  // Progress beyond the goal is capped, so 12 of 10 reads as 10 of 10. Without a positive goal
  // there is nothing to cap against and the raw value is shown.
  const double shown = parama > 0 ? std::min(value, parama) : value;
  if (auto* bar = boundAs<engine::ui::LoadingBar>(cell, "pgValue"))
    bar->setPercent(static_cast<float>(taskPercent(value, parama)));
  if (engine::Node* label = bound(cell, "lbValue")) {
    const core::Value v[] = {core::Value(shown), core::Value(parama)};
    app::ViewUtil::SetLocalString(label, core::Args(v, 2));
  }
}

// Index and canTake are tested again at the click, as the button may be dimmed or tasks_ may have
// changed since the cell was filled.
void UISeasonTask::take(std::size_t index) {
  if (index >= tasks_.size() || !tasks_[index].canTake) return;
  // A copy, which the reply handler captures in turn: a rebuild during the wait may reorder or
  // replace tasks_, and a reference or index could then mean another task.
  const SeasonTask t = tasks_[index];
  const double id = app::numberField(t.tmpl, "id");
  app::sendWaiting(*this, native::MSG_TAG::War_WarTaskTakeReward, {core::Value(id)}, [t](const std::string& err) {
    // An empty text means success. Otherwise the error is toasted, if there is a toast service,
    // and no reward popup opens.
    if (!err.empty()) {
      if (app::hasService<app::Toasts>()) app::toasts().show(err, false);
      return;
    }
    auto rewards = core::Table::make();
    for (const drop::Drop& d : war::rewardsOf(app::recordField(t.tmpl, "dropList"))) rewards->push(dropTable(d));
    if (t.country)
      for (const drop::Drop& d : war::rewardsOf(app::recordField(t.tmpl, "firstDropList"))) rewards->push(dropTable(d));
    const core::Value args[] = {core::Value(rewards), core::Value(app::Localization::GetDescText(kRewardTitle)),
                                core::Value(false)};
    if (app::hasService<app::SceneViews>()) app::sceneViews().open("bag.uibagget", core::Args(args, 3));
  });
}

// The tab gets the two static functions along with the view name, so it can work out the dot and
// its listened tags before any page exists.
void registerSeasonTask() {
  app::registerView<UISeasonTask>(UISeasonTask::kViewName);
  app::Tab::setPageClass(UISeasonTask::kViewName, {&UISeasonTask::IsHaveDot, &UISeasonTask::ListenTag});
}

}  // namespace warseason
