/*
 * Fills a raid site's tooltip from the pairing found there and wires its two buttons to requests
 * that are answered later. The pairing is looked up once at creation and both button handlers work
 * from that copy, while the raid target is looked up when the dispatch answer arrives. Answers go
 * through a shared flag that tells whether the hint still exists before they touch it. A
 * successful answer opens the next view and then hides the hint; a failed one shows a toast and
 * leaves the hint up.
 */
#include "app/views/campaignmap/hintraid.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/team/teammgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("campaignmap");

void badNews(const std::string& text) { app::toasts().show(app::Localization::GetDescText(text), false); }

// The argument list is a view of one value at the caller's address, so it holds for the length of
// this call.
void openOverScene(const char* name, const core::Value& arg) {
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(name, core::Args(&arg, 1));
}

}  // namespace

HintRaid::~HintRaid() { *alive_ = false; }

// Reads a member, so a callback must first know that the object itself still exists.
bool HintRaid::gone() const { return !*alive_; }

void HintRaid::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  siteId = core::arg(args, 0).numberOr(0);
  // Cleanup can come while references still keep the object alive, so the flag is cleared here as
  // well as in the destructor.
  addHandler(engine::Node::Event::Cleanup, [this] { *alive_ = false; });
  pairing = raid::pairingAt(*getApp().manager<playerdata::PlayerDataMgr>(), siteId);
  // Without a pairing the labels stay unfilled and no button gets a handler.
  if (!pairing) {
    kLog.error("can't find raid group data for site:%d", core::wholeOr<int>(siteId, 0));
    return;
  }
  const core::Value name[] = {pairing->field("playerName"), core::Value(pairing->number("playerLevel"))};
  app::ViewUtil::SetLocalString(bound(*this, "labelName"), core::Args(name, 2));
  engine::Node* alliance = bound(*this, "labelAlliance");
  const bool inAlliance = pairing->number("guildId") > 0;
  show(alliance, inAlliance);
  if (inAlliance) {
    const core::Value g[] = {pairing->field("guildTinyName"), pairing->field("guildName")};
    app::ViewUtil::SetLocalString(alliance, core::Args(g, 2));
  }
  app::PortraitUtil::SetIcon(bound(*this, "iconRaid"), core::Value("campaign/attack"));
  app::PortraitUtil::SetIcon(bound(*this, "iconWin"), core::Value("campaign/raid"));
  const double raids = pairing->number("playerRaidTimes");
  // With zero raids the whole record node is hidden, and its labels are left unwritten.
  show(bound(*this, "nodeRecord"), raids > 0);
  if (raids > 0) {
    setText(bound(*this, "labelRaid"), core::formatNumber(raids));
    setText(bound(*this, "labelWin"), core::formatNumber(pairing->number("playerWinTimes")));
  }
  show(bound(*this, "btnPlayerInfo"), false);
  onTap(bound(*this, "btnInvestigate"), [this] { onInvestigate(); });
  onTap(bound(*this, "btnDispatch"), [this] { onDispatch(); });
}

void HintRaid::onInvestigate() {
  if (!pairing) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::weak_ptr<bool> alive = alive_;
  raid::investigateSide(data.m_nPlayerID.numberOr(0), pairing->playerId(), pairing->robot(),
                        [this, alive](const raid::SpyReply& reply) {
                          // The order matters: an expired pointer means the hint was destroyed and
                          // `this` must not be used, so gone() is asked second. It then catches a
                          // hint that was cleaned up but not yet destroyed.
                          if (alive.expired() || gone()) return;
                          if (!reply.result) {
                            badNews(reply.error);
                            return;
                          }
                          openOverScene(kReportView, core::Value(siteId));
                          HideHint();
                        });
}

void HintRaid::onDispatch() {
  if (!pairing) return;
  // Tested before the request, so a player without an idle team gets the toast and nothing is
  // sent.
  if (!getApp().manager<team::TeamManager>()->HaveTeamIdle()) {
    badNews("没有空闲的队伍");
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::weak_ptr<bool> alive = alive_;
  raid::prepareDispatch(data.m_nPlayerID.numberOr(0), pairing->playerId(), pairing->playerType(),
                        [this, alive](const std::string& error) {
                          if (alive.expired() || gone()) return;
                          // An empty error string means success.
                          if (!error.empty()) {
                            badNews(error);
                            return;
                          }
                          // Looked up when the answer comes, not at the tap, so it reads the
                          // target records as they stand by then.
                          const core::Ref<core::HostObject> target =
                              raid::targetAt(*getApp().manager<playerdata::PlayerDataMgr>(), siteId);
                          // A pairing without an offered target: nothing to raid, the hint stays.
                          if (!target) {
                            kLog.info("site %d offers no raid target", core::wholeOr<int>(siteId, 0));
                            return;
                          }
                          openOverScene(kDispatchView, target->member("dataId"));
                          HideHint();
                        });
}

void registerHintRaid() { app::registerView<HintRaid>(HintRaid::kViewName); }

}  // namespace campaignmap
