#pragma once
// The base of every war-map marker: binds the marker's layout, places the
// icon and the tap area from the object's map configuration, keeps which
// marker of the map is open, offers subclasses an option ring, a tap hook,
// a visibility hook and a status panel, and survives being detached into
// its pool and re-attached for another object of the same kind.
//
// The map (a MarkerHost) drives a marker through beforeSetVisible,
// onUpdate, UpdateScale and detaching with clean-up; listeners registered
// on the marker end at each detach, so they are registered in onUpdate,
// once per shown period, behind a flag that the clean-up hook resets.
// Creation arguments: the marker-interface layer, the map, the layer under
// the markers, the text layer. The class names no layout: each subclass
// gives its own with `lyIcon`, `ndIcon` and optionally `ndNameBg`,
// `ndFlag`, `ndShowInfo`.

#include <functional>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class MarkerHost;

class UICampaignCity : public app::ViewBase {
 public:
  static constexpr const char* kIconTag = "UICampaignCity";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICampaignCity"; }

  // A tap; the war map also calls it when it opens an object's popup.
  // Gives the popup the tap opened, or nothing.
  virtual core::Value onTouch();
  virtual void onUpdate(const core::Value& cityConfig);
  virtual void UpdateScale(double scale);
  virtual void beforeSetVisible(bool visible) { (void)visible; }
  // Shows the status panel of that layout in `ndShowInfo`; nothing removes it.
  void _createStatusView(const std::optional<std::string>& showViewName);

  // The tap area computed from the icon's frame, the offsets and the name
  // plate (marker coordinates).
  struct TapArea {
    engine::Rect box;
    engine::Vec2 centre;
  };
  TapArea tapArea() const;

  MarkerHost* host() const { return uiWarMap; }
  engine::Node* markerLayer() const { return uiNode.get(); }
  engine::Node* textLayer() const { return txtNode.get(); }

  // Subclass hooks, each optional.
  std::function<core::Ref<app::ViewBase>()> optViewFunc;
  std::function<void()> clickViewFunc;
  std::function<bool()> customVisible;

  core::Value cityConfig;
  int style = 0;
  core::Ref<app::ViewBase> optView;
  bool listening = false;
  bool iconLoaded = false;
  std::optional<double> oriScale;
  core::Ref<app::ViewBase> showView;
  std::optional<std::string> showViewName;

  // By name: cityConfig, style, optView, lyIcon and the calls the map makes
  // (onUpdate, onTouch, UpdateScale, beforeSetVisible).
  CORE_BOUND_WRITABLE_MEMBERS(UICampaignCity, ViewBase)

 protected:
  void onCreate(core::Args args) override;
  // The layout's node of that name on this marker, or null.
  engine::Node* node(std::string_view name);
  // Replaces the status panel by a panel of that layout under parent at pos.
  void replaceStatusView(const std::optional<std::string>& name, engine::Node* parent, engine::Vec2 pos);
  double tmplid() const;
  engine::Vec2 configPos() const;
  engine::Vec2 anchorB() const;

  core::Ref<engine::Node> uiNode, bgNode, txtNode;
  MarkerHost* uiWarMap = nullptr;

 private:
  void layOutTapArea();
  void onCleanupBase();
  void onCloseOpt();
};

// The scale at that camera zoom of a widget that must stay readable at
// every zoom: it grows with the square root of the zoom and is 1 at
// 1 / 1.666; 1 for a zoom of 0 or less.
double readableScale(double zoom);

// A point {x, y} of a configuration record; (0, 0) when absent.
engine::Vec2 configPoint(const core::Value& record, std::string_view field);

}  // namespace campaignmap
