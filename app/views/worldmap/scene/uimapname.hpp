#pragma once
// The map-name banner ("worldmap.uimapname"): the map's name at the screen
// centre, shown by the layout's own timeline, gone at its "playend".

#include "app/controls/component/timelineutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIMapName final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uimapname";
  static constexpr const char* kEndEvent = "playend";
  static constexpr int kZOrder = 2;
  static inline const app::ViewClass<UIMapName> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_name_w"}};

  UIMapName(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapName"; }

 protected:
  // (parent node, map name)
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::TimeLineUtil> timeline_;
};

void registerMapNameBanner();

}  // namespace worldmap
