#include "app/views/base/alertview.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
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

UIAlert::Callback UIAlert::callbackFrom(const core::Value& v) {
  if (!v.isCallable()) return {};
  core::Ref<core::Callable> f = v.callableRef();
  return [f] { f->call({}); };
}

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
    skipTags().emplace_back(tag, false);
    e = &skipTags().back();
  }
  e->second = !e->second;
  show(*this, "imgSkipTag", e->second);
}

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
  const float width = any ? maxX - minX : 0;
  desc_->setPosition((maxWidth_ - width) / 2, desc_->getPosition().y);
}

void UIAlert::clearHandlers() {
  for (const char* name : {"btAlertSure", "btSure", "btCancel"})
    if (auto* b = boundAs<engine::ui::Button>(*this, name)) b->addClickEventListener({});
}

void UIAlert::closeThen(const Callback& fn) {
  if (!skipClose_) doClose();
  if (fn) core::guarded(fn);
}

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
  auto rich = RichText::create("", maxWidth_, engine::Color3B{255, 255, 255}, 255, std::nullopt, kDescFontSize);
  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize({maxWidth_, 0});
  rich->setAnchorPoint(holder->getAnchorPoint());
  rich->setPosition(holder->getPosition());
  rich->setName(holder->getName());
  holder->getParent()->addChild(rich, holder->getLocalZOrder());
  holder->removeFromParent();
  desc_ = rich.get();
  ViewUtil::SetBoundField(*this, "alertDesc", core::Value(core::Ref<engine::Node>(rich)));

  const Content content = contentFromArgs(args, 1);
  if (!showAlert(content, false)) {
    skipped_ = true;
    return;
  }
  repTag_ = core::arg(args, 8);
  const core::Value& parent = core::arg(args, 0);
  engine::Node* parentNode = nodeFrom(parent);
  if (!parentNode) {
    core::printError("UIAlert: no parent node to open on (got %s)", parent.kindName());
    return;
  }
  SecondaryView::OpenSecondaryView(parentNode, core::Ref<engine::Node>(this), SecondaryView::kDefaultOpacity, kZOrder);
}

void registerUIAlert() { registerView<UIAlert>(UIAlert::kViewName); }

}  // namespace app
