/*
 * Fills and opens a modal dialog. onCreate swaps the layout's text placeholder for a rich text in
 * a scroll area, records the layout's geometry, fills the view through showAlert and then opens it
 * as a popup. A later ShowAlert passes through the same showAlert, so text, buttons and skip row
 * are set in one place. Button clicks go through closeThen, which closes the view before it calls
 * back. The skip flags sit in one process-wide list, read while a dialog is being filled and
 * flipped by a tap on its skip row.
 */
#include "app/views/base/alertview.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace app {

namespace {

// Tags compare as values (1 is not "1"); a list, since any value may be one.
std::vector<std::pair<core::Value, bool>>& skipTags() {
  static std::vector<std::pair<core::Value, bool>> tags;
  return tags;
}

// The pointer leads into the vector, so it holds only until the next emplace_back or clear. Null
// means the tag was never flipped, which isSkipTicked treats as not ticked.
std::pair<core::Value, bool>* findSkip(const core::Value& tag) {
  auto& tags = skipTags();
  auto it = std::find_if(tags.begin(), tags.end(), [&](const auto& e) { return e.first == tag; });
  return it == tags.end() ? nullptr : &*it;
}

using nodebits::boundAs;
using nodebits::show;

void setTitle(ViewBase& view, std::string_view name, const std::optional<std::string>& title) {
  if (!title) return;
  if (auto* t = boundAs<engine::ui::Text>(view, name)) t->setString(*title);
}

}  // namespace

std::string UIAlert::textFrom(const core::Value& v) {
  if (v.isText()) return std::string(v.asText());
  return v.isNil() ? std::string() : core::toDisplayText(v);
}

// The returned function holds its own reference to the callable, so the callable lives as long as
// a button handler keeps the callback. What the call returns is dropped.
UIAlert::Callback UIAlert::callbackFrom(const core::Value& v) {
  if (!v.isCallable()) return {};
  core::Ref<core::Callable> f = v.callableRef();
  return [f] { f->call({}); };
}

// No title and an empty title differ: nullopt makes setTitle leave the button's text alone, while
// "" blanks it.
std::optional<std::string> UIAlert::titleFrom(const core::Value& v) {
  if (v.isNil()) return std::nullopt;
  return textFrom(v);
}

engine::Node* UIAlert::nodeFrom(const core::Value& v) {
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}

bool UIAlert::isSkipTicked(const core::Value& tag) {
  auto* e = findSkip(tag);
  return e && e->second;
}

void UIAlert::ResetSkipTags() { skipTags().clear(); }

void UIAlert::flipSkip(const core::Value& tag) {
  auto* e = findSkip(tag);
  if (!e) {
    // A new tag starts as false and is flipped below, so the first tap ticks it. The entry is
    // fetched again through back() because findSkip gave null.
    skipTags().emplace_back(tag, false);
    e = &skipTags().back();
  }
  e->second = !e->second;
  show(*this, "imgSkipTag", e->second);
}

// With first = 1, as onCreate passes, the text is argument 1 and the skip tag argument 7; with
// first = 0, as ShowAlert's binding passes, they are 0 and 6.
UIAlert::Content UIAlert::contentFromArgs(core::Args args, std::size_t first) {
  Content c;
  c.text = textFrom(core::arg(args, first));
  c.confirm = callbackFrom(core::arg(args, first + 1));
  c.cancel = callbackFrom(core::arg(args, first + 2));
  c.confirmTitle = titleFrom(core::arg(args, first + 3));
  c.cancelTitle = titleFrom(core::arg(args, first + 4));
  const core::Value& one = core::arg(args, first + 5);
  c.hideCancel = one.isBool() && one.asBool();
  c.skipTag = core::arg(args, first + 6);
  return c;
}

void UIAlert::setDesc(const std::string& text) {
  if (!desc_) return;
  // Alert texts carry markup (coloured names and the like).
  desc_->setString(text, true);
  // The layout must run before the loop below, which measures the pieces it produces.
  desc_->formatText();
  // The width the pieces take, so a short text can be centred.
  float minX = 0, maxX = 0;
  bool any = false;
  for (const auto& piece : desc_->getInnerRenderer()->getChildren()) {
    const engine::Rect box = piece->getBoundingBox();
    if (box.size.width <= 0) continue;
    minX = any ? std::min(minX, box.minX()) : box.minX();
    maxX = any ? std::max(maxX, box.maxX()) : box.maxX();
    any = true;
  }
  // Half of the unused width becomes the text's x: pieces spanning 0 to 200 in a maximum width of
  // 500 start at 150. Without any visible piece the width is 0.
  const float width = any ? maxX - minX : 0;
  fitPanel((maxWidth_ - width) / 2);
}

void UIAlert::fitPanel(float textX) {
  if (!textArea_) return;
  const float textHeight = desc_->getContentSize().height;
  const float screen = engine::Director::instance().getVisibleSize().height;
  // The tallest text area the screen allows, never less than room_, which also keeps the clamp's
  // bounds in order. With a screen of 720, a panel of 400 and a room of 150 it is 720 - 32 - 250 =
  // 438.
  const float most = std::max(room_, screen - 2 * kScreenMargin - (panelSize_.height - room_));
  float shown = std::clamp(textHeight, room_, most);
  // A scrolling text shows whole lines.
  if (const int lines = desc_->getLineCount(); textHeight > shown && lines > 0) {
    const float line = textHeight / static_cast<float>(lines);
    // With lines of 30, a limit of 438 holds 14.6 of them, so 420 is shown. The layout's room
    // stays the lower bound even if it is no whole number of lines.
    shown = std::max(room_, std::floor(shown / line) * line);
  }
  // The dialog grows about its centre: the text's top goes up by half, the
  // rows below it down by half.
  const float grow = shown - room_;
  if (panel_) {
    panel_->setContentSize({panelSize_.width, panelSize_.height + grow});
    panel_->setPosition(panelAt_.x, panelAt_.y - grow / 2);
  }
  if (descArea_) descArea_->setPosition(descAreaAt_.x, descAreaAt_.y + grow / 2);
  // These positions start from the ones recorded in onCreate, not from the current ones, so
  // repeated refills do not add up and a shorter text brings the dialog back to its layout size.
  for (const auto& [node, at] : below_) node->setPosition(at.x, at.y - grow / 2);
  textArea_->setContentSize({maxWidth_, shown});
  textArea_->setPosition(textTopLeft_.x, textTopLeft_.y - shown);
  // The inner container is never shorter than the area. The text hangs from its top-left corner,
  // so placing it at the inner height puts its first line at the top.
  const float inner = std::max(textHeight, shown);
  textArea_->setInnerContainerSize({maxWidth_, inner});
  desc_->setPosition(textX, inner);
  textArea_->jumpToTop();
  textArea_->setTouchEnabled(textHeight > shown);
}

void UIAlert::clearHandlers() {
  for (const char* name : {"btAlertSure", "btSure", "btCancel"})
    if (auto* b = boundAs<engine::ui::Button>(*this, name)) b->addClickEventListener({});
}

// Closing comes first, so a callback that opens another dialog does so after this one has been
// closed. With skipClose_ set the view stays open and its buttons can be clicked again.
void UIAlert::closeThen(const Callback& fn) {
  if (!skipClose_) doClose();
  if (fn) core::guarded(fn);
}

// Returns false when a ticked skip tag answered for the player: confirm has then run, and the
// caller must not open the view. A title that is absent leaves the button's present text, also on
// a refill.
bool UIAlert::showAlert(const Content& content, bool refill) {
  setDesc(content.text);
  // Handlers hold the view weakly by pointer: the buttons are its own
  // nodes, so they never outlive it.
  UIAlert* self = this;
  if (content.hideCancel) {
    show(*this, "nodeAlert", true);
    show(*this, "nodeConfirm", false);
    if (auto* b = boundAs<engine::ui::Button>(*this, "btAlertSure"))
      b->addClickEventListener([self, fn = content.confirm](engine::ui::Widget*) { self->closeThen(fn); });
    setTitle(*this, "btAlertSureTitle", content.confirmTitle);
  } else {
    show(*this, "nodeConfirm", true);
    show(*this, "nodeAlert", false);
    if (auto* b = boundAs<engine::ui::Button>(*this, "btCancel"))
      b->addClickEventListener([self, fn = content.cancel](engine::ui::Widget*) { self->closeThen(fn); });
    if (auto* b = boundAs<engine::ui::Button>(*this, "btSure"))
      b->addClickEventListener([self, fn = content.confirm](engine::ui::Widget*) { self->closeThen(fn); });
    setTitle(*this, "btSureTitle", content.confirmTitle);
    setTitle(*this, "btCancelTitle", content.cancelTitle);
  }
  if (!content.skipTag.isNil()) {
    if (isSkipTicked(content.skipTag)) {
      if (refill) {
        // The open alert is answered already: left with live buttons it
        // would run the same confirmation a second time.
        clearHandlers();
        if (!skipClose_) doClose();
      }
      if (content.confirm) core::guarded(content.confirm);
      return false;
    }
    show(*this, "ndSkipTag", true);
    // The tick starts hidden because a ticked tag has already returned above.
    show(*this, "imgSkipTag", false);
    if (auto* row = boundAs<engine::ui::Widget>(*this, "lySkipTag")) {
      row->setTouchEnabled(true);
      row->addClickEventListener([self, tag = content.skipTag](engine::ui::Widget*) { self->flipSkip(tag); });
    }
  } else {
    show(*this, "ndSkipTag", false);
  }
  return true;
}

bool UIAlert::ShowAlert(const Content& content) {
  if (!hasShowAlert()) core::raise("UIAlert: ShowAlert needs an alert made with a reuse tag");
  return showAlert(content, true);
}

void UIAlert::doClose() {
  // A view without a parent was never opened or is already closed, so a second close does nothing.
  if (!getParent()) return;
  SecondaryView::CloseSecondaryView(getParent(), this);
}

void UIAlert::onCreate(core::Args args) {
  ViewUtil::BindComponent(*this);
  // The layout holds a placeholder for the description; its width is the
  // maximum line width.
  engine::Node* holder = ViewUtil::BoundNode(*this, "alertDesc");
  if (!holder || !holder->getParent()) core::raise("UIAlert: the layout has no alertDesc");
  maxWidth_ = holder->getContentSize().width;
  room_ = holder->getContentSize().height;
  const engine::Vec2 anchor = holder->getAnchorPoint();
  // Turns the placeholder's anchored position into its top-left corner. At (100, 50) with size 400
  // x 100 and anchor (0.5, 0.5), the corner is (-100, 100).
  textTopLeft_ = {holder->getPosition().x - anchor.x * maxWidth_, holder->getPosition().y + (1 - anchor.y) * room_};
  descArea_ = holder->getParent();
  descAreaAt_ = descArea_->getPosition();
  if ((panel_ = findChild("bg"))) {
    panelSize_ = panel_->getContentSize();
    panelAt_ = panel_->getPosition();
  }
  // Recorded before the first showAlert, since fitPanel moves these nodes. Ones the layout lacks
  // are left out.
  for (const char* name : {"ndSkipTag", "nodeAlert", "nodeConfirm"})
    if (engine::Node* n = ViewUtil::BoundNode(*this, name)) below_.emplace_back(n, n->getPosition());
  // The text's top-left corner stays where the placeholder's was; the area
  // clips it when it scrolls.
  auto area = engine::ui::ScrollView::create();
  area->setDirection(engine::ui::ScrollView::Direction::Vertical);
  area->setAnchorPoint({0, 0});
  area->setContentSize({maxWidth_, room_});
  area->setPosition(textTopLeft_.x, textTopLeft_.y - room_);
  auto rich = RichText::create("", maxWidth_, engine::Color3B{255, 255, 255}, 255, std::nullopt, kDescFontSize);
  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize({maxWidth_, 0});
  rich->setAnchorPoint({0, 1});
  rich->setName(holder->getName());
  area->addChild(rich);
  descArea_->addChild(area, holder->getLocalZOrder());
  // The placeholder goes last: its name, parent and z-order are read above and may not be
  // reachable once it is removed.
  holder->removeFromParent();
  // Plain pointers to nodes that the view's tree keeps alive. They must be set before showAlert,
  // because setDesc and fitPanel return early while they are null.
  textArea_ = area.get();
  desc_ = rich.get();
  // Points the bound field at the new text, so a lookup of "alertDesc" no longer gives the removed
  // placeholder.
  ViewUtil::SetBoundField(*this, "alertDesc", core::Value(core::Ref<engine::Node>(rich)));

  const Content content = contentFromArgs(args, 1);
  if (!showAlert(content, false)) {
    skipped_ = true;
    return;
  }
  // Stored only for an alert that was not skipped, so a skipped one has no reuse tag and refuses
  // ShowAlert.
  repTag_ = core::arg(args, 8);
  const core::Value& parent = core::arg(args, 0);
  engine::Node* parentNode = nodeFrom(parent);
  // A missing parent is logged, not raised: the view exists but stays unopened, and wasSkipped()
  // is still false.
  if (!parentNode) {
    core::printError("UIAlert: no parent node to open on (got %s)", parent.kindName());
    return;
  }
  SecondaryView::OpenSecondaryView(parentNode, core::Ref<engine::Node>(this), SecondaryView::kDefaultOpacity, kZOrder);
}

void registerUIAlert() { registerView<UIAlert>(UIAlert::kViewName); }

}  // namespace app
