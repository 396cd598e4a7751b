/*
 * Draws a recharge activity's tiers as table rows and lets a row claim its tier. The page looks up
 * its record by id, turns the tiers into rows that carry the tier and that id, and each row looks
 * the record up again when drawn or tapped. Claims are judged on the client, sent to the server,
 * and fly their rewards only on a reply without an error. A change of the listened player data
 * rebuilds the whole list.
 */
#include "app/views/activity/uiactivityrecharge.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/pagelist.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr core::LogDomain kLog("activity");
constexpr const char* kNotReached = "条件未完成";
constexpr const char* kTaken = "已经领取奖励";
constexpr const char* kStoreView = "activity.uipurchase";
constexpr int kFlySlot = 3;  // rewards fly from the third slot

// The cell carries the record's id, not the record, so each draw and each tap reads the current
// one. The result is null once the record is gone, and both callers allow for that.
core::Ref<core::HostObject> recordOf(app::MyApp& app, const core::Value& cell) {
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("recharge", app::numberField(cell, "reDataId"));
}

}  // namespace

void UIActivityRechargeNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The layout text is the format for the progress label, so it must be read here, before the
  // first onUpdate overwrites it with a filled-in text.
  if (auto* t = nb::boundText(*this, "lbExp")) expTemplate_ = t->getString();
  if (app::RichText* title = nb::richOn(nb::bound(*this, "titlepay"))) title->setMaxWidth(kTitleWidth);
  nb::onClick(nb::bound(*this, "btnGetReward"), [this] { take(); });
  nb::onTapSwallowed(nb::bound(*this, "btnGoto"), [this] { goToStore(); });
}

void UIActivityRechargeNode::onUpdate(const core::Value& cell) {
  cell_ = cell;
  auto acts = getApp().manager<ActivityManager>();
  const core::Value tier = app::recordField(cell, "rechargeTmpl");
  auto record = recordOf(getApp(), cell);
  // With no record the tier is still drawn, from default facts.
  const TierFacts facts = record ? acts->rechargeFacts(record, tier) : TierFacts{};

  const std::vector<core::Value> drops = app::listRows(app::recordField(tier, "dropList"));
  auto dropMgr = getApp().manager<drop::DropManager>();
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* slot = nb::bound(*this, "comReward", i);
    if (!slot) continue;
    // Slots count from 1 and drops from 0. With two drops, slots 1 and 2 are shown and 3 and 4
    // hidden; a fifth drop would not be drawn.
    const bool has = static_cast<std::size_t>(i) <= drops.size();
    nb::show(slot, has);
    // The slot's name label stays hidden, which is why SetDrop below gets a null in its place.
    nb::show(*slot, "lbName", false);
    if (has)
      dropMgr->SetDrop(bag::dropOf(bag::normaliseDrop(drops[i - 1])), nb::bound(*slot, "ndIcon"),
                       nb::boundText(*slot, "lbAmt"), nullptr, nb::bound(*slot, "itemQuality"));
  }

  nb::setRich(nb::bound(*this, "titlepay"),
              app::ParseFace(app::Localization::GetDescText(app::textField(tier, "name"))));

  const RechargeProgress p = rechargeProgress(facts);
  // Percent progress fills one number into a fixed format; other progress fills two into the
  // template kept by onCreate.
  nb::setText(nb::bound(*this, "lbExp"), p.percent ? app::Localization::GetDescText("{1}%", p.first)
                                                   : app::Localization::GetDescText(expTemplate_, p.first, p.second));
  // The bar value is a fraction and the widget takes percent: 0.25 becomes 25.
  if (auto* bar = nb::boundAs<engine::ui::LoadingBar>(*this, "pgExp")) bar->setPercent(static_cast<float>(p.bar * 100));

  const RowButtons b = rowButtons(judgeTier(facts), facts.type);
  // All three are set on every draw, because a table cell may have shown another tier before.
  nb::show(*this, "imgHasGet", b.taken);
  nb::show(*this, "btnGetReward", b.take);
  nb::show(*this, "btnGoto", b.go);
}

// Judges the tier again at the tap instead of relying on the drawn buttons, as the record may have
// changed or gone since. Without a record the tap does nothing.
void UIActivityRechargeNode::take() {
  auto record = recordOf(getApp(), cell_);
  if (!record) return;
  const core::Value tier = app::recordField(cell_, "rechargeTmpl");
  const Judgement j = getApp().manager<ActivityManager>()->JudgeSingleRewardCanget(record, tier);
  // Not reached is tested before taken, so the player gets one message and no request is sent in
  // either case.
  if (!j.reached) return app::toasts().show(app::Localization::GetDescText(kNotReached), false);
  if (j.taken) return app::toasts().show(app::Localization::GetDescText(kTaken), false);
  app::sendWaiting(
      *this, native::MSG_TAG::Activity_GetRechargeReweard,
      {app::recordField(record, "actId"), app::recordField(tier, "id")}, [this, tier](const std::string& err) {
        // A refusal in the reply flies nothing.
        if (!err.empty()) return app::toasts().show(err, false);
        // The tier was captured by value when the request was sent, so the rewards that fly belong
        // to the claimed tier even if this cell has been given another row by then.
        for (const core::Value& d : app::listRows(app::recordField(tier, "dropList"))) {
          const core::Value v = bag::normaliseDrop(d);
          flyReward(
              {app::numberField(v, "droptype"), app::numberField(v, "dropparam"), app::numberField(v, "dropamount")},
              nb::bound(*this, "comReward", kFlySlot));
        }
        // Redraws whatever row the cell holds now, which brings its buttons up to date with the
        // record.
        onUpdate(cell_);
      });
}

void UIActivityRechargeNode::goToStore() { app::sceneViews().open(kStoreView, {}); }

void UIActivityRecharge::onCreate(core::Args args) {
  reDataId_ = core::arg(args, 0).numberOr(0);
  app::ViewUtil::BindComponent(*this);
  // The visible area is four rows high, 4 * 108 = 432. The list must exist before the first
  // onUpdateRecharge below, which dereferences list_ without a check.
  list_ = pageList(
      *this, "panellist", {kRowWidth, kRowHeight * 4}, UIActivityRechargeNode::kViewName, kRowWidth, kRowHeight,
      [](engine::Node& cell, const core::Value& row, int) {
        // The table hands over a plain node, so the cast picks out the row class before its own
        // onUpdate is called.
        if (auto* node = dynamic_cast<UIActivityRechargeNode*>(&cell)) node->onUpdate(row);
      },
      nullptr);
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "recharge"},
                                        [this](const core::Value&, const core::Value&) { onUpdateRecharge(); });
  onUpdateRecharge();
}

void UIActivityRecharge::onUpdateRecharge() {
  auto record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("recharge", reDataId_);
  // A record gone keeps what the page showed.
  if (!record) return;
  // Both labels go through the same steps; a time with no local date is logged and does not stop
  // the rows below from being built.
  for (const auto& [name, field] : {std::pair{"lbTimeBegin", "beginTime"}, {"lbTimeEnd", "endTime"}}) {
    engine::Node* label = nb::bound(*this, name);
    const double time = app::numberField(record, field);
    if (app::SyncTimer::HasLocalDate(time)) {
      const core::Value when(getTimeStr(time));
      nb::setFormat(label, core::Args(&when, 1));
      continue;
    }
    // The label shows its layout text again, not an earlier draw's time.
    if (const std::optional<std::string> layout = label ? app::ViewUtil::LocalStringOf(*label) : std::nullopt)
      nb::setText(label, *layout);
    kLog.info("the recharge activity's %s %s has no date", field, core::formatNumber(time).c_str());
  }
  std::vector<core::Value> rows;
  // Each row is a small map of the two fields UIActivityRechargeNode reads: the tier itself and
  // the record's id. Renaming a key here means renaming it in recordOf, onUpdate and take as well.
  for (const core::Value& tier :
       getApp().manager<ActivityManager>()->GetRechargeList(app::numberField(record, "gropId")).tiers)
    rows.emplace_back(
        core::Table::map({{core::Value("rechargeTmpl"), tier}, {core::Value("reDataId"), core::Value(reDataId_)}}));
  app::TableViewUtil::UpdateData(*list_, std::move(rows));
  // Every redraw puts the list back at its minimum vertical offset, so a scroll position is not
  // kept when player data changes.
  list_->setContentOffset({0, list_->minContainerOffset().y});
}

void registerUIActivityRecharge() {
  app::registerView<UIActivityRecharge>(UIActivityRecharge::kViewName);
  app::registerView<UIActivityRechargeNode>(UIActivityRechargeNode::kViewName);
}

}  // namespace activity
