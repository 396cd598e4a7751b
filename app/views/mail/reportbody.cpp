/*
 * Sizes a report to its entries. measure records the layout once, stack places the panels from
 * those records, and fit or grow then enlarges the frame. Since each pass starts from the recorded
 * values, repeated passes do not add up.
 */
#include "app/views/mail/reportbody.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"

namespace mail {

using app::nodebits::bound;

float boxHeight(const engine::Node& node) { return app::ViewUtil::NodeBox(node).size.height; }

// Content 600 wide, node at x 20 with scale 0.5: (600 - 20) / 0.5 = 1160 in the node's own units.
// A scale of 0 counts as 1 to avoid dividing by zero.
float flowWidth(const engine::Node* content, const engine::Node& node) {
  const float width = content ? content->getContentSize().width : 0;
  const float sx = node.getScaleX() != 0 ? node.getScaleX() : 1;
  return (width - node.getPosition().x) / sx;
}

void ReportBody::measure(engine::Node& view, const std::vector<std::string_view>& panels, float bottomLine) {
  // A later call would take already moved panels for the layout.
  if (measured_) return;
  measured_ = true;
  content_ = bound(view, "mailContent");
  container_ = bound(view, "mailContainer");
  bgImg_ = bound(view, "bgImg");
  top_ = bound(view, "ndTop");
  bottomLine_ = bottomLine;
  for (std::string_view name : panels) panels_.push_back({bound(view, name), 0, 0});
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    Panel& p = panels_[i];
    if (!p.node) continue;
    // Panels at y 300, 180 and 50 get gaps 120, 130 and 50.
    const float below = i + 1 < panels_.size() && panels_[i + 1].node ? panels_[i + 1].node->getPosition().y : 0;
    p.gap = p.node->getPosition().y - below;
    p.height = boxHeight(*p.node);
  }
  if (content_) {
    contentY_ = content_->getPosition().y;
    const float topPanelY = !panels_.empty() && panels_.front().node ? panels_.front().node->getPosition().y : 0;
    contentTop_ = content_->getContentSize().height - topPanelY;
  }
  if (container_) containerH_ = container_->getContentSize().height;
}

float ReportBody::stack() {
  // The top panel counts only while shown; the ones below always do.
  float height = contentTop_;
  float y = 0;
  // From the bottom up, as each y builds on the panel below. If the lowest of those panels grew by
  // 20, the positions become 70, 200 and 320.
  for (std::size_t i = panels_.size(); i-- > 0;) {
    Panel& p = panels_[i];
    if (!p.node) continue;
    const bool counts = i != 0 || p.node->isVisible();
    if (!counts) continue;
    const float step = p.gap + (boxHeight(*p.node) - p.height);
    height += step;
    y += step;
    p.node->setPosition({p.node->getPosition().x, y});
  }
  contentH_ = height;
  if (content_) content_->setContentSize({content_->getContentSize().width, height});
  return height;
}

void ReportBody::setFrame(float by) {
  if (content_) content_->setPosition({content_->getPosition().x, contentY_ + by});
  const float h = containerH_ + by;
  if (container_) container_->setContentSize({container_->getContentSize().width, h});
  // Follows the container, so it must come after its resize.
  if (bgImg_ && container_) bgImg_->setContentSize(container_->getContentSize());
  if (top_) top_->setPosition({top_->getPosition().x, h});
}

void ReportBody::fit() {
  const float height = stack();
  const float overflow = bottomLine_ - (contentY_ - height);
  setFrame(overflow > 0 ? overflow : 0);
}

void ReportBody::grow(float extra) {
  stack();
  setFrame(extra);
}

}  // namespace mail
