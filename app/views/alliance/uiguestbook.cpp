/*
 * Shows the notes left in one guild's book as chat bubbles and lets the player write and delete
 * them. UIGuestbook::Rebuild filters and sorts the "guildnote" records into entries_, and the
 * list's callbacks read that array by row index, so entries_ and the list's rows must keep the
 * same order and length. UIGuestbookNode measures and lays out one note, with the guild's own
 * notes mirrored to the right. Tapping a row opens a hint, and HintGuestBook offers the deletion.
 * Writing and deleting go to the server as messages, and the list is rebuilt from the player data
 * rather than edited in place.
 */
#include "app/views/alliance/uiguestbook.hpp"

#include <algorithm>
#include <functional>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_widget.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;
using listbits::format;

constexpr core::LogDomain kLog("alliance");
constexpr float kFlagScale = 0.4f;
constexpr float kScrollTime = 0.3f;

int dateField(const core::Table& date, const char* key) { return core::wholeOr<int>(date.get(key), 0); }

Day serverDay(double t) {
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(t);
  return {dateField(*d, "year"), dateField(*d, "month"), dateField(*d, "day")};
}

// A hidden or missing label takes no room, so the name beside it closes the gap.
float widthOf(engine::Node* n) { return n && n->isVisible() ? n->getContentSize().width : 0; }

}  // namespace

// ---- row

engine::Size UIGuestbookNode::noteSize(const std::string& note) {
  // Measures with a throwaway text, since the list asks for heights without a row at hand. Width,
  // font and size must match those of text_ in onCreate, or the reserved height and the drawn
  // height differ.
  core::Ref<app::RichText> r =
      app::RichText::create(noteMarkup(note), kNoteWidth, {}, {}, app::Localization::GetUserFont(), kFontSize);
  r->formatText();
  return r->getContentSize();
}

engine::Size UIGuestbookNode::CalculateCellSize(const std::string& note, bool timeLine) {
  // The same sum as the height in onUpdate; change both together, or rows overlap or leave gaps.
  return {kWidth, kBaseHeight + (timeLine ? kTimeHeight : 0) + noteSize(note).height};
}

float UIGuestbookNode::bubbleWidth(float noteWidth, float namesWidth) {
  // The wider of note and names decides, with kBubbleMin added to it. When both widths are 0 the
  // result is kBubbleMin itself, and a long note stops at kBubbleMax.
  return std::clamp(std::max(kBubbleMin + noteWidth, kBubbleMin + namesWidth), kBubbleMin, kBubbleMax);
}

engine::Node* UIGuestbookNode::bubble() const { return bound(const_cast<UIGuestbookNode&>(*this), "imageBubble"); }

void UIGuestbookNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* holder = bound(*this, "nodeFlag")) {
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    flag->setScale(kFlagScale);
    flag_ = flag.get();
    holder->addChild(flag);
  }
  // The layout's plain label gives way to the rich text made below, which takes the note's markup.
  show(bound(*this, "labelNote"), false);
  core::Ref<app::RichText> r = app::RichText::create("", kNoteWidth, engine::Color3B{30, 30, 36}, {},
                                                     app::Localization::GetUserFont(), kFontSize);
  text_ = r.get();
  if (engine::Node* content = bound(*this, "nodeContent")) content->addChild(r);
  // The list makes its rows without arguments and fills them through onUpdate; a caller that
  // passes the note, the time line and the side gets a drawn row at once.
  if (args.size() >= 3) onUpdate(args[0], core::arg(args, 1).truthy(), core::arg(args, 2).truthy());
}

void UIGuestbookNode::onUpdate(const core::Value& note, bool timeLine, bool own) {
  note_ = note;
  own_ = own;
  const std::string markup = noteMarkup(textField(note, "note"));
  text_->setString(markup);
  // The size is read only after formatting, because the row's height, the bubble and the positions
  // below all come from it.
  text_->formatText();
  const engine::Size textSize = text_->getContentSize();
  const float height = kBaseHeight + (timeLine ? kTimeHeight : 0) + textSize.height;
  setContentSize({kWidth, height});

  if (auto* flag = dynamic_cast<UIFlag*>(flag_))
    flag->onUpdate({0, 0}, recordField(note, "nodeGuildFlag"), recordField(note, "nodeGuildFColor"),
                   recordField(note, "nodeGuildFEmblem"));
  engine::Node* tiny = bound(*this, "labelTinyName");
  engine::Node* name = bound(*this, "labelName");
  const std::string tinyName = textField(note, "nodeGuildTinyName");
  show(tiny, !tinyName.empty());
  if (!tinyName.empty()) format(tiny, {core::Value(tinyName)});
  app::nodebits::setText(name, textField(note, "noteName"));
  // Read after both labels have their text and visibility, since the widths depend on them.
  const float namesWidth = widthOf(tiny) + widthOf(name);
  const float width = bubbleWidth(textSize.width, namesWidth);

  // Heights from the row's base: the bubble's content stands 25 + note
  // height above it, the names above the note, the flag beside the names.
  const float top = 25 + textSize.height;
  const float nameY = top + 22;
  // Own notes mirror the visitors': the flag stands 40 from its edge of the row, the bubble 80,
  // and the text 20 further in.
  const float flagX = own ? kWidth - 40 : 40;
  const float bubbleX = own ? kWidth - 80 : 80;
  const float inner = own ? bubbleX - 20 : bubbleX + 20;
  if (flag_) {
    flag_->getParent()->setPosition({flagX, nameY - 10});
  }
  if (engine::Node* names = bound(*this, "nodeName")) {
    names->setPosition({inner, nameY});
    if (own) {
      // The name ends at the name node; the tiny name stands before it.
      if (name) name->setAnchorPoint({1, 0.5f}), name->setPosition({0, 0});
      // With a name 60 wide the tiny name's right edge lies at -60.
      if (tiny) tiny->setAnchorPoint({1, 0.5f}), tiny->setPosition({-widthOf(name), 0});
    } else {
      // With a tiny name 40 wide the name begins at 40; with the tiny name hidden it begins at 0.
      if (tiny) tiny->setAnchorPoint({0, 0.5f}), tiny->setPosition({0, 0});
      if (name) name->setAnchorPoint({0, 0.5f}), name->setPosition({widthOf(tiny), 0});
    }
  }
  text_->setAnchorPoint({own ? 1.0f : 0.0f, 1.0f});
  text_->setPosition({own ? inner : inner, top});
  const engine::Color3B tint = own ? kOwnTint : kVisitorTint;
  if (auto* b = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "imageBubble"))) {
    b->setScale9Enabled(true);
    b->setAnchorPoint({own ? 1.0f : 0.0f, 1.0f});
    // The upper edge is anchored at nameY + 20, which is 67 + note height, so a bubble of 60 +
    // note height always ends 7 above the row's base. For a note 30 high it spans 97 down to 7.
    b->setContentSize({width + 25, 60 + textSize.height});
    b->setPosition({bubbleX, nameY + 20});
    b->setColor(tint);
    b->setLocalZOrder(-1);
  }
  if (engine::Node* arrow = bound(*this, "imageArrow")) {
    arrow->setScaleX(own ? -1.0f : 1.0f);
    arrow->setPosition({bubbleX, nameY + 8});
    arrow->setColor(tint);
    arrow->setLocalZOrder(-1);
  }
  engine::Node* time = bound(*this, "labelTime");
  show(time, timeLine);
  if (timeLine && time) {
    const double written = numberField(note, "time");
    if (app::SyncTimer::HasLocalDate(written)) {
      const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(written);
      format(time, {core::Value(dayWord(app::serverTime(), written, serverDay)),
                    core::Value(clockText(dateField(*d, "hour"), dateField(*d, "min")))});
    } else {
      // A reused row shows the layout's text, not the row before's time.
      if (const std::optional<std::string> layout = app::ViewUtil::LocalStringOf(*time))
        app::nodebits::setText(time, *layout);
      kLog.info("a guestbook note's time %s has no date", core::formatNumber(written).c_str());
    }
    // The row's height includes kTimeHeight when this label shows, so it sits in that extra room
    // at the top and the heights below it stay the same.
    time->setPosition({kWidth / 2, height - 2});
  }
}

// Gives the world point at the end of the names that faces the middle of the row: the right end of
// the name for a visitor's note, the left end of the leftmost visible label for an own one.
// Without these labels it is the middle of the row.
engine::Vec2 UIGuestbookNode::GetHintPos() const {
  auto& self = const_cast<UIGuestbookNode&>(*this);
  if (!own_) {
    if (engine::Node* name = bound(self, "labelName")) {
      const engine::Size s = name->getContentSize();
      return name->convertToWorldSpace({s.width, s.height / 2});
    }
  } else {
    engine::Node* tiny = bound(self, "labelTinyName");
    engine::Node* at = tiny && tiny->isVisible() ? tiny : bound(self, "labelName");
    if (at) return at->convertToWorldSpace({0, at->getContentSize().height / 2});
  }
  return convertToWorldSpace({kWidth / 2, getContentSize().height / 2});
}

// ---- popup

void UIGuestbook::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  guildId_ = core::arg(args, 1).numberOr(0);
  auto makeRow = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIGuestbookNode::kViewName); };
  // The row is looked up by index in entries_, because the record alone doesn't tell its time line
  // or side. An index outside entries_ leaves the cell as it is.
  auto update = [this](engine::Node& cell, const core::Value&, int idx) {
    auto* node = dynamic_cast<UIGuestbookNode*>(&cell);
    if (!node || idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return;
    const Entry& e = entries_[static_cast<std::size_t>(idx)];
    node->onUpdate(e.note, e.timeLine, e.own);
  };
  auto touch = [this](const core::Value& row, int, engine::Node& cell) {
    if (auto* node = dynamic_cast<UIGuestbookNode*>(&cell)) tapRow(row, *node);
  };
  auto height = [this](const core::Value&, int idx) -> float {
    if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return UIGuestbookNode::kBaseHeight;
    Entry& e = entries_[static_cast<std::size_t>(idx)];
    // Measured once for each entry and kept, so that repeated questions don't build a rich text
    // again. Rebuild makes new entries, which start without a size.
    if (!e.size) e.size = UIGuestbookNode::CalculateCellSize(textField(e.note, "note"), e.timeLine);
    return e.size->height;
  };
  list_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(makeRow), kListWidth,
                                              app::TableViewUtil::CellSize(height), {}, update, touch);
  list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  engine::Node* holder = bound(*this, "nodeTableView");
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(list_);

  box_ = dynamic_cast<engine::ui::EditBox*>(bound(*this, "editNote"));
  if (box_) {
    box_->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    box_->setReturnType(engine::ui::EditBox::KeyboardReturnType::Send);
    box_->addEventListener([this](const std::string& event, engine::ui::EditBox*) {
      if (event == "return") Send();
    });
  }
  app::nodebits::onTap(bound(*this, "btSend"), [this] { Send(); });
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });

  const core::Value fields[] = {core::Value(guildId_)};
  // Asks the server for the notes. The reply and changes of "guildnote" rebuild the list, while
  // the direct Rebuild() further down shows what is already held without waiting.
  auto shown = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) { Rebuild(); }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_NoteShow, core::Args(fields, 1), true,
                                             core::Value(shown));
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"guildnote"},
                                        [this](const core::Value&, const core::Value&) { Rebuild(); });
  Rebuild();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIGuestbook::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void UIGuestbook::Rebuild() {
  std::vector<Record> notes;
  getApp()
      .manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("guildnote")
      ->forEach([&](const core::Value&, const core::Value& row) {
        if (row.isHost() && numberField(row, "guildId") == guildId_) notes.push_back(row.hostRef());
      });
  // Oldest first; notes of one second keep the order of their ids.
  std::sort(notes.begin(), notes.end(), [](const Record& a, const Record& b) {
    const double ta = numberField(a, "time"), tb = numberField(b, "time");
    return ta != tb ? ta < tb : numberField(a, "dataId") < numberField(b, "dataId");
  });
  std::vector<double> times;
  for (const Record& n : notes) times.push_back(numberField(n, "time"));
  // timeLines answers by position, so the times must be taken after the sort for lines[i] to
  // belong to notes[i].
  const std::vector<bool> lines = timeLines(times);
  entries_.clear();
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The own flag says that the note's noteGuildId is this book's guild, not that the player
    // wrote it.
    entries_.push_back({core::Value(notes[i]), lines[i], numberField(notes[i], "noteGuildId") == guildId_, {}});
    rows.emplace_back(notes[i]);
  }
  if (!list_) return;
  // entries_ must be filled before this call, since the row callbacks read it by index.
  app::TableViewUtil::UpdateData(*list_, rows);
  float total = 0;
  // Measures the entries that have no size yet, so total covers every note and not only the rows
  // in sight.
  for (Entry& e : entries_) {
    if (!e.size) e.size = UIGuestbookNode::CalculateCellSize(textField(e.note, "note"), e.timeLine);
    total += e.size->height;
  }
  // The newest notes in view; rows that all fit stay at the top.
  if (total > kListHeight) list_->scrollToBottom(kScrollTime, true);
}

void UIGuestbook::Send() {
  if (!box_ || box_->getText().empty()) return;
  const core::Value fields[] = {core::Value(listbits::playerId(getApp())), core::Value(guildId_),
                                core::Value(box_->getText())};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            // An error keeps the text; nothing is shown.
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            // Success is a reply whose error is present and empty.
                                            // With no error value, or with text in it, the typed
                                            // note stays in the box and can be sent again.
                                            if (!error || !error->empty()) return;
                                            if (box_) box_->setText("");
                                            Rebuild();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_NoteWrite, core::Args(fields, 3), true,
                                             core::Value(reply));
}

void UIGuestbook::tapRow(const core::Value& note, const UIGuestbookNode& row) {
  core::Ref<app::ViewBase> hint = getApp().createView(kHintView, core::Args(&note, 1));
  if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
    h->ShowHint(row.GetHintPos(), row.own() ? app::HintBase::LEFT : app::HintBase::RIGHT);
}

// ---- note popup

bool HintGuestBook::canDelete() const {
  // The right to delete hangs on the guild whose book holds the note, not on noteGuildId, so a
  // member with the Note authority may also delete visitors' notes. The member record is read anew
  // on each call, and without one the answer is no.
  AllianceManager& alliances = *const_cast<HintGuestBook&>(*this).getApp().manager<AllianceManager>();
  Record own = alliances.ownMember();
  return own && numberField(own, "guildId") == numberField(note_, "guildId") &&
         alliances.HaveAuthority(core::Value(own), AllianceManager::Authority::Note);
}

void HintGuestBook::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Set before canDelete() is called below, which reads the note's guildId.
  note_ = core::arg(args, 0);
  show(bound(*this, "btnViewInfo"), true);
  app::nodebits::onTap(bound(*this, "btnViewInfo"),
                       [] { app::toasts().show(app::Localization::GetDescText(kNotYet), false); });
  show(bound(*this, "btnDelete"), canDelete());
  app::nodebits::onTap(bound(*this, "btnDelete"), [this] { tapDelete(); });
}

void HintGuestBook::tapDelete() {
  // Asked again, because the player's guild or authority may have changed since the button was
  // shown.
  if (!canDelete()) return;
  const core::Value fields[] = {recordField(note_, "dataId")};
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            const std::optional<std::string> error = listbits::replyError(a);
                                            if (!error || !error->empty()) return;
                                            // Only the hint is closed here; UIGuestbook redraws
                                            // its list when the "guildnote" data changes.
                                            HideHint();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_NoteDelete, core::Args(fields, 1), true,
                                             core::Value(reply));
}

void registerUIGuestbook() {
  app::registerView<UIGuestbook>(UIGuestbook::kViewName);
  app::registerView<UIGuestbookNode>(UIGuestbookNode::kViewName);
  app::registerView<HintGuestBook>(HintGuestBook::kViewName);
}

}  // namespace alliance
