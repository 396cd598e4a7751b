/*
 * Runs the recruit window from opening to purchase. Opening wires the controls and a player-data
 * listener, then fills the texts from what BootCampManager reports for the building. The slider
 * and the step buttons end in setAmount, which rewrites label, slider, price and buy button
 * together; stepping and buying parse the label again, so its "chosen/left" text must stay
 * readable by shownAmount. A refill writes the label itself, and the purchase goes out through
 * BootCampManager.
 */
#include "app/views/worldmap/panel/olderbootcamp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

// The constant exists for its initialiser, which lists ResetCounter at static initialisation;
// nothing reads the value.
[[maybe_unused]] const bool kResetListed = app::addStaticReset("OlderBootCamp", &OlderBootCamp::ResetCounter);

const engine::ui::Color4B kWhite{255, 255, 255, 255};
const engine::ui::Color4B kRed{255, 0, 0, 255};

int whole(double d) { return core::clampWhole<int>(d, 0); }

// The tooltip finds the soldier by the template's id, which a soldier file
// names only as its lower-case tmplid.
core::Value withId(const core::Value& tmpl, double id) {
  // Anything but a table goes back unchanged.
  if (!tmpl.isTable()) return tmpl;
  // The id is set on a copy, so the record that came from the soldier manager stays as it was.
  auto copy = core::Table::make();
  tmpl.asTable().forEach([&](const core::Value& k, const core::Value& v) { copy->set(k, v); });
  // An id already in the template wins over the one passed in.
  if (copy->get("id").isNil()) copy->set("id", core::Value(id));
  return core::Value(copy);
}

}  // namespace

void OlderBootCamp::onCreate(core::Args args) {
  // Kept in a member because the player-data listener refills the window from it later.
  m_buildingTmpl = core::arg(args, 0);
  const core::Value p = core::arg(args, 1);
  engine::Node* parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  // Post-increment: the first window after a reset takes 1 and leaves 2 for the next.
  number_ = test++;
  for (const char* b : {"m_btnBuy", "m_btnClose", "m_btnCancel", "m_btnMinus", "m_btnPlus"})
    if (auto* button = dynamic_cast<engine::ui::Button*>(boundNode(b))) {
      button->setPressedActionEnabled(true);
      button->setZoomScale(kZoom);
    }
  if (auto* buy = dynamic_cast<engine::ui::Widget*>(boundNode("m_btnBuy")))
    buy->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Ended) this->buy();
    });
  if (auto* close = dynamic_cast<engine::ui::Widget*>(boundNode("m_btnClose")))
    close->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Ended) closeSelf("button close clicked");
    });
  if (auto* cancel = dynamic_cast<engine::ui::Widget*>(boundNode("m_btnCancel")))
    cancel->addTouchEventListener([this](engine::ui::Widget*, engine::ui::TouchEventType t) {
      if (t == engine::ui::TouchEventType::Ended) closeSelf("button cancel clicked");
    });
  wireStep(boundNode("m_btnMinus"), -1);
  wireStep(boundNode("m_btnPlus"), 1);
  if (auto* slider = dynamic_cast<engine::ui::Slider*>(boundNode("m_sliderBuy"))) {
    slider->setScale9Enabled(true);
    slider->addEventListener([this](engine::ui::Slider* s, engine::ui::Slider::EventType t) {
      // With nothing left there is no amount to choose, so the event is dropped.
      if (t != engine::ui::Slider::EventType::PercentChanged || !(m_nRemain > 0)) return;
      // Rounding up makes the smallest non-zero percent choose at least one soldier: with 7 left,
      // 1% gives 0.07 and so 1, and 50% gives 3.5 and so 4.
      setAmount(whole(std::ceil(s->getPercent() * m_nRemain / 100)));
    });
  }
  // Runs each frame for the window's life; holdTick returns at once while no step button is held.
  scheduleUpdate([this](float dt) { holdTick(dt); });

  // A local copy lets the cleanup handler log the number without touching the window.
  const int n = number_;
  core::printInfo("BootCamp add notify listener %d", n);
  // The callable captures the bare window pointer, so it must not stay listed after the window is
  // gone. The cleanup handler below holds this same callable and removes it.
  auto listener = core::function([this, n](core::Args) {
    core::printInfo("BootCamp on update data %d", n);
    initWithBuildingTmpl(m_buildingTmpl);
    return core::Value();
  });
  app::NotifyDispatch::AddNotifyListener(app::NOTIFY_TAG::PLAYERDATA_CHANGE, listener);
  addHandler(engine::Node::Event::Cleanup, [listener, n] {
    app::NotifyDispatch::RemoveNotifyListener(app::NOTIFY_TAG::PLAYERDATA_CHANGE, listener);
    core::printInfo("BootCamp remove notify listener %d", n);
  });

  initWithBuildingTmpl(m_buildingTmpl);
  showHead();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Also runs on each player-data change, so an amount the player had picked is replaced by the
// starting one.
void OlderBootCamp::initWithBuildingTmpl(const core::Value& buildingTmpl) {
  const BootCampManager::OlderCamp camp =
      getApp().manager<BootCampManager>()->HaveSoldierToBuy(numberField(buildingTmpl, "id"));
  m_nRemain = camp.left;
  m_bootCampTmpl = camp.tmpl;
  app::nodebits::show(boundNode("m_panelBuy"), camp.have);
  app::nodebits::show(boundNode("m_panelWait"), !camp.have);
  if (camp.have) {
    // With 250 coin, a price of 100 and 5 left, floor(2.5) gives 2: the label reads "2/5", the
    // slider stands at 40 and the price shows 200.
    const double price = unitPrice();
    // A free soldier, or one of no price, starts at all that are left.
    const double chosen = price > 0 ? std::min(std::floor(coin() / price), m_nRemain) : m_nRemain;
    char line[48];
    std::snprintf(line, sizeof line, "%d/%d", whole(chosen), whole(m_nRemain));
    app::nodebits::setText(boundNode("m_labelRemain"), line);
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(boundNode("m_sliderBuy")))
      slider->setPercent(whole(std::ceil(chosen * 100 / m_nRemain)));
    app::nodebits::setText(boundNode("m_labelPrice"), core::formatNumber(price * whole(chosen)));
  }
  app::nodebits::setText(boundNode("txt_Name"), core::toDisplayText(app::recordField(buildingTmpl, "name")));
  // Cleared first, so a refill without a camp template does not keep the previous soldier for the
  // texts and the tooltip.
  soldierTmpl_ = {};
  if (m_bootCampTmpl.isTable())
    soldierTmpl_ =
        getApp().manager<soldier::SoldierManager>()->GetSoldierTemplate(numberField(m_bootCampTmpl, "soldierTmplId"));
  app::nodebits::setText(boundNode("txt_SoldierName"), core::toDisplayText(app::recordField(soldierTmpl_, "name")));
  app::nodebits::setText(boundNode("txt_Desc"), core::toDisplayText(app::recordField(soldierTmpl_, "desc")));
}

double OlderBootCamp::unitPrice() const { return numberField(m_bootCampTmpl, "price"); }

// Read from the player data at each call, so price checks use the current coin and not a value
// from the opening.
double OlderBootCamp::coin() const {
  return numberField(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"), "coin");
}

// Does not limit n; changeAmount bounds it before calling. With n 3, 8 left and a price of 50, the
// label reads "3/8", the slider goes to ceil(37.5) = 38 and the total is 150; 149 coin would then
// disable the buy button.
void OlderBootCamp::setAmount(int n) {
  const double total = n * unitPrice();
  char line[48];
  std::snprintf(line, sizeof line, "%d/%d", n, whole(m_nRemain));
  app::nodebits::setText(boundNode("m_labelRemain"), line);
  if (auto* slider = dynamic_cast<engine::ui::Slider*>(boundNode("m_sliderBuy")))
    slider->setPercent(m_nRemain > 0 ? whole(std::ceil(n * 100.0 / m_nRemain)) : 0);
  auto* price = dynamic_cast<engine::ui::Text*>(boundNode("m_labelPrice"));
  if (price) price->setString(core::formatNumber(total));
  const bool enough = coin() >= total;
  if (auto* buy = dynamic_cast<engine::ui::Button*>(boundNode("m_btnBuy"))) {
    buy->setEnabled(enough);
    buy->setBright(enough);
  }
  if (price) price->setTextColor(enough ? kWhite : kRed);
}

// A missing label, or a text without both numbers, counts as nothing chosen and nothing left, so a
// plus step from there stays at 0.
std::pair<int, int> OlderBootCamp::shownAmount() const {
  int chosen = 0, left = 0;
  if (auto* t = dynamic_cast<engine::ui::Text*>(boundNode("m_labelRemain")))
    if (std::sscanf(t->getString().c_str(), "%d/%d", &chosen, &left) != 2) return {0, 0};
  return {chosen, left};
}

void OlderBootCamp::changeAmount(int d) {
  const auto [chosen, left] = shownAmount();
  // Added in 64 bits, so a large step cannot overflow int before the limit is applied.
  const long long next = static_cast<long long>(chosen) + d;
  // Only the limit in the step's direction is checked: 4 of 5 plus 3 stops at 5, and 2 minus 3
  // stops at 0.
  setAmount(static_cast<int>(d > 0 ? std::min<long long>(next, left) : std::max<long long>(next, 0)));
}

void OlderBootCamp::wireStep(engine::Node* node, int step) {
  auto* button = dynamic_cast<engine::ui::Widget*>(node);
  if (!button) return;
  button->addTouchEventListener([this, step](engine::ui::Widget*, engine::ui::TouchEventType t) {
    switch (t) {
      case engine::ui::TouchEventType::Began:
        // The first step comes with the touch itself; the repeats are left to holdTick, which
        // reads the fields set here.
        changeAmount(step);
        holdStep_ = step;
        // Time and count restart with each press, so a new hold waits the full delay and begins
        // with single steps again.
        holdTime_ = 0;
        holdCount_ = 0;
        break;
      case engine::ui::TouchEventType::Ended:
      // A cancelled touch must clear the step too, or the amount would go on changing after the
      // finger has left.
      case engine::ui::TouchEventType::Canceled: holdStep_ = 0; break;
      case engine::ui::TouchEventType::Moved: break;
    }
  });
}

// Derives the repeats due from the total time held rather than from frames, so after a slow frame
// the loop makes up those missed.
void OlderBootCamp::holdTick(float dt) {
  if (holdStep_ == 0) return;
  holdTime_ += dt;
  if (holdTime_ <= kHoldDelay) return;
  // The first repeat falls due just past the delay. At 0.95 s held, 0.25 / 0.11 floors to 2, plus
  // 1 makes 3 repeats due in total.
  const int target = core::clampWhole(std::floor((holdTime_ - kHoldDelay) / kHoldInterval) + 1, 0);
  while (holdCount_ < target) {
    ++holdCount_;
    // Integer division makes the step grow with the hold: repeats 1 and 2 move by 1, repeats 3 to
    // 5 by 2, repeats 6 to 8 by 3.
    changeAmount(holdStep_ * (holdCount_ / 3 + 1));
  }
}

void OlderBootCamp::buy() {
  core::printInfo("button buy clicked");
  if (!(m_nRemain > 0) || !m_bootCampTmpl.isTable()) return;
  // The purchase takes the amount on the label, which is what the player sees.
  const int n = shownAmount().first;
  const double total = n * unitPrice();
  if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player")) {
    core::printInfo("Can't find player data!!");
    return;
  }
  // Compared with the coin of this moment; the button's own state dates from the last setAmount.
  if (coin() < total) {
    core::printInfo("Not Enough Money!!");
    return;
  }
  auto counts = core::Table::make();
  // The request maps the camp template's id to the number of soldiers.
  counts->set(app::recordField(m_bootCampTmpl, "id"), core::Value(n));
  // Nothing is redrawn here; the listener refills the window once the player data changes.
  getApp().manager<BootCampManager>()->BootCampBuy(core::Value(counts));
}

void OlderBootCamp::closeSelf(const char* line) {
  core::printInfo("%s", line);
  app::SecondaryView::CloseSecondaryView(getParent(), this);
}

void OlderBootCamp::showHead() {
  auto* head = dynamic_cast<engine::ui::Widget*>(boundNode("head_parent"));
  if (!head) return;
  head->setTouchEnabled(true);
  // The soldier is read at the tap, not at wiring, so the tooltip follows the latest refill.
  head->addTouchEventListener([this, head](engine::ui::Widget*, engine::ui::TouchEventType t) {
    if (t != engine::ui::TouchEventType::Ended) return;
    core::Ref<app::ViewBase> tip = getApp().createView(hint::HintSoldier::kViewName);
    const engine::Size s = head->getContentSize();
    // The head's right edge at half its height.
    if (auto* h = dynamic_cast<hint::HintSoldier*>(tip.get()))
      h->ShowWithTmpl(withId(soldierTmpl_, numberField(m_bootCampTmpl, "soldierTmplId")),
                      head->convertToWorldSpace({s.width, s.height / 2}));
  });
}

void registerOlderBootCamp() { app::registerView<OlderBootCamp>(OlderBootCamp::kViewName); }

}  // namespace worldmap
