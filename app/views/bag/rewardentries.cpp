/*
 * Turns a reward list into laid-out entry views and later sends the same rewards flying to the
 * HUD. buildEntries stores a normalised copy of the record in each entry's "drop", draws from it,
 * and places the entries once their number is known; flyRewards reads those copies back when a
 * popup closes. The flight is one process-wide function, replaceable through setRewardFlight, with
 * defaultFlight as the fallback.
 */
#include "app/views/bag/rewardentries.hpp"

#include <cmath>
#include <string>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {
namespace {

// A function-local static, so the slot exists from its first use; it is shared by all popups and
// starts empty.
RewardFlight& flightSlot() {
  static RewardFlight flight;
  return flight;
}

// Nil alone counts as absent: a field holding 0 still wins over a later name.
core::Value firstOf(const core::Value& record, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const core::Value v = app::recordField(record, n);
    if (!v.isNil()) return v;
  }
  return core::Value(0);
}

void show(engine::Node& entry, const char* name, bool on, std::optional<double> index = {}) {
  app::nodebits::show(index ? app::nodebits::bound(entry, name, *index) : app::nodebits::bound(entry, name), on);
}

// The star row of an equipment reward.
void drawStars(engine::Node& entry, const drop::Drop& d) {
  // Stays nil for a currency or a plain item, and showStars then hides the row. Only an item id
  // without an item template is looked up as equipment.
  core::Value tmpl;
  if (drop::GetRootDropType(d.type) == drop::DROP_TYPE::Item) {
    auto items = app::AppStatic->manager<item::ItemManager>();
    if (items->GetItemTemplate(d.param).isNil()) tmpl = items->GetEquipTemplate(d.param);
  }
  showStars(entry, tmpl);
}

void defaultFlight(const core::Value& dropValue, engine::Node& from) {
  const drop::Drop d = dropOf(dropValue);
  // The start point is the entry's own origin in world space, so the entry must still hang under
  // its popup when this runs.
  const engine::Vec2 at = from.convertToWorldSpace({0, 0});
  switch (drop::GetRootDropType(d.type)) {
    case drop::DROP_TYPE::Currency:
      app::AnimationUtil::ResourceGet(core::wholeOr(d.param, 0), d.amount, at, std::nullopt);
      break;
    case drop::DROP_TYPE::Item: app::AnimationUtil::ItemGet(d.param, d.amount, at); break;
    case drop::DROP_TYPE::PlayerXP: app::AnimationUtil::PlayerXPGet(d.amount, at); break;
    case drop::DROP_TYPE::TeamHeroXP:
    case drop::DROP_TYPE::TeamHeroEXP: app::AnimationUtil::TeamHeroXPGet(d.amount, at); break;
    default: break;  // nothing on the HUD counts it
  }
}

}  // namespace

void showStars(engine::Node& target, const core::Value& tmpl) {
  // Everything is hidden first, so a target drawn before keeps nothing of its old stars.
  show(target, "lyStar", false);
  for (double i = 1; i <= 3; ++i) {
    show(target, "star", false, i);
    show(target, "starGray", false, i);
  }
  const double maxStar = app::recordField(tmpl, "maxstar").numberOr(0);
  const double star = app::recordField(tmpl, "star").numberOr(0);
  if (maxStar <= 0) return;
  show(target, "lyStar", true);
  // With maxstar 3 and star 2, star 1, star 2 and starGray 3 show; with maxstar 2, slot 3 stays
  // empty.
  for (double i = 1; i <= 3 && i <= maxStar; ++i) show(target, i <= star ? "star" : "starGray", true, i);
}

Placement placeEntries(std::size_t n, float s) {
  Placement out;
  if (n <= 12) {
    // Centres the row on 0: four entries at s = 100 go to -150, -50, 50 and 150. For n = 0 nothing
    // is subtracted, as n - 1 would wrap around in size_t.
    const float first = -static_cast<float>(n - (n ? 1 : 0)) * s / 2;
    for (std::size_t i = 0; i < n; ++i) out.positions.emplace_back(first + static_cast<float>(i) * s, 0.0f);
    // Keeps a longer row as wide as six entries: 12 give a scale of 0.5, 9 about 0.67.
    if (n > 6) out.scale = 6.0f / static_cast<float>(n);
    return out;
  }
  // Rows of six, the first the lowest.
  for (std::size_t i = 0; i < n && i < kMaxEntries; ++i)
    out.positions.emplace_back(-5 * s / 2 + static_cast<float>(i % 6) * s, -s / 2 + static_cast<float>(i / 6) * s);
  // The positions are those before scaling. At s = 100, index 13 falls in column 1 of row 2, at
  // (-150, 150), which half scale brings to (-75, 75).
  out.scale = 0.5f;
  return out;
}

// For example {type 2, param 7, value 30} becomes {droptype 2, dropparam 7, dropamount 30}. A
// record already in that form keeps its values, so normalising twice changes nothing.
core::Value normaliseDrop(const core::Value& record) {
  return core::Value(
      core::Table::map({{core::Value("droptype"), firstOf(record, {"droptype", "type"})},
                        {core::Value("dropparam"), firstOf(record, {"dropparam", "param"})},
                        {core::Value("dropamount"), firstOf(record, {"dropamount", "amount", "value"})}}));
}

// Reads only the normalised names: a raw {type, param, amount} record passed here would come out
// as zeros.
drop::Drop dropOf(const core::Value& n) {
  return {app::recordField(n, "droptype").numberOr(0), app::recordField(n, "dropparam").numberOr(0),
          app::recordField(n, "dropamount").numberOr(0)};
}

// The positions are compared as they stand, which gives a true distance only when both nodes share
// a parent.
float markerSpacing(engine::Node* container, engine::Node* marker) {
  return container && marker ? marker->getPosition().x - container->getPosition().x : 0;
}

std::vector<core::Ref<app::ViewBase>> buildEntries(engine::Node& container, float spacing, const core::Value& rewards,
                                                   const EntryOptions& options) {
  std::vector<core::Ref<app::ViewBase>> entries;
  if (!rewards.isTable()) return entries;
  auto drops = app::AppStatic->manager<drop::DropManager>();
  rewards.asTable().forEach([&](const core::Value&, const core::Value& record) {
    // The server granted them all; the rest are not shown.
    if (entries.size() >= kMaxEntries) return;
    const core::Value argv[] = {core::Value(options.layout)};
    core::Ref<app::ViewBase> entry = app::AppStatic->createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
    container.addChild(entry);
    const core::Value copy = normaliseDrop(record);
    // flyRewards reads this field at closing, so it has to hold the normalised form.
    app::ViewUtil::SetBoundField(*entry, "drop", copy);
    const drop::Drop d = dropOf(copy);
    auto* amount = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*entry, "lbAmt"));
    auto* name = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*entry, "lbName"));
    drops->SetDrop(d, app::ViewUtil::BoundNode(*entry, "ndIcon"), amount, name,
                   options.quality ? app::ViewUtil::BoundNode(*entry, "imgBg") : nullptr, options.skipAmount);
    if (options.tap)
      if (auto* bg = dynamic_cast<engine::ui::Layout*>(app::ViewUtil::BoundNode(*entry, "lyBg"))) {
        bg->setTouchEnabled(true);
        // The listener holds its own reference to the handler, as options belongs to the caller
        // and may be gone by the time of a tap.
        bg->addClickEventListener([tap = options.tap](engine::ui::Widget* w) {
          const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(w))};
          tap->call(core::Args(argv, 1));
        });
      }
    if (options.stars)
      options.stars(*entry, d);
    else
      drawStars(*entry, d);
    entries.push_back(entry);
  });
  // Runs after the loop because positions and scale depend on the final count. The loop's limit
  // keeps that count within kMaxEntries, so each entry has a position.
  const Placement place = placeEntries(entries.size(), spacing);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->setPosition(place.positions[i]);
  // Up to six entries give no scale, and the container keeps the one from the layout.
  if (place.scale) container.setScale(*place.scale);
  return entries;
}

// The pointer is borrowed: it does not keep the node alive.
engine::Node* nodeArg(const core::Value& v) { return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr; }

void setTitle(app::ViewBase& view, const core::Value& title) {
  if (title.isNil()) return;
  if (auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, "lbTitle")))
    t->setString(core::toDisplayText(title));
}

// The touch panel over the whole screen, centred on the popup.
void coverScreen(engine::Node* touch) {
  auto* panel = dynamic_cast<engine::ui::Layout*>(touch);
  if (!panel) return;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  panel->setContentSize(screen);
  // The corner lies half a screen back from the popup's origin: 1280 by 720 gives (-640, -360).
  // This covers the screen only while that origin is at the screen's centre.
  panel->setPosition(-screen.width / 2, -screen.height / 2);
  panel->setTouchEnabled(true);
}

// Passing an empty function brings defaultFlight back.
void setRewardFlight(RewardFlight flight) { flightSlot() = std::move(flight); }

// Has to run before the popup is taken down, since the default flight reads its start points from
// the entries.
void flyRewards(const std::vector<core::Ref<app::ViewBase>>& entries) {
  for (const auto& entry : entries) {
    const core::Value d = app::ViewUtil::BoundField(*entry, "drop");
    if (flightSlot())
      flightSlot()(d, *entry);
    else
      defaultFlight(d, *entry);
  }
}

}  // namespace bag
