/*
 * Sets up a ring of two buttons around a raid site and carries out the spy and attack requests
 * behind them. onCreate finds the pairing for the site, places the buttons and starts the ring
 * animation; without a pairing it stops early. A spy tap requests the result, stores it in
 * tRaidRes and opens the report, while an attack tap first prepares the dispatch and goes through
 * the same spy step if nothing is stored. Replies arrive by callback, so each one checks the alive
 * flag before it uses the ring.
 */
#include "app/views/campaignmap/uiraidnodeopt.hpp"

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/team/teammgr.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("campaignmap");

constexpr const char* kTruce = "已进入休战期，无法作战";
constexpr const char* kNoIdleTeam = "没有空闲的队伍";

void badNews(const std::string& text) { app::toasts().show(app::Localization::GetDescText(text), false); }

// Turns the spied amounts into a table with the type as key; a type listed twice would keep its
// last amount.
core::Value amountsOf(const raid::SpyResult& r) {
  auto t = core::Table::make();
  for (const auto& [type, amount] : r.amounts) t->set(core::Value(type), core::Value(amount));
  return core::Value(t);
}

}  // namespace

UIRaidNodeOpt::~UIRaidNodeOpt() { *alive_ = false; }

void UIRaidNodeOpt::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  siteId = core::arg(args, 0).numberOr(0);
  watchCleanup();
  // Cleared at cleanup and not only in the destructor, since a reference held elsewhere can keep
  // the ring object alive after it has left the scene.
  addHandler(engine::Node::Event::Cleanup, [this] { *alive_ = false; });
  pairing = raid::pairingAt(*getApp().manager<playerdata::PlayerDataMgr>(), siteId);
  if (!pairing) {
    kLog.error("can't find raid group data for site:%d", core::wholeOr<int>(siteId, 0));
    return;
  }
  // The order in the layout decides the role: btOpt 0 becomes spy at the left, 1 becomes attack at
  // the right. Further buttons are left as they are, and the size checks below allow for fewer
  // than two.
  const std::vector<engine::Node*> buttons = boundList(*this, "btOpt");
  const engine::Vec2 at[] = {{-60, -52}, {60, -52}};
  const char* icons[] = {"nation/opt_scout", "nation/opt_atk"};
  for (std::size_t i = 0; i < buttons.size() && i < 2; ++i) {
    engine::Node* bt = buttons[i];
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setSwallowTouches(true);
    engine::Node* icon = app::ViewUtil::BoundNode(*bt, "ndIcon");
    show(icon, true);
    app::PortraitUtil::SetIcon(icon, core::Value(icons[i]));
    bt->setPosition(at[i]);
    shown.push_back(bt);
    places.push_back(at[i]);
  }
  if (shown.size() > 0) onTap(shown[0], [this] { onSpy(); });
  if (shown.size() > 1) onTap(shown[1], [this] { onAttack(); });
  greyButtons();
  // A change in the teams alters only the grey look; the tap handlers test raid time and idle
  // teams again themselves.
  app::ViewUtil::ListenPlayerDataChange(this, {"team"},
                                        [this](const core::Value&, const core::Value&) { greyButtons(); });
  style = 1;
  playStyleAnimation();
}

bool UIRaidNodeOpt::raidTime() { return getApp().manager<CampaignMapMgr>()->GetRaidStatus() == 1; }

void UIRaidNodeOpt::greyButtons() {
  const bool open = raidTime();
  const bool idle = getApp().manager<team::TeamManager>()->HaveTeamIdle();
  if (shown.size() > 0) app::ColorUtil::GrayNode(*shown[0], !open);
  if (shown.size() > 1) app::ColorUtil::GrayNode(*shown[1], !open || !idle);
}

// Requests a spy result for the paired side and runs next only after it has been stored. A failed
// reply shows its error and drops next, so nothing opens. The caller must have checked pairing,
// which is dereferenced here.
void UIRaidNodeOpt::spyThen(std::function<void()> next) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::weak_ptr<bool> alive = alive_;
  raid::investigateSide(data.m_nPlayerID.numberOr(0), pairing->playerId(), pairing->robot(),
                        [this, alive, next = std::move(next)](const raid::SpyReply& reply) {
                          // The pointer expires with the ring object, but the flag turns false
                          // already at cleanup, so both are tested.
                          if (alive.expired() || !*alive.lock()) return;
                          if (!reply.result) {
                            badNews(reply.error);
                            return;
                          }
                          getApp().manager<playerdata::PlayerDataMgr>()->tRaidRes = amountsOf(*reply.result);
                          if (next) next();
                        });
}

void UIRaidNodeOpt::onSpy() {
  if (!pairing) return;
  if (!raidTime()) {
    badNews(kTruce);
    return;
  }
  spyThen([this] {
    const core::Value site(siteId);
    if (app::hasService<app::SceneViews>()) app::sceneViews().open(kReportView, core::Args(&site, 1));
  });
}

void UIRaidNodeOpt::onAttack() {
  if (!pairing) return;
  if (!raidTime()) {
    badNews(kTruce);
    return;
  }
  if (!getApp().manager<team::TeamManager>()->HaveTeamIdle()) {
    badNews(kNoIdleTeam);
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::weak_ptr<bool> alive = alive_;
  raid::prepareDispatch(data.m_nPlayerID.numberOr(0), pairing->playerId(), pairing->playerType(),
                        [this, alive](const std::string& error) {
                          if (alive.expired() || !*alive.lock()) return;
                          if (!error.empty()) {
                            badNews(error);
                            return;
                          }
                          if (!getApp().manager<playerdata::PlayerDataMgr>()->tRaidRes.isNil())
                            openDispatch();
                          else
                            spyThen([this] { openDispatch(); });
                        });
}

void UIRaidNodeOpt::openDispatch() {
  const core::Ref<core::HostObject> target = raid::targetAt(*getApp().manager<playerdata::PlayerDataMgr>(), siteId);
  // A pairing without an offered target: nothing to raid.
  if (!target) {
    kLog.info("site %d offers no raid target", core::wholeOr<int>(siteId, 0));
    return;
  }
  // The dispatch view gets the dataId of the target record, not the site id the ring was made
  // with.
  const core::Value id = target->member("dataId");
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(kDispatchView, core::Args(&id, 1));
}

void registerUIRaidNodeOpt() { app::registerView<UIRaidNodeOpt>(UIRaidNodeOpt::kViewName); }

}  // namespace campaignmap
