#pragma once
// A panel: a container widget with an optional background (a solid colour
// or a top-to-bottom gradient with its opacity, and/or a picture), optional
// clipping of its children to its box, and a layout type: absolute (children
// stay where they are put), vertical or horizontal (children stacked from
// the top or from the left by their linear layout parameters) or relative
// (children placed against the panel or a named sibling). Laying out
// happens at the next step after requestDoLayout (a change of size, type or
// child parameters requests it), or at once with doLayout.

#include <string>
#include <vector>

#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Layout : public Widget {
 public:
  enum class Type { Absolute, Vertical, Horizontal, Relative };
  enum class BackGroundColorType { None, Solid, Gradient };

  static core::Ref<Layout> create();
  std::string_view typeName() const override { return "Layout"; }

  void setLayoutType(Type t);
  Type getLayoutType() const { return type_; }

  void setBackGroundColorType(BackGroundColorType t);
  BackGroundColorType getBackGroundColorType() const { return colorType_; }
  void setBackGroundColor(Color3B c);
  void setBackGroundColor(Color3B start, Color3B end);
  Color3B getBackGroundColor() const { return colour_; }
  Color3B getBackGroundEndColor() const { return endColour_; }
  void setBackGroundColorOpacity(std::uint8_t o);
  std::uint8_t getBackGroundColorOpacity() const { return colourOpacity_; }
  // "" removes the picture; gives the error ("" on success).
  std::string setBackGroundImage(const std::string& image);
  const std::string& getBackGroundImageName() const;
  void setBackGroundImageScale9Enabled(bool on);
  void setBackGroundImageCapInsets(const Rect& insets);
  // Null until a picture is set.
  ImageRenderer* getBackGroundImageRenderer() const { return bgImage_.get(); }

  // Children draw only inside the panel's box, and touches outside it do
  // not reach them.
  void setClippingEnabled(bool on);
  bool isClippingEnabled() const { return clipping_; }

  void doLayout() override;
  void setLook(render::Look look) override;
  // Called by a child widget whose size changed: stacking panels lay out
  // again.
  virtual void onChildSizeChanged(Widget* child);

 protected:
  Layout();
  void onSizeChanged() override;
  // Fills out, cleared first, with the children that layout places (the
  // panel's own drawing nodes excluded).
  void layoutChildren(std::vector<Widget*>& out) const;
  bool isOwnRenderer(const Node* n) const;

 private:
  void updateBackground();
  // The background picture's renderer, made on first use.
  ImageRenderer& backGroundImage();
  void layoutLinear(bool vertical, std::vector<Widget*>& children);
  void layoutRelative(std::vector<Widget*>& children);

  Type type_ = Type::Absolute;
  BackGroundColorType colorType_ = BackGroundColorType::None;
  Color3B colour_{255, 255, 255}, endColour_{255, 255, 255};
  std::uint8_t colourOpacity_ = 255;
  bool clipping_ = false;
  core::Ref<Node> bgColour_;  // a gradient or solid fill
  core::Ref<ImageRenderer> bgImage_;
  core::Ref<render::CustomDrawNode> clipBegin_, clipEnd_;
  // doLayout's list of children, kept for its room; taken out while in use,
  // so a layout started from inside gets a list of its own.
  std::vector<Widget*> childrenScratch_;
};

}  // namespace engine::ui
