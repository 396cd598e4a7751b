/*
 * Shows the devote chest tiers as a popup of horizontally arranged pages and sends the request to
 * take the chest. UIAllianceReward splits the tier list into pages, picks the first page to show
 * and hands each table cell its tiers, the position and a close callback. UIAllianceRewardNode
 * keeps these and paints them in draw, which also runs when the "guildmember" data changes. A
 * successful take comes back through that callback and closes the popup.
 */
#include "app/views/alliance/uialliancereward.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

// Drops of these two root types are drawn in a page's slots; an entry of another root type leaves
// its slot hidden.
constexpr int kCurrencyDrop = 1;
constexpr int kItemDrop = 4;

}  // namespace

// ---- page

bool UIAllianceRewardNode::holds(const core::Value& tier, double position) {
  if (!tier.isTable() || position < numberField(tier, "rank")) return false;
  const std::optional<double> upper = app::numberFieldIf(tier, "maxRank");
  return !upper || position <= *upper;
}

// An open tier is compared with mostMembers in place of its upper end. Rank 50 without maxRank is
// a single rank when mostMembers is 50, but gets the open form when it is 60. Rank 4 with maxRank
// 10 gets the range form.
std::string UIAllianceRewardNode::rangeText(const core::Value& tier, double mostMembers) {
  const double rank = numberField(tier, "rank");
  const std::optional<double> maxRank = app::numberFieldIf(tier, "maxRank");
  if (rank == maxRank.value_or(mostMembers)) return app::Localization::GetDescText(kOneRank, rank);
  if (!maxRank) return app::Localization::GetDescText(kOpenRank, rank);
  return app::Localization::GetDescText(kRankRange, rank, *maxRank);
}

void UIAllianceRewardNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The buttons of all groups share one handler, since the request names no tier.
  for (int i = 1; i <= kGroups; ++i)
    if (engine::Node* g = group(i)) app::nodebits::onTap(bound(*g, "btGetReward"), [this] { tapTake(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"guildmember"},
                                        [this](const core::Value&, const core::Value&) { draw(); });
}

engine::Node* UIAllianceRewardNode::group(int i) { return bound(*this, "nodeRwdGroup", i); }

void UIAllianceRewardNode::onUpdate(std::vector<core::Value> tiers, double position, double mostMembers,
                                    std::function<void()> close) {
  tiers_ = std::move(tiers);
  position_ = position;
  mostMembers_ = mostMembers;
  close_ = std::move(close);
  draw();
}

// Paints all groups from the stored tiers, and can run at any time: before onUpdate there are no
// tiers and every group is drawn blank. Each branch sets visibility and colour afresh, so nothing
// remains from an earlier drawing.
void UIAllianceRewardNode::draw() {
  Record own = getApp().manager<AllianceManager>()->ownMember();
  double position = position_;
  const std::optional<Chest> chest = own ? chestOf(numberField(own, "chest")) : std::nullopt;
  // A waiting chest brings its own position, which replaces the one passed in. The green tier is
  // then the one the chest was earned for.
  if (chest) position = chest->position;
  for (int i = 1; i <= kGroups; ++i) {
    engine::Node* g = group(i);
    if (!g) continue;
    const std::size_t at = static_cast<std::size_t>(i - 1);
    engine::Node* bg = bound(*g, "imageBG");
    const std::vector<engine::Node*> slots = app::nodebits::boundList(*g, "nodeRwd");
    // The last page can hold fewer tiers than there are groups: with seven tiers, page 3 fills one
    // group and blanks two.
    if (at >= tiers_.size()) {
      show(bound(*g, "labelRank"), false);
      show(bound(*g, "btGetReward"), false);
      if (bg) bg->setColor(COLOR_RED);
      for (engine::Node* s : slots) show(s, false);
      continue;
    }
    const core::Value& tier = tiers_[at];
    show(bound(*g, "labelRank"), true);
    app::nodebits::setText(bound(*g, "labelRank"), rangeText(tier, mostMembers_));
    const bool mine = holds(tier, position);
    if (bg) bg->setColor(mine ? COLOR_GREEN : COLOR_RED);
    // Holding the tier is not enough for the button; a chest must also be waiting.
    show(bound(*g, "btGetReward"), mine && chest.has_value());
    const core::Value drops = app::recordField(tier, "dropList");
    for (std::size_t k = 0; k < slots.size(); ++k) {
      // The drop list counts from 1 and the slots from 0. An entry that can't be drawn hides its
      // own slot, and later entries do not move up.
      const core::Value entry = drops.isTable() ? drops.asTable().get(static_cast<double>(k + 1)) : core::Value();
      const int root = drop::GetRootDropType(numberField(entry, "type"));
      const std::optional<cost::Cost> c = cost::costOf(entry);
      const bool shown = entry.isTable() && c && (root == kCurrencyDrop || root == kItemDrop);
      show(slots[k], shown);
      if (shown) getApp().manager<cost::CostMgr>()->SetCost(*slots[k], *c, false, true);
    }
  }
}

// The popup closes only when replyError yields a text and that text is empty. With an error text,
// or with none at all, it stays open.
void UIAllianceRewardNode::tapTake() {
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<std::string> err = listbits::replyError(a);
                                            if (err && err->empty() && close_) close_();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_TakeDevoteChest, {}, true, core::Value(reply));
}

// ---- popup

std::vector<std::vector<core::Value>> UIAllianceReward::pagesOf(const core::Value& tiers) {
  std::vector<core::Value> list;
  if (tiers.isTable())
    tiers.asTable().forEach([&](const core::Value&, const core::Value& t) {
      if (t.isTable()) list.push_back(t);
    });
  std::vector<std::vector<core::Value>> pages;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (pages.empty() || pages.back().size() >= kPerPage) pages.emplace_back();
    pages.back().push_back(*it);
  }
  return pages;
}

// The loop does not stop at a match, so the last one wins. A position held only by the fifth tier
// in page order is found at index 1 and gives page 2; no match, or no pages, gives 1.
int UIAllianceReward::initialPage(const std::vector<std::vector<core::Value>>& pages, double position) {
  int found = 1;
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const core::Value& t : pages[p])
      if (UIAllianceRewardNode::holds(t, position)) found = static_cast<int>(p) + 1;
  return found;
}

void UIAllianceReward::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  // A first argument that is no node leaves parent_ null, and the popup is then not opened through
  // SecondaryView below.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  pages_ = pagesOf(core::arg(args, 1));
  position_ = core::arg(args, 2).numberOr(0);
  mostMembers_ = core::arg(args, 3).numberOr(0);
  const int initial = initialPage(pages_, position_);
  kLog.printInfo("show devote reward cur rank %s initPage %d", core::toDisplayText(core::Value(position_)).c_str(),
                 initial);
  // The rows serve only to give the table one cell per page; the update callback finds the tiers
  // by the cell's index.
  std::vector<core::Value> rows;
  for (std::size_t p = 0; p < pages_.size(); ++p) rows.emplace_back(static_cast<double>(p));
  auto make = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIAllianceRewardNode::kViewName); };
  auto update = [this](engine::Node& cell, const core::Value&, int idx) {
    auto* page = dynamic_cast<UIAllianceRewardNode*>(&cell);
    if (!page || idx < 0 || static_cast<std::size_t>(idx) >= pages_.size()) return;
    page->onUpdate(pages_[static_cast<std::size_t>(idx)], position_, mostMembers_,
                   app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { close(); })));
  };
  list_ =
      app::TableViewUtil::CreateTableView(kWidth, kHeight, app::CellViewSource(make), kWidth, kHeight, rows, update);
  list_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  // Dragging is turned off so that the list moves by whole pages through the arrows.
  list_->setTouchEnabled(false);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);
  app::nodebits::onTap(bound(*this, "btSwapLeft"), [this] { ScrollBy(1); });
  app::nodebits::onTap(bound(*this, "btSwapRight"), [this] { ScrollBy(-1); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  // The list has to exist by now. Page 3 gives -2, which moves the container from 0 to -1620
  // within its limits; page 1 moves nothing but still sets the arrows.
  ScrollBy(1 - initial);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Positive counts move the container right, towards page 1, and negative ones towards the last
// page. The target is clamped to the container's limits, and the arrows follow the target: the
// right one hides at the lower limit, the left one at the upper.
void UIAllianceReward::ScrollBy(int pages) {
  if (!list_) return;
  const float lo = list_->getMinContainerOffset().x;
  const float hi = list_->getMaxContainerOffset().x;
  const float x = std::clamp(list_->getInnerContainerPosition().x + kWidth * static_cast<float>(pages), lo, hi);
  show(bound(*this, "btSwapRight"), x > lo);
  show(bound(*this, "btSwapLeft"), x < hi);
  list_->setInnerContainerPosition({x, list_->getInnerContainerPosition().y});
}

// Turns the offset back into a page counted from 1: -1620 / 810 gives page 3. Rounding absorbs
// small deviations from a whole page, and 0 means there is no list.
int UIAllianceReward::shownPage() const {
  if (!list_) return 0;
  return 1 + static_cast<int>(std::lround(-list_->getInnerContainerPosition().x / kWidth));
}

// Returns null for a page below 1 and when the table has no cell for that page, so callers must
// check the result.
UIAllianceRewardNode* UIAllianceReward::pageView(int page) {
  if (!list_) return nullptr;
  if (page < 1) return nullptr;
  engine::ui::TableViewCell* cell = list_->cellAtIndex(static_cast<std::size_t>(page - 1));
  if (!cell) return nullptr;
  for (const auto& c : cell->getChildren())
    if (auto* p = dynamic_cast<UIAllianceRewardNode*>(c.get())) return p;
  return nullptr;
}

// Reached from the close button and from a page after a successful take.
void UIAllianceReward::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIAllianceReward() {
  app::registerView<UIAllianceReward>(UIAllianceReward::kViewName);
  app::registerView<UIAllianceRewardNode>(UIAllianceRewardNode::kViewName);
}

}  // namespace alliance
