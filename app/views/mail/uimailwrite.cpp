/*
 * Runs the mail writer, its contacts panel and the panel's rows. The writer settles its style once
 * in onCreate, and that style decides which panel shows and whether send takes its target from the
 * recipient box or from the chosen group. The contacts panel is created on opening and receives a
 * callback; touching a member passes the name through it to choose, which fills the box and slides
 * the panel away. The open flag changes as soon as a slide starts, while the panel itself lives
 * until the closing slide ends.
 */
#include "app/views/mail/uimailwrite.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/mail/inbox.hpp"
#include "app/models/mail/mailrequests.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace mail {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

constexpr int kGroupCount = static_cast<int>(std::size(UIMailWrite::kGroups));

engine::Node* stylePanel(engine::Node& view, int style) { return app::ViewUtil::BoundNode(view, "nodeStyle", style); }

// Looks the name up inside one style's panel rather than the whole view; null when that panel is
// missing.
engine::Node* inStyle(engine::Node& view, int style, const char* name) {
  engine::Node* panel = stylePanel(view, style);
  return panel ? bound(*panel, name) : nullptr;
}

}  // namespace

void UIMailWrite::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // An argument that is not a node falls back to the running scene. The same parent is used again
  // in close, so it has to stay unchanged while the view is open.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  // Any value other than the group style, a missing one included, gives a letter: 2 stays 2, while
  // 7 becomes 1.
  style_ = core::wholeOr<int>(core::arg(args, 1), kLetterStyle) == kGroupStyle ? kGroupStyle : kLetterStyle;
  const core::Value target = core::arg(args, 2);

  show(stylePanel(*this, kLetterStyle), style_ == kLetterStyle);
  show(stylePanel(*this, kGroupStyle), style_ == kGroupStyle);
  auto* name = dynamic_cast<engine::ui::EditBox*>(inStyle(*this, kLetterStyle, "inputName"));
  if (style_ == kGroupStyle) show(name, false);
  if (style_ == kLetterStyle && target.isText() && name) name->setText(std::string(target.textOr("")));
  if (auto* desc = dynamic_cast<engine::ui::EditBox*>(bound(*this, "inputDesc")))
    desc->setInputMode(engine::ui::EditBox::InputMode::Any);

  show(inStyle(*this, kLetterStyle, "bgContact"), false);
  app::PortraitUtil::SetIcon(inStyle(*this, kLetterStyle, "btContactIcon"), core::Value(kOpenIcon));
  // The layout's position is the holder's raised place. It is saved before any slide moves the
  // holder, because openContacts returns to it and closeContacts keeps its x while lowering y to
  // 0.
  if (engine::Node* holder = inStyle(*this, kLetterStyle, "nodeContact")) contactHome_ = holder->getPosition();

  app::nodebits::onClick(bound(*this, "btClose"), [this] { close(); });
  app::nodebits::onClick(bound(*this, "btSend"), [this] { send(); });
  app::nodebits::onClick(inStyle(*this, kLetterStyle, "btContact"), [this] { toggleContacts(); });
  app::nodebits::onClick(inStyle(*this, kGroupStyle, "btLeft"), [this] { stepGroup(-1); });
  app::nodebits::onClick(inStyle(*this, kGroupStyle, "btRight"), [this] { stepGroup(1); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIMailWrite::toggleContacts() {
  if (open_)
    closeContacts();
  else
    openContacts();
}

void UIMailWrite::openContacts() {
  engine::Node* holder = inStyle(*this, kLetterStyle, "nodeContact");
  if (!holder) return;
  open_ = true;
  // A panel still here means a closing slide was under way. It is kept, and the holder rises from
  // wherever it had got to instead of jumping back to the bottom.
  if (!contacts_) {
    auto chosen = core::function([this](core::Args a) {
      choose(std::string(core::arg(a, 0).textOr("")));
      return core::Value();
    });
    const core::Value arg(chosen);
    contacts_ = getApp().createView(kContactView, core::Args(&arg, 1));
    if (contacts_) {
      // The panel hangs below the holder, so it rises into view.
      contacts_->setPosition({0, -UIMailContract::kListHeight});
      holder->addChild(contacts_);
    }
    holder->setPosition({contactHome_.x, 0});
  }
  show(inStyle(*this, kLetterStyle, "bgContact"), true);
  // Stopping the closing slide also cancels the callback at its end, which would otherwise remove
  // the panel that is being opened again.
  holder->stopActionByTag(kMoveTag);
  core::Ref<engine::Action> move = engine::MoveTo::create(kOpenTime, contactHome_);
  move->setTag(kMoveTag);
  holder->runAction(move);
  app::PortraitUtil::SetIcon(inStyle(*this, kLetterStyle, "btContactIcon"), core::Value(kCloseIcon));
}

void UIMailWrite::closeContacts() {
  engine::Node* holder = inStyle(*this, kLetterStyle, "nodeContact");
  if (!holder) return;
  open_ = false;
  holder->stopActionByTag(kMoveTag);
  // The panel is removed only after the slide, so it stays visible on its way down. This also
  // keeps it alive through a member's touch, since choose is called from inside the panel's own
  // touch handler.
  core::Ref<engine::Action> slide = engine::Sequence::create(
      {engine::MoveTo::create(kCloseTime, {contactHome_.x, 0}), engine::CallFunc::create([this] {
         // Detached first, while the reference still points to it. Clearing the reference makes
         // the next openContacts create a fresh panel, with the member list read again.
         if (contacts_) contacts_->removeFromParent();
         contacts_ = nullptr;
         show(inStyle(*this, kLetterStyle, "bgContact"), false);
       })});
  slide->setTag(kMoveTag);
  holder->runAction(slide);
  app::PortraitUtil::SetIcon(inStyle(*this, kLetterStyle, "btContactIcon"), core::Value(kOpenIcon));
}

// Writes the name before closing; if the recipient box is missing, the panel closes all the same.
void UIMailWrite::choose(const std::string& name) {
  if (auto* box = dynamic_cast<engine::ui::EditBox*>(inStyle(*this, kLetterStyle, "inputName"))) box->setText(name);
  closeContacts();
}

void UIMailWrite::stepGroup(int by) {
  // Wraps at both ends. The remainder of a negative number is negative in C++, so the count is
  // added before the second remainder: from group 0 a step of -1 gives -1, then 2, the last of the
  // three.
  group_ = ((group_ + by) % kGroupCount + kGroupCount) % kGroupCount;
  app::nodebits::setText(inStyle(*this, kGroupStyle, "targetName"),
                         app::Localization::GetDescText(kGroups[group_].text));
}

void UIMailWrite::send() {
  auto* desc = dynamic_cast<engine::ui::EditBox*>(bound(*this, "inputDesc"));
  const std::string text = desc ? desc->getText() : std::string();
  // Only a body of no characters stops here, with nothing sent; spaces count as text.
  if (text.empty()) {
    app::toasts().show(app::Localization::GetDescText(kEmpty), false);
    return;
  }
  // The target's type follows the style: a letter sends the recipient's name as text, a group mail
  // sends the number from kGroups. Group index 1, for example, sends 3, not 1.
  core::Value target;
  if (style_ == kLetterStyle) {
    auto* name = dynamic_cast<engine::ui::EditBox*>(inStyle(*this, kLetterStyle, "inputName"));
    target = core::Value(name ? name->getText() : std::string());
  } else {
    target = core::Value(kGroups[group_].value);
  }
  // The order is the message's own: player id, style, target, text.
  const core::Value fields[] = {getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID, core::Value(style_), target,
                                core::Value(text)};
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                   // The first reply text decides the outcome: empty means success
                                   // and closes the view. Otherwise the second text, if there is
                                   // one, fills the illegal characters message; without it the
                                   // first text is shown. On either failure the view stays open,
                                   // so the written mail is not lost.
                                   const core::Value msg = core::arg(a, 0);
                                   const std::string error = replyText(msg, 0);
                                   const std::string illegal = replyText(msg, 1);
                                   if (error.empty())
                                     close();
                                   else if (!illegal.empty())
                                     app::toasts().show(app::Localization::GetDescText(kIllegal, illegal), false);
                                   else
                                     app::toasts().show(app::Localization::GetDescText(error), false);
                                   return core::Value();
                                 }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Mail_Write, core::Args(fields, 4), true,
                                             core::Value(reply));
}

void UIMailWrite::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// ---- contacts

void UIMailContract::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value select = core::arg(args, 0);
  const std::optional<std::vector<core::Value>> members =
      contactMembers(*getApp().manager<playerdata::PlayerDataMgr>());
  // No value and an empty list differ. Without a value the guild node is hidden and no table is
  // made, so list() stays null; with an empty list the empty notice shows and the table is still
  // built.
  if (!members) {
    show(*this, "nodeGuild", false);
    return;
  }
  members_ = *members;
  show(*this, "lbEmptyDesc", members_.empty());
  auto update = [](engine::Node& cell, const core::Value& member, int) {
    if (auto* row = dynamic_cast<UIMailContractNode*>(&cell)) row->Update(member);
  };
  // The selection function is captured by value because touches come after onCreate has returned.
  // If the argument was not callable, a touch does nothing.
  auto touch = [select](const core::Value& member, int, engine::Node&) {
    if (select.isCallable()) {
      const core::Value name(app::textField(member, "name"));
      select.asCallable().call(core::Args(&name, 1));
    }
  };
  list_ =
      app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(UIMailContractNode::kViewName),
                                          kRowWidth, kRowHeight, members_, update, touch);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  if (engine::Node* holder = bound(*this, "nodeGuildMemList")) holder->addChild(list_);
}

// Saves the layout's positions and name width before the first Update changes them. Update
// computes from these, not from the current positions, so repeated calls do not make the level
// drift.
void UIMailContractNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* name = bound(*this, "memName")) {
    nameX_ = name->getPosition().x;
    nameW_ = name->getContentSize().width;
  }
  if (engine::Node* level = bound(*this, "memLevel")) levelX_ = level->getPosition().x;
}

void UIMailContractNode::Update(const core::Value& member) {
  engine::Node* name = bound(*this, "memName");
  engine::Node* level = bound(*this, "memLevel");
  // The text has to be set before the width is read below. With the name at 100, 80 wide, and the
  // level at 200, the gap is 20; a name 120 wide puts the level at 100 + 120 + 20 = 240.
  app::nodebits::setText(name, app::textField(member, "name"));
  const core::Value lv = app::recordField(member, "level");
  app::nodebits::setFormat(level, core::Args(&lv, 1));
  app::nodebits::setText(bound(*this, "memAuthority"), getApp().manager<alliance::AllianceManager>()->GetTitle(member));
  // The gap between the name's end and the level stays the layout's.
  if (name && level)
    level->setPosition({nameX_ + name->getContentSize().width + (levelX_ - nameX_ - nameW_), level->getPosition().y});
}

}  // namespace mail
