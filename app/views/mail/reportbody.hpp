#pragma once
// The self-sizing of a report body, shared by the report rows and the
// battle cells: panels stacked from the bottom of the content, each grown
// by what its entries add to its layout height, and the frame grown by what
// the content then needs.

#include <functional>
#include <string_view>
#include <vector>

#include "core/table.hpp"
#include "engine/node.hpp"

namespace mail {

class ReportBody {
 public:
  // Takes the layout measures of view, once: the panels named from the top
  // down (each one's gap is its y above the next, the last one's its y) and
  // the bottom line (a y of the frame the content must not pass below).
  void measure(engine::Node& view, const std::vector<std::string_view>& panels, float bottomLine);
  bool measured() const { return measured_; }

  // Content height from the panels as they are now, the panels stacked.
  float stack();
  // Content height and stacking, then the frame grown by the overflow past
  // the bottom line.
  void fit();
  // Content height and stacking, then the frame grown by extra alone.
  void grow(float extra);

  float contentLayoutY() const { return contentY_; }
  float containerLayoutHeight() const { return containerH_; }

 private:
  struct Panel {
    engine::Node* node = nullptr;
    float gap = 0, height = 0;
  };
  void setFrame(float by);
  bool measured_ = false;
  engine::Node *content_ = nullptr, *container_ = nullptr, *bgImg_ = nullptr, *top_ = nullptr;
  float contentTop_ = 0, contentY_ = 0, containerH_ = 0, bottomLine_ = 0, contentH_ = 0;
  std::vector<Panel> panels_;
};

// The height of a node with its children, as the frame measures panels.
float boxHeight(const engine::Node& node);

// A report's entries flowed into a panel's node: maximum width (width of
// the content − x of the node) / x scale of the node, gaps 12 and 2.
float flowWidth(const engine::Node* content, const engine::Node& node);

}  // namespace mail
