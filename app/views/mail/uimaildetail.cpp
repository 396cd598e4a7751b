/*
 * Shows the battles of one report in a vertical list and keeps it current while a temporary report
 * changes. onCreate reads the arguments, loads the battles, builds the list and opens the view
 * over its parent; updateCell then fills a cell from the battle's ex item. For a temporary report
 * a data change leads through onReportChange to a request, and its reply to rebuild. battles_ is
 * the list's data, while bodies_ keeps one layout measurement per cell view, so that a reused cell
 * is not measured again.
 */
#include "app/views/mail/uimaildetail.hpp"

#include <optional>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/mail/replay.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

constexpr core::LogDomain kLog("mail");

// A side's hero: name and level in the label's layout format, quality
// colour, star. A hero template that is missing leaves the name as it is.
void drawHero(app::MyApp& app, engine::Node& cell, const core::Value& team, const char* name, const char* starImg,
              const char* starLabel) {
  const core::Value hero = app::recordField(team, "heroInfo");
  const double star = app::numberField(hero, "star");
  // Star and number are drawn before the template is looked up, so they are right for this hero
  // even when the template is missing and the function returns early.
  show(cell, starImg, star > 0);
  app::nodebits::setText(bound(cell, starLabel), core::formatNumber(star));
  const core::Value tmpl = app.manager<hero::HeroManager>()->GetHeroTemplate(app::numberField(hero, "template"));
  engine::Node* label = bound(cell, name);
  if (!tmpl.isTable() || !label) return;
  // The order of the two arguments has to match the label's layout format: name first, then level.
  const core::Value args[] = {app::recordField(tmpl, "name"), app::recordField(hero, "level")};
  app::nodebits::setFormat(label, core::Args(args, 2));
  app::QualityUtil::SetQuality(*label, app::numberFieldIf(tmpl, "quality"));
}

}  // namespace

void UIMailDetail::onCreate(core::Args args) {
  // Binding comes first, since the lookups by name below depend on it.
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  // Without a node as parent the view opens no secondary view, and close() just detaches it.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  record_ = core::arg(args, 1);
  exTag_ = app::textField(record_, "exTag");
  // The time the report had on opening is the mark against which onReportChange compares later
  // changes.
  refreshTime_ = app::numberField(record_, "refreshTime");
  app::nodebits::onClick(bound(*this, "btClose"), [this] { close(); });

  engine::Node* area = bound(*this, "lyList");
  // Without the area node the list is still made, with size zero, but is added to nothing.
  const engine::Size size = area ? area->getContentSize() : engine::Size{0, 0};
  // Loaded before the list is created, because the list takes the battles as its first data.
  battles_ = reportBattles(*getApp().manager<playerdata::PlayerDataMgr>(), exTag_);
  list_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(std::function<core::Ref<engine::Node>()>([this] {
        // Each cell starts as an empty view with the battle layout; its texts and handlers arrive
        // in updateCell.
        const core::Value layout(kCellLayout);
        return core::Ref<engine::Node>(getApp().createView("base.view.uiemptyview", core::Args(&layout, 1)));
      })),
      std::nullopt, std::nullopt, battles_,
      [this](engine::Node& cell, const core::Value& row, int) { updateCell(cell, row); });
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (area) area->addChild(list_);

  // Just a report from the "tempmail" table is watched; one from "mail" keeps the battles it was
  // opened with.
  if (app::textField(record_, "tag") == "tempmail")
    app::ViewUtil::ListenPlayerDataChange(this, {{"tempmail"}},
                                          [this](const core::Value&, const core::Value&) { onReportChange(); });
  // Opening is the last step, when the list and its data are already in place.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Undoes the opening in the same way it was done: through SecondaryView if there was a parent,
// otherwise by plain removal.
void UIMailDetail::close() {
  if (parent_)
    app::SecondaryView::CloseSecondaryView(parent_, this);
  else
    removeFromParent();
}

void UIMailDetail::onReportChange() {
  core::Ref<core::HostObject> now =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("tempmail", app::numberField(record_, "dataId"));
  // When the temporary report is gone from the records, the battles already listed stay on screen.
  if (!now) return;
  const double t = app::numberField(now, "refreshTime");
  // Notices about the table that leave this report's time alone stop here. With 100 stored,
  // another 100 sends nothing, while 120 is stored and sends one request.
  if (t == refreshTime_) return;
  // Stored before the request goes out, so that further notices with the same time do not ask
  // again while the reply is pending.
  refreshTime_ = t;
  app::sendWaiting(*this, native::MSG_TAG::Mail_Detail, {core::Value(exTag_)},
                   [this](const std::string&) { rebuild(); });
}

// Reads the battles anew and puts the scroll position back relative to the list's minimum offset,
// which moves when the content's height changes. With a minimum of -600 and an offset of -450 the
// distance is 150; if the minimum becomes -800 after the update, the offset is set to -650.
void UIMailDetail::rebuild() {
  battles_ = reportBattles(*getApp().manager<playerdata::PlayerDataMgr>(), exTag_);
  if (!list_) return;
  // Must be taken before UpdateData, while offset and minimum still belong to the old content.
  const float distance = list_->getContentOffset().y - list_->minContainerOffset().y;
  app::TableViewUtil::UpdateData(*list_, battles_);
  const engine::Vec2 offset = list_->getContentOffset();
  list_->setContentOffset({offset.x, list_->minContainerOffset().y + distance}, false);
}

// Fills a new or a reused cell, so visibility is set in both directions for the flags and the
// drop, cost and kill blocks.
void UIMailDetail::updateCell(engine::Node& cell, const core::Value& battle) {
  // The layout measures before anything is drawn into the cell.
  ReportBody& body = bodies_[&cell];
  if (!body.measured()) {
    engine::Node* container = bound(cell, "mailContainer");
    engine::Node* dateLabel = bound(cell, "lbDate");
    // The date label's lower edge counts on top of the container's height: a height of 300 and an
    // edge at -20 give 280. A missing node adds 0.
    const float bottom =
        (container ? container->getContentSize().height : 0) + (dateLabel ? dateLabel->getBoundingBox().origin.y : 0);
    body.measure(cell, {"bgDrop", "bgCost", "bgKill"}, bottom);
  }
  app::MyApp& app = getApp();
  auto data = app.manager<playerdata::PlayerDataMgr>();
  core::Ref<core::Table> ex = detailExItem(*data, app::numberField(battle, "dataId"));
  const OwnSide side = ownSide(ex.get(), data->m_nPlayerID);
  if (side.ownTeam.isTable()) drawHero(app, cell, side.ownTeam, "lbSelfName", "imgSelfStar", "lbSelfStar");
  if (side.enemyTeam.isTable()) {
    drawHero(app, cell, side.enemyTeam, "lbOtherName", "imgOtherStar", "lbOtherStar");
    const core::Value other = ex ? ex->get("otherPlayerName") : core::Value();
    if (!other.isNil()) app::nodebits::setText(bound(cell, "lbOtherPlayerName"), core::toDisplayText(other));
  }
  const core::Value result = ex ? ex->get("result") : core::Value();
  // Nine flags, 0 to 8, are decided afresh for each battle; without an ex item they are all
  // hidden.
  for (int i = 0; i <= 8; ++i)
    if (engine::Node* flag = bound(cell, "flagSta", i)) show(flag, ex && flagShown(i, result, side.defender));
  // The handler holds its own reference to this battle's ex item, so the replay does not depend on
  // a later lookup in the records.
  app::nodebits::onClick(bound(cell, "btCamera"), [this, ex] { startReplay(getApp(), ex); });

  const SoldierKnown known = soldierKnown(app);
  const std::vector<drop::Drop> rewards = dropEntries(ex.get(), known);
  const std::vector<drop::Drop> losses = lossEntries(side.ownLosses, known, false);
  const std::vector<drop::Drop> kills = lossEntries(side.enemyLosses, known, false);
  engine::Node* content = bound(cell, "mailContent");
  show(cell, "bgDrop", !rewards.empty());
  if (!rewards.empty()) flowEntries(app, rewards, content, bound(cell, "ndDrop"));
  // Cost and its empty notice get opposite states, so one of the two shows; the kills below work
  // the same way.
  show(cell, "ndCost", !losses.empty());
  show(cell, "ndCostEmpty", losses.empty());
  if (!losses.empty()) flowEntries(app, losses, content, bound(cell, "ndCost"));
  show(cell, "ndKill", !kills.empty());
  show(cell, "ndKillEmpty", kills.empty());
  if (!kills.empty()) flowEntries(app, kills, content, bound(cell, "ndKill"));

  const double time = app::numberField(battle, "time");
  // Asked first, because the date table read further down is used without a null check.
  if (!app::SyncTimer::HasLocalDate(time)) {
    // A reused cell shows the layout's texts, not the battle before's time.
    for (const char* name : {"lbDate", "lbTime"}) {
      engine::Node* label = bound(cell, name);
      if (const std::optional<std::string> layout = label ? app::ViewUtil::LocalStringOf(*label) : std::nullopt)
        app::nodebits::setText(label, *layout);
    }
    kLog.info("a battle report's time %s has no date", core::formatNumber(time).c_str());
    // This early way out skips the call at the end, so the body has to be fitted here too.
    body.fit();
    return;
  }
  core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(time);
  // Pads to two digits: 7 becomes "07", and a field that is not a number becomes "00". The year is
  // passed on as it is.
  auto two = [&](const char* key) { return core::Value(core::strprintf("%02.0f", date->get(key).numberOr(0))); };
  const core::Value ymd[] = {date->get("year"), two("month"), two("day")};
  const core::Value hms[] = {two("hour"), two("min"), two("sec")};
  app::nodebits::setFormat(bound(cell, "lbDate"), core::Args(ymd, 3));
  app::nodebits::setFormat(bound(cell, "lbTime"), core::Args(hms, 3));

  body.fit();
}

}  // namespace mail
