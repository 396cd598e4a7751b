/*
 * Keeps one slot per currency on screen in step with the player's balances. onCreate resolves the
 * layout nodes into slots_ and registers the same types with display_; after that the per-frame
 * step hands display_ the clock, the storage level and a way to read balances, and gets draw
 * called back for a slot to repaint. Lock, add and unlock calls go straight to display_ and touch
 * no node here. setShowStyle moves and hides nodes only, working from the home positions captured
 * at creation.
 */
#include "app/views/city/uicitymainuicurrency.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

using CT = currency::CURRENCY_TYPE;

// The layout's slot order.
const int kSlotTypes[] = {CT::Coin, CT::Wood, CT::Stone, CT::Iron, CT::Crystal, CT::RMB, CT::Silver};

}  // namespace

UICityMainUiCurrency::UICityMainUiCurrency(app::MyApp& app, std::string name, core::Args args)
    : ViewBase(app, std::move(name), args) {}

double UICityMainUiCurrency::stored(int type) {
  return getApp().manager<currency::CurrencyManager>()->GetCurrency(type);
}

int UICityMainUiCurrency::storageLevel() {
  auto city = getApp().manager<CityMgr>();
  // Without a template of the Storage type the level counts as 0, and draw then looks up the
  // storage row for level 0.
  const core::Value b = city->GetBuildingTmplOne("type", CityMgr::Storage);
  if (!b.isTable()) return 0;
  return city->GetBuildingLevel(b.asTable().get("id").numberOr(0));
}

void UICityMainUiCurrency::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  for (std::size_t i = 0; i < std::size(kSlotTypes); ++i) {
    // Layout names count from 1, so kSlotTypes[0], the coin, binds to index 1.
    const double idx = static_cast<double>(i + 1);
    engine::Node* frame = app::ViewUtil::BoundNode(*this, "currency", idx);
    engine::Node* holder = app::ViewUtil::BoundNode(*this, "currencyVal", idx);
    // A type lacking either node gets no slot at all: it enters neither slots_ nor display_, and
    // nodes() answers null for it later.
    if (!frame || !holder) continue;
    SlotNodes s;
    s.type = kSlotTypes[i];
    s.frame = frame;
    s.holder = holder;
    // Read before setShowStyle can move anything, because it computes each placement from these
    // two positions.
    s.home = frame->getPosition();
    s.valHome = holder->getPosition();
    s.bar = dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(*frame, "currencyBar"));
    s.full = app::ViewUtil::BoundNode(*frame, "currencyFullBar");
    if (engine::Node* cy =
            app::ViewUtil::BoundNode(*holder, "currency" + std::string(currency::CURRENCY_NAME(s.type)))) {
      s.icon = cy->getChildByName("cyType");
      s.value = cy->getChildByName("cyValue");
    }
    // The frame stands in for a missing icon, which lets GetResDestPos use icon without a null
    // check.
    if (!s.icon) s.icon = frame;
    wireTaps(*frame, s.type);
    slots_.push_back(std::move(s));
    display_.addSlot(kSlotTypes[i], stored(kSlotTypes[i]));
  }
  for (const CurrencyDisplay::Slot& s : display_.slots()) draw(s);
  // The listener only sets a mark; balances are read in step through the stored callback.
  // Buildings are watched too, since the capacity behind the fill bars follows the storage
  // building's level.
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "homebuilding"},
                                        [this](const core::Value&, const core::Value&) { display_.markDirty(); });
  display_.markDirty();
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("currency", [this](float dt) { step(dt); });
  // The app object calls init with the creation arguments right after.
  (void)args;
}

void UICityMainUiCurrency::wireTaps(engine::Node& frame, int type) {
  app::nodebits::onTapSwallowed(app::nodebits::bound(frame, "btBuy"),
                                [this, type] { getApp().manager<actpoint::ActPointMgr>()->BuyActPoint(type); });
  app::nodebits::onTapSwallowed(&frame, [this, type, f = &frame] { onSlotTap(*f, type); });
}

void UICityMainUiCurrency::onSlotTap(engine::Node& frame, int type) {
  core::guarded([&] {
    if (type == CT::RMB) {
      app::sceneViews().open("activity.uipurchase");
      return;
    }
    const core::Value cost(core::Table::map({{core::Value("type"), core::Value(1)},
                                             {core::Value("param"), core::Value(type)},
                                             {core::Value("value"), core::Value(0)}}));
    core::Ref<app::ViewBase> hint = getApp().createView("hint.hintcost", core::Args(&cost, 1));
    if (auto* h = dynamic_cast<app::HintBase*>(hint.get())) {
      const engine::Size size = frame.getContentSize();
      // The anchor is the middle of the frame's bottom edge: a frame 120 wide gives the local
      // point (60, 0), converted to world space for the hint.
      h->ShowHint(frame.convertToWorldSpace({size.width / 2, 0}), app::HintBase::DOWN);
    }
  });
}

void UICityMainUiCurrency::step(float dt) {
  display_.step(
      dt, app::WaitingUtil::isWaiting(), app::serverTime(), storageLevel(), [this](int type) { return stored(type); },
      [this](const CurrencyDisplay::Slot& s) { draw(s); });
}

UICityMainUiCurrency::SlotNodes* UICityMainUiCurrency::nodes(int type) {
  for (SlotNodes& s : slots_)
    if (s.type == type) return &s;
  return nullptr;
}

const UICityMainUiCurrency::SlotNodes* UICityMainUiCurrency::nodes(int type) const {
  for (const SlotNodes& s : slots_)
    if (s.type == type) return &s;
  return nullptr;
}

// Repaints the text first, then the fill. The text is kept in the slot even when the layout has no
// glyph node, so shownText still answers. A slot without a bar stops halfway and leaves percent
// empty.
void UICityMainUiCurrency::draw(const CurrencyDisplay::Slot& s) {
  SlotNodes* n = nodes(s.type);
  if (!n) return;
  n->text = currency::CurrencyManager::GetCurrencyString(s.value);
  if (n->value) app::ViewUtil::SetSpriteFrameStr(*n->value, n->text, -2);
  if (!n->bar) return;
  auto city = getApp().manager<CityMgr>();
  const core::Value row = city->GetStorageTmpl(storageLevel());
  const double cap = row.isTable() ? row.asTable().get(currency::CURRENCY_NAME(s.type)).numberOr(0) : 0;
  // No capacity to divide by: the store counts as full.
  double percent = cap > 0 ? s.value / cap * 100 : 100;
  // The floor is about 5.13, so 100 held in a store of 10000, which is 1 percent, is drawn as
  // 5.13. A balance above capacity is cut to 100.
  percent = std::min(100.0, std::max(percent, kMinFillPercent));
  n->percent = percent;
  const bool full = percent >= 100;
  // Bar and full marker take turns: at 100 the bar hides and keeps its last percent, below that
  // the marker hides.
  n->bar->setVisible(!full);
  if (n->full) n->full->setVisible(full);
  if (!full) n->bar->setPercent(static_cast<float>(percent));
}

// Without silver the mask is 0xFFEFFF; the cleared bit is the one setShowStyle tests for type 13.
void UICityMainUiCurrency::init(bool showSilver) { setShowStyle(showSilver ? kShowAll : (kShowAll & ~kSilverBit)); }

// Closes the gaps hidden slots leave in a row. A hidden slot offers its home; a shown one takes
// the oldest free place and offers its own home in return. With homes A, B, C and the first slot
// hidden, the second moves to A and the third to B. With everything shown, each slot returns home.
void UICityMainUiCurrency::setShowStyle(unsigned mask) {
  std::map<float, std::vector<engine::Vec2>> freePlaces;  // per row, in order
  for (SlotNodes& s : slots_) {
    auto& row = freePlaces[s.home.y];
    // Type t is tested at bit t - 1. The range check comes first, so the shift stays within 0 to
    // 23 and other types are hidden.
    const bool shown = s.type >= 1 && s.type <= 24 && (mask >> (s.type - 1) & 1u);
    s.frame->setVisible(shown);
    s.holder->setVisible(shown);
    engine::Vec2 at = s.home;
    if (shown) {
      if (!row.empty()) {
        at = row.front();
        row.erase(row.begin());
        row.push_back(s.home);
      }
    } else {
      row.push_back(s.home);
    }
    s.frame->setPosition(at);
    // The balance shifts by the same offset as its frame: a frame going from x 300 to 100 puts it
    // 200 left of valHome.
    s.holder->setPosition({s.valHome.x + at.x - s.home.x, s.valHome.y + at.y - s.home.y});
  }
}

std::optional<engine::Vec2> UICityMainUiCurrency::GetResDestPos(int type) {
  SlotNodes* n = nodes(type);
  if (!n || !n->frame->isVisible()) return std::nullopt;
  // The transform's translation part is where the icon's local origin lands in world space.
  const engine::AffineTransform t = n->icon->getNodeToWorldTransform();
  return engine::Vec2(t.tx, t.ty);
}

void UICityMainUiCurrency::LockCurrency(int type, const std::string& tag, double lockTime) {
  display_.Lock(type, tag, lockTime, app::serverTime());
}

void UICityMainUiCurrency::AddCurrency(int type, double value) { display_.Add(type, value); }

void UICityMainUiCurrency::UnlockCurrency(int type, const std::string& tag) { display_.Unlock(type, tag); }

std::string UICityMainUiCurrency::shownText(int type) const {
  const SlotNodes* n = nodes(type);
  return n ? n->text : std::string();
}

bool UICityMainUiCurrency::slotVisible(int type) const {
  const SlotNodes* n = nodes(type);
  return n && n->frame->isVisible();
}

std::optional<double> UICityMainUiCurrency::fillPercent(int type) const {
  const SlotNodes* n = nodes(type);
  // This is the drawn figure, floor included, and it stays empty until draw has run on a slot with
  // a bar.
  return n ? n->percent : std::nullopt;
}

bool UICityMainUiCurrency::fullShown(int type) const {
  const SlotNodes* n = nodes(type);
  return n && n->full && n->full->isVisible();
}

void registerCityMainUiCurrency() { app::registerView<UICityMainUiCurrency>(UICityMainUiCurrency::kViewName); }

}  // namespace city
