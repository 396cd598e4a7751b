// The war-map scene's team bar: the player's teams on the war map in the
// last slots, their states and count-downs, the selection mark, the idle
// armies handed to the map, and the heroes' speech bubbles.

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warmaprules.hpp"
#include "app/models/campaignmap/warteams.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

// Both the fade-in and the fade-out of a bubble carry this tag, so tapBubble can stop whichever
// one is running without touching other actions on the node.
constexpr int kBubbleFadeTag = 11;

// A null record becomes nil, so a team without a raid or a broken path gives the tips scripts an
// empty field and not a value around a null pointer.
core::Value hostValue(const core::Ref<core::HostObject>& r) { return r ? core::Value(r) : core::Value(); }

// A slot's entry for the tips scripts, built again only when one of its
// fields changed: the tick runs ten times a second and the fields change
// when the team bar is refreshed.
constexpr const char* kEntryKeys[] = {"team", "army", "raid", "pathBreak"};
// The fields must stand in the order of kEntryKeys, since they are compared by index; the array
// bound ties the two lengths together. A missing entry counts as changed, which makes the first
// tick build one.
bool entryHolds(const core::Ref<core::Table>& entry, const core::Value (&fields)[std::size(kEntryKeys)]) {
  if (!entry) return false;
  for (std::size_t k = 0; k < std::size(kEntryKeys); ++k)
    if (!(entry->get(kEntryKeys[k]) == fields[k])) return false;
  return true;
}

}  // namespace

// Redraws the whole bar from the current team list. It is also the callback of the reviving and
// fatigue count-downs, so it must stay callable again and again: everything per slot is set anew,
// and the one-time wiring at the end is guarded.
void MapScene::_updateWarArmy() {
  const double now = std::floor(app::serverTime());
  const std::vector<TeamInfo> listed = warTeams(*getApp().manager<playerdata::PlayerDataMgr>());

  const std::vector<engine::Node*> slotNodes = boundList(*this, "ndTeam");
  // The teams are cleared on each refresh, but the bubbles are only resized: their fades, pauses
  // and last tip have to live on through a redraw.
  slots_.assign(slotNodes.size(), std::nullopt);
  bubbles_.resize(slotNodes.size());
  haveTeamBusy = false;
  auto idle = core::Table::make();
  auto heroes = getApp().managerIfAny<hero::HeroManager>();
  for (std::size_t i = 1; i <= slotNodes.size(); ++i) {
    engine::Node& slot = *slotNodes[i - 1];
    // Slots count from 1, while the result is an index from 0 into listed. A slot without a team
    // is hidden and keeps its empty slots_ entry, which tapSlot and bubbleTick test before they
    // read a team.
    const std::optional<std::size_t> n = warmap::TeamOfSlot(i, slotNodes.size(), listed.size());
    slot.setVisible(n.has_value());
    if (!n) continue;
    const TeamInfo& info = listed[*n];
    slots_[i - 1] = info;
    const core::Value tmpl =
        heroes ? heroes->GetHeroTemplate(app::numberField(info.army, "heroTmplId")) : core::Value();
    if (tmpl.isTable())
      app::PortraitUtil::SetIcon(bound(slot, "ndIcon"), core::Value("head/" + app::textField(tmpl, "icon")));
    // No value means that no army is open, and then no slot is marked, whatever its dataId.
    const std::optional<double> open = UIWarArmy::GetCurrentShowArmyId();
    show(bound(slot, "selected"), open && *open == app::numberField(info.army, "dataId"));
    if (info.busyEnd > 0) haveTeamBusy = true;

    const warmap::TeamState state =
        warmap::StateOf({info.busyEnd, app::numberField(info.army, "deadTime"), app::numberField(info.team, "status"),
                         app::numberField(info.army, "status"), app::numberField(info.team, "tiredTime")},
                        now);
    setText(bound(slot, "lbTimeStatus"), app::Localization::GetDescText(warmap::StateText(state)));
    show(bound(slot, "lbTimeStatus"), state != warmap::TeamState::Idle);
    show(bound(slot, "imgTimeStatus"), state != warmap::TeamState::Idle);
    grey(bound(slot, "heroBg"), state == warmap::TeamState::Reviving);
    engine::Node* time = bound(slot, "lbTime");
    // Only these three states have an end time to count down to, so the time background is hidden
    // for the others.
    const bool timed = state == warmap::TeamState::Marching || state == warmap::TeamState::Reviving ||
                       state == warmap::TeamState::Fatigued;
    show(bound(slot, "bgTime"), timed);
    if (time) {
      const std::string format = "%.2mm:%.2ss";
      switch (state) {
        // The march counts down without a callback. The two cases below redraw the bar when their
        // time is up, so that the slot leaves the finished state.
        case warmap::TeamState::Marching: app::TimeUtil::SetTimeCountDown(*time, format, info.busyEnd); break;
        case warmap::TeamState::Reviving:
          app::TimeUtil::SetTimeCountDown(*time, format, app::numberField(info.army, "deadTime"),
                                          [this] { _updateWarArmy(); });
          break;
        case warmap::TeamState::Fatigued:
          app::TimeUtil::SetTimeCountDown(*time, format, app::numberField(info.team, "tiredTime"),
                                          [this] { _updateWarArmy(); });
          break;
        // The label is reused from one refresh to the next, so a count-down started for an earlier
        // state has to be stopped or it would go on running.
        default: app::TimeUtil::StopTimeCountDown(*time); break;
      }
    }
    // The test is busyEnd alone, not the state worked out above, so being handed to the map does
    // not depend on the text the slot shows.
    if (info.busyEnd == 0) {
      auto entry = core::Table::make();
      entry->set("army", core::Value(info.army));
      entry->set("team", core::Value(info.team));
      idle->push(core::Value(entry));
    }
  }
  if (mapView) mapView->onUpdateMyArmy(core::Value(idle));

  // This method runs many times, but the tap handlers and the frame handler must be attached once.
  // They capture the slot number and not the team, so they stay right when a slot changes its
  // team.
  if (!bubbleStarted_) {
    bubbleStarted_ = true;
    for (std::size_t i = 1; i <= slotNodes.size(); ++i)
      onTapSwallowed(bound(*slotNodes[i - 1], "lyTips"), [this, i] { tapBubble(i); });
    if (engine::Node* root = bound(*this, "ndTeamRoot"))
      app::ViewUtil::extendEnterFrame(root)->addEnterFrame("tips", [this](float dt) {
        bubbleAcc_ += dt;
        // The sum is set to 0 and not reduced by one tick, so a slow frame is not made up for: at
        // ten ticks a second, a frame of 0.35 s gives one tick, not three.
        if (!(bubbleAcc_ > kBubbleTick)) return;
        bubbleAcc_ = 0;
        bubbleTick();
      });
  }
}

void MapScene::tapSlot(std::size_t slot) {
  // Slot numbers are unsigned and start at 1, so 0 has to be turned away before slot - 1 wraps
  // round to a huge index.
  if (slot < 1 || slot > slots_.size() || !slots_[slot - 1] || !mapView) return;
  const TeamInfo& info = *slots_[slot - 1];
  mapView->SelectArmy(app::numberField(info.army, "dataId"), app::numberField(info.army, "teamId"));
}

// Closes a bubble at once, without a fade. curTipsKey is kept, so the same tip waits out the
// pause, while a tip with another key makes bubbleTick drop the pause and show it.
void MapScene::tapBubble(std::size_t slot) {
  engine::Node* node = bound(*this, "ndTeam", static_cast<double>(slot));
  engine::Node* tips = node ? bound(*node, "lyTips") : nullptr;
  if (!tips || !tips->isVisible() || slot > bubbles_.size()) return;
  Bubble& b = bubbles_[slot - 1];
  tips->stopActionByTag(kBubbleFadeTag);
  tips->setVisible(false);
  // The stopped fade never reaches its closing callback, which would have cleared this flag. Left
  // set, it would make bubbleTick skip the slot from then on.
  b.overAnima = false;
  b.delayTime = kBubbleTapPause;
  b.showTime.reset();
  b.hideTime.reset();
}

// Moves each slot's bubble one step round its cycle: fade in, stay for showTime, fade out, stay
// away for hideTime, then show again if there is still a tip. The waits share delayTime, and
// overAnima holds the slot still during a fade.
void MapScene::bubbleTick() {
  auto war = getApp().managerIfAny<CampaignMapMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  for (std::size_t i = 1; i <= slots_.size(); ++i) {
    engine::Node* slot = bound(*this, "ndTeam", static_cast<double>(i));
    engine::Node* tips = slot ? bound(*slot, "lyTips") : nullptr;
    if (!slot || !tips || !slot->isVisible() || !slots_[i - 1]) continue;
    Bubble& b = bubbles_[i - 1];
    if (b.overAnima) continue;
    const TeamInfo& info = *slots_[i - 1];
    const core::Value fields[] = {hostValue(info.team), hostValue(info.army), hostValue(info.raid),
                                  hostValue(info.pathBreak)};
    if (!entryHolds(b.entry, fields)) {
      b.entry = core::Table::make();
      for (std::size_t k = 0; k < std::size(kEntryKeys); ++k) b.entry->set(kEntryKeys[k], fields[k]);
    }
    const core::Value hero = hostValue(data.GetPlayerData("hero", app::numberField(info.team, "heroId")));
    std::optional<CampaignMapMgr::HeroTip> tip = war ? war->GetHeroTips(core::Value(b.entry), hero) : std::nullopt;
    // A new key cuts the current wait short. If tip B comes while A is on screen, A fades out at
    // once, and since hideTime is now empty no pause follows, so B can appear on the next tick
    // after the fade. Without a tip this is skipped and the old wait runs its course.
    if (tip && b.curTipsKey != tip->key) {
      b.curTipsKey.reset();
      b.showTime.reset();
      b.hideTime.reset();
      b.delayTime = 0;
    }
    if (b.delayTime > 0) {
      b.delayTime -= kBubbleTick;
      continue;
    }
    // Lets the fades, which change only the opacity of tips, reach the text inside it too.
    tips->setCascadeOpacityEnabled(true);
    if (tips->isVisible()) {
      b.overAnima = true;
      auto out = engine::Sequence::create(
          {engine::FadeTo::create(kBubbleFade, 0), engine::Hide::create(), engine::CallFunc::create([this, i] {
             // The bubble is looked up again by index because _updateWarArmy may resize bubbles_
             // during the fade, and a captured reference might then point at freed memory.
             Bubble& bb = bubbles_[i - 1];
             bb.overAnima = false;
             if (bb.hideTime) bb.delayTime = *std::exchange(bb.hideTime, std::nullopt);
           })});
      out->setTag(kBubbleFadeTag);
      tips->runAction(out);
      continue;
    }
    if (!tip) continue;
    // The size before the first text is kept as the margin, once only: read again later, it would
    // include the previous text. A margin of 20 by 10 and a text of 100 by 40 give a bubble of 120
    // by 50, placed at x = -60.
    if (!b.initSpace) b.initSpace = tips->getContentSize();
    if (auto* label = dynamic_cast<engine::ui::Text*>(bound(*slot, "lbTips"))) {
      const std::string text = core::toDisplayText(tip->text);
      const double width = warmap::BubbleTextWidth(app::ViewUtil::GetStringLen(text).width);
      label->setTextAreaSize({static_cast<float>(width), 0});
      label->setString(text);
      // The size is read only after the width and the string are set, since the bubble is fitted
      // to it.
      const engine::Size box = label->getContentSize();
      tips->setContentSize({b.initSpace->width + box.width, b.initSpace->height + box.height});
      // Centred over its slot as it grows.
      tips->setPosition(-tips->getContentSize().width / 2, tips->getPosition().y);
      label->setPosition(tips->getContentSize().width / 2, tips->getContentSize().height / 2);
    }
    b.curTipsKey = tip->key;
    b.showTime = tip->showTime;
    b.hideTime = tip->pauseTime;
    // Made transparent before it becomes visible, so that the bubble does not flash at full
    // opacity before the fade begins.
    tips->setOpacity(0);
    tips->setVisible(true);
    b.overAnima = true;
    auto in = engine::Sequence::create({engine::FadeTo::create(kBubbleFade, 255), engine::CallFunc::create([this, i] {
                                          Bubble& bb = bubbles_[i - 1];
                                          bb.overAnima = false;
                                          if (bb.showTime) bb.delayTime = *std::exchange(bb.showTime, std::nullopt);
                                        })});
    in->setTag(kBubbleFadeTag);
    tips->runAction(in);
  }
}

}  // namespace campaignmap
