/*
 * Draws the alliance feed: talk bubbles, system lines and time separators, with other row kinds
 * passed to their own cell views. Each listened data change runs _onUpdate, which rebuilds the
 * rows through feed::build and hands them to the list. The list asks for a height per row and
 * fills a UIBaseNode, which creates the cell for the row's type and forwards the row to it.
 * Heights come from static functions that see only the row, so what a cell draws has to agree with
 * its CalculateCellH. Posting and paging send requests, and their replies are not turned into rows
 * directly.
 */
#include "app/views/alliance/uimaincommunicate.hpp"

#include <algorithm>
#include <optional>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/views/alliance/feedrows.hpp"
#include "app/views/alliance/listbits.hpp"
#include "app/views/alliance/uifeedcells.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/base/chatinput.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_widget.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;
using app::recordField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;

constexpr engine::Color3B kOwnTint{0x6F, 0x9B, 0xD3}, kOtherTint{0xDF, 0x60, 0x60};
constexpr engine::Color3B kPinkBand{0xF5, 0x3B, 0x66}, kPinkText{0xFF, 0x8E, 0xB2};
constexpr engine::Color3B kGreenBand{0x5B, 0xA3, 0x38}, kGreenText{0x83, 0xAA, 0x67};
constexpr engine::Color3B kTalkInk{30, 30, 36};
// The bubble's top and the name row above the group's origin (the text's
// top edge), and the arrow's height beside the name.
constexpr float kBubbleTop = 43, kNameY = 22, kArrowY = 30, kNameGap = 20;

// Both the measuring in CalculateCellH and the text on screen come from here, so wrap width, font
// and size agree. If they differed, a row could be given a height that does not fit its text.
core::Ref<app::RichText> talkText(const std::string& content) {
  return app::RichText::create(app::ParsePlayerText(content), UINodeTalk::NOTE_LABEL_MAX_W, kTalkInk, {},
                               app::Localization::GetUserFont(), UINodeTalk::FONT_SIZE);
}

// The layout has to run before the box is read, or the size would not reflect the current string.
// No box counts as size 0 by 0.
engine::Size laidOut(app::RichText& r) {
  r.formatText();
  const std::optional<engine::Rect> box = r.getBoundingBox();
  return box ? box->size : engine::Size{0, 0};
}

// A hidden or missing node takes no room, so callers can add the result without checking first.
float widthOf(engine::Node* n) { return n && n->isVisible() ? n->getContentSize().width : 0; }

// Drops the sign of the layout's x, so drawBubble can put the part on either side by choosing the
// sign itself. A missing node gives 0.
float magnitudeX(engine::Node* n) { return n ? std::abs(n->getPosition().x) : 0; }

// Changes only the horizontal anchor and x; the vertical anchor and y stay as they were.
void placeX(engine::Node* n, float x, float anchorX) {
  if (!n) return;
  n->setAnchorPoint({anchorX, n->getAnchorPoint().y});
  n->setPosition({x, n->getPosition().y});
}

int dateField(const core::Table& date, const char* key) { return core::wholeOr<int>(date.get(key), 0); }

// The time must have a local date, since the table is used without a check; UINodeTime::onUpdate
// asks HasLocalDate for the row's time first. A field that is no whole number becomes 0.
Day serverDay(double t) {
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(t);
  return {dateField(*d, "year"), dateField(*d, "month"), dateField(*d, "day")};
}

}  // namespace

// ---- the wrapper cell

const char* UIBaseNode::cellView(int type) {
  switch (type) {
    case feed::TALK: return UINodeTalk::kViewName;
    case feed::RED: return UINodeRed::kViewName;
    case feed::INVEST: return UINodeInvest::kViewName;
    case feed::HELP: return UINodeHelp::kViewName;
    case feed::TIME: return UINodeTime::kViewName;
    case feed::ASSIST_DEF: return UINodeAssistDef::kViewName;
    case feed::ASSIST_RAID: return UINodeAssistRaid::kViewName;
    default: return nullptr;
  }
}

// Keep these kinds in step with cellView: a kind with a view but no case here would get a row of
// height 0.
float UIBaseNode::CalculateCellH(const core::Value& cellData) {
  switch (core::wholeOr<int>(recordField(cellData, "type"), 0)) {
    case feed::TALK: return UINodeTalk::CalculateCellH(cellData);
    case feed::TIME: return UINodeTime::CalculateCellH(cellData);
    case feed::RED:
    case feed::INVEST:
    case feed::HELP:
    case feed::ASSIST_DEF:
    case feed::ASSIST_RAID: return FeedActionCell::CalculateCellH(cellData);
    default: return 0;
  }
}

// The list reuses wrappers for different rows, so the size is set on each fill, while the inner
// view survives as long as the kind stays the same.
void UIBaseNode::onUpdate(const core::Value& cellData, const core::Value& updateFunc) {
  const int type = core::wholeOr<int>(recordField(cellData, "type"), 0);
  setContentSize({UIMainCommunicate::kListWidth, CalculateCellH(cellData)});
  // kind_ starts at 0, the same value a row without a type gets, so such a row creates nothing.
  // The kind is stored even when cellView finds no view, which leaves the wrapper empty and avoids
  // a new lookup on each refill.
  if (type != kind_) {
    removeAllChildren();
    inner_ = nullptr;
    kind_ = type;
    if (const char* name = cellView(type)) {
      // The refresh function is given only at creation; a later fill of the same kind does not
      // replace it. That works because the feed passes the same update_ to each fill.
      inner_ = getApp().createView(name, core::Args(&updateFunc, 1));
      addChild(inner_);
    }
  }
  // inner_ is held as a plain node, so the call goes by name and reaches the cell through
  // FeedCell's member table.
  if (inner_) inner_->call("onUpdate", core::Args(&cellData, 1));
}

// ---- talk line

float UINodeTalk::CalculateCellH(const core::Value& cellData) {
  const core::Value talk = recordField(cellData, "data");
  if (numberField(talk, "type") == 0) return kSystemHeight;
  core::Ref<app::RichText> r = talkText(textField(talk, "content"));
  // The bubble is 68 plus the text height and 13 more separates rows: text 40 high gives a bubble
  // of 108 in a cell of 121. A system line returned above with its fixed 50 and is never measured.
  return BUBBLE_MIN_H + kBubbleBelow + laidOut(*r).height;
}

void UINodeTalk::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  show(bound(*this, "labelTitle"), false);
  // The offsets are read once, before any drawing. drawBubble moves these same nodes, shifting the
  // name by the icon width for example, so reading them later would pick up a previous row's
  // position.
  nameX_ = magnitudeX(bound(*this, "labelName"));
  bubbleX_ = magnitudeX(bound(*this, "imgBubble"));
  arrowX_ = magnitudeX(bound(*this, "imgArrow"));
  engine::Node* holder = bound(*this, "nodeText");
  textX_ = magnitudeX(holder);
  // One text object is made empty and refilled by drawBubble, so reusing the cell does not add
  // further children.
  text_ = talkText("");
  if (holder) holder->addChild(text_);
}

void UINodeTalk::onUpdate(const core::Value& cellData) {
  const core::Value talk = recordField(cellData, "data");
  const bool system = numberField(talk, "type") == 0;
  show(bound(*this, "nodeTalk"), !system);
  show(bound(*this, "nodeSystem"), system);
  setContentSize({UIMainCommunicate::kListWidth, CalculateCellH(cellData)});
  if (system)
    drawSystem(talk);
  else
    drawBubble(talk);
}

// Own lines sit on the right and others on the left by mirroring the same offsets: with textX_ at
// 300, own text has its right edge at 300 and another player's has its left edge at -300.
void UINodeTalk::drawBubble(const core::Value& talk) {
  const bool own = numberField(talk, "talkPlayerId") == listbits::playerId(getApp());
  const float sign = own ? 1.0f : -1.0f, anchor = own ? 1.0f : 0.0f;
  text_->setHorizontalAlignment(own ? engine::text::HAlign::Right : engine::text::HAlign::Left);
  text_->setString(app::ParsePlayerText(textField(talk, "content")));
  // Measured after the new string is set, because the bubble's width and height and the group's
  // position below all depend on this size.
  const engine::Size textSize = laidOut(*text_);
  text_->setAnchorPoint({anchor, 1});
  text_->setPosition({0, 0});
  if (engine::Node* holder = bound(*this, "nodeText")) placeX(holder, sign * textX_, anchor);

  // A non-empty talkParam completes the icon's name. When it is empty the icon is hidden and its
  // width counts as 0, so the name moves into the free place.
  const std::string office = textField(talk, "talkParam");
  const float iconW = office.empty() ? 0 : kIconWidth;
  engine::Node* icon = bound(*this, "iconOffice");
  show(icon, !office.empty());
  if (!office.empty()) {
    app::PortraitUtil::IconOptions now;
    now.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("nation/servant" + office), now);
  }
  engine::Node* name = bound(*this, "labelName");
  app::nodebits::setText(name, textField(talk, "talkPlayerName"));
  const float nameW = widthOf(name);
  // The icon stands before the name on both sides.
  if (own) {
    // With nameX_ 300, a name 80 wide and an icon of 30, the own icon goes to 300 - 80 - 15 = 205.
    // On the other side the name starts at -270 and the icon goes to -285.
    placeX(name, nameX_, 1);
    if (icon) icon->setPosition({nameX_ - nameW - iconW / 2, icon->getPosition().y});
  } else {
    placeX(name, -nameX_ + iconW, 0);
    if (icon) icon->setPosition({-nameX_ + iconW / 2, icon->getPosition().y});
  }

  // The bubble fits the wider of text and name row. Text 100 wide gives 140, but a name of 80 with
  // an icon needs 40 + 30 + 80 + 20 = 170, so 170 wins. A full text line of 620 plus 40 just
  // reaches the 660 cap; a longer name row is cut to it.
  bubbleW_ = std::clamp(std::max(BUBBLE_MIN_W + textSize.width, BUBBLE_MIN_W + iconW + nameW + kNameGap), BUBBLE_MIN_W,
                        BUBBLE_MAX_W);
  const engine::Color3B tint = own ? kOwnTint : kOtherTint;
  if (auto* b = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "imgBubble"))) {
    // Nine-slice scaling is switched on so that the size set next stretches the middle of the
    // image and not its corners.
    b->setScale9Enabled(true);
    b->setContentSize({bubbleW_, BUBBLE_MIN_H + textSize.height});
    b->setAnchorPoint({anchor, 1});
    b->setPosition({sign * bubbleX_, kBubbleTop});
    b->setColor(tint);
  }
  if (engine::Node* arrow = bound(*this, "imgArrow")) {
    // The anchor is the same on both sides; the negative scale flips the arrow about that anchor,
    // so it extends to the right for own lines and to the left for others.
    arrow->setAnchorPoint({1, 1});
    arrow->setScaleX(own ? -1.0f : 1.0f);
    arrow->setPosition({sign * arrowX_, kArrowY});
    arrow->setColor(tint);
  }
  // placeX kept the old y, so the name row's height is set here for both sides at once.
  if (name) name->setPosition({name->getPosition().x, kNameY});
  if (icon) icon->setPosition({icon->getPosition().x, kNameY});
  // The text hangs down from the group's origin, so the group rises with the text height. For text
  // 40 high the origin is at 71, the bubble's top at 114 and its bottom at 6, inside the cell
  // height of 121.
  if (engine::Node* group = bound(*this, "nodeTalk"))
    group->setPosition({group->getPosition().x, BASE_POS_Y + textSize.height});
}

// Only talkType 1 is pink; each other value, a missing one included, falls to green.
void UINodeTalk::drawSystem(const core::Value& talk) {
  const bool pink = numberField(talk, "talkType") == 1;
  if (auto* band = dynamic_cast<engine::ui::Layout*>(bound(*this, "nodeSystem")))
    band->setBackGroundColor(pink ? kPinkBand : kGreenBand);
  engine::Node* label = bound(*this, "labelSystem");
  app::nodebits::setText(label, textField(talk, "content"));
  if (label) label->setColor(pink ? kPinkText : kGreenText);
}

// ---- time separator

std::pair<std::string, std::string> UINodeTime::words(double t, double now) {
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(t);
  return {dayWord(now, t, serverDay), clockText(dateField(*d, "hour"), dateField(*d, "min"))};
}

void UINodeTime::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UINodeTime::onUpdate(const core::Value& cellData) {
  setContentSize({UIMainCommunicate::kListWidth, kHeight});
  const double t = numberField(cellData, "time");
  engine::Node* label = bound(*this, "labelTime");
  // This check comes before words, which needs a date to read from.
  if (!app::SyncTimer::HasLocalDate(t)) {
    // A reused separator shows the layout's text, not the one before's time.
    if (const std::optional<std::string> layout = label ? app::ViewUtil::LocalStringOf(*label) : std::nullopt)
      app::nodebits::setText(label, *layout);
    kLog.info("a feed separator's time %s has no date", core::formatNumber(t).c_str());
    return;
  }
  // The day word is relative to the server time of this fill, so it changes only when the
  // separator is filled again.
  const auto [day, clock] = words(t, app::serverTime());
  listbits::format(label, {core::Value(app::Localization::GetDescText(day)), core::Value(clock)});
}

// ---- the feed

void UIMainCommunicate::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onTap(bound(*this, "btnRed"), [] { app::sceneViews().open(UIRed::kViewName); });
  app::nodebits::onTap(bound(*this, "btnLoan"),
                       [] { app::toasts().show(app::Localization::GetDescText(kLoanClosed), false); });
  app::nodebits::onTap(bound(*this, "btnHelp"), [] { app::sceneViews().open(UIHelp::kViewName); });
  box_ = app::chatinput::bind(*this, app::kFaceCount, [this] { post(); });
  app::nodebits::onClick(box_, [this] { post(); });

  const core::Value refresh(core::function([this](core::Args) {
    _onUpdate();
    return core::Value();
  }));
  // Cells ask for refreshes that may come after the feed is gone.
  update_ = core::Value(app::ViewUtil::SafeAckFunc(this, refresh.callableRef(), true));
  auto makeCell = [this]() -> core::Ref<engine::Node> { return getApp().createView(UIBaseNode::kViewName); };
  auto height = [](const core::Value& row, std::optional<float>) -> std::optional<float> {
    return UIBaseNode::CalculateCellH(row);
  };
  // The type stands before the dataId so that rows of different kinds with equal ids keep
  // different keys.
  auto key = [](const core::Value& row) {
    return core::Value(core::toDisplayText(recordField(row, "type")) + "_" +
                       core::toDisplayText(recordField(recordField(row, "data"), "dataId")));
  };
  auto fill = [this](engine::Node& cell, const core::Value& row, int) {
    if (auto* node = dynamic_cast<UIBaseNode*>(&cell)) node->onUpdate(row, update_);
  };
  list_ = app::HugeListUtil::Create(
      kListWidth, kListHeight, app::CellViewSource(makeCell), height, {}, false, key, fill, nullptr,
      [this] { loadMore(); }, true);
  app::chatinput::placeNewestLast(*this, bound(*this, "nodeTableView"), *list_,
                                  [this] { newest_.follow(*this, *list_); });

  // The id must be set before the first _onUpdate, which passes it to feed::build. It is read once
  // and kept for the life of the page.
  guildId_ = feed::ownGuildId(getApp());
  _onUpdate();
  const engine::Vec2 lo = list_->minContainerOffset(), hi = list_->maxContainerOffset();
  // Opens the list at its upper offset limit. The limits can be reversed when the rows do not fill
  // the view, hence the larger of the two.
  list_->setContentOffset({hi.x, std::max(lo.y, hi.y)}, false);
  app::ViewUtil::ListenPlayerDataChange(
      this,
      // The helps given too: a request that has all it wanted leaves.
      app::ViewUtil::PlayerDataTags{"guildred", "guildbuildinghelp", "guildborrow", "guildtalk", "guildraidinvite",
                                    "guildraiddefinvite", "guildbuildinghelpmember"},
      [this](const core::Value&, const core::Value&) { _onUpdate(); });
}

void UIMainCommunicate::_onUpdate() {
  // The talk lines are kept beside the rows because loadMore needs the id of the last one.
  feed::Feed f = feed::build(getApp(), guildId_, app::serverTime(), loadComplete_);
  m_talkDataList = std::move(f.talk);
  rows_ = std::move(f.rows);
  if (!list_) return;
  // The offset is saved before the list update and put back after it, so pushed data does not move
  // the reader. The clamp covers rows that vanished; ordering the limits first matters because
  // std::clamp requires low not above high, so limits of 140 and 0 become the range 0 to 140.
  const engine::Vec2 before = list_->getContentOffset();
  app::HugeListUtil::Update(*list_, rows_, loadComplete_);
  const engine::Vec2 lo = list_->minContainerOffset(), hi = list_->maxContainerOffset();
  list_->setContentOffset({before.x, std::clamp(before.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y))}, false);
}

void UIMainCommunicate::loadMore() {
  // Once set, the flag is never cleared, so this page sends no further request.
  if (loadComplete_) return;
  // The last talk line is taken as the oldest, so feed::build has to keep that order. With no talk
  // yet the request starts from 0.
  const double oldest = m_talkDataList.empty() ? 0 : numberField(m_talkDataList.back(), "dataId");
  const core::Value fields[] = {core::Value(oldest), core::Value(0)};
  // Bound to the page, because the reply may come after the page is gone.
  auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                            native::ReplyReader r(a);
                                            onLoaded(r);
                                            return core::Value();
                                          }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_TalkRequest, core::Args(fields, 2), true,
                                             core::Value(reply));
}

void UIMainCommunicate::onLoaded(native::ReplyReader& reply) {
  // First id, last id, lines; an unread reply is a short wave.
  reply.anyNumber();
  // Both ids are read only to move the reader on to the line count; skipping a read would take an
  // id for the count.
  reply.anyNumber();
  const double lines = reply.anyNumber();
  // A wave shorter than kWaveSize means nothing older is left. A bad reply also ends the paging,
  // so reaching the end of the list again does not repeat the request.
  if (listbits::badReply(reply) || lines < feed::kWaveSize) loadComplete_ = true;
  // Needed even when no line arrived, since loadComplete_ feeds both the rows and the list.
  _onUpdate();
}

void UIMainCommunicate::post() {
  if (!box_) return;
  const std::string text = box_->getText();
  if (text.empty()) return;
  app::sendWaiting(*this, native::MSG_TAG::Guild_TalkCreate, {core::Value(0), core::Value(text)},
                   [this](const std::string& error) {
                     // After an error the text stays in the box for another try; it is cleared
                     // only on success. The new line is not added here but shows up with the
                     // guildtalk data change.
                     if (!error.empty())
                       app::toasts().show(listbits::shown(error), false);
                     else if (box_)
                       box_->setText("");
                   });
}

// The list and the wrapper create their cells by view name, so these registrations have to run
// before the page opens.
void registerUIMainCommunicate() {
  app::registerView<UIMainCommunicate>(UIMainCommunicate::kViewName);
  app::registerView<UIBaseNode>(UIBaseNode::kViewName);
  app::registerView<UINodeTalk>(UINodeTalk::kViewName);
  app::registerView<UINodeTime>(UINodeTime::kViewName);
}

}  // namespace alliance
