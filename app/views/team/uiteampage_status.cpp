// The team page's status area: the fatigue panel, the state of the team
// (dead, free, gathering, war, raid, road block, other), its texts, the
// revival count-down and price and the two action buttons.

#include <cmath>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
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
#include "app/models/team/teammgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "app/views/team/troopsdefs.hpp"
#include "app/views/team/uiteampage.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using soldier::node;
using soldier::num;
using soldier::show;

namespace {

constexpr double kAccelPerMinute = 10;
constexpr double kFreeReviveLevel = 9;

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }
std::string desc(const char* key) { return app::Localization::GetDescText(key); }

core::Value one(app::MyApp& app, std::string_view tag, std::initializer_list<std::pair<const char*, core::Value>> f) {
  auto filter = core::Table::make();
  for (const auto& [k, v] : f) filter->set(k, v);
  return core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get()));
}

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

}  // namespace

std::string reviveSpan(double seconds) { return span(seconds, true); }
std::string marchSpan(double seconds) { return span(seconds, false); }

void UITeamPage::setButton(int i, bool shown, const std::string& title, std::function<void()> action) {
  engine::Node* bt = node(*this, "btnOpt", i);
  if (!bt) return;
  bt->setVisible(shown);
  if (!shown) return;
  soldier::setText(app::ViewUtil::BoundNode(*bt, "btnTitle"), desc(title.c_str()));
  buttonAction_[static_cast<std::size_t>(i)] = std::move(action);
  soldier::onClick(dynamic_cast<engine::ui::Widget*>(bt), [this, i] {
    if (auto& a = buttonAction_[static_cast<std::size_t>(i)]) a();
  });
}

void UITeamPage::drawStatus(const core::Value& t, const core::Value& hero) {
  (void)hero;
  app::MyApp& app = getApp();
  const double playerId = app.manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
  // A status that is not a whole int is no known state, and not idle.
  const int status = t.isNil() ? 0 : core::wholeOr(num(t, "status"), LogicGlobalDef::kRootMask);
  const int root = status & 0xff;
  const int mask = status & 0xff00;
  const double teamId = num(t, "dataId");
  const core::Value war =
      t.isNil() ? core::Value()
                : one(app, "wararmy", {{"armyPlayerId", core::Value(playerId)}, {"teamId", core::Value(teamId)}});
  const double nowT = now();
  const int idx = m_nTeamIdx;

  // Fatigue.
  show(node(*this, "labelTimes"), false);
  const bool tired = !t.isNil() && num(t, "tiredTime") > nowT;
  show(node(*this, "lyTired"), tired);
  if (tired) {
    engine::Node* bar = node(*this, "tiredBar");
    engine::Node* label = node(*this, "lbTired");
    fillTired(bar, label, num(t, "tiredTime") - nowT);
    if (bar)
      app::TimeUtil::SetTimeCountDown(
          *bar, {}, num(t, "tiredTime"), [this] { UpdateTeam(); },
          [bar, label](std::int64_t left) { fillTired(bar, label, static_cast<double>(left)); });
    const core::Value team = t;
    soldier::onClick(soldier::button(*this, "btTiredHint"), [this, team] {
      engine::Node* bt = node(*this, "btTiredHint");
      if (!bt || !app::hasService<app::SceneViews>()) return;
      const engine::Rect box = bt->getBoundingBox();
      const engine::Vec2 at = bt->getParent()->convertToWorldSpace({box.minX() + box.size.width / 2, box.minY()});
      const core::Value args[] = {team};
      app::sceneViews().showHint("team.hintteamtired", core::Args(args, 1), at.x, at.y, 4, std::nullopt);
    });
  }
  const bool canAdd = !t.isNil() && [&] {
    core::Ref<core::HostObject> rec = app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("team", teamId);
    return rec && app.manager<TeamManager>()->CanTeamAddSoldier(*rec);
  }();
  const auto dot = [this, canAdd] {
    if (engine::Node* bt = node(*this, "btnOpt", 2)) show(app::ViewUtil::BoundNode(*bt, "dotAcitiviy"), canAdd);
  };
  const auto autoAdd = [this, idx] {
    AutoAdd();
    SetTeamIndex(idx);
    CheckSoldierAnimation();
  };
  show(node(*this, "btSpeedUp"), false);
  const auto statusText = [this](const std::string& text) {
    show(node(*this, "labelStatus"), true);
    soldier::setText(node(*this, "labelStatus"), text);
  };
  const auto hideStatus = [this] { show(node(*this, "labelStatus"), false); };
  // A case without its records shows nothing of the team drawn before.
  const auto blank = [this, &hideStatus] {
    hideStatus();
    setButton(1, false, "", {});
    setButton(2, false, "", {});
  };
  const auto marching = [&](double r) { statusText(app::Localization::GetDescText("行军中剩余{1}", marchSpan(r))); };

  // Dead.
  if ((mask & LogicGlobalDef::TEAM_STATUS_LOCKCHANGE) && !war.isNil() && num(war, "deadTime") > nowT) {
    hideStatus();
    show(node(*this, "lyTired"), false);
    show(node(*this, "labelTimes"), true);
    show(node(*this, "btSpeedUp"), true);
    setButton(1, false, "", {});
    setButton(2, true, "快速补兵", autoAdd);
    dot();
    const double deadTime = num(war, "deadTime");
    const auto price = [&app, deadTime] {
      const double r = std::max(0.0, deadTime - now());
      const core::Value player(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"));
      if (num(player, "level") <= kFreeReviveLevel) return 0.0;
      return app.manager<TeamManager>()->GetReliveCost(r);
    };
    const auto drawDead = [this, price, deadTime] {
      const double r = std::max(0.0, deadTime - now());
      soldier::setText(node(*this, "labelTimes"), app::Localization::GetDescText("{1}后复活", reviveSpan(r)));
      const double p = price();
      show(node(*this, "speedUpCost"), p > 0);
      show(node(*this, "speedUpFree"), p <= 0);
      if (p > 0)
        if (engine::Node* c = node(*this, "speedUpCost"))
          getApp().manager<cost::CostMgr>()->SetCost(*c, {cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, p},
                                                     true, true);
    };
    drawDead();
    if (engine::Node* bt = node(*this, "btSpeedUp")) {
      app::TimeUtil::SetTimeCountDown(
          *bt, {}, deadTime, [this] { UpdateTeam(); }, [drawDead](std::int64_t) { drawDead(); });
      soldier::onClick(dynamic_cast<engine::ui::Widget*>(bt), [this, price, playerId, teamId] {
        const double p = price();
        auto relive = [this, playerId, teamId] {
          app::sendWaiting(*this, native::MSG_TAG::War_ReviveTeam, {core::Value(playerId), core::Value(teamId)},
                           [](const std::string& error) {
                             if (!error.empty()) app::toasts().show(error, false);
                           });
        };
        if (p <= 0) return relive();
        const std::string name = desc(std::string(currency::CURRENCY_NAME(currency::CURRENCY_TYPE::RMB)).c_str());
        app::alerts().confirm(app::Localization::GetDescText("是否要花费{1}{2}，立即复活部队？", p, name), relive);
      });
    }
    return;
  }

  // Free.
  if (t.isNil() || (root == LogicGlobalDef::TEAM_STATUS_IDLE && !(mask & LogicGlobalDef::TEAM_STATUS_LOCKCHANGE))) {
    hideStatus();
    if (t.isNil()) {
      setButton(1, true, "添加英雄", [this] { SwitchHero(); });
    } else if (tired) {
      setButton(1, true, "消除疲劳", [this, idx] {
        const core::Value cur = team();
        if (cur.isNil() || num(cur, "tiredTime") <= now() || m_nTeamIdx != idx) return SwitchHero();
        const double perItem = [this] {
          auto items = getApp().manager<item::ItemManager>();
          return num(items->GetItemTemplate(LogicGlobalDef::War_TiredReduceItem), "param");
        }();
        const double playerId2 = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
        const double teamId2 = num(cur, "dataId");
        app::BaseUtil::ConfirmItem(
            engine::Director::instance().getRunningScene(), LogicGlobalDef::War_TiredReduceItem,
            [perItem](int a) -> std::optional<std::string> {
              return app::Localization::GetDescText("使用后减少{1}点疲劳", a * perItem);
            },
            [this, perItem] {
              const core::Value c = team();
              const double pts = tiredPoints(num(c, "tiredTime") - now());
              return perItem > 0 ? std::ceil(pts / perItem) : 0.0;
            },
            [this, playerId2, teamId2](int a) {
              if (a <= 0) return;
              auto rec = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("team", teamId2);
              if (!rec || rec->member("tiredTime").numberOr(0) <= now())
                return app::toasts().show(desc("疲劳值已经清空"), true);
              app::sendWaiting(*this, native::MSG_TAG::War_TeamTiredClear,
                               {core::Value(playerId2), core::Value(teamId2), core::Value(static_cast<double>(a))},
                               [](const std::string& error) {
                                 if (error.empty())
                                   app::toasts().show(desc("使用成功"), true);
                                 else
                                   app::toasts().show(desc(error.c_str()), false);
                               });
            });
      });
    } else {
      setButton(1, true, "切换英雄", [this] { SwitchHero(); });
    }
    setButton(2, true, "自动上阵", autoAdd);
    dot();
    return;
  }

  // Gathering.
  if (root == LogicGlobalDef::TEAM_STATUS_GATHER) {
    const core::Value point = one(app, "respoint", {{"teamId", core::Value(teamId)}});
    if (point.isNil()) return blank();
    const double buildId = num(point, "buildId");
    core::Ref<core::HostObject> buildings = app.optionalManager("worldmap.buildingmanager");
    core::Ref<core::HostObject> points = app.optionalManager("worldmap.respoint");
    const core::Value building = buildings ? buildings->invoke("GetBuildingTmpl", buildId) : core::Value();
    if (building.isNil()) {
      core::printError("can't find building template %s", core::formatNumber(buildId).c_str());
      return blank();
    }
    if (core::toDisplayText(app::recordField(building, "buildingtype")) != "respoint") {
      core::printError("building template %s not respoint", core::formatNumber(buildId).c_str());
      return blank();
    }
    const double tmplId = num(building, "param");
    const core::Value tmpl = points ? points->invoke("GetResPointTmpl", tmplId) : core::Value();
    if (tmpl.isNil()) {
      core::printError("can't find respoint template %s", core::formatNumber(tmplId).c_str());
      return blank();
    }
    hideStatus();
    const double endAt = num(point, "startTime") + num(tmpl, "gatherTime");
    setButton(1, true, "加速采集", [this, endAt, buildId] {
      const double price = std::ceil((endAt - now()) / 60) * kAccelPerMinute;
      if (!getApp()
               .manager<cost::CostMgr>()
               ->CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true)
               .first)
        return;
      const core::Value f[] = {core::Value(buildId)};
      app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_ResPointAccel, core::Args(f, 1), true);
    });
    setButton(2, true, "取消采集", [buildId] {
      const core::Value f[] = {core::Value(buildId)};
      app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Building_ResPointCancel, core::Args(f, 1));
    });
    dot();
    return;
  }

  // War.
  if (root == (LogicGlobalDef::TEAM_STATUS_WAR & 0xff)) {
    if (!war.isNil() && num(war, "moveEndTime") != 0) {
      double r = std::max(0.0, num(war, "moveEndTime") - nowT);
      const std::string path = core::toDisplayText(app::recordField(war, "movePath"));
      if (!path.empty() && path != "nil")
        r = LogicGlobalDef::War_ArmyMoveTime * static_cast<double>(std::count(path.begin(), path.end(), ',') + 1);
      marching(r);
      setButton(1, false, "", {});
      setButton(2, true, "快速补兵", autoAdd);
      dot();
    } else if (!war.isNil() && num(war, "status") < 0) {
      statusText(desc("国战中"));
      setButton(1, false, "", {});
      setButton(2, false, "", {});
    } else {
      blank();
    }
    return;
  }

  // Raid.
  if (root == LogicGlobalDef::TEAM_STATUS_RAID) {
    for (const auto& march :
         soldier::sortedRecords(*app.manager<playerdata::PlayerDataMgr>(), "raidarmy", "raidPlayerId", playerId)) {
      if (march->member("raidPlayerType").numberOr(0) != 0) continue;
      const core::Value army(
          app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("dsArmy", march->member("dsArmyId").numberOr(0)));
      if (army.isNil()) continue;
      if (one(app, "dsArmyteam", {{"armyId", core::Value(num(army, "dataId"))}, {"teamId", core::Value(teamId)}})
              .isNil())
        continue;
      marching(std::max(0.0, march->member("endTime").numberOr(0) - nowT));
      setButton(1, false, "", {});
      setButton(2, false, "", {});
      return;
    }
    const core::Value raid(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("raid"));
    const double defence = num(raid, "defenceArmyId");
    const core::Value army =
        defence > 0 ? core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("dsArmy", defence))
                    : core::Value();
    const core::Value entry =
        army.isNil()
            ? core::Value()
            : one(app, "dsArmyteam", {{"armyId", core::Value(num(army, "dataId"))}, {"teamId", core::Value(teamId)}});
    if (entry.isNil()) return blank();
    statusText(desc("部队防守中"));
    setButton(1, false, "", {});
    const double pos = num(entry, "pos");
    setButton(2, true, "停止防守", [this, playerId, pos] {
      app::sendWaiting(*this, native::MSG_TAG::Raid_SetDefenceTeam,
                       {core::Value(playerId), core::Value(pos), core::Value(0)}, [](const std::string& error) {
                         if (!error.empty()) app::toasts().show(error, false);
                       });
    });
    show(app::ViewUtil::BoundNode(*node(*this, "btnOpt", 2), "dotAcitiviy"), false);
    return;
  }

  // Road block.
  if (root == LogicGlobalDef::TEAM_STATUS_PATHBREAK) {
    const core::Value march = one(app, "warpathbreakarmy", {{"teamId", core::Value(teamId)}});
    if (march.isNil()) return blank();
    marching(std::max(0.0, num(march, "moveEndTime") - nowT));
    setButton(1, false, "", {});
    setButton(2, false, "", {});
    return;
  }

  // Other.
  setButton(1, false, "", {});
  if (!war.isNil() && num(war, "status") == 0) {
    statusText(desc("部队驻扎中"));
    setButton(2, true, "快速补兵", [this] { AutoRecover(); });
    dot();
  } else {
    blank();
  }
}

}  // namespace team
