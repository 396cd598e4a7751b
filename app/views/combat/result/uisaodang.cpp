/*
 * Runs the sweep panel from opening to its last result row. On creation the panel opens over its
 * parent, builds two lists, asks the server for the hero experience and fills preview_ from the
 * reply. A button press sends a second request, whose reply is cut into rows that wait in
 * delayRewardData; a per-frame step moves them one by one into rewardData, which the result list
 * shows. List rows are only positions, so the cell callbacks look the data up in preview_ or
 * rewardData. grey_ ties the look of the buttons to whether a press is accepted.
 */
#include "app/views/combat/result/uisaodang.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/combat/result/viewbits.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatresult {

using namespace app::nodebits;
using namespace viewbits;

namespace {

constexpr const char* kStepEntry = "sweepRows";
constexpr float kPreviewCellHeight = 33.88f;

constexpr core::LogDomain kLog("combatresult");
// A reply holds at most this many sweeps, and a sweep this many drops.
constexpr int kMostSweeps = 100;
constexpr int kMostDrops = 100;

// A failed reply: its error text, looked up, as a failure toast.
bool failed(const std::string& error) {
  if (error.empty()) return false;
  app::toasts().show(core::toDisplayText(app::Localization::GetDesc(error)), false);
  return true;
}

// Both cell layouts share this: withName picks the node names of the named card, and without it no
// name label is passed. With no drop manager the slot keeps what it last showed.
void drawDrop(app::MyApp& app, engine::Node& slot, const drop::Drop& d, bool withName) {
  auto* dm = app.managerIfAny<drop::DropManager>().get();
  if (!dm) return;
  dm->SetDrop(d, bound(slot, "ndIcon"), dynamic_cast<engine::ui::Text*>(bound(slot, "lbAmt")),
              withName ? dynamic_cast<engine::ui::Text*>(bound(slot, "lbName")) : nullptr,
              bound(slot, withName ? "itemQuality" : "imgQuality"));
}

// The row card's own layout sizes, taken from the first card made.
struct RowLayout {
  engine::Size bg;
  engine::Vec2 titleBG, lbTitle;
};
// One value for the whole process, so a card made for a later panel still uses the sizes the first
// one read.
std::optional<RowLayout>& rowLayout() {
  static std::optional<RowLayout> shared;
  return shared;
}

// Rows of a list: positions 0..n-1, which the update callbacks look up.
std::vector<core::Value> positions(std::size_t n) {
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < n; ++i) rows.emplace_back(static_cast<double>(i));
  return rows;
}

}  // namespace

void UISaodangNode::onUpdate(const drop::Drop& d) {
  app::ViewUtil::BindComponent(*this);
  drawDrop(getApp(), *this, d, true);
}

void UISaodangNodeW::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (rowLayout()) return;
  engine::Node* bg = bound(*this, "bg");
  engine::Node* title = bound(*this, "titleBG");
  engine::Node* label = bound(*this, "lbTitle");
  // The sizes are stored only when all three nodes are found; otherwise the next card made tries
  // again.
  if (bg && title && label) rowLayout() = RowLayout{bg->getContentSize(), title->getPosition(), label->getPosition()};
}

void UISaodangNodeW::onUpdate(const SweepRow& row) {
  const core::Value title(row.index);
  app::ViewUtil::SetLocalString(bound(*this, "lbTitle"), core::Args(&title, 1));
  // slots gives for each card position the index of the drop to draw there, or nothing. Layout
  // names count from 1 and slots from 0, so lyRwd with k = 1 reads slots[0].
  const auto slots = RowSlots(static_cast<int>(row.dropList.size()));
  for (int k = 1; k <= kRowSlots; ++k) {
    engine::Node* slot = bound(*this, "lyRwd", k);
    if (!slot) continue;
    const auto& d = slots[static_cast<std::size_t>(k - 1)];
    // A reused card may still show an earlier row's drops, so slots without a drop are hidden each
    // time.
    slot->setVisible(d.has_value());
    if (d) drawDrop(getApp(), *slot, row.dropList[static_cast<std::size_t>(*d)], false);
  }
  height_ = RowHeight(static_cast<int>(row.dropList.size()));
  const std::optional<RowLayout>& base = rowLayout();
  if (!base) return;
  // A tall row grows its backing and lifts its title above the upper slots.
  const float lift = static_cast<float>(height_ - kShortRowHeight);
  // Sizes are set from the stored base, not from the node's present size, or a reused card would
  // grow with each update. With a base height of 100, a lift of 40 gives 140 and a lift of 0 goes
  // back to 100.
  if (engine::Node* bg = bound(*this, "bg")) bg->setContentSize(engine::Size(base->bg.width, base->bg.height + lift));
  if (engine::Node* t = bound(*this, "titleBG")) t->setPosition(base->titleBG + engine::Vec2(0, lift));
  if (engine::Node* t = bound(*this, "lbTitle")) t->setPosition(base->lbTitle + engine::Vec2(0, lift));
}

// The lists are made before the preview request goes out, so the reply has a smallList to fill.
// The last onUpdate sets labels and buttons without waiting for that reply.
void UISaodang::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = nullptr;
  if (const core::Value& p = core::arg(args, 0); p.isHost()) parent = dynamic_cast<engine::Node*>(&p.asHost());
  if (!parent) parent = engine::Director::instance().getRunningScene();
  buildId = core::arg(args, 1).numberOr(0);
  if (core::Ref<worldmap::BuildingManager> buildings = getApp().managerIfAny<worldmap::BuildingManager>())
    tmpl_ = buildings->GetBuildingTmpl(buildId);
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  for (int i = 1; i <= 2; ++i) onClick(bound(*this, "btSaodang" + std::to_string(i)), [this, i] { pressSweep(i); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  makeLists();

  // The reply starts with an error text, and the experience is read only when that text is empty.
  // The reader is checked before any member changes, so a malformed reply leaves the panel as it
  // was.
  core::Ref<core::Callable> prepared = core::function([this](core::Args a) {
    native::ReplyReader r(a);
    const std::string error = r.text();
    const double exp = error.empty() ? r.number() : 0;
    if (!r.ok()) {
      kLog.error("the sweep preview is refused: %s", r.error().c_str());
      return core::Value();
    }
    if (failed(error)) return core::Value();
    heroExp = exp;
    preview_ = {{drop::DROP_TYPE::TeamHeroXP, 0, *heroExp}};
    const core::Value list = app::recordField(tmpl_, "dropList");
    // The template's list counts from 1 and ends at its first nil. Three drops give a preview of
    // four entries, the experience in front.
    for (double i = 1; list.isTable(); ++i) {
      const core::Value d = list.asTable().get(i);
      if (d.isNil()) break;
      preview_.push_back({app::recordField(d, "type").numberOr(0), app::recordField(d, "param").numberOr(0),
                          app::recordField(d, "amount").numberOr(0)});
    }
    if (smallList) app::TableViewUtil::UpdateData(*smallList, positions(preview_.size()));
    return core::Value();
  });
  const core::Value id(app::recordField(tmpl_, "id").numberOr(buildId));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Map_MonsterSaoDangPrepare, core::Args(&id, 1), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, prepared)));
  show(bound(*this, "lyRewardList"), false);
  show(bound(*this, "ndRule"), true);
  app::ViewUtil::ListenPlayerDataChange(this, {"mapMonsterLimit", "player"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UISaodang::makeLists() {
  if (engine::Node* area = bound(*this, "lySmallList")) {
    const engine::Size size = area->getContentSize();
    smallList = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UISaodangNode::kViewName), size.width, kPreviewCellHeight, {},
        [this](engine::Node& cell, const core::Value&, int idx) {
          auto* node = dynamic_cast<UISaodangNode*>(&cell);
          if (node && static_cast<std::size_t>(idx) < preview_.size())
            node->onUpdate(preview_[static_cast<std::size_t>(idx)]);
        });
    smallList->setDirection(engine::ui::ScrollView::Direction::Vertical);
    smallList->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(smallList);
  }
  if (engine::Node* area = bound(*this, "lyRewardList")) {
    const engine::Size size = area->getContentSize();
    // Turns a row back into its data. A value that is no number becomes -1 and, like a position
    // past the end, gives null. The pointer must not be kept, because push_back on rewardData can
    // move the rows.
    auto rowAt = [this](const core::Value& row) -> const SweepRow* {
      const double i = row.numberOr(-1);
      return i >= 0 && i < static_cast<double>(rewardData.size()) ? &rewardData[static_cast<std::size_t>(i)] : nullptr;
    };
    app::HugeListUtil::InitHeight height = [rowAt](const core::Value& row,
                                                   std::optional<float> cached) -> std::optional<float> {
      // A row's drops do not change once it is in rewardData, so a height worked out earlier stays
      // valid.
      if (cached) return cached;
      const SweepRow* r = rowAt(row);
      return r ? std::optional<float>(static_cast<float>(RowHeight(static_cast<int>(r->dropList.size())))) : cached;
    };
    rewardList = app::HugeListUtil::Create(
        size.width, size.height, app::CellViewSource(UISaodangNodeW::kViewName), std::move(height), {}, true,
        [rowAt](const core::Value& row) {
          const SweepRow* r = rowAt(row);
          return r ? core::Value(r->index) : core::Value();
        },
        [rowAt](engine::Node& cell, const core::Value& row, int) {
          auto* card = dynamic_cast<UISaodangNodeW*>(&cell);
          if (const SweepRow* r = rowAt(row); card && r) card->onUpdate(*r);
        },
        nullptr, nullptr, true);
    rewardList->setDirection(engine::ui::ScrollView::Direction::Vertical);
    rewardList->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(rewardList);
  }
}

void UISaodang::onUpdate() {
  const core::Value name(core::toDisplayText(app::recordField(tmpl_, "name")));
  app::ViewUtil::SetLocalString(bound(*this, "lbName"), core::Args(&name, 1));
  const double param = app::recordField(tmpl_, "param").numberOr(0);
  bool possible = true;
  // A param above 0 is the id of a limit record. With any other value sweeps are not counted: the
  // limit node is hidden and leftAmt is empty, which is not the same as 0.
  if (param > 0) {
    show(bound(*this, "limit"), true);
    std::optional<double> countLimit;
    double shownLimit = 0;
    if (core::Ref<worldmap::BuildingManager> buildings = getApp().managerIfAny<worldmap::BuildingManager>()) {
      const core::Value limit = buildings->GetMapMonsterLimitTmpl(param);
      // No limit template leaves countLimit empty while the label shows 0; a template without the
      // field makes both 0.
      if (limit.isTable()) countLimit = shownLimit = app::recordField(limit, "countLimit").numberOr(0);
    }
    std::optional<LimitRecord> record;
    if (auto* data = getApp().manager<playerdata::PlayerDataMgr>().get()) {
      auto filter = core::Table::map({{core::Value("tmplId"), core::Value(param)}});
      if (core::Ref<core::HostObject> r = data->GetPlayerDataOne("mapMonsterLimit", filter.get()))
        record = LimitRecord{r->member("deadCount").numberOr(0), r->member("refreshTime").numberOr(0)};
    }
    const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
    const double left = SweepsLeft(countLimit, record, [now](double t) { return app::sameServerDay(t, now); });
    leftAmt = left;
    possible = left > 0;
    engine::Node* label = bound(*this, "lbLimit");
    const core::Value shown[] = {core::Value(left), core::Value(shownLimit)};
    app::ViewUtil::SetLocalString(label, core::Args(shown, 2));
    green(label, possible);
  } else {
    show(bound(*this, "limit"), false);
    leftAmt.reset();
  }
  updateButtons(!possible);
}

// Prices both buttons and decides their state: an action of 5 makes a three-sweep button cost 15.
// Waiting rows are passed to SweepButtonGrey beside forceGray, so a refresh from onUpdate during
// the row animation still reports them.
void UISaodang::updateButtons(bool forceGray) {
  core::Ref<cost::CostMgr> costs = getApp().managerIfAny<cost::CostMgr>();
  const double action = app::recordField(tmpl_, "action").numberOr(0);
  for (int i = 1; i <= 2; ++i) {
    const int times = SAODANG_BUTTON_TIMES[static_cast<std::size_t>(i - 1)];
    const double price = action * times;
    engine::Node* label = bound(*this, "lbCost" + std::to_string(i));
    const core::Value shown(price);
    app::ViewUtil::SetLocalString(label, core::Args(&shown, 1));
    const bool affordable =
        costs && costs->CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::ActionPt, price).first;
    green(label, affordable);
    const bool isGrey = SweepButtonGrey(affordable, forceGray, !delayRewardData.empty(), leftAmt, times);
    // pressSweep reads this copy, so it must change together with the node's look.
    grey_[static_cast<std::size_t>(i - 1)] = isGrey;
    grey(bound(*this, "btSaodang" + std::to_string(i)), isGrey);
  }
}

// button must be 1 or 2, as both arrays are read at button - 1. grey_ starts as true, so a press
// before the first updateButtons does nothing.
void UISaodang::pressSweep(int button) {
  if (grey_[static_cast<std::size_t>(button - 1)]) return;
  const int times = SAODANG_BUTTON_TIMES[static_cast<std::size_t>(button - 1)];
  core::Ref<core::Callable> swept = core::function([this](core::Args a) {
    // Per sweep its drop count, then type, param and amount per drop.
    native::ReplyReader r(a);
    const std::string error = r.text();
    std::vector<std::vector<drop::Drop>> sweeps;
    if (error.empty()) sweeps.resize(static_cast<std::size_t>(r.count(kMostSweeps)));
    for (std::vector<drop::Drop>& drops : sweeps) {
      drops.resize(static_cast<std::size_t>(r.count(kMostDrops, 3)));
      // Braces evaluate their entries from left to right, so the three reads keep the reply's
      // order; function arguments would not promise that.
      for (drop::Drop& d : drops) d = {r.number(), r.number(), r.number()};
    }
    if (!r.ok()) {
      kLog.error("the sweep result is refused: %s", r.error().c_str());
      return core::Value();
    }
    if (failed(error)) return core::Value();
    for (std::vector<drop::Drop>& drops : sweeps) {
      SweepRow row;
      // Numbering runs on over shown and waiting rows: with 3 shown and 2 waiting the next row is
      // 6. Moving a row from one to the other keeps the sum, so no number repeats.
      row.index = static_cast<int>(rewardData.size() + delayRewardData.size() + 1);
      row.dropList = std::move(drops);
      delayRewardData.push_back(std::move(row));
    }
    updateRewardList();
    return core::Value();
  });
  const core::Value fields[] = {core::Value(app::recordField(tmpl_, "id").numberOr(buildId)), core::Value(times)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Map_MonsterSaoDang, core::Args(fields, 2), true,
                                             core::Value(app::ViewUtil::SafeAckFunc(this, swept)));
}

// While a gap is running the step is active and picks up the new rows by itself. Otherwise step(0)
// puts the first row up at once instead of on the next frame.
void UISaodang::updateRewardList() {
  if (animatingCount > 0) return;
  show(bound(*this, "ndRule"), false);
  show(bound(*this, "lyRewardList"), true);
  updateButtons(true);
  // stepping_ can still be true here, between the end of a gap and the next frame, and then the
  // entry must not be added again.
  if (!stepping_) {
    stepping_ = true;
    app::ViewUtil::extendEnterFrame(this)->addEnterFrame(kStepEntry, [this](float dt) { step(dt); });
  }
  step(0);
}

// The gap is counted down first, and a row comes on the call after it has run out: with a gap of
// 0.5 s and frames of 0.25 s, two calls count down and the third adds a row. The frame entry is
// removed only when the queue is empty and the last gap is over.
void UISaodang::step(double dt) {
  if (animatingCount > 0) {
    animatingCount -= dt;
    return;
  }
  if (delayRewardData.empty()) {
    stepping_ = false;
    app::ViewUtil::extendEnterFrame(this)->removeEnterFrame(kStepEntry);
    return;
  }
  animatingCount = kSweepRowSeconds;
  rewardData.push_back(std::move(delayRewardData.front()));
  delayRewardData.pop_front();
  if (rewardList) {
    app::HugeListUtil::Update(*rewardList, positions(rewardData.size()), true);
    // The newest row, at the bottom, comes into view; rows that all fit stay at the top.
    rewardList->setContentOffset(engine::Vec2(0, std::max(0.0f, rewardList->minContainerOffset().y)), true);
  }
  if (delayRewardData.empty()) updateButtons(false);
}

// makeLists names its cell views by kViewName, so both are registered along with the panel.
void registerSweepViews() {
  // The result list's status row, hidden here, is still made as a view.
  app::registerUIHugeListStatus();
  app::registerView<UISaodang>(UISaodang::kViewName);
  app::registerView<UISaodangNode>(UISaodangNode::kViewName);
  app::registerView<UISaodangNodeW>(UISaodangNodeW::kViewName);
}

}  // namespace combatresult
