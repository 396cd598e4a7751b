/*
 * Fills the alliance management page from a fixed table of entries and carries out what each one
 * does. onUpdate runs at creation and again when the alliance row or the dots change, and works
 * out each slot's right, tap action, label, icon and dot anew. Handlers either open another view
 * or scene, or send a request whose reply is read mainly for errors. Several need the own alliance
 * or member row and log and stop without it.
 */
#include "app/views/alliance/uimainmanage.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");
// Request codes the receiver has to share: kFlagChange goes into Guild_Change and kLeave into
// Guild_Member.
constexpr int kFlagChange = 4;
constexpr double kLeave = 1;

using app::nodebits::bound;
using app::nodebits::show;
using Right = AllianceManager::Authority;

}  // namespace

// The order is the order of the slots on the page. A null right leaves the entry open to all
// members, and a null dot function means it never shows a dot. A new entry needs a larger kEntries
// and another nodeManage slot in the layout, since onUpdate walks the slots and an entry without
// one is not drawn.
const std::array<UIMainManage::Entry, UIMainManage::kEntries> UIMainManage::MANAGE_FUNC{{
    {"更改名称", "alln/m1", Right::Change, &UIMainManage::openNameEdit, nullptr},
    {"更改公告", "alln/m2", Right::Change, &UIMainManage::openAnnounce, nullptr},
    {"更改宣言", "alln/m3", Right::Change, &UIMainManage::openDeclaration, nullptr},
    {"更改旗帜", "alln/m4", Right::Change, &UIMainManage::openFlagEdit, nullptr},
    {"入门审批", "alln/m5", Right::Apply, &UIMainManage::openVerify, &UIMainManage::applyDot},
    {"邀请成员", "alln/m6", Right::Invite, &UIMainManage::openInvite, nullptr},
    {"群发邮件", "alln/m7", Right::Mail, &UIMainManage::openMail, nullptr},
    {"联盟留言", "alln/m8", nullptr, &UIMainManage::openGuestbook, nullptr},
    {"其他联盟", "alln/m9", nullptr, &UIMainManage::otherAlliances, nullptr},
    {"退出联盟", "alln/m10", nullptr, &UIMainManage::leave, nullptr},
}};

void UIMainManage::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Drawn once by hand, because the listener below runs only on later changes.
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"guild", AllianceManager::DOTCHANGE},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

engine::Node* UIMainManage::slot(int i) { return bound(*this, "nodeManage", i); }

// Takes the slot number from 1, so 5 reads MANAGE_FUNC[4], the join requests. A number out of
// range is gray, and an entry without a right never is. A missing own member row grays each entry
// that needs a right. The const_cast is there only to reach the manager from a const method.
bool UIMainManage::isGray(int i) const {
  if (i < 1 || i > kEntries) return true;
  const Entry& e = MANAGE_FUNC[static_cast<std::size_t>(i - 1)];
  if (!e.right) return false;
  AllianceManager& alliances = *const_cast<UIMainManage&>(*this).getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  return !own || !alliances.HaveAuthority(core::Value(own), e.right);
}

bool UIMainManage::applyDot() const {
  return const_cast<UIMainManage&>(*this).getApp().manager<AllianceManager>()->IsHaveApply();
}

void UIMainManage::onUpdate() {
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "nodeManage");
  for (std::size_t s = 0; s < slots.size(); ++s) {
    engine::Node* node = slots[s];
    // A slot missing from the layout is skipped without shifting the others, so entries keep their
    // numbers.
    if (!node) continue;
    // Slots beyond the table are hidden: with 12 slots and 10 entries, the last two disappear.
    if (s >= MANAGE_FUNC.size()) {
      show(node, false);
      continue;
    }
    show(node, true);
    const Entry& e = MANAGE_FUNC[s];
    const int i = static_cast<int>(s) + 1;
    const bool gray = isGray(i);
    // A gray button still reacts to a tap, but explains the missing right instead of acting. The
    // action is chosen again on each update, so a right won or lost switches it together with the
    // colour.
    if (gray)
      taps_[s] = [] { app::toasts().show(app::Localization::GetDescText(kNoRight), false); };
    else
      taps_[s] = [this, f = e.clickFunc] { (this->*f)(); };
    if (engine::Node* button = bound(*node, "button")) {
      // Set on each update, because the button must get the action just chosen. The same action
      // stays in taps_ so that tap runs what the button would.
      app::nodebits::onTap(button, taps_[s]);
      app::ColorUtil::GrayNode(*button, gray);
    }
    app::nodebits::setText(bound(*node, "labelName"), app::Localization::GetDescText(e.name));
    if (engine::Node* icon = bound(*node, "nodeIcon")) {
      app::PortraitUtil::IconOptions now;
      now.sync = true;
      app::PortraitUtil::SetIcon(icon, core::Value(e.icon), now);
    }
    // The null test comes first, since calling through a null member pointer is undefined.
    show(bound(*node, "sprDot"), e.dotFunc && (this->*e.dotFunc)());
  }
}

void UIMainManage::tap(int i) {
  // A slot that was never drawn has an empty function, and calling that would throw, so it is
  // tested along with the range.
  if (i >= 1 && i <= kEntries && taps_[static_cast<std::size_t>(i - 1)]) taps_[static_cast<std::size_t>(i - 1)]();
}

void UIMainManage::openNameEdit() { app::sceneViews().open(kNameEditView); }

// Serves both texts: inner picks inDesc for the announcement, otherwise outDesc for the
// declaration. The flag goes along so the editor knows which one it has. Without an alliance row
// the editor opens with empty text.
void UIMainManage::openDesc(bool inner) {
  Record guild = getApp().manager<AllianceManager>()->ownGuild();
  const core::Value args[] = {core::Value(guild ? app::textField(guild, inner ? "inDesc" : "outDesc") : ""),
                              core::Value(inner)};
  app::sceneViews().open(kDescEditView, core::Args(args, 2));
}

void UIMainManage::openAnnounce() { openDesc(true); }
void UIMainManage::openDeclaration() { openDesc(false); }

void UIMainManage::openFlagEdit() {
  Record guild = getApp().manager<AllianceManager>()->ownGuild();
  if (!guild) {
    kLog.error("the flag editor needs the own alliance row");
    return;
  }
  auto choice = core::Table::make();
  // The order flag, colour, emblem is a contract with the editor: the saved callback reads the
  // same three places back and passes them to sendFlag.
  for (const char* f : {"flag", "fColor", "fEmblem"}) choice->push(app::recordField(core::Value(guild), f));
  // Bound to this page, because the editor may call back after the page is gone.
  auto saved = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const core::Value c = core::arg(a, 0);
                                            // Anything but a table sends no request.
                                            if (!c.isTable()) return;
                                            int v[3];
                                            // Table positions count from 1 while v counts from 0,
                                            // hence the k + 1. A place without a usable whole
                                            // number becomes 0.
                                            for (int k = 0; k < 3; ++k)
                                              v[k] = core::wholeOr<int>(c.asTable().get(k + 1.0), 0, {.lo = 0});
                                            sendFlag(v[0], v[1], v[2]);
                                          }));
  const core::Value args[] = {core::Value(choice), core::Value(saved)};
  app::sceneViews().open(kFlagEditView, core::Args(args, 2));
}

void UIMainManage::sendFlag(int flag, int colour, int emblem) {
  const core::Value fields[] = {core::Value(1), core::Value(kFlagChange), core::Value(flag), core::Value(colour),
                                core::Value(emblem)};
  // The new flag comes back as the pushed alliance row; only errors are read.
  auto reply = core::function([](core::Args a) {
    native::ReplyReader r(a);
    // The errors are read before badReply is asked, so its verdict covers that reading too. After
    // a bad reply the map is dropped and no toast appears.
    const std::map<int, std::string> errors = listbits::changeErrors(r);
    if (listbits::badReply(r)) return;
    for (const auto& [type, error] : errors)
      if (!error.empty()) app::toasts().show(listbits::shown(error), false);
  });
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Change, core::Args(fields, 5), true,
                                             core::Value(reply));
}

void UIMainManage::openVerify() {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  // The list does not open without both rows; requests never shown stay new.
  if (!alliances.ownMember() || !alliances.ownGuild()) {
    kLog.error("the request list needs the own member and alliance rows");
    return;
  }
  // An open can still be refused after the row checks, and then WatchApply must not run.
  if (!app::sceneViews().open(kVerifyView)) return;
  alliances.WatchApply();
}

void UIMainManage::openInvite() { app::sceneViews().open(kInviteView); }

void UIMainManage::openMail() {
  const core::Value style(kGroupMail);
  app::sceneViews().open(kMailView, core::Args(&style, 1));
}

void UIMainManage::openGuestbook() {
  Record guild = getApp().manager<AllianceManager>()->ownGuild();
  if (!guild) {
    kLog.error("the guestbook needs the own alliance row");
    return;
  }
  // The guestbook is opened for an alliance id, which is why the row is required above.
  const core::Value id(app::numberField(guild, "dataId"));
  app::sceneViews().open(kGuestbookView, core::Args(&id, 1));
}

void UIMainManage::otherAlliances() {
  // The way back is pushed before the scene changes: returning from the list enters the alliance
  // scene again at the management page. The function captures nothing, so it does not depend on
  // this page still existing.
  app::ViewStack::pushView(core::function([](core::Args) {
    const core::Value page(kManagePage);
    app::sceneEntry().enterScene(kMainView, core::Args(&page, 1));
  }));
  const core::Value args[] = {core::Value(1), core::Value(1)};
  app::sceneEntry().enterScene(kListView, core::Args(args, 2));
}

void UIMainManage::leave() {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  if (!own) {
    kLog.error("leaving needs the own member row");
    return;
  }
  // A member with authority 0 may leave only as the last one. The count includes the own row, so a
  // size of 1 goes on to the question while 2 stops with the toast.
  if (app::numberField(own, "authority") == 0 &&
      alliances.GetMemberDataByDevote(app::numberField(own, "guildId")).size() > 1) {
    app::toasts().show(app::Localization::GetDescText(kMembersLeft), false);
    return;
  }
  // The id is copied into the confirm callback, which therefore does not touch the page when the
  // answer comes later.
  const double id = listbits::playerId(getApp());
  app::alerts().confirm(
      app::Localization::GetDescText(kLeaveAsk),
      [id] {
        const core::Value fields[] = {core::Value(id), core::Value(kLeave)};
        auto reply = core::function([](core::Args a) {
          // Three outcomes: no value means the reply gave no result and nothing happens, an empty
          // string means the player has left and the view stack goes back to its bottom, and other
          // text is shown as the error.
          const std::optional<std::string> error = listbits::replyError(a);
          if (!error) return;
          if (error->empty())
            app::ViewStack::openBottom();
          else
            app::toasts().show(listbits::shown(*error), false);
        });
        app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Member, core::Args(fields, 2), true,
                                                   core::Value(reply));
      },
      {}, app::Localization::GetDescText("确定"), app::Localization::GetDescText("取消"));
}

void registerUIMainManage() { app::registerView<UIMainManage>(UIMainManage::kViewName); }

}  // namespace alliance
