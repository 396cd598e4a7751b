/*
 * Turns a touch on one of three item slots into a running count, and that count into a single
 * request. press checks the hero's record and the stock, counts the first item and starts the
 * timer; tick shows the count and extends it; release stops the timer, sends the count and clears
 * it. Between press and release the gain is only simulated: addOne advances curLevel and curExp,
 * and tick hands them to the callbacks taken in onCreate. drawSlots works from the player's
 * records instead, and runs on a new hero and on changes to hero data.
 */
#include "app/views/hero/uiherocommonnode.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

// A null slot, or a node that is not a widget, fails the cast and is left alone, so callers pass
// lookups unchecked.
void greyed(engine::Node* slot, bool grey) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(slot))
    w->setLook(grey ? engine::render::Look::Grey : engine::render::Look::Normal);
}

}  // namespace

UIHeroCommonNode::~UIHeroCommonNode() = default;

// Rounds down, never up: 1999 gives "1k" and 1500000 gives "1M". The larger limit has to be tested
// first, or millions would come out in thousands.
std::string UIHeroCommonNode::shortExp(double e) {
  if (e >= 1000000) return core::formatNumber(std::floor(e / 1000000)) + "M";
  if (e >= 1000) return core::formatNumber(std::floor(e / 1000)) + "k";
  return core::formatNumber(e);
}

// Arguments 1 to 3 are the preview, level and close callbacks; each is optional and is tested
// before it is used.
void UIHeroCommonNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  if (core::arg(args, 1).isCallable()) preview_ = core::arg(args, 1).callableRef();
  if (core::arg(args, 2).isCallable()) level_ = core::arg(args, 2).callableRef();
  if (core::arg(args, 3).isCallable()) close_ = core::arg(args, 3).callableRef();
  for (int i = 1; i <= 3; ++i) {
    engine::Node* slot = bound(*this, "panel", i);
    if (engine::Node* n = slot ? bound(*slot, "lbAmt") : nullptr) app::ViewUtil::SetLocalString(n);
    if (engine::Node* n = slot ? bound(*slot, "lbexpVal") : nullptr) app::ViewUtil::SetLocalString(n);
    auto* add = slot ? dynamic_cast<engine::ui::Widget*>(bound(*slot, "btnAdd")) : nullptr;
    if (!add) continue;
    add->setTouchEnabled(true);
    add->setSwallowTouches(true);
    // A canceled touch ends the hold just as a lifted finger does, so what was counted is sent
    // then too. If press refused the touch, the count is still 0 and release sends nothing.
    add->addTouchEventListener([this, i](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Began) press(i);
      if (type == engine::ui::TouchEventType::Ended || type == engine::ui::TouchEventType::Canceled) release();
    });
  }
  if (close_)
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyTouch"))) {
      const engine::Size screen = engine::Director::instance().getVisibleSize();
      touch->setContentSize(screen);
      // Over the whole screen wherever the holder puts this node: placed once
      // it stands in the scene, where its place on the screen is known.
      addHandler(engine::Node::Event::Enter, [this, touch] { touch->setPosition(convertToNodeSpace({0, 0})); });
      touch->setTouchEnabled(true);
      touch->addClickEventListener([this](engine::ui::Widget*) { close_->call({}); });
    }
  app::ViewUtil::ListenPlayerDataChange(this, "hero", [this](const core::Value&, const core::Value&) { drawSlots(); });
}

// Gives 0 when there is no player record, which makes a hero of level 0 or more count as capped.
double UIHeroCommonNode::lordLevel() {
  core::Ref<core::HostObject> p = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  return p ? numberField(core::Value(p), "level") : 0;
}

// Slots run against the table's keys: slot 1 reads key 3 and slot 3 reads key 1. A missing table
// row gives an all-zero Row, which callers see as no stock.
UIHeroCommonNode::Row UIHeroCommonNode::row(int slot) {
  app::MyApp& app = getApp();
  const core::Value r = app.manager<hero::HeroManager>()->growth.heroExpAddItem->get(static_cast<double>(4 - slot));
  if (r.isNil()) return {};
  Row out;
  out.itemId = numberField(r, "itemid");
  // The table's own addexp wins; without a number there, the item template's param is used.
  const core::Value given = app::recordField(r, "addexp");
  out.exp = given.isNumber() ? given.asNumber()
                             : numberField(app.manager<item::ItemManager>()->itemOrEquipTemplate(out.itemId), "param");
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(out.itemId)}});
  core::Ref<core::HostObject> item = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("item", f.get());
  const double stack = item ? numberField(core::Value(item), "stack") : 0;
  // Stock above 0 therefore implies exp above 0, which press relies on when it divides by addExp.
  out.stock = stack > 0 && out.exp > 0 ? stack : 0;
  return out;
}

void UIHeroCommonNode::OnUpdae(const core::Value& hero) {
  heroInfo = hero;
  curUseStack = 0;
  drawSlots();
}

void UIHeroCommonNode::drawSlots() {
  // The data listener is set in onCreate and can fire before any hero has been given.
  if (heroInfo.isNil()) return;
  // heroInfo supplies the id, but the level is read afresh from the player's record, so a level
  // gained since OnUpdae counts here.
  core::Ref<core::HostObject> rec =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", numberField(heroInfo, "dataId"));
  const double level = rec ? numberField(core::Value(rec), "level") : 0;
  const bool capped = !(level < lordLevel());
  show(bound(*this, "lbinfo"), !capped);
  show(bound(*this, "lblimitText"), capped);
  bool hide3 = false;
  for (int i = 1; i <= 3; ++i) {
    engine::Node* slot = bound(*this, "panel", i);
    if (!slot) continue;
    const Row r = row(i);
    const core::Value stock[] = {core::Value(r.stock)};
    app::nodebits::setFormat(bound(*slot, "lbAmt"), stock);
    const core::Value e[] = {core::Value(shortExp(r.exp))};
    app::nodebits::setFormat(bound(*slot, "lbexpVal"), e);
    const bool grey = r.stock == 0 || capped;
    greyed(slot, grey);
    if (i == 3) hide3 = grey;
  }
  engine::Node* third = bound(*this, "panel", 3);
  show(third, !hide3);
  // changedPos remembers whether the first two slots are already moved, so repeated redraws do not
  // add up. Hiding the third slot moves them 60 to the right, and showing it again moves them 60
  // back.
  if (hide3 != changedPos) {
    const float dx = hide3 ? kShift : -kShift;
    for (int i = 1; i <= 2; ++i)
      if (engine::Node* s = bound(*this, "panel", i)) s->setPosition({s->getPosition().x + dx, s->getPosition().y});
    changedPos = hide3;
  }
}

void UIHeroCommonNode::press(int slot) {
  if (heroInfo.isNil()) return;
  core::Ref<core::HostObject> recRef =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", numberField(heroInfo, "dataId"));
  if (!recRef) return;
  const core::Value rec(recRef);
  const Row r = row(slot);
  if (r.stock == 0 || !(numberField(rec, "level") < lordLevel())) return;
  comPanel = slot;
  maxStack = r.stock;
  addExp = r.exp;
  curLevel = numberField(rec, "level");
  curExp = numberField(rec, "exp");
  const double quality = numberField(heroInfo, "quality");
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  const int top = heroes.growth.GetLevelMax(quality);
  const std::optional<double> need = heroes.growth.GetLevelMaxExp(quality, top - 1);
  if (!need) {
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kMaxLevel, {})), false);
    comPanel = 0;
    return;
  }
  // Rounded up, so a part of an item counts as a whole one: 850 missing at 200 each is 4.25, which
  // gives 5.
  needAmt = std::ceil((*need - numberField(rec, "exp")) / addExp);
  if (engine::Node* s = bound(*this, "panel", slot)) {
    const core::Value a[] = {core::Value(maxStack)};
    app::nodebits::setFormat(bound(*s, "lbAmt"), a);
  }
  // The first item is counted at once, not on a tick, so a tap shorter than 0.1 s still uses one.
  curUseStack = 1;
  addOne();
  timing_ = true;
  // The timer's function holds this as a bare pointer; life_ ends with the view, and the expired
  // weak pointer then keeps tick from running on it.
  std::weak_ptr<bool> alive = life_;
  app::ViewUtil::SetFrequenceCall(this, kTick, [this, alive] {
    if (!alive.expired()) tick();
  });
}

// Spends one item's experience on the simulated level, crossing as many levels as it fills. With
// 80 of 100 held and 150 to add, 20 completes the level and 130 carries into the next. An exact
// fill also moves up, leaving 0.
void UIHeroCommonNode::addOne() {
  double x = addExp;
  const double quality = numberField(heroInfo, "quality");
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  const double lord = lordLevel();
  while (x > 0) {
    const std::optional<double> m = heroes.growth.GetLevelMaxExp(quality, curLevel);
    // No requirement for this level: what is left of the item is dropped from the preview.
    if (!m) return;
    if (x >= *m - curExp) {
      if (curLevel < lord) {
        x -= *m - curExp;
        curLevel += 1;
        curExp = 0;
      } else {
        // At the lord's level the bar stops one short of full, 199 of 200, and the remainder is
        // dropped.
        curExp = *m - 1;
        return;
      }
    } else {
      curExp += x;
      x = 0;
    }
  }
}

// Draws first and counts afterwards, so each tick shows the state the previous step left. With 30
// in stock the first tick shows 29. Reaching a limit stops the counting but not the timer, which
// runs until release.
void UIHeroCommonNode::tick() {
  engine::Node* slot = bound(*this, "panel", comPanel);
  if (slot) {
    const core::Value a[] = {core::Value(maxStack - curUseStack)};
    app::nodebits::setFormat(bound(*slot, "lbAmt"), a);
  }
  const double quality = numberField(heroInfo, "quality");
  if (preview_) {
    const core::Value p[] = {core::Value(quality), core::Value(curLevel), core::Value(curExp)};
    preview_->call(core::Args(p, 3));
  }
  if (level_) {
    const core::Value l[] = {core::Value(curLevel)};
    level_->call(core::Args(l, 1));
  }
  const double lord = lordLevel();
  if (curUseStack < maxStack && curUseStack < needAmt && curLevel < lord) {
    ++curUseStack;
    addOne();
  }
  if (curUseStack >= needAmt || curUseStack >= maxStack) greyed(slot, true);
  if (!(curLevel < lord)) {
    for (int i = 1; i <= 3; ++i) greyed(bound(*this, "panel", i), true);
    show(bound(*this, "lbinfo"), false);
    show(bound(*this, "lblimitText"), true);
  }
}

// timing_ lets release call this even when press never started the timer.
void UIHeroCommonNode::stopTimer() {
  if (!timing_) return;
  timing_ = false;
  app::ViewUtil::SetFrequenceCall(this, kTick);
}

void UIHeroCommonNode::release() {
  stopTimer();
  if (curUseStack > 0 && comPanel > 0) {
    // Must come before comPanel is cleared below, since the held slot decides which item is sent.
    const Row r = row(comPanel);
    app::sendWaiting(*this, native::MSG_TAG::Hero_UseExpItem,
                     {core::Value(numberField(heroInfo, "dataId")), core::Value(r.itemId),
                      core::Value(static_cast<double>(curUseStack))},
                     [](const std::string& error) {
                       // An empty error means success and shows kUsed; otherwise the error text
                       // itself is looked up. The function captures nothing, so it does not depend
                       // on this view when the reply comes.
                       app::toasts().show(
                           core::toDisplayText(app::Localization::GetDesc(error.empty() ? kUsed : error, {})),
                           error.empty());
                     });
  }
  curUseStack = 0;
  greyed(bound(*this, "panel", comPanel), false);
  comPanel = 0;
}

void registerHeroCommonNode() { app::registerView<UIHeroCommonNode>(UIHeroCommonNode::kViewName); }

}  // namespace heroview
