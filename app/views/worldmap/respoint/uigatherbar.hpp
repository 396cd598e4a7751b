#pragma once
// The gather bar over a resource point's title ("worldmap.ui.uigatherbar",
// arguments: building template id, the title view): it follows the point's
// occupation and its "respoint" record, and in every state keeps the title
// fully visible and itself fully transparent. Redrawn at creation and on
// every change of "building" or "respoint".

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIGatherBar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uigatherbar";
  static inline const app::ViewClass<UIGatherBar> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_hanging"}};

  UIGatherBar(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIGatherBar"; }

  void onUpdate();
  double buildId() const { return buildId_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double buildId_ = 0;
  core::Ref<engine::Node> uiTitle_;
};

void registerUIGatherBar();

}  // namespace worldmap
