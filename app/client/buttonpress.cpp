#include "app/client/buttonpress.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace client {

ButtonPress::ButtonPress(std::string name) : text_(name), name_(std::move(name)) {
  if (name_.size() > 1 && name_[0] == '@') {
    anyNode_ = true;
    name_.erase(0, 1);
  }
  if (const std::size_t open = name_.find('[');
      open != std::string::npos && open > 0 && name_.back() == ']' && name_.size() > open + 2) {
    label_ = name_.substr(open + 1, name_.size() - open - 2);
    name_.resize(open);
    return;
  }
  const std::size_t colon = name_.rfind(':');
  if (colon == std::string::npos) return;
  const std::string count = name_.substr(colon + 1);
  // Anything but a count after the colon is part of the name.
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return;
  const std::optional<int> n = core::wholeIn<int>(std::strtod(count.c_str(), nullptr), {1, 1000});
  if (!n) return;
  index_ = *n;
  name_.resize(colon);
}

void ButtonPress::frame(engine::Node* running) {
  if (done_ || !running) return;
  // A transition's doors take every touch until they are open.
  int skip = index_ - 1;
  engine::Node* target = app::TransitionUtil::current() ? nullptr
                         : label_.empty()               ? find(*running, skip)
                                                        : nearestLabelled(*running);
  const int seen = target ? matches(*running) : 0;
  if (!target || target != last_ || seen != lastSeen_) ready_ = 0;
  last_ = target;
  lastSeen_ = seen;
  if (!target || ++ready_ < kPressAfterFrames) return;
  const engine::Vec2 at = centre(*target);
  core::printInfo("client: pressing %s", text_.c_str());
  done_ = true;
  engine::Director::instance().eventDispatcher().tap(at);
}

engine::Node* ButtonPress::find(engine::Node& node, int& skip) {
  if (!node.isVisible()) return nullptr;
  if (candidate(node) && skip-- == 0) return &node;
  for (const auto& child : node.getChildren())
    if (auto* found = find(*child, skip)) return found;
  return nullptr;
}

bool ButtonPress::candidate(engine::Node& node) const {
  if (!named(node)) return false;
  if (anyNode_) return true;
  // A layout that takes taps is pressed as a button is.
  auto* w = dynamic_cast<engine::ui::Widget*>(&node);
  return w && w->isEnabled() && w->isTouchEnabled();
}

int ButtonPress::matches(engine::Node& node) const {
  if (!node.isVisible()) return 0;
  int n = candidate(node) ? 1 : 0;
  for (const auto& child : node.getChildren()) n += matches(*child);
  return n;
}

namespace {

// The shown nodes of the tree for which is holds, in tree order.
template <class F>
void collect(engine::Node& node, const F& is, std::vector<engine::Node*>& out) {
  if (!node.isVisible()) return;
  if (is(node)) out.push_back(&node);
  for (const auto& child : node.getChildren()) collect(*child, is, out);
}

}  // namespace

engine::Node* ButtonPress::nearestLabelled(engine::Node& root) const {
  std::vector<engine::Node*> found, texts;
  collect(
      root, [this](engine::Node& n) { return candidate(n); }, found);
  collect(
      root,
      [this](engine::Node& n) {
        auto* label = dynamic_cast<engine::text::Label*>(&n);
        return label && label->getString().starts_with(label_);
      },
      texts);
  engine::Node* best = nullptr;
  float bestDistance = 0;
  for (engine::Node* text : texts) {
    const engine::Size size = text->getContentSize();
    const engine::Vec2 at = text->convertToWorldSpace({size.width / 2, size.height / 2});
    for (engine::Node* match : found) {
      const engine::Vec2 d = centre(*match) - at;
      const float distance = d.x * d.x + d.y * d.y;
      if (!best || distance < bestDistance) best = match, bestDistance = distance;
    }
  }
  return best;
}

bool ButtonPress::named(const engine::Node& node) const {
  if (node.getName() == name_) return true;
  const auto bound = app::ViewUtil::BindName(node);
  return bound && *bound == name_;
}

engine::Vec2 ButtonPress::centre(const engine::Node& node) const {
  // A node of any kind may show nothing of its own (a view holding its
  // layout): the middle of what it shows.
  if (anyNode_) {
    const engine::Rect box = node.getCascadeBoundingBox();
    if (box.size.width > 0 || box.size.height > 0)
      return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  const engine::Size size = node.getContentSize();
  return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace client
