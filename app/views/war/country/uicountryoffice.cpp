/*
 * Draws the king and the other offices and carries out the player's election, application and
 * appointment taps. onUpdate redraws the whole tab and stores teams_ and electionOpen_, which a
 * later election tap reads. Without a king that tap sends the stored teams at once; with one it
 * opens the preparation view, whose chosen teams go through the same sendFight. onFight plays the
 * battle's replay, and the end of the replay enters the nation panel again. The message of a win
 * crosses that change of scene in a static string, which a newly made tab shows after a short
 * delay.
 */
#include "app/views/war/country/uicountryoffice.hpp"

#include <memory>
#include <utility>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/nation/officerules.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

constexpr core::LogDomain kLog("nation");

using app::nodebits::bound;
using app::nodebits::show;

// Parts of the hero card this tab never uses.
constexpr const char* kUnusedCardParts[] = {"imgTick", "imgBell", "imgDot", "ndStar", "lbLevel", "imgLevelBg"};
// The frame callback is added and removed under this name, so both calls have to use it.
constexpr const char* kToastFrame = "kingToast";

// Lives outside the tab because the tab that shows the text is made after the battle. As a static
// inside a function it is built at first use, whatever the order in which other statics are set
// up.
std::string& pending() {
  static std::string text;
  return text;
}
// Initialising this constant is what lists Reset, so that a waiting text can be cleared together
// with other static state.
[[maybe_unused]] const bool kResetListed = app::addStaticReset("UICountryOffice", &UICountryOffice::Reset);

core::Value listValue(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(v);
  return core::Value(t);
}

// For static callers, which have no view to ask for the app. Gives null when there is no host or
// the host is not a MyApp.
app::MyApp* theApp() { return dynamic_cast<app::MyApp*>(app::appHost()); }

// The hero standing for an office holder: the record over its template
// (311's when the record's has none).
core::Value holderHero(app::MyApp& app, const core::Ref<core::HostObject>& holder) {
  auto heroes = app.manager<hero::HeroManager>();
  core::Value tmpl = heroes->GetHeroTemplate(app::numberField(holder, "heroTmplId"));
  if (tmpl.isNil()) tmpl = heroes->GetHeroTemplate(nation::kDefaultHeroTmpl);
  return core::Value(app::MergeInfo(core::Value(holder), tmpl));
}

// Runs when the replay is over, when the tab that started the battle may be gone, so it uses no
// tab. The text has to be stored before the scene is entered, because the new tab looks for it in
// its onCreate. After a loss nothing is stored, and the panel is entered all the same.
void fightEnded(bool won) {
  if (won) pending() = nation::kBecameKing;
  app::ViewStack::openBottom();
  const core::Value tab(UICountryOffice::kTab);
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(UICountry::kViewName, core::Args(&tab, 1));
}

}  // namespace

std::string& UICountryOffice::pendingToast() { return pending(); }
void UICountryOffice::Reset() { pending().clear(); }

// Can be asked without an open tab. The app and the office manager are tested first, and without
// either of them there is no dot.
bool UICountryOffice::IsDot() {
  app::MyApp* app = theApp();
  return app && app->managerIfAny<campaignmap::OfficeMgr>() && nation::officeDot(*app);
}

void UICountryOffice::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* help = dynamic_cast<engine::ui::Widget*>(bound(*this, "btHelp")))
    app::BaseUtil::SetHintString(help, kHelp, help, app::HintBase::UP);
  onUpdate();
  // "team" is listened to because onUpdate is the only place that refreshes teams_ and
  // electionOpen_; without it an election tap would work with old teams.
  app::ViewUtil::ListenPlayerDataChange(
      this, app::ViewUtil::PlayerDataTags{"warCountryServant", "warCountryServantApply", "warjoiner", "team"},
      [this](const core::Value&, const core::Value&) { onUpdate(); });
  watchPendingToast();
}

void UICountryOffice::watchPendingToast() {
  // With no text waiting, no frame callback is added.
  if (pending().empty()) return;
  auto frames = app::ViewUtil::extendEnterFrame(this);
  // Shared, since the time has to add up over many calls and outlive this method.
  auto sum = std::make_shared<float>(0);
  frames->addEnterFrame(kToastFrame, [frames, sum](float dt) {
    *sum += dt;
    // The toast comes on the first frame where the summed time is above kToastDelay.
    if (*sum <= kToastDelay) return;
    // The first tab made after the battle shows it; later ones find it gone.
    const std::string text = std::exchange(pending(), std::string());
    // The text has already been taken at this point, so without a toast service it is dropped and
    // not kept for later.
    if (!text.empty() && app::hasService<app::Toasts>()) app::toasts().show(text, true);
    // Stays the last step because it removes the callback that is running; nothing it captured is
    // used afterwards.
    frames->removeEnterFrame(kToastFrame);
  });
}

void UICountryOffice::onUpdate() {
  for (const char* part : kUnusedCardParts) show(bound(*this, part), false);
  drawKing();
  for (int slot = 1; slot <= nation::kOtherOffices; ++slot) drawSlot(slot);

  app::MyApp& app = getApp();
  const bool king = nation::selfIsKing(app);
  engine::Node* term = bound(*this, "lyKingTime");
  engine::Node* election = bound(*this, "btJingxuan");
  engine::Node* reason = bound(*this, "lbJingxuan");
  show(term, king);
  show(election, !king);
  // Cleared before the branch, so that for a king the teams stay empty and the election stays
  // closed.
  teams_.clear();
  electionOpen_ = false;
  if (king) {
    show(reason, false);
    if (engine::Node* left = bound(*this, "lbKingTime")) {
      const double end = app::numberField(app.manager<campaignmap::OfficeMgr>()->getSelfOffice(), "endTime");
      // At zero the tab redraws, once a second while the server keeps the
      // record as it is.
      app::TimeUtil::SetTimeCountDown(*left, {}, end,
                                      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { onUpdate(); })));
    }
  } else {
    teams_ = nation::electionTeams(app);
    // An election needs at least two teams. With one, the button is grey and the reason is shown;
    // with two, the button is bright and the reason hidden.
    electionOpen_ = teams_.size() >= 2;
    app::nodebits::grey(election, !electionOpen_);
    show(reason, !electionOpen_);
    if (!electionOpen_) app::nodebits::setText(reason, app::Localization::GetDescText(nation::kNeedTwoTeams));
    app::nodebits::onTap(election, [this] { tapElection(); });
  }

  // One answer sets the button's colour and its caption, and exactly one of the two captions is
  // shown. The tap is wired for a grey button as well, so tapApply can tell the player why it is
  // refused.
  const nation::ApplyButton apply = nation::applyButton(app);
  engine::Node* applyButton = bound(*this, "btZijian");
  app::nodebits::grey(applyButton, !apply.bright);
  show(bound(*this, "lbBtZijian1"), !apply.appliedCaption);
  show(bound(*this, "lbBtZijian2"), apply.appliedCaption);
  app::nodebits::onTap(applyButton, [this] { tapApply(); });
}

// The portrait's clip is made before the king is looked at, because both cases below set its head.
// It stays null when the layout has no portrait.
void UICountryOffice::drawKing() {
  app::MyApp& app = getApp();
  core::Ref<core::HostObject> king = nation::kingRecord(app);
  engine::Node* quality = bound(*this, "heroQuality");
  engine::Node* portrait = bound(*this, "heroIcon");
  engine::Node* clip = nullptr;
  if (portrait) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    clip = app::PortraitUtil::CreateClipping(portrait, core::Value(kClipStencil), now);
  }
  // A vacant throne is drawn in full: quality, head and name are cleared, or a redraw would leave
  // the former king's picture standing.
  if (!king) {
    show(quality, false);
    if (quality) app::QualityUtil::SetQuality(*quality, 0);
    if (clip) app::PortraitUtil::SetHeroHead(clip, std::nullopt);
    app::nodebits::setText(bound(*this, "heroName"), "");
    app::nodebits::setText(bound(*this, "lbKingName"), app::Localization::GetDescText(nation::kVacant));
    return;
  }
  const core::Value hero = holderHero(app, king);
  show(quality, true);
  if (quality) app::QualityUtil::SetQuality(*quality, app::numberField(hero, "quality"));
  if (clip) app::PortraitUtil::SetHeroHead(clip, app::textField(hero, "icon"));
  app::nodebits::setText(bound(*this, "heroName"), app::textField(hero, "name"));
  app::nodebits::setText(bound(*this, "lbKingName"), app::textField(king, "playerName"));
}

void UICountryOffice::drawSlot(int slot) {
  engine::Node* place = bound(*this, "lyOffice", slot);
  if (!place) return;
  app::MyApp& app = getApp();
  // Offices are keyed one above their slot: slot 1 shows office 2. Office 1 has no slot here.
  const core::Value holder = app.manager<campaignmap::OfficeMgr>()->getOfficerMap()->get(core::Value(slot + 1));
  engine::Node* icon = bound(*place, "heroIcon");
  // Without a holder the icon is cleared and the vacant text set, so a redraw also removes someone
  // who has left the office.
  if (holder.isHost()) {
    const core::Value hero = holderHero(app, core::Ref<core::HostObject>(&holder.asHost()));
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value("hero1/" + app::textField(hero, "icon")));
    app::nodebits::setText(bound(*place, "lbName"), app::textField(holder, "playerName"));
  } else {
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
    app::nodebits::setText(bound(*place, "lbName"), app::Localization::GetDescText(nation::kVacant));
  }
  engine::Node* appoint = bound(*place, "btRenming");
  show(appoint, nation::selfIsKing(app));
  // The slot is captured by value, so each button keeps the number of its own office.
  app::nodebits::onTap(appoint, [this, slot] { tapAppoint(slot); });
}

void UICountryOffice::tapAppoint(int slot) {
  // Only the king appoints; the list is asked for afresh each time.
  if (!nation::selfIsKing(getApp())) return;
  app::sendWaiting(*this, native::MSG_TAG::War_ServantRequestApply, {}, [slot](const std::string& error) {
    if (!error.empty()) {
      app::toasts().show(error, false);
      return;
    }
    // The list's view gets the office number and not the slot: a tap on slot 1 passes 2. It is
    // opened only after a reply without an error.
    const core::Value office(slot + 1);
    app::sceneViews().open(kAppointView, core::Args(&office, 1));
  });
}

// Works the button's state out again and does not rely on the last drawing, so the toast gives the
// reason that holds now.
void UICountryOffice::tapApply() {
  const nation::ApplyButton apply = nation::applyButton(getApp());
  if (!apply.bright) {
    app::toasts().show(apply.toast, false);
    return;
  }
  app::sendWaiting(*this, native::MSG_TAG::War_ServantApply, {}, [](const std::string& error) {
    if (error.empty())
      app::toasts().show(nation::kApplied, true);
    else
      app::toasts().show(error, false);
  });
}

// Two answers of different age are combined: electionOpen_ is from the last drawing, while
// kingship is asked at the tap.
void UICountryOffice::tapElection() {
  if (!electionOpen_ || nation::selfIsKing(getApp())) return;
  app::MyApp& app = getApp();
  // With no king there is no army to prepare against, so the teams of the last drawing are sent
  // straight away.
  if (!nation::kingRecord(app)) {
    sendFight(teams_);
    return;
  }
  const std::vector<core::Value> own = nation::freeBattleTeams(app);
  const std::vector<core::Value> enemies = app.manager<campaignmap::OfficeMgr>()->getKingArmy();
  // Called by the preparation view with the chosen teams. Their ids are sent in the order they
  // come in, and through SafeAckFunc the call is tied to this tab.
  const core::Value enter(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                                       std::vector<double> ids;
                                                       const core::Value chosen = core::arg(a, 0);
                                                       for (const core::Value& t : combat::records::listOf(chosen))
                                                         ids.push_back(app::numberField(t, "teamId"));
                                                       sendFight(ids);
                                                       return core::Value();
                                                     }),
                                                     true));
  // The arguments go by position, and the count in the call below has to match this array.
  const core::Value args[] = {listValue(own), listValue(enemies), core::Value(core::Table::make()),
                              enter,          core::Value(),      core::Value(true)};
  app::sceneViews().open(kPrepareView, core::Args(args, 6));
}

// The message is the number of teams followed by their ids: teams 11 and 14 go out as 2, 11, 14.
void UICountryOffice::sendFight(const std::vector<double>& teamIds) {
  std::vector<core::Value> fields{core::Value(static_cast<double>(teamIds.size()))};
  for (double id : teamIds) fields.emplace_back(id);
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            onFight(war::replyOf(a));
                                            return core::Value();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ServantFight,
                                             core::Args(fields.data(), fields.size()), true, core::Value(reply));
}

// Reads in the order of the message: the error text, then the result if there was no error, then
// the replay pieces if the result is above 0. Changing this order would take one field for
// another.
void UICountryOffice::onFight(native::QelNetMsg* msg) {
  native::ReplyReader r(msg);
  const std::string error = r.text();
  // With an error no result is read, and -1 keeps the condition for the pieces false.
  const double result = error.empty() ? r.number() : -1;
  const std::vector<std::string> pieces = error.empty() && result > 0 ? replayPieces(r) : std::vector<std::string>();
  // Tested after the last read and before any value is acted on, so a reply that breaks off in the
  // pieces changes nothing.
  if (!r.ok()) {
    kLog.error("the king battle's reply is refused: %s", r.error().c_str());
    return;
  }
  if (!error.empty()) {
    app::toasts().show(error, false);
    return;
  }
  // Result 0 makes the player king without a battle to show. Below, 1 is a win and 2 a loss, and
  // other values end here without a message.
  if (result == 0) {
    app::toasts().show(nation::kBecameKing, true);
    return;
  }
  if (result != 1 && result != 2) return;
  const bool won = result == 1;
  const core::Ref<core::Table> replay = combat::mergePieces(pieces);
  auto combat = getApp().manager<combat::CombatManager>();
  // When the replay starts, fightEnded takes over, and the win is told only after the replay is
  // over. The callback captures just the outcome, because the tab may not last that long.
  if (replay && combat->PlayReplayThen(core::Value(replay), [won] { fightEnded(won); })) return;
  kLog.info("the king battle's replay did not read (%zu pieces): nothing played", pieces.size());
  // With nothing to play, a win is told at once and the player stays on this tab; a loss shows no
  // message.
  if (won) app::toasts().show(nation::kBecameKing, true);
}

void registerUICountryOffice() {
  app::registerView<UICountryOffice>(UICountryOffice::kViewName);
  // Gives the tab strip the dot's rule and the data tags that concern it, so the dot does not
  // depend on the page having been made.
  app::Tab::setPageClass(UICountryOffice::kViewName,
                         {.IsHaveDot = [] { return UICountryOffice::IsDot(); },
                          .ListenTag =
                              [] {
                                return std::vector<std::string>{"warCountryServant", "warCountryServantApply"};
                              }});
}

}  // namespace war::country
