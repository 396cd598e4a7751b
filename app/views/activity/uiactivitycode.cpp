/*
 * Sends the typed gift code to the server and shows what it grants. A tap runs redeem, which
 * refuses an unsendable code locally and otherwise sends one text field. The answer comes to
 * onReply, which reads an error text and then an optional gift id, opens the gift's rewards if its
 * file can be read, and empties the box.
 */
#include "app/views/activity/uiactivitycode.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/giftcardrules.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {
const core::LogDomain kLog("activity");
}  // namespace

void UIActivityCode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* box = nb::boundAs<engine::ui::EditBox>(*this, "editTalk")) {
    box->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::Send);
  }
  nb::onClick(nb::bound(*this, "btJoin"), [this] { redeem(); });
}

std::string UIActivityCode::code() const {
  // The const_cast is there because boundAs is given a non-const view; nothing is changed. Without
  // an edit box the code is empty, which sendableCode refuses.
  auto* box = nb::boundAs<engine::ui::EditBox>(const_cast<UIActivityCode&>(*this), "editTalk");
  return box ? box->getText() : std::string();
}

void UIActivityCode::setCode(const std::string& text) {
  if (auto* box = nb::boundAs<engine::ui::EditBox>(*this, "editTalk")) box->setText(text);
}

void UIActivityCode::redeem() {
  const std::string text = code();
  // The text goes as typed, blanks and all, once it is a code at all.
  if (!sendableCode(text)) return app::toasts().show(kBadCode, false);
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) { onReply(core::arg(a, 0)); }));
  const core::Value fields[] = {core::Value(text)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Activity_GiftCode, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void UIActivityCode::onReply(const core::Value& reply) {
  native::ReplyReader r(core::Args(&reply, 1));
  // The reader moves through the reply in order, so the error text has to be taken before the id.
  const std::string error = r.text();
  // The id names a file: only a whole id from 1 does; a missing or text
  // field names none.
  double id = 0;
  // A text in the id's place is consumed by textIfAny and leaves id at 0. An empty error followed
  // by 7 gives id 7.
  if (error.empty() && r.remaining() > 0 && !r.textIfAny()) id = r.anyNumber();
  // Checked before the error text is trusted, since a failed read could leave that text empty and
  // look like success.
  if (!r.ok()) {
    kLog.error("Activity_GiftCode reply not read: %s", r.error().c_str());
    return app::toasts().show(kBadCode, false);
  }
  if (!error.empty()) return app::toasts().show(kBadCode, false);
  if (const std::optional<long long> file = giftFileId(id)) {
    // Id 7 reads "config/activity/giftcode/7". If there is no usable id or the file gives no
    // table, the popup is skipped but the code still counts as accepted.
    const core::Value gift = getApp().manager<ActivityManager>()->readTable(kGiftFolder + std::to_string(*file));
    if (gift.isTable()) {
      auto drops = core::Table::make();
      for (const core::Value& d : app::listRows(app::recordField(gift, "dropList"))) drops->push(d);
      const core::Value args[] = {core::Value(drops), core::Value(static_cast<int>(UIActivityGet::JustTaken))};
      app::sceneViews().open(UIActivityGet::kViewName, args);
    }
  }
  // Only an accepted code is cleared; each refusal returns earlier, so the player can correct what
  // was typed.
  setCode("");
}

void registerUIActivityCode() { app::registerView<UIActivityCode>(UIActivityCode::kViewName); }

}  // namespace activity
