/*
 * Builds two popups for taking a country: one offers countries in slots, the other puts a single
 * country to a guild with follow and leave buttons. In the first, onCreate fills parallel per-slot
 * vectors and draws them, then asks the server for the counts; the reply leads to onCounts, which
 * rewrites the slots and redraws. Touches change chosen_ and redraw too, while choose sends the
 * choice. Both its reply and the player-record listener end in placed, which closes the window.
 * The second popup keeps no state: its buttons close it and run the caller's functions.
 */
#include "app/views/war/uiwarselectcountry.hpp"

#include <algorithm>
#include <iterator>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_interval.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("war");

// Shows nothing when no toast service is registered, so callers need no check of their own.
void toast(const std::string& text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(text, false);
}

}  // namespace

void UIWarSelectCountry::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  close_ = functionArg(args, 1);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });

  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"dsplayerinfo"},
                                        [this](const core::Value&, const core::Value&) {
                                          // The pushed values are ignored and the country is read
                                          // afresh from the player data; an id of 0 means the
                                          // player is not placed yet.
                                          auto& d = *getApp().manager<playerdata::PlayerDataMgr>();
                                          if (playerdata::myCountry(d).id > 0) placed();
                                        });
  // Filled before the slots are built, because each slot's first selectable flag is looked up
  // here, as are later touches and onCounts.
  data.GetPlayerDataAll("warCountryDead")->forEach([this](const core::Value&, const core::Value& r) {
    dead_.insert(app::numberField(r, "countryId"));
  });

  core::Ref<campaignmap::CampaignMapMgr> war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const std::vector<engine::Node*> slots = boundList(*this, "lyCountry");
  // slots_, nodes_ and homes_ each get one entry per pass, so index i means the same slot in all
  // three. Numbers given to bound and touchSlot start at 1 instead.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const double k = static_cast<double>(i + 1);
    // Until the counts arrive the slot number doubles as the country id. The capital is settled
    // here once and not changed later, which lets onCounts match it again on each run.
    slots_.push_back(Slot{k, dead_.count(k) == 0, true, war ? war->GetHomePlaceCity(k) : k});
    core::Ref<engine::Node> node;
    if (engine::Node* holder = bound(*this, "ndFlag", k)) {
      const core::Value layout(kNodeLayout);
      node = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
      if (node) holder->addChild(node);
    }
    // Pushed even when null, to keep the index in step with slots_; redraw tests the node before
    // use.
    nodes_.push_back(node);
    // Positions are recorded before the first redraw, since arrange moves the nodes and needs the
    // layout's own places to measure from.
    const engine::Rect box = slots[i]->getBoundingBox();
    const engine::Node* flag = bound(*this, "ndFlag", k);
    homes_.push_back({slots[i]->getPosition().x, flag ? flag->getPosition().x : 0, box.minX() + box.size.width / 2});
    const int slot = static_cast<int>(i + 1);
    // The slot and its large-flag node both lead to touchSlot, so a touch on either has the same
    // effect.
    onTap(slots[i], [this, slot] { touchSlot(slot); });
    if (node) onTap(bound(*node, "lySel"), [this, slot] { touchSlot(slot); });
  }
  if (!homes_.empty()) {
    const auto [low, high] = std::minmax_element(homes_.begin(), homes_.end(),
                                                 [](const Home& a, const Home& b) { return a.middle < b.middle; });
    // With slot centres at 100, 300 and 500 the row middle is 300 and the pitch (500 - 100) / 2 =
    // 200. A single slot leaves the pitch at 0, avoiding a division by zero.
    rowMiddle_ = (low->middle + high->middle) / 2;
    if (homes_.size() > 1) pitch_ = (high->middle - low->middle) / static_cast<float>(homes_.size() - 1);
  }
  // Draws the slots as they stand before any reply, with no default choice; a default first comes
  // from onCounts.
  redraw(std::nullopt);

  auto counted = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) { onCounts(); }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_SelectCountryInfo, {}, true, core::Value(counted));

  onClick(bound(*this, "btSelect"), [this] {
    // Checked again at the press: without a choice, or with one no slot shows, nothing is sent.
    if (chosen_ && shows(*chosen_)) choose(*chosen_);
  });
  // Sends 0 in place of a slot's country id, so it works without a choice.
  onClick(bound(*this, "btRand"), [this] { choose(0); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Moves the choice only to a shown, selectable slot. A refused touch leaves chosen_ as it was and
// tells the player why: dead_ separates a destroyed country from a full one.
void UIWarSelectCountry::touchSlot(int k) {
  if (k < 1 || static_cast<std::size_t>(k) > slots_.size()) return;
  const Slot& slot = slots_[static_cast<std::size_t>(k) - 1];
  if (!slot.shown) return;
  if (slot.selectable) {
    chosen_ = slot.countryId;
    redraw(std::nullopt);
  } else if (dead_.count(slot.countryId)) {
    toast(kDestroyedToast);
  } else {
    toast(kFullToast);
  }
}

// Brings every slot's nodes in line with slots_ and chosen_. The default counts only while nothing
// is chosen, so it never overrides the player's pick.
void UIWarSelectCountry::redraw(std::optional<double> defaultCountry) {
  const std::vector<engine::Node*> slots = boundList(*this, "lyCountry");
  for (std::size_t i = 0; i < slots_.size() && i < slots.size(); ++i) {
    const Slot& slot = slots_[i];
    engine::Node* node = nodes_[i].get();
    show(slots[i], slot.shown);
    show(bound(*this, "ndFlag", static_cast<double>(i + 1)), slot.shown);
    // A hidden slot keeps its old flag, name and tint, which are all set again once it is shown.
    if (!slot.shown) continue;
    showFlag(getApp(), bound(*slots[i], "ndFlag"), miniFlagIcon(slot.countryId));
    if (node) showFlag(getApp(), bound(*node, "ndFlag"), flagIcon(slot.countryId));
    setText(bound(*slots[i], "lbName"), countryName(getApp(), slot.countryId));
    grey(slots[i], !slot.selectable);
    if (node) grey(node, !slot.selectable);
    const bool isChosen = chosen_ && *chosen_ == slot.countryId;
    if (node) show(bound(*node, "imgSel"), isChosen);
    if (engine::Node* bg = bound(*slots[i], "imgBg")) {
      // The old blink is stopped and the background made transparent first; otherwise a slot that
      // lost the choice would go on blinking, and a chosen one would gather a second blink with
      // each redraw.
      bg->stopActionByTag(kBlinkTag);
      bg->setOpacity(0);
      if (isChosen) {
        // One cycle fades in for 0.5 s and out for 0.5 s, so the mark pulses once a second.
        auto blink = engine::Repeat::create(engine::Sequence::create({engine::FadeTo::create(kBlinkSeconds, 255),
                                                                      engine::FadeTo::create(kBlinkSeconds, 0)}),
                                            kBlinkTimes);
        blink->setTag(kBlinkTag);
        bg->runAction(blink);
      }
    }
  }
  arrange();
  if (!chosen_ && defaultCountry) {
    chosen_ = defaultCountry;
    // The second pass draws the mark of the default just set. It cannot recurse further, because
    // it passes no default and chosen_ now holds a value.
    redraw(std::nullopt);
  }
}

// Closes up the shown slots around the row's middle. Shifts are measured from homes_, not from
// current positions, so repeated calls do not add up. With centres 100, 300 and 500 and only the
// outer two shown, the first place is 300 - 200 / 2 = 200: the left slot shifts by +100 and the
// right one by 400 - 500 = -100.
void UIWarSelectCountry::arrange() {
  const std::vector<engine::Node*> slots = boundList(*this, "lyCountry");
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < slots_.size() && i < slots.size() && i < homes_.size(); ++i)
    if (slots_[i].shown) shown.push_back(i);
  // The size is tested before 1 is taken off, since the unsigned 0 - 1 would wrap to a huge
  // number.
  const float first = rowMiddle_ - pitch_ * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0) / 2;
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const std::size_t i = shown[j];
    const float shift = first + pitch_ * static_cast<float>(j) - homes_[i].middle;
    slots[i]->setPosition({homes_[i].slotX + shift, slots[i]->getPosition().y});
    // The large flag hangs on the window, not on the slot, so it must be given the same shift to
    // stay in line.
    if (engine::Node* flag = bound(*this, "ndFlag", static_cast<double>(i + 1)))
      flag->setPosition({homes_[i].flagX + shift, flag->getPosition().y});
  }
}

bool UIWarSelectCountry::shows(double country) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.shown && s.countryId == country; });
}

// Rebuilds the slots from the stored records, not from the reply's arguments. All slots are hidden
// first and only those matched by a country record come back.
void UIWarSelectCountry::onCounts() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::vector<warseason::CountryChoices> counts;
  data.GetPlayerDataAll("camCountryInfo")->forEach([&](const core::Value&, const core::Value& r) {
    counts.push_back({app::numberField(r, "countryId"), app::numberField(r, "amount")});
  });
  const double total = warseason::totalChoices(counts);
  for (Slot& s : slots_) s.shown = false;
  data.GetPlayerDataAll("warcountry")->forEach([&](const core::Value&, const core::Value& r) {
    const double home = app::numberField(r, "homeCity");
    // Matched by the fixed capital, not by countryId, which this loop overwrites. If two records
    // name the same capital, the later one holds the slot.
    const auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.capital == home; });
    // A capital the layout has no slot for is left out.
    if (slot == slots_.end()) return;
    slot->countryId = app::numberField(r, "countryId");
    slot->shown = true;
    slot->selectable = warseason::countrySelectable(dead_.count(slot->countryId) > 0,
                                                    warseason::choicesOf(counts, slot->countryId), total);
  });
  // A country no slot shows is never the choice: the button would send a
  // country the player has not seen. The default is the least chosen of
  // those shown.
  if (chosen_ && !shows(*chosen_)) chosen_.reset();
  std::vector<warseason::CountryChoices> shown;
  std::copy_if(counts.begin(), counts.end(), std::back_inserter(shown),
               [&](const warseason::CountryChoices& c) { return shows(c.countryId); });
  redraw(warseason::leastChosen(shown));
}

// Sends the player's id and the country. Nothing changes locally until the answer: an empty text
// means success, any other text is shown as a toast and the window stays open for another try.
void UIWarSelectCountry::choose(double country) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                   native::ReplyReader r(a);
                                   const std::string err = r.text();
                                   // The text is used only after this check, so an unreadable
                                   // reply is not taken for the empty text of success.
                                   if (!r.ok()) {
                                     kLog.error("the country choice's reply is refused: %s", r.error().c_str());
                                     return;
                                   }
                                   if (err.empty()) {
                                     placed();
                                     return;
                                   }
                                   toast(err);
                                 }));
  const core::Value fields[] = {data.m_nPlayerID, core::Value(country)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_SelectCountry, core::Args(fields, 2), true,
                                             core::Value(reply));
}

void UIWarSelectCountry::placed() {
  if (done_) return;
  // Set before anything is closed or called, so that a second arrival, even one raised from within
  // those calls, returns at once.
  done_ = true;
  closePopup(*this);
  ++closeCalls_;
  if (close_) close_();
}

// Expects parent, war-time record, guild record, follow and leave, in that order. The two
// functions are local, so the button handlers hold copies of them.
void UIWarSelectCountryGuild::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const core::Value& wartime = core::arg(args, 1);
  const core::Value& guild = core::arg(args, 2);
  std::function<void()> follow = functionArg(args, 3), leave = functionArg(args, 4);
  const double country = app::numberField(guild, "countryId");
  showFlag(getApp(), bound(*this, "ndFlag"), flagIcon(country));
  if (engine::Node* desc = bound(*this, "lbDesc")) {
    const core::Value name(countryName(getApp(), country));
    app::ViewUtil::SetLocalString(desc, core::Args(&name, 1));
    // Centred again on the parent's width after the text is set, leaving the height alone.
    if (engine::Node* p = desc->getParent()) desc->setPosition({p->getContentSize().width / 2, desc->getPosition().y});
  }
  if (engine::Node* time = bound(*this, "lbStartTime"))
    app::TimeUtil::SetTimeCountDown(*time, {}, app::numberField(wartime, "startTime"));
  // The popup closes before the caller's function runs, here and for leaving; the close button
  // runs neither function.
  onClick(bound(*this, "btSelect"), [this, follow] {
    closePopup(*this);
    if (follow) follow();
  });
  onClick(bound(*this, "btExitGuild"), [this, leave] {
    closePopup(*this);
    if (leave) leave();
  });
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Views are created by name, so both names must be registered before either popup can be opened.
void registerSelectCountryViews() {
  app::registerView<UIWarSelectCountry>(UIWarSelectCountry::kViewName);
  app::registerView<UIWarSelectCountryGuild>(UIWarSelectCountryGuild::kViewName);
}

}  // namespace war
