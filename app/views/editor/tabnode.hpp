#pragma once
// One tab: a dark grey rectangle at half opacity (light grey for the current
// tab) with its name as a centred text button that selects it. The page
// bar, the map panel and the record pages use it with their own sizes.

#include <functional>
#include <string>

#include "engine/node.hpp"
#include "engine/render/draw_node.hpp"
#include "engine/ui/button.hpp"

namespace editor {

class TabNode : public engine::Node {
 public:
  // onSelect gets the tab's name when its text is tapped.
  static core::Ref<TabNode> create(std::string name, engine::Size size, float labelSize,
                                   std::function<void(const std::string&)> onSelect);
  std::string_view typeName() const override { return "TabNode"; }

  // Repaints the background: light when current, else dark.
  void Update(bool current);
  bool isLight() const { return light_; }

  std::string name;
  engine::render::DrawNode* drawNode = nullptr;
  engine::ui::Button* button = nullptr;

 private:
  TabNode() = default;
  engine::Size size_;
  bool light_ = false;
};

}  // namespace editor
