/*
 * Fills a fixed board with building cards a few at a time and reacts to taps on them. onCreate
 * gathers the placeholders into queue_, sorts them and registers makeCards as an enter-frame step,
 * which removes itself once the queue is used up. Touches on the board set moved_, which onCardTap
 * reads to tell a tap from a drag; canUpgrade then decides between the upgrade window and the
 * hint. A rise in the number of running upgrades closes the list.
 */
#include "app/views/city/uihall.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/city/buildingcard.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "core/table.hpp"
#include "engine/ui/scroll_view.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;

namespace {

// The static is built at its first use, so setClock works however early it is called.
UIHall::Clock& clockSlot() {
  static UIHall::Clock c;
  return c;
}

double processorNow() {
  if (clockSlot()) return clockSlot()();
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

void UIHall::setClock(Clock clock) { clockSlot() = std::move(clock); }

void UIHall::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  posId_ = core::arg(args, 1).numberOr(0);
  auto* board = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "cityhallScroll"));
  if (board) board->setBounceEnabled(true);
  onClick(bound(*this, "btClose"), [this] { close(); });

  CityMgr& city = *getApp().manager<city::CityMgr>();
  const core::Value holders = app::ViewUtil::BoundField(*this, "ndBuilding");
  if (holders.isTable())
    holders.asTable().forEach([&](const core::Value& k, const core::Value& v) {
      auto* n = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
      // A placeholder that is no node, has no numeric key or names a building without a template
      // gets no card.
      if (!n || !k.isNumber() || !city.GetBuildingTmpl(k.asNumber()).isTable()) return;
      // The placeholder's parent is the row, so its height orders the rows while the placeholder's
      // own x orders the cards within one.
      const float rowY = n->getParent() ? n->getParent()->getPosition().y : 0;
      queue_.push_back({k.asNumber(), n, n->getPosition().x, rowY});
    });
  SortCards(queue_);
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("buildingTiny", [this](float) { makeCards(); });

  if (board)
    board->addTouchEventListener([this, board](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Began || t == engine::ui::TouchEventType::Moved)
        onBoardTouch(t == engine::ui::TouchEventType::Began, board->getInnerContainerPosition());
    });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  running_ = getApp().manager<city::CityMgr>()->GetWorkingAmount();
  app::ViewUtil::ListenPlayerDataChange(this, "homebuilding", [this](const core::Value&, const core::Value&) {
    const int now = getApp().manager<city::CityMgr>()->GetWorkingAmount();
    // Going from 1 to 2 closes the list. Going from 2 to 1 lowers the base, so a later start that
    // brings it back to 2 closes the list as well.
    if (now > running_)
      close();
    else
      running_ = now;
  });
}

void UIHall::SortCards(std::vector<Pending>& cards) {
  std::sort(cards.begin(), cards.end(), [](const Pending& a, const Pending& b) {
    if (a.y != b.y) return a.y > b.y;
    if (a.x != b.x) return a.x < b.x;
    // The id settles cards at the same spot, since std::sort does not keep equal elements in
    // order.
    return a.id < b.id;
  });
}

void UIHall::onBoardTouch(bool began, engine::Vec2 inner) {
  if (began) {
    touchStart_ = inner;
    moved_ = false;
    return;
  }
  // Measured from the start of the touch, not from the previous move: a shift of 10 is still a
  // tap, 11 is a drag. It is worked out anew at each move, so coming back within range clears the
  // mark.
  moved_ = std::abs(inner.x - touchStart_.x) > kMoveSlop || std::abs(inner.y - touchStart_.y) > kMoveSlop;
}

// The loop tests the time after each card, so a frame makes at least one card however slow it is,
// and may overrun the budget by the last one.
void UIHall::makeCards() {
  const double began = processorNow();
  do {
    if (next_ >= queue_.size()) {
      queue_.clear();
      next_ = 0;
      app::ViewUtil::extendEnterFrame(this)->removeEnterFrame("buildingTiny");
      return;
    }
    const Pending p = queue_[next_++];
    const double id = p.id;
    std::vector<core::Value> a{core::Value(id), core::Value(core::Ref<engine::Node>(p.holder)),
                               core::Value(core::function([this, id](core::Args) {
                                 onCardTap(id);
                                 return core::Value();
                               }))};
    auto made = getApp().createView(UITinyHallBuild::kViewName, core::Args(a.data(), a.size()));
    if (auto* card = dynamic_cast<UITinyHallBuild*>(made.get())) cards_.push_back(card);
  } while (processorNow() - began < kFrameBudget);
}

// Looks up the step stored under the current level: no entry means there is no further level, and
// a step without conditions is open. Otherwise the named building and the player must both reach
// their levels; with 5 asked, 4 fails and 5 passes.
bool UIHall::canUpgrade(double id) {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  const core::Value building = city.GetBuildingTmpl(id);
  const core::Value step = entry(fieldValue(building, "upgrade"), city.GetBuildingLevel(id));
  if (!step.isTable()) return false;
  const core::Value cond = fieldValue(step, "condition");
  if (!cond.isTable()) return true;
  const core::Value build = fieldValue(cond, "build");
  if (build.isTable() && city.GetBuildingLevel(field(build, "build")) < field(build, "level")) return false;
  const core::Value lord = fieldValue(cond, "playerLv");
  return !(lord.isNumber() && playerField(getApp(), "level") < lord.asNumber());
}

void UIHall::onCardTap(double id) {
  if (moved_ || closed_) return;
  const core::Value building = getApp().manager<city::CityMgr>()->GetBuildingTmpl(id);
  if (canUpgrade(id)) {
    if (app::hasService<app::SceneViews>()) {
      const core::Value a[] = {building, core::Value(posId_)};
      app::sceneViews().open("city.uihallbuilding", core::Args(a, 2));
    }
    return;
  }
  // If the hint view is not registered, the tap does nothing.
  if (!app::ModuleCatalog::instance().findView(std::string("app.views.") + kHintView)) return;
  UITinyHallBuild* card = nullptr;
  for (UITinyHallBuild* c : cards_)
    if (c->buildingId() == id) card = c;
  auto closeList = core::function(
      [fn = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { close(); }))](core::Args) { fn(); });
  const core::Value a[] = {building, core::Value(closeList)};
  auto hint = getApp().createView(kHintView, core::Args(a, 2));
  auto* shown = dynamic_cast<app::HintBase*>(hint.get());
  // The hint is placed against the card's background, so without one it is not shown.
  if (!shown || !card || !card->background()) return;
  engine::Node* bg = card->background();
  const engine::Size sz = bg->getContentSize();
  // This is the middle of the top edge: a background 200 wide and 80 high gives (100, 80) before
  // the conversion.
  const engine::Vec2 top = bg->convertToWorldSpace({sz.width / 2, sz.height});
  shown->ShowHint(top, card->side() == -1 ? app::HintBase::RIGHT : app::HintBase::LEFT);
}

// closed_ also makes onCardTap ignore taps that still arrive.
void UIHall::close() {
  if (closed_) return;
  closed_ = true;
  closePopup(parent_, *this);
}

void registerUIHall() { app::registerView<UIHall>(UIHall::kViewName); }

}  // namespace city
