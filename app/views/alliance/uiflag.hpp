#pragma once
// The flag widget ("alliance.uiflag"): three stacked layers (the colour
// layer in the flag's shape, the background, the emblem), or one image by
// path for a country's flag. Layers load at once and a layer whose image
// has not changed is left alone; what it shows is forgotten when it leaves
// the scene, so the next update draws every layer again.

#include <array>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace alliance {

class UIFlag final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiflag";
  static constexpr const char* kColourPrefix = "allnflag/flag_color_";
  static constexpr const char* kBackPrefix = "allnflag/flag_bg_";
  static constexpr const char* kEmblemPrefix = "allnflag/emblem_";
  static constexpr const char* kSkeletonFile = "/skeleton.json";
  static constexpr const char* kAnimation = "animation";
  static constexpr std::array<engine::Color3B, 7> FLAG_COLOR{
      {{82, 82, 82}, {255, 0, 0}, {0, 255, 0}, {52, 138, 255}, {0, 255, 255}, {255, 255, 0}, {255, 0, 255}}};
  static inline const app::ViewClass<UIFlag> kViewClass{{}};

  // The tint of a colour: clamped to 1..7, none or no number reads 1.
  static engine::Color3B tintOf(const core::Value& colour);
  // A skeleton emblem's folder when the emblem's folder holds one.
  static std::optional<std::string> skeletonOf(const std::string& emblemPath);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIFlag"; }

  // flag: a number, an image path or nothing; colour: a number or nothing;
  // emblem: a number, a path or nothing. The cell only places the layers.
  void onUpdate(engine::Size cell, const core::Value& flag, const core::Value& colour, const core::Value& emblem);

  engine::Node* colourLayer() const { return colour_.get(); }
  engine::Node* backLayer() const { return back_.get(); }
  engine::Node* emblemLayer() const { return emblem_.get(); }
  // How many images each layer has loaded (tests see what was redrawn).
  int loads() const { return loads_; }

  // onUpdate by name: uiflag_binding.cpp.
  CORE_BOUND_MEMBERS(UIFlag, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void forget();
  void setImage(engine::Node& layer, const std::optional<std::string>& name);

  core::Ref<engine::Node> colour_, back_, emblem_;
  // Shown so far; unset (the outer optional) until drawn.
  std::optional<core::Value> flag_, colourShown_, emblemShown_;
  int loads_ = 0;
};

void registerUIFlag();

}  // namespace alliance
