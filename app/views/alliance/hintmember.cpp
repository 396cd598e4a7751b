/*
 * Drives the popup on an alliance member: which actions the viewer may take on that member, and
 * the requests behind the buttons. onHintCreate stores the member's id and wires the taps, and
 * onUpdate looks up both member records, asks offered for the permitted actions and shows the
 * matching buttons. It runs again on each guildmember change, so the buttons follow rank changes
 * and the popup closes when the member's record is gone. The tap methods send their message with
 * the stored id; hand-over and expulsion ask for confirmation first.
 */
#include "app/views/alliance/hintmember.hpp"

#include <iterator>
#include <memory>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_instant.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;
using app::nodebits::bound;

// Action codes sent as the second field of a Guild_Member message, after the member's id. A
// hand-over has no code of its own and uses kPromote.
constexpr double kPromote = 2;
constexpr double kDemote = 3;
constexpr double kExpel = 1;

// The order and kinds of the profile's fields: true for a text.
struct ProfileField {
  const char* name;
  bool text;
};
// readProfile takes one value from the reply per entry, in this order, so an entry added, moved or
// given the wrong kind shifts or spoils the ones after it. The names become the keys of the table
// passed to the profile view.
constexpr ProfileField kProfile[] = {
    {"playerId", false},   {"name", true},       {"level", false},       {"exp", false},
    {"fightPower", false}, {"attack", false},    {"defence", false},     {"magic", false},
    {"soldiers", false},   {"guildId", false},   {"guildName", true},    {"guildTinyName", true},
    {"guildTitle", true},  {"guildFlag", false}, {"guildFColor", false}, {"guildFEmblem", false}};
static_assert(std::size(kProfile) == HintMember::kProfileFields);

}  // namespace

// Reads without checking along the way, so the caller has to test the reader's ok() before using
// the table.
core::Value HintMember::readProfile(native::ReplyReader& reply) {
  auto info = core::Table::make();
  // A number may be an id sent whole.
  for (const ProfileField& f : kProfile)
    info->set(f.name, f.text ? core::Value(reply.text()) : core::Value(reply.anyNumber()));
  return core::Value(info);
}

void HintMember::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // In view-only mode onUpdate offers none of the rank actions and leaves just the profile button.
  viewOnly_ = core::arg(args, 1).numberOr(0) == kViewOnly;
  playerId_ = numberField(core::arg(args, 0), "memPlayerId");
  app::nodebits::onTap(bound(*this, "btnViewInfo"), [this] { tapProfile(); });
  app::nodebits::onTap(bound(*this, "btnUpPres"), [this] { tapHandOver(); });
  app::nodebits::onTap(bound(*this, "btnUp"), [this] { tapPromote(true); });
  app::nodebits::onTap(bound(*this, "btnDown"), [this] { tapPromote(false); });
  app::nodebits::onTap(bound(*this, "btnKick"), [this] { tapExpel(); });
  onUpdate(playerId_);
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"guildmember"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(playerId_); });
}

// Nothing is offered without a viewer record, across alliances or on the viewer's own entry.
// Otherwise authority 0 is the top position, and among the other ranks a higher number stands
// higher.
MemberActions HintMember::offered(const core::Value& viewer, const core::Value& target) const {
  MemberActions a;
  if (viewer.isNil() || numberField(viewer, "guildId") != numberField(target, "guildId") ||
      numberField(viewer, "memPlayerId") == numberField(target, "memPlayerId"))
    return a;
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  const double mine = numberField(viewer, "authority");
  const double theirs = numberField(target, "authority");
  // A rank exists only if the manager has a row for it. Promotion needs a row one step up;
  // demotion needs one a step down, and rank 1 can never be demoted.
  const bool above = alliances.rankRow(theirs + 1).isTable();
  const bool below = theirs > 1 && alliances.rankRow(theirs - 1).isTable();
  // A viewer at 3 outranks a member at 2, but not one at 3 and not the holder of 0. A viewer at 0
  // passes this test against anyone.
  const bool outranks = mine == 0 || (theirs != 0 && theirs < mine);
  const bool updown = alliances.HaveAuthority(viewer, AllianceManager::Authority::Updown);
  // Handing over is for the holder of authority 0 and only towards a member with no rank row
  // above. That excludes promote for the same member, so the two buttons never show together.
  a.handOver = mine == 0 && !above;
  a.promote = updown && above && outranks;
  a.demote = updown && below && outranks;
  a.expel = alliances.HaveAuthority(viewer, AllianceManager::Authority::Kick) && outranks;
  return a;
}

void HintMember::onUpdate(double playerId) {
  playerId_ = playerId;
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record target = alliances.memberOf(playerId);
  Record viewer = alliances.ownMember();
  // A missing viewer record matters only when actions could be offered; in view-only mode the
  // target alone is enough.
  if (!target || (!viewOnly_ && !viewer)) {
    // Not shown yet (a filling at creation): it closes once it is.
    if (state() == State::Created)
      runAction(engine::CallFunc::create([this] { HideHint(); }));
    else
      HideHint();
    return;
  }
  target_ = core::Value(target);
  app::nodebits::show(bound(*this, "btnViewInfo"), true);
  actions_ = viewOnly_ ? MemberActions{} : offered(viewer ? core::Value(viewer) : core::Value(), target_);
  app::nodebits::show(bound(*this, "btnUpPres"), actions_.handOver);
  app::nodebits::show(bound(*this, "btnUp"), actions_.promote);
  app::nodebits::show(bound(*this, "btnDown"), actions_.demote);
  app::nodebits::show(bound(*this, "btnKick"), actions_.expel);
  // Comes after the buttons are shown or hidden, since the set of visible buttons has just
  // changed.
  UpdateContentSize();
}

void HintMember::tapProfile() {
  const core::Value fields[] = {core::Value(playerId_)};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([](core::Args a) {
                                            native::ReplyReader r(a);
                                            // The error text is taken off the reply before the
                                            // profile fields. An error is shown to the player,
                                            // while a reply that does not read as a full profile
                                            // is only logged and opens nothing.
                                            if (const std::string err = r.errorText(); !err.empty()) {
                                              app::toasts().show(app::Localization::GetDescText(err), false);
                                              return;
                                            }
                                            const core::Value info = readProfile(r);
                                            if (!r.ok()) {
                                              kLog.error("the profile reply is not a profile: %s", r.error().c_str());
                                              return;
                                            }
                                            app::sceneViews().open(kProfileView, core::Args(&info, 1));
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Base_ReqOtherPlayerInfo, fields, true,
                                             core::Value(reply));
}

void HintMember::tapHandOver() {
  const double id = playerId_;
  // The popup can close while the question is still open, because a guildmember change may call
  // HideHint. The id is therefore copied into the confirmation, and the closing goes through
  // SafeAckFunc.
  auto close = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { HideHint(); }));
  app::alerts().confirm(
      app::Localization::GetDescText(kHandOverText),
      [id, close] {
        // The promotion code serves as the hand-over because the button is offered only for a
        // member who has no ordinary rank left to rise to.
        const core::Value fields[] = {core::Value(id), core::Value(kPromote)};
        app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Guild_Member, fields);
        close();
      },
      {}, app::Localization::GetDescText(kConfirm), app::Localization::GetDescText(kCancel));
}

void HintMember::tapPromote(bool up) {
  const double id = playerId_;
  const std::string name = app::textField(target_, "name");
  app::MyApp& app = getApp();
  // The reply is handled after the popup is gone: the title is read then,
  // from the record the server pushed before it.
  core::Value reply(core::function([&app, id, name, up](core::Args a) {
    // Without a result nothing is shown; a non-empty text is an error to display, and an empty one
    // means success.
    const std::optional<std::string> err = listbits::replyError(a);
    if (!err) return;
    if (!err->empty()) {
      app::toasts().show(app::Localization::GetDescText(*err), false);
      return;
    }
    AllianceManager& alliances = *app.manager<AllianceManager>();
    Record now = alliances.memberOf(id);
    app::toasts().show(app::Localization::GetDescText(up ? kPromoted : kDemoted, name,
                                                      alliances.GetTitle(now ? core::Value(now) : core::Value())),
                       true);
  }));
  const core::Value fields[] = {core::Value(id), core::Value(up ? kPromote : kDemote)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Member, fields, false, reply);
  HideHint();
}

// Takes the name for the question now and copies the id, as the answer may come after the popup
// has changed. The message is sent without a reply handler, so no success or error text is shown
// from here, and the popup closes right after sending.
void HintMember::tapExpel() {
  const double id = playerId_;
  auto close = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { HideHint(); }));
  app::alerts().confirm(
      app::Localization::GetDescText(kExpelText, app::textField(target_, "name")),
      [id, close] {
        const core::Value fields[] = {core::Value(id), core::Value(kExpel)};
        app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Guild_Member, fields);
        close();
      },
      {}, app::Localization::GetDescText(kConfirm), app::Localization::GetDescText(kCancel));
}

void registerHintMember() { app::registerView<HintMember>(HintMember::kViewName); }

}  // namespace alliance
