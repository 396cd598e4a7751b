/*
 * Runs two pop-up editors that check text on the device, send it and wait for the server's
 * verdict. onCreate binds the layout, fills the edit boxes and links their events and the buttons
 * to the other methods. sure() repeats the local checks before sending one request, and the reply
 * either shows errors in the open editor or goes through close(). In the name editor both panels
 * share accepted_ and marks_, indexed by panel number minus one. BindComponent has to run before
 * the first lookup with bound().
 */
#include "app/views/alliance/uidescedit.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_widget.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::nodebits::bound;
using app::nodebits::show;

// One source for the price, so the amount shown in onCreate and the amount checked in sure()
// cannot drift apart.
cost::Cost renamePrice() {
  return {.type = cost::CostType::Currency,
          .param = static_cast<double>(currency::CURRENCY_TYPE::RMB),
          .value = AllianceManager::NAME_CHANGE_PRICE};
}

}  // namespace

// ---- description

void UIDescEdit::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  // Chooses both the titles here and the type number that sure() sends.
  inner_ = core::arg(args, 2).truthy();
  app::nodebits::setText(bound(*this, "labelTitle"),
                         app::Localization::GetDescText(inner_ ? "联盟公告(对内展示)" : "联盟宣言(对外展示)"));
  app::nodebits::setText(bound(*this, "titledesc"), app::Localization::GetDescText(inner_ ? "联盟公告" : "联盟宣言"));
  // Null when the node is missing or is no edit box. The later code then works with an empty text.
  box_ = dynamic_cast<engine::ui::EditBox*>(bound(*this, "nodeEdit"));
  if (box_) {
    box_->setInputMode(engine::ui::EditBox::InputMode::Any);
    box_->setText(std::string(core::arg(args, 1).textOr("")));
    box_->addEventListener([this](const std::string& event, engine::ui::EditBox*) {
      // The result is dropped on purpose: ending the edit only shows the toast, and sending is
      // left to sure().
      if (event == "return" || event == "ended") check();
    });
  }
  app::nodebits::onTap(bound(*this, "btSure"), [this] { sure(); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  // Done last, when the texts and handlers are in place. Without a parent the view is filled but
  // not opened.
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// True means the text may be sent. A failure shows its toast here, so callers need no message of
// their own.
bool UIDescEdit::check() {
  const std::string error = checkInput(box_ ? box_->getText() : "", descRules());
  if (!error.empty()) app::toasts().show(error, false);
  return error.empty();
}

void UIDescEdit::sure() {
  if (!check()) return;
  const int type = inner_ ? kInner : kOuter;
  // The first value matches the number of type and text pairs that follow: one here, two in the
  // name editor. The inner text goes out as {1, 3, text}, the outer one as {1, 2, text}.
  const core::Value fields[] = {core::Value(1), core::Value(type), core::Value(box_ ? box_->getText() : "")};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this, type](core::Args a) {
                                            native::ReplyReader r(a);
                                            // The errors are read out of the reply before badReply
                                            // looks at the same reader, and they are used only
                                            // once that test has passed.
                                            const auto errors = listbits::changeErrors(r);
                                            // An unread reply keeps the editor open, silent.
                                            if (listbits::badReply(r)) return;
                                            // Looks up the error for the type that was sent. An
                                            // empty one means the text was taken, and the editor
                                            // closes.
                                            const std::string error = listbits::changeError(errors, type);
                                            if (!error.empty())
                                              app::toasts().show(listbits::shown(error), false);
                                            else
                                              close();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Change, core::Args(fields, 3), true,
                                             core::Value(reply));
}

void UIDescEdit::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// ---- name

engine::ui::EditBox* UINameEdit::box(int panel) const {
  engine::Node* p = bound(const_cast<UINameEdit&>(*this), "panelEdit", panel);
  return p ? dynamic_cast<engine::ui::EditBox*>(bound(*p, "nodeEdit")) : nullptr;
}

// Reads the message back from the label itself, so there is no second copy to keep in step.
std::string UINameEdit::error(int panel) const {
  engine::Node* p = bound(const_cast<UINameEdit&>(*this), "panelEdit", panel);
  auto* label = p ? dynamic_cast<engine::ui::Text*>(bound(*p, "labelErr")) : nullptr;
  return label ? label->getString() : "";
}

// Panel 1 maps to marks_[0] and panel 2 to marks_[1]; other numbers give "". setResult and
// holdWhileTyping index without such a test and must be given 1 or 2.
std::string UINameEdit::mark(int panel) const {
  return panel >= 1 && panel <= 2 ? marks_[static_cast<std::size_t>(panel - 1)] : "";
}

void UINameEdit::onCreate(core::Args args) {
  AllianceManager& alliances = *getApp().manager<AllianceManager>();
  // The alliance row is asked for only when the own member row exists; otherwise an empty record
  // takes the error path below.
  Record guild = alliances.ownMember() ? alliances.ownGuild() : Record();
  if (!guild) {
    kLog.error("the name editor needs the own member and alliance rows");
    listbits::dropUnopened(*this);
    return;
  }
  // Registered before a check can run, because setResult asks for the tick and cross by frame
  // name.
  engine::assets::SpriteFrameCache::instance().addSpriteFrames(kSheet);
  app::ViewUtil::BindComponent(*this);
  parent_ = listbits::parentArg(args);
  for (int panel = 1; panel <= 2; ++panel) {
    engine::ui::EditBox* e = box(panel);
    // The message and mark are reset even for a panel without an edit box; only the box setup
    // below is skipped then.
    if (engine::Node* p = bound(*this, "panelEdit", panel)) {
      app::nodebits::setText(bound(*p, "labelErr"), "");
      show(bound(*p, "sprRes"), false);
    }
    if (!e) continue;
    e->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    e->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
    e->setText(app::textField(guild, panel == 1 ? "name" : "tinyName"));
    e->addEventListener([this, panel](const std::string& event, engine::ui::EditBox*) {
      // Each change gets the light typing rules, while the full rules wait until the edit ends.
      // Running checkPanel for both end events just sets the same result twice.
      if (event == "changed") holdWhileTyping(panel);
      if (event == "return" || event == "ended") checkPanel(panel);
    });
  }
  // The price in red when the purse is short.
  auto* amount = dynamic_cast<engine::ui::Text*>(bound(*this, "costVal"));
  getApp().manager<cost::CostMgr>()->SetCost({bound(*this, "costType"), amount}, renamePrice(), true);
  app::nodebits::onTap(bound(*this, "btSure"), [this] { sure(); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  // Set once the row check has passed, even if there is no parent to open under.
  opened_ = true;
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Undoes a change that breaks the typing rules by putting back the last text that passed. If "ABC"
// passes for the tiny name and "ABCD" does not, the box returns to "ABC".
void UINameEdit::holdWhileTyping(int panel) {
  engine::ui::EditBox* e = box(panel);
  if (!e) return;
  std::string& last = accepted_[static_cast<std::size_t>(panel - 1)];
  if (checkInput(e->getText(), typingRules(panel == 1 ? kNameHold : kTinyHold)).empty())
    last = e->getText();
  else
    e->setText(last);
}

// Takes local and server verdicts alike, so a server error replaces the tick of the local check.
// An empty error clears the label and shows the tick. The mark name is stored even if the image is
// missing.
void UINameEdit::setResult(int panel, const std::string& error) {
  engine::Node* p = bound(*this, "panelEdit", panel);
  if (!p) return;
  app::nodebits::setText(bound(*p, "labelErr"), error);
  std::string& markName = marks_[static_cast<std::size_t>(panel - 1)];
  markName = error.empty() ? kTick : kCross;
  if (auto* m = dynamic_cast<engine::ui::ImageWidget*>(bound(*p, "sprRes"))) {
    show(m, true);
    m->loadTexture(std::string("#") + markName);
  }
}

bool UINameEdit::checkPanel(int panel) {
  engine::ui::EditBox* e = box(panel);
  const std::string typed = e ? e->getText() : "";
  const std::string trimmed = trimBlank(typed);
  // The trimmed text goes back into the box because sure() reads the box again; what is sent is
  // then the text that was checked.
  if (e && trimmed != typed) e->setText(trimmed);
  const std::string error = checkInput(trimmed, panel == 1 ? nameRules() : tinyNameRules());
  setResult(panel, error);
  return error.empty();
}

bool UINameEdit::checkName() { return checkPanel(1); }
bool UINameEdit::checkTinyName() { return checkPanel(2); }

void UINameEdit::sure() {
  // Stops at the first failure: with a bad name the tiny name is not checked and its mark stays as
  // it was.
  if (!checkName() || !checkTinyName()) return;
  const cost::Cost c = renamePrice();
  if (!getApp().manager<cost::CostMgr>()->CheckCost(c.type, c.param, c.value, true).first) return;
  engine::ui::EditBox* name = box(1);
  engine::ui::EditBox* tiny = box(2);
  // Two pairs after their count: {2, 0, name, 1, tiny name}. The length given to core::Args below
  // has to follow this array.
  const core::Value fields[] = {core::Value(2), core::Value(kNameType), core::Value(name ? name->getText() : ""),
                                core::Value(kTinyType), core::Value(tiny ? tiny->getText() : "")};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            native::ReplyReader r(a);
                                            const auto errors = listbits::changeErrors(r);
                                            if (listbits::badReply(r)) return;
                                            const std::string e1 = listbits::changeError(errors, kNameType);
                                            const std::string e2 = listbits::changeError(errors, kTinyType);
                                            // Each panel gets its own verdict. If only the tiny
                                            // name is refused, panel 1 shows a tick, panel 2 a
                                            // cross, and the editor stays open.
                                            setResult(1, e1.empty() ? "" : listbits::shown(e1));
                                            setResult(2, e2.empty() ? "" : listbits::shown(e2));
                                            if (e1.empty() && e2.empty()) close();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Change, core::Args(fields, 5), true,
                                             core::Value(reply));
}

void UINameEdit::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIDescEdit() {
  app::registerView<UIDescEdit>(UIDescEdit::kViewName);
  app::registerView<UINameEdit>(UINameEdit::kViewName);
}

}  // namespace alliance
