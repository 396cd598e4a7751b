/*
 * Draws one chat line and works out its size. onCreate puts a rich text in place of the layout's
 * label and adds the flag and the icon node. The first onUpdate notes the home x of the parts
 * before it moves them; each onUpdate then sets the text, derives the cell height from it, lays
 * out the header and places the parts from those homes, mirrored for own lines. Since placing
 * starts from the homes and not from the current positions, a cell can switch sides repeatedly
 * without drifting. The static size functions use the same markup, width and font size, so a row
 * can be measured without a cell.
 */
#include "app/views/chat/uichatnode.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/image_widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace chat {
namespace {

using app::numberField;
using app::textField;
using app::nodebits::bound;
using app::nodebits::show;

constexpr engine::Size kFlagBox{80, 80};
constexpr float kFlagScale = 0.5f;
// The largest time the calendar reads; a later one shows no date.
constexpr double kLatestTime = 9007199254740992.0;

void setX(engine::Node* n, float x) { n->setPosition({x, n->getPosition().y}); }

// A label's layout text as the format, filled with the values.
void fill(engine::Node* n, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> args(values);
  app::nodebits::setFormat(n, core::Args(args.data(), args.size()));
}

// A hidden or missing label counts as 0, so the hidden country name of a guild cell takes no room
// in the header.
float widthOf(const engine::Node* n) { return n && n->isVisible() ? n->getContentSize().width : 0; }

int dateField(const core::Table& date, const char* key) { return core::wholeOr<int>(date.get(key), 0); }

alliance::Day serverDay(double t) {
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(t);
  return {dateField(*d, "year"), dateField(*d, "month"), dateField(*d, "day")};
}

}  // namespace

std::pair<std::string, std::string> lineTime(double now, double time) {
  // Written as a negated <= so that NaN, for which every such comparison is false, also ends up
  // here and gives empty texts.
  if (!(std::fabs(time) <= kLatestTime) || !(std::fabs(now) <= kLatestTime)) return {"", ""};
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(time);
  return {app::Localization::GetDescText(alliance::dayWord(now, time, serverDay)),
          alliance::clockText(dateField(*d, "hour"), dateField(*d, "min"))};
}

std::string UIChatLineNode::lineMarkup(const std::string& content) { return app::ParsePlayerText(content); }

engine::Size UIChatLineNode::textSize(const std::string& content) {
  // Width, font and size must match the rich text made in onCreate, or the measured height would
  // differ from the drawn one. formatText() comes before the bounding box is read, as it does the
  // layout.
  core::Ref<app::RichText> r =
      app::RichText::create(lineMarkup(content), NOTE_LABEL_MAX_W, {}, {}, app::Localization::GetUserFont(), FONT_SIZE);
  r->formatText();
  const std::optional<engine::Rect> box = r->getBoundingBox();
  return box ? box->size : engine::Size{0, 0};
}

// Must stay the same sum as the height in onUpdate. A text 40 high gives 79 + 40 = 119, or 142
// with the time label.
engine::Size UIChatLineNode::CalculateCellSize(const std::string& content, bool showTime) {
  return {CELL_W, BASE_CELL_H + (showTime ? TIME_LABEL_H : 0) + textSize(content).height};
}

// With a text of 100 and a header of 150 the wider one counts: 150 + 9 = 159. A text of 600 would
// give 609 and is cut to 567. The 25 of padding is not included; onUpdate adds it.
float UIChatLineNode::bubbleWidth(float textWidth, float headerWidth) {
  const float w = std::min(std::max(BUBBLE_MIN_W + textWidth, BUBBLE_MIN_W + headerWidth), BUBBLE_MAX_W);
  return std::max(w, BUBBLE_MIN_W);
}

// "labelNote" means the rich text and not the layout's label, which onCreate hides, so homes and
// mirroring apply to the text that is seen.
engine::Node* UIChatLineNode::part(std::string_view name) const {
  if (name == "labelNote") return text_;
  return bound(const_cast<UIChatLineNode&>(*this), name);
}

std::optional<float> UIChatLineNode::home(std::string_view name) const {
  for (std::size_t i = 0; i < kParts.size(); ++i)
    if (name == kParts[i]) return homes_[i];
  return std::nullopt;
}

engine::Node* UIChatLineNode::officeIcon() const { return icon_ && icon_->isVisible() ? icon_.get() : nullptr; }

void UIChatLineNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* flagHolder = bound(*this, "nodeFlag");
  if (flagHolder && !guild()) {
    core::Ref<app::ViewBase> flag = getApp().createView(alliance::UIFlag::kViewName);
    flag->setScale(kFlagScale);
    // A bare pointer: the holder the flag is added to keeps it alive. In guild cells it stays
    // null.
    flag_ = flag.get();
    flagHolder->addChild(flag);
  }
  if (engine::Node* names = bound(*this, "nodeName")) {
    icon_ = engine::Node::create();
    icon_->setName("officeIcon");
    icon_->setVisible(false);
    names->addChild(icon_);
  }
  // The text is a rich text in the place of the layout's label.
  engine::Node* label = bound(*this, "labelNote");
  core::Ref<app::RichText> r = app::RichText::create("", NOTE_LABEL_MAX_W, engine::Color3B{30, 30, 36}, {},
                                                     app::Localization::GetUserFont(), FONT_SIZE);
  text_ = r.get();
  if (label && label->getParent()) {
    r->setPosition(label->getPosition());
    // Anchored at its top left, so a longer text grows downwards from the label's position.
    r->setAnchorPoint({0, 1});
    label->getParent()->addChild(r);
    label->setVisible(false);
  } else {
    addChild(r);
  }
  // With three arguments the cell is filled at once. talkType is then 0, so a guild cell made this
  // way shows no office icon until an update passes 3.
  if (args.size() >= 3) onUpdate(args[0], core::arg(args, 1).truthy(), core::arg(args, 2).truthy());
}

// Runs once, before the first placing; a later reading would take moved positions for homes.
// Positions are turned into cell space because the parts may have different parents. In guild
// cells a part at 100 gets the home 20, and the flag gets none.
void UIChatLineNode::takeHomes() {
  homesTaken_ = true;
  const float shift = guild() ? UIChatGuildNode::FLAG_WIDTH : 0;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    if (guild() && std::string_view(kParts[i]) == "nodeFlag") continue;
    engine::Node* n = part(kParts[i]);
    if (!n || !n->getParent()) continue;
    homes_[i] = convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition())).x - shift;
  }
}

// homeX is in cell space, the node's position in its parent's. A home of 100 flips to 684 - 100 =
// 584, and under a parent starting at 30 the node is set to 554. This subtraction holds only for a
// parent that is shifted but not scaled. The anchor moves to the other side too, so the mirrored
// node ends where it would have begun.
void UIChatLineNode::place(engine::Node* n, float homeX, bool flip, bool keepAnchor) {
  if (!n || !n->getParent()) return;
  const float x = flip ? CELL_W - homeX : homeX;
  const float parentX = convertToNodeSpace(n->getParent()->convertToWorldSpace({0, 0})).x;
  if (!keepAnchor) n->setAnchorPoint({flip ? 1.0f : 0.0f, n->getAnchorPoint().y});
  setX(n, x - parentX);
}

// Sets everything that depends on the line, including what is to be hidden, so that a cell used
// before keeps nothing of its former line. The text is laid out first because the cell, the bubble
// and the position of nodePos depend on its size.
void UIChatLineNode::onUpdate(const core::Value& talk, bool showTime, bool isFlip, double talkType) {
  talk_ = talk;
  flip_ = isFlip;
  if (!homesTaken_) takeHomes();

  const std::string content = textField(talk, "content");
  text_->setString(lineMarkup(content));
  text_->formatText();
  const std::optional<engine::Rect> box = text_->getBoundingBox();
  const engine::Size textSz = box ? box->size : engine::Size{0, 0};
  const float height = BASE_CELL_H + (showTime ? TIME_LABEL_H : 0) + textSz.height;
  setContentSize({CELL_W, height});
  if (engine::Node* pos = bound(*this, "nodePos")) pos->setPosition({CELL_W / 2, BASE_POS_Y + textSz.height});

  // Flag (country cells).
  const double country = numberField(talk, "countryId");
  if (auto* flag = dynamic_cast<alliance::UIFlag*>(flag_))
    flag->onUpdate(kFlagBox, core::Value("nation/flag" + core::formatNumber(country)), {}, {});

  // Header: icon, country name, player name.
  const std::string param = textField(talk, "talkParam");
  const bool withIcon = !param.empty() && (!guild() || talkType == 3);
  if (icon_) {
    icon_->setVisible(withIcon);
    app::PortraitUtil::SetIcon(icon_.get(), withIcon ? core::Value("nation/servant" + param) : core::Value());
  }
  const float iconW = withIcon ? ICON_W : 0;
  engine::Node* tiny = bound(*this, "labelTinyName");
  engine::Node* name = bound(*this, "labelName");
  show(tiny, !guild());
  if (!guild()) {
    // Without the campaign map's manager a fixed text stands in for the country name.
    auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
    const core::Value place =
        war ? war->GetHomePlaceName(core::Value(country))
            : core::Value(app::Localization::GetDesc(campaignmap::CampaignMapMgr::kDarkLegionText));
    fill(tiny, {place});
  }
  const std::string speaker = textField(talk, "talkPlayerName");
  app::nodebits::setText(name, guild() ? app::Localization::GetDescText("{1}", speaker) : speaker);
  // Read only after both texts and the country label's visibility are set. A name of 90, a country
  // of 60 and the icon's 30 make a header of 180.
  const float tinyW = widthOf(tiny), nameW = widthOf(name);
  headerWidth_ = nameW + tinyW + iconW;
  if (!isFlip) {
    // Positions are relative to nodeName. With the widths above, the icon is centred at 15, the
    // country starts at 30 and the name at 90.
    if (icon_) icon_->setPosition({ICON_W / 2, 0});
    if (tiny) tiny->setAnchorPoint({0, 0.5f}), setX(tiny, iconW);
    if (name) name->setAnchorPoint({0, 0.5f}), setX(name, iconW + tinyW);
  } else {
    // Laid out leftwards from 0: the name ends at 0, the country at -90, and the icon is centred
    // at -90 - 60 - 15 = -165.
    if (name) name->setAnchorPoint({1, 0.5f}), setX(name, 0);
    if (tiny) tiny->setAnchorPoint({1, 0.5f}), setX(tiny, -nameW);
    if (icon_) icon_->setPosition({-nameW - tinyW - ICON_W / 2, 0});
  }

  // Mirroring.
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    if (!homes_[i]) continue;
    const std::string_view which = kParts[i];
    engine::Node* n = part(which);
    if (which == "labelNote") {
      // place() aligns the right edge of the whole text box, which can be wider than the text in
      // it. For a box of 558 and a text of 100, the own line is moved 458 further right.
      place(n, *homes_[i], isFlip);
      // The text ends at the right on an own line.
      if (isFlip) setX(n, n->getPosition().x + (n->getContentSize().width - textSz.width));
    } else {
      // The arrow keeps its anchor because it is mirrored by a negative x scale, which turns it
      // about that anchor.
      place(n, *homes_[i], isFlip, which == "imageArrow");
    }
  }

  // Bubble and arrow.
  const engine::Color3B tint = isFlip ? kOwnTint : kOtherTint;
  if (engine::Node* arrow = bound(*this, "imageArrow")) {
    arrow->setScaleX(isFlip ? -1.0f : 1.0f);
    arrow->setColor(tint);
    arrow->setLocalZOrder(-1);
  }
  if (auto* bubble = dynamic_cast<engine::ui::ImageWidget*>(bound(*this, "imageBubble"))) {
    bubble->setScale9Enabled(true);
    // A text of 100 under a header of 180 gives 189 + 25 = 214. The height follows the text alone.
    bubble->setContentSize({bubbleWidth(textSz.width, headerWidth_) + BUBBLE_PAD_W, BUBBLE_MIN_H + textSz.height});
    bubble->setColor(tint);
    // Behind the header and the text.
    bubble->setLocalZOrder(-1);
  }

  // Time.
  engine::Node* time = bound(*this, "labelTime");
  show(time, showTime);
  if (showTime && time) {
    // The day word is worked out at this update, so a line left standing past midnight keeps it
    // until it is updated again.
    const auto [day, clock] = lineTime(app::serverTime(), numberField(talk, "time"));
    fill(time, {core::Value(day), core::Value(clock)});
    // Set anew each time, since the top edge moves with the text's height.
    time->setPosition({CELL_W / 2, height - 2});
  }
}

// Gives a world-space point at the middle of the country label's left edge, or the cell's centre
// without that label. In guild cells the label is hidden but still supplies the point.
engine::Vec2 UIChatLineNode::GetHintPos() const {
  engine::Node* tiny = bound(const_cast<UIChatLineNode&>(*this), "labelTinyName");
  if (!tiny) return convertToWorldSpace({CELL_W / 2, getContentSize().height / 2});
  // Node space starts at the label's left edge, whatever its anchor.
  return tiny->convertToWorldSpace({0, tiny->getContentSize().height / 2});
}

}  // namespace chat
