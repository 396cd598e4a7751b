// The team page's status area: the fatigue panel, the state of the team
// (dead, free, gathering, war, raid, road block, other) as the team model
// reads it, its texts, the revival count-down and price and the two action
// buttons.

#include <cmath>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/teamstate.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/team/teamfatigue.hpp"
#include "app/views/team/uiteampage.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

namespace {

// The remaining times worked out here are taken against this server clock, in seconds, so they do
// not depend on the device's own time.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }
std::string desc(const char* key) { return app::Localization::GetDescText(key); }
double myId(app::MyApp& app) { return app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0); }

// The bar stops at 100, while the label and both colours get the uncapped points: at 120 points
// the bar is full and the label is given 120 and 100. Either node may be missing.
void fillTired(engine::Node* bar, engine::Node* label, double secondsLeft) {
  const double points = tiredPoints(secondsLeft);
  if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar)) {
    b->setPercent(static_cast<float>(std::min(points, 100.0)));
    app::QualityUtil::SetTiredColor(*b, points);
  }
  if (label) {
    const core::Value args[] = {core::Value(points), core::Value(100)};
    app::ViewUtil::SetLocalString(label, core::Args(args, 2));
    app::QualityUtil::SetTiredColor(*label, points);
  }
}

// Names the largest unit alone, or minutes together with seconds if withSeconds is set. Negative
// time counts as 0 and fractions are cut first, so 125.9 becomes 125: 2分5秒 with seconds, 2分钟
// without. 7300 gives 2小时 either way.
std::string span(double r, bool withSeconds) {
  r = std::max(0.0, std::floor(r));
  if (r > 3600) return app::Localization::GetDescText("{1}小时", std::floor(r / 3600));
  if (r > 60) {
    const double minutes = std::floor(std::fmod(r, 3600) / 60);
    return withSeconds ? app::Localization::GetDescText("{1}分{2}秒", minutes, std::fmod(r, 60))
                       : app::Localization::GetDescText("{1}分钟", minutes);
  }
  return app::Localization::GetDescText("{1}秒", std::fmod(r, 60));
}

// A waited request whose failure floats its error.
void sendOrToast(app::ViewBase& view, int tag, std::initializer_list<core::Value> fields) {
  app::sendWaiting(view, tag, fields, [](const std::string& error) {
    if (!error.empty()) app::toasts().show(error, false);
  });
}

}  // namespace

std::string reviveSpan(double seconds) { return span(seconds, true); }
std::string marchSpan(double seconds) { return span(seconds, false); }

// The title is a text key that desc looks up. Hiding a button ends the call before title and
// action are touched, which is why callers can pass empty ones. The index goes into buttonAction_
// unshifted, so buttons 1 and 2 need slots 1 and 2 to exist.
void UITeamPage::setButton(int i, bool shown, const std::string& title, std::function<void()> action) {
  engine::Node* bt = bound(*this, "btnOpt", i);
  if (!bt) return;
  bt->setVisible(shown);
  if (!shown) return;
  app::nodebits::setText(app::ViewUtil::BoundNode(*bt, "btnTitle"), desc(title.c_str()));
  buttonAction_[static_cast<std::size_t>(i)] = std::move(action);
  // The click reads the slot when it happens instead of holding a copy of the action, so the
  // action of the latest draw runs.
  app::nodebits::onClick(dynamic_cast<engine::ui::Widget*>(bt), [this, i] {
    if (auto& a = buttonAction_[static_cast<std::size_t>(i)]) a();
  });
}

// The order counts: drawFatigue and the hiding of btSpeedUp lay a common ground that the state's
// own method then changes, as drawDead does when it hides lyTired and shows labelTimes and
// btSpeedUp. One time value serves both the state and the fatigue, so they agree on the moment.
void UITeamPage::drawStatus(const core::Value& t, const core::Value& hero) {
  (void)hero;
  const double at = now();
  const TeamState s = stateOf(getApp(), t, at);
  drawFatigue(t, s, at);
  show(bound(*this, "btSpeedUp"), false);
  // A state without its records shows nothing of the team drawn before.
  if (!s.found) return clearStatus();
  // Each of these methods has to set labelStatus and both buttons one way or the other, because
  // nothing resets them between two states.
  switch (s.status) {
    case TeamStatus::Dead: return drawDead(t, s, at);
    case TeamStatus::Free: return drawFree(s);
    case TeamStatus::Gathering: return drawGathering(s);
    case TeamStatus::War: return drawWar(s);
    case TeamStatus::Raid: return drawRaid(s);
    case TeamStatus::RoadBlock: return drawRoadBlock(s);
    case TeamStatus::Other: return drawStationed(s);
  }
}

void UITeamPage::showStatusText(const std::string& text) {
  show(bound(*this, "labelStatus"), true);
  app::nodebits::setText(bound(*this, "labelStatus"), text);
}

void UITeamPage::clearStatus() {
  show(bound(*this, "labelStatus"), false);
  setButton(1, false, "", {});
  setButton(2, false, "", {});
}

void UITeamPage::showMarch(double secondsLeft) {
  showStatusText(app::Localization::GetDescText("行军中剩余{1}", marchSpan(secondsLeft)));
}

// The dot belongs to the second button, so it is looked up through that button and not on the
// page.
void UITeamPage::showAddDot(bool shown) {
  if (engine::Node* bt = bound(*this, "btnOpt", 2)) show(app::ViewUtil::BoundNode(*bt, "dotAcitiviy"), shown);
}

// The team index is copied when the button is drawn. After AutoAdd the page is set back to that
// team, whatever is selected by then, and the animation check follows once the team is in place.
std::function<void()> UITeamPage::autoAddAction() {
  return [this, idx = m_nTeamIdx] {
    AutoAdd();
    SetTeamIndex(idx);
    CheckSoldierAnimation();
  };
}

// Fatigue.
void UITeamPage::drawFatigue(const core::Value& t, const TeamState& s, double at) {
  show(bound(*this, "labelTimes"), false);
  show(bound(*this, "lyTired"), s.tired);
  if (!s.tired) return;
  engine::Node* bar = bound(*this, "tiredBar");
  engine::Node* label = bound(*this, "lbTired");
  // Filled here directly, so the panel does not wait for the first tick. The count-down then
  // repeats the fill with the seconds left and redraws the team at tiredUntil. It hangs on the
  // bar: without one the label does not tick either.
  fillTired(bar, label, s.tiredUntil - at);
  if (bar)
    app::TimeUtil::SetTimeCountDown(
        *bar, {}, s.tiredUntil, [this] { UpdateTeam(); },
        [bar, label](std::int64_t left) { fillTired(bar, label, static_cast<double>(left)); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btTiredHint"), [this, team = t] {
    engine::Node* bt = bound(*this, "btTiredHint");
    if (!bt || !app::hasService<app::SceneViews>()) return;
    const engine::Rect box = bt->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent converts it. The hint's point
    // is the middle of the lower edge: a box starting at x 40 with width 20 gives x 50.
    const engine::Vec2 at = bt->getParent()->convertToWorldSpace({box.minX() + box.size.width / 2, box.minY()});
    const core::Value args[] = {team};
    app::sceneViews().showHint("team.hintteamtired", core::Args(args, 1), at.x, at.y, 4, std::nullopt);
  });
}

// Dead.
void UITeamPage::drawDead(const core::Value& t, const TeamState& s, double at) {
  show(bound(*this, "labelStatus"), false);
  show(bound(*this, "lyTired"), false);
  show(bound(*this, "labelTimes"), true);
  show(bound(*this, "btSpeedUp"), true);
  setButton(1, false, "", {});
  setButton(2, true, "快速补兵", autoAddAction());
  showAddDot(s.canTakeReserves);
  // Copied out because the lambdas below run after this call, when the reference s may no longer
  // be valid.
  const double until = s.until;
  // Used for the first draw and for each tick, so both look alike. Exactly one of speedUpCost and
  // speedUpFree is shown: the cost above 0, the free form at 0 or below.
  const auto drawRevival = [this](double secondsLeft, double price) {
    app::nodebits::setText(bound(*this, "labelTimes"),
                           app::Localization::GetDescText("{1}后复活", reviveSpan(secondsLeft)));
    show(bound(*this, "speedUpCost"), price > 0);
    show(bound(*this, "speedUpFree"), price <= 0);
    if (price > 0)
      if (engine::Node* c = bound(*this, "speedUpCost"))
        getApp().manager<cost::CostMgr>()->SetCost(*c, {cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price},
                                                   true, true);
  };
  drawRevival(until - at, s.price);
  engine::Node* bt = bound(*this, "btSpeedUp");
  if (!bt) return;
  app::TimeUtil::SetTimeCountDown(
      *bt, {}, until, [this] { UpdateTeam(); },
      [this, until, drawRevival](std::int64_t) {
        // The tick's own value is ignored. The time left is worked out again from until and the
        // price from that, so text and price belong to the same moment.
        const double left = until - now();
        drawRevival(left, revivalPrice(getApp(), left));
      });
  app::nodebits::onClick(dynamic_cast<engine::ui::Widget*>(bt), [this, until, teamId = num(t, "dataId")] {
    // Priced again at the click, since time has passed since the last draw. At 0 or below the
    // request goes out without a question, otherwise it is handed to the confirmation. The message
    // carries the player and team ids, not the price.
    const double price = revivalPrice(getApp(), until - now());
    auto relive = [this, teamId] {
      sendOrToast(*this, native::MSG_TAG::War_ReviveTeam, {core::Value(myId(getApp())), core::Value(teamId)});
    };
    if (price <= 0) return relive();
    const std::string name = desc(std::string(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::RMB)).c_str());
    app::alerts().confirm(app::Localization::GetDescText("是否要花费{1}{2}，立即复活部队？", price, name), relive);
  });
}

// Free.
void UITeamPage::drawFree(const TeamState& s) {
  // The first button tells the cases apart. A missing team is tested before fatigue, so an empty
  // slot offers to add a hero, and a tired team has its fatigue cleared before a switch is
  // offered.
  show(bound(*this, "labelStatus"), false);
  if (!s.hasTeam)
    setButton(1, true, "添加英雄", [this] { SwitchHero(); });
  else if (s.tired)
    setButton(1, true, "消除疲劳", [this, idx = m_nTeamIdx] { clearFatigue(idx); });
  else
    setButton(1, true, "切换英雄", [this] { SwitchHero(); });
  setButton(2, true, "自动上阵", autoAddAction());
  showAddDot(s.canTakeReserves);
}

// The click may come long after the draw, so the case is tested again. If the team is gone, its
// fatigue has run out or the page shows another team than idx, the button falls back to switching
// the hero.
void UITeamPage::clearFatigue(int idx) {
  const core::Value cur = team();
  if (cur.isNil() || num(cur, "tiredTime") <= now() || m_nTeamIdx != idx) return SwitchHero();
  clearFatigueWithItems(*this, num(cur, "dataId"));
}

// Gathering.
void UITeamPage::drawGathering(const TeamState& s) {
  show(bound(*this, "labelStatus"), false);
  // The price follows from the time left at the click, not at the draw. If the currency check
  // fails, no request is sent.
  setButton(1, true, "加速采集", [this, until = s.until, buildId = s.buildId] {
    const double price = gatherSpeedUpPrice(until - now());
    if (!getApp()
             .manager<cost::CostMgr>()
             ->CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true)
             .first)
      return;
    const core::Value f[] = {core::Value(buildId)};
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_ResPointAccel, core::Args(f, 1), true);
  });
  // Needs the buildId alone, so the page is not captured, and it uses the plain send where the
  // speed-up uses the waiting one.
  setButton(2, true, "取消采集", [buildId = s.buildId] {
    const core::Value f[] = {core::Value(buildId)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Building_ResPointCancel, core::Args(f, 1));
  });
  showAddDot(s.canTakeReserves);
}

// War.
void UITeamPage::drawWar(const TeamState& s) {
  // marchLeft decides the rest: without it the team is no longer marching and gets no button, with
  // it the march time and the refill button are shown.
  setButton(1, false, "", {});
  if (!s.marchLeft) {
    showStatusText(desc("国战中"));
    setButton(2, false, "", {});
    return;
  }
  showMarch(*s.marchLeft);
  setButton(2, true, "快速补兵", autoAddAction());
  showAddDot(s.canTakeReserves);
}

// Raid.
void UITeamPage::drawRaid(const TeamState& s) {
  // The reverse of drawWar: here a marching team has no button, and one that has arrived gets the
  // second.
  setButton(1, false, "", {});
  if (s.marchLeft) {
    showMarch(*s.marchLeft);
    setButton(2, false, "", {});
    return;
  }
  showStatusText(desc("部队防守中"));
  // The request names the defence position and carries 0 as its last field. The position is
  // copied, since the click comes after s is gone.
  setButton(2, true, "停止防守", [this, pos = s.defencePos] {
    sendOrToast(*this, native::MSG_TAG::Raid_SetDefenceTeam,
                {core::Value(myId(getApp())), core::Value(pos), core::Value(0)});
  });
  // Put out explicitly, because the states share this button and a dot lit for another one would
  // stay on.
  showAddDot(false);
}

// Road block.
void UITeamPage::drawRoadBlock(const TeamState& s) {
  // A missing marchLeft counts as 0, so the text reads 0秒 and an empty optional is not
  // dereferenced.
  showMarch(s.marchLeft.value_or(0));
  setButton(1, false, "", {});
  setButton(2, false, "", {});
}

// Other: stationed on the war map.
void UITeamPage::drawStationed(const TeamState& s) {
  showStatusText(desc("部队驻扎中"));
  setButton(1, false, "", {});
  // Same title as in drawDead and drawWar but another action: AutoRecover, without setting the
  // team index again.
  setButton(2, true, "快速补兵", [this] { AutoRecover(); });
  showAddDot(s.canTakeReserves);
}

}  // namespace team
