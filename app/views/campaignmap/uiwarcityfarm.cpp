/*
 * Draws a fief site from the viewer's own records and keeps it current in three ways: a full
 * redraw through onUpdate, a player-data listener that rechecks only the upgrade sign, and a
 * countdown on the bubble that decides at its end whether a redraw is due. The viewer's record for
 * the site is looked up afresh in each step rather than kept as the source. Taking income sends a
 * request and finds the gain by comparing the balances before it with those at the reply. The
 * timed and tapped steps do nothing until cityConfig is set.
 */
#include "app/views/campaignmap/uiwarcityfarm.hpp"

#include <map>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/fiefrules.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/campaignmap/markerhost.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

constexpr engine::Color3B kFullTint{0xC1, 0x3B, 0x38};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr double kSilver = currency::CURRENCY_TYPE::Silver;
// The buildtype whose sites carry an income bubble; on a redraw any other type loses it.
constexpr double kResourceField = 3;

// Server time, so that whether income is due does not hang on the device clock.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// May be null, and is searched again for each use: the bar can come and go while the reward popup
// is open.
city::UICityMainUiCurrency* currencyBar() {
  return dynamic_cast<city::UICityMainUiCurrency*>(app::ViewUtil::SearchUINode(UIWarCityFarm::kBarView));
}

// The capacity of the home storage for that currency; none when its row
// has no such field.
std::optional<double> storageCapacity(app::MyApp& app, int code) {
  // The storage building is found by type, its level by its id, and that level's row holds the
  // capacity in a field named after the currency.
  auto cityMgr = app.manager<city::CityMgr>();
  const core::Value b = cityMgr->GetBuildingTmplOne("type", city::CityMgr::Storage);
  if (!b.isTable()) return std::nullopt;
  const core::Value row = cityMgr->GetStorageTmpl(cityMgr->GetBuildingLevel(app::numberField(b, "id")));
  const core::Value cap = app::recordField(row, currency::CURRENCY_NAME(code));
  if (!cap.isNumber()) return std::nullopt;
  return cap.asNumber();
}

}  // namespace

void UIWarCityFarm::onCreate(core::Args args) {
  UICampaignCity::onCreate(args);
  clickViewFunc = [this] { openPanel(); };
  setVisible(false);
  // Clearing the flag lets the next onUpdate subscribe again; left set, a marker used again after
  // cleanup would skip the subscription.
  addHandler(engine::Node::Event::Cleanup, [this] { farmListening = false; });
}

// Null means that the viewer holds no fief here.
core::Ref<core::HostObject> UIWarCityFarm::build() const {
  return recordWhere(dataOf(getApp()), "warPrivateBuild", "tmplId", core::Value(tmplid()));
}

// Nil when there is no level table or no such row, which is how runUpgradeCheck finds the top
// level: with rows 1 to 5, level 5 asks for row 6 and gets nil.
core::Value UIWarCityFarm::levelRow(double level) const {
  const core::Value levels = getApp().manager<CampaignMapMgr>()->GetWarCityBuildingUpgradeTmpl(core::Value(tmplid()));
  return levels.isTable() ? levels.asTable().get(core::Value(level)) : core::Value();
}

// The type stands in the row of the current level, or of level 1 without a record, so it may
// change with an upgrade.
double UIWarCityFarm::currency() const {
  auto rec = build();
  return app::numberField(levelRow(rec ? app::numberField(rec, "level") : 1), "cyType");
}

void UIWarCityFarm::onUpdate(const core::Value& config) {
  // onUpdate runs again for each redraw; without the flag every run would add another listener.
  if (!farmListening) {
    farmListening = true;
    app::ViewUtil::ListenPlayerDataChange(this, {"player", "warjoiner", "warPrivateBuild"},
                                          [this](const core::Value&, const core::Value&) {
                                            if (!cityConfig.isNil()) runUpgradeCheck();
                                          });
  }
  UICampaignCity::onUpdate(config);
  drawn_ = drawnNow(config);  // the site is the config's from here on
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Value tmpl = war.GetWarCityBuildingTmpl(core::Value(tmplid()));
  auto rec = build();
  const double level = rec ? app::numberField(rec, "level") : 1;
  // Without a warjoiner record only the base's drawing is done.
  if (!playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId")) return;
  if (engine::Node* holder = node("ndLevel"))
    app::ViewUtil::SetSpriteFrameStr(*holder, app::Localization::GetDescText("Lv.{1}", core::formatNumber(level)), 0,
                                     {0, 0.5f}, "campaign/fnt");
  // Filled only when empty, so a check set here beforehand is kept and run instead.
  if (!upgradeCheck) upgradeCheck = [this] { runUpgradeCheck(); };
  upgradeCheck();
  if (app::numberField(tmpl, "buildtype") == kResourceField) {
    drawBubble();
  } else if (bubble) {
    // The marker may have been given another kind of site. Clearing the reference makes drawBubble
    // build a new bubble if a resource field returns.
    bubble->removeFromParent(true);
    bubble = nullptr;
  }
  // The flag is passed both ways, so that a redraw can take the grey off once a record exists.
  app::ColorUtil::GrayNode(*this, !rec);
}

// Gathers the facts and leaves the decision to showsUpgradeSign. It changes nothing but the sign,
// so wallet changes can call it without a redraw.
void UIWarCityFarm::runUpgradeCheck() {
  engine::Node* sign = node("imgUpLv");
  auto& data = dataOf(getApp());
  auto rec = build();
  if (!rec) {
    show(sign, false);
    return;
  }
  const double level = app::numberField(rec, "level");
  auto joiner = playerdata::ownRecord(data, "warjoiner", "warPlayerId");
  const core::Value title =
      getApp().manager<CampaignMapMgr>()->GetWarTitleTmpl(joiner ? app::numberField(joiner, "workId") : 0);
  FiefUpgrade f;
  f.held = true;
  f.level = level;
  f.hasNextLevel = levelRow(level + 1).isTable();
  f.titleLimit = app::numberField(title, "privatebuildlvlimit");
  // The price stands in the row of the level being left: going from 3 to 4 costs costVal of row 3.
  // Without a row the price counts as not covered, not as free.
  const core::Value cur = levelRow(level);
  f.silverCovers = cur.isTable() && getApp().manager<currency::CurrencyManager>()->CheckCurrency(
                                        static_cast<int>(kSilver), app::numberField(cur, "costVal"));
  const bool shown = showsUpgradeSign(f);
  show(sign, shown);
  if (shown && sign && app::recordField(cityConfig, "upPos").isTable())
    sign->setPosition(configPoint(cityConfig, "upPos"));
}

// Without a record level 1 only picks a row to read; the rule is told separately that no fief is
// held.
bool UIWarCityFarm::incomeReady() const {
  auto rec = build();
  const double level = rec ? app::numberField(rec, "level") : 1;
  return campaignmap::incomeReady(static_cast<bool>(rec), now(), app::numberField(rec, "rewardFreshTime"),
                                  app::numberField(levelRow(level), "buildTime"));
}

bool UIWarCityFarm::storageFull() const {
  const int code = currency::currencyCode(currency());
  // No currency to compare, so the storage counts as not full.
  if (code == 0) return false;
  return campaignmap::storageFull(storageCapacity(getApp(), code),
                                  getApp().manager<currency::CurrencyManager>()->GetCurrency(code));
}

// The bubble is made once; later calls only renew its icon, position and countdown.
void UIWarCityFarm::drawBubble() {
  if (!bubble) {
    bubble = app::ViewUtil::CreateUIView(*this, kBubbleLayout, "shake");
    if (!bubble) return;
    onTapSwallowed(bound(*bubble, "collectContainer"), [this] { onBubbleTap(); });
  }
  const int code = currency::currencyCode(currency());
  app::PortraitUtil::SetIcon(bound(*bubble, "collectIcon"),
                             core::Value("#campaign/" + std::string(currency::CURRENCY_NAME(code)) + ".png"));
  if (engine::Node* tap = node("lyIcon")) {
    const engine::Vec2 p = tap->getPosition();
    const engine::Size s = tap->getContentSize();
    const engine::Vec2 a = tap->getAnchorPoint();
    // Puts the bubble at the middle of the top edge of lyIcon, whatever its anchor. Position (100,
    // 50), size 80 by 60 and anchor (0.5, 0.5) give x = 100 + 80 * 0 = 100 and y = 50 + 60 * 0.5 =
    // 80.
    bubble->setPosition(p.x + s.width * (0.5f - a.x), p.y + s.height * (1 - a.y));
  }
  armBubble();
}

// One period must start the next: either onUpdate comes back here through drawBubble, or the
// unchanged case calls this itself. Otherwise the bubble would stop following the clock.
void UIWarCityFarm::armBubble() {
  app::TimeUtil::SetTimeCountDown(
      *bubble, {}, now() + kRedrawSeconds,
      [this] {
        if (cityConfig.isNil()) return;
        const core::Value config = cityConfig;
        // While the map has the site open this shortcut is not taken, so an open site is redrawn
        // each period.
        if (drawn_ && !drawn_->open && *drawn_ == drawnNow(config)) {
          // Drawn from the same as last time: the sign alone follows the
          // wallet (its listener's check, once more).
          runUpgradeCheck();
          armBubble();
          return;
        }
        onUpdate(config);
      },
      [this](std::int64_t) { tickBubble(); });
  // Ticks at once, so that visibility and tint need not wait for the countdown.
  tickBubble();
}

UIWarCityFarm::Drawn UIWarCityFarm::drawnNow(const core::Value& config) {
  auto rec = build();
  const bool open =
      uiWarMap && (uiWarMap->openCityId() == app::numberField(config, "tmplid") || uiWarMap->openMarker() == this);
  // The config and the record are compared by identity, so a change inside the same record object
  // is noticed only through the level copied here.
  return {config, rec, rec ? app::numberField(rec, "level") : 1,
          playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId") != nullptr, open};
}

// A due bubble stays visible when the storage is full; it turns red, and onBubbleTap ignores it.
void UIWarCityFarm::tickBubble() {
  if (!bubble || cityConfig.isNil()) return;
  bubble->setVisible(incomeReady());
  if (engine::Node* bg = bound(*bubble, "collectBg")) bg->setColor(storageFull() ? kFullTint : kWhite);
}

void UIWarCityFarm::onBubbleTap() {
  if (cityConfig.isNil() || !incomeReady() || storageFull()) return;
  // Must be taken before the request goes out: a balance of 1200 here and 1500 at the reply is
  // shown as a gain of 300.
  const app::ViewUtil::BonusSnapshot before = app::ViewUtil::FloatBonusBefore();
  auto reply = app::ViewUtil::SafeAckFunc(
      this, core::function([this, before](core::Args a) {
        const std::string error = war::replyError(war::replyOf(a));
        if (!error.empty()) {
          app::toasts().show(error, false);
          return core::Value();
        }
        auto& cy = *getApp().manager<currency::CurrencyManager>();
        std::vector<std::pair<int, double>> gains;
        auto rewards = core::Table::make();
        for (const auto& [code, was] : before.currency) {
          const double gain = cy.GetCurrency(code) - was;
          // Written as a negation so that a NaN is skipped too, along with balances that stood
          // still or fell.
          if (!(gain > 0)) continue;
          gains.emplace_back(code, gain);
          rewards->push(core::Value(core::Table::map({{core::Value("type"), core::Value(drop::DROP_TYPE::Currency)},
                                                      {core::Value("param"), core::Value(code)},
                                                      {core::Value("amount"), core::Value(gain)}})));
        }
        engine::Node* scene = engine::Director::instance().getRunningScene();
        if (!scene) return core::Value();
        const core::Value args[] = {core::Value(core::Ref<engine::Node>(scene)), core::Value(rewards),
                                    core::Value(app::Localization::GetDescText("领地收益")), core::Value(true)};
        core::Ref<app::ViewBase> popup = getApp().createView("bag.uibagget", core::Args(args, 4));
        // Locked only once the popup shows, so that no balance stays frozen
        // for the lock's long time when it cannot open.
        if (!popup) return core::Value();
        // kLockSeconds is 16777215 seconds, about 194 days, so in practice the popup's cleanup
        // ends the lock, not the time.
        if (auto* bar = currencyBar())
          for (auto [code, gain] : gains) bar->LockCurrency(code, kLockTag, kLockSeconds);
        // The gains are captured by value because this handler outlives the reply; it must unlock
        // the same codes under the same tag.
        popup->addHandler(engine::Node::Event::Cleanup, [gains] {
          if (auto* bar = currencyBar())
            for (auto [code, gain] : gains) bar->UnlockCurrency(code, kLockTag);
        });
        return core::Value();
      }));
  // The request carries the player id alone, not the site.
  const core::Value field = dataOf(getApp()).m_nPlayerID;
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_TakeCityReward, core::Args(&field, 1), true,
                                             core::Value(reply));
}

// A running panel blocks a second one. A closed panel may still be referenced but no longer runs,
// so the next tap replaces it.
void UIWarCityFarm::openPanel() {
  if (cityConfig.isNil() || (panel && panel->isRunning())) return;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  const core::Value args[] = {core::Value(core::Ref<engine::Node>(scene)), cityConfig};
  panel = getApp().createView(kPanelView, core::Args(args, 2));
}

void registerUIWarCityFarm() { app::registerView<UIWarCityFarm>(UIWarCityFarm::kViewName); }

}  // namespace campaignmap
