#pragma once
// The title plate over a map building ("worldmap.buildingtitle"): its name
// on a plate and an emblem beside it, the emblem centred when there is no
// name, both grey while the building is not held.

#include <string>

#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class Widget;
class Text;
}  // namespace engine::ui

namespace worldmap {

class BuildingTitle final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.buildingtitle";
  static constexpr const char* kIconMask = "clipping/solider";
  static inline const app::ViewClass<BuildingTitle> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_buildingtitle"}};

  BuildingTitle(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "BuildingTitle"; }

  void SetIcon(bool show, const std::string& icon = "");
  void SetName(bool show, const std::string& name = "");
  void SetGray(bool gray);

  engine::ui::Widget* m_imageIcon = nullptr;
  engine::ui::Widget* m_imageLabel = nullptr;
  engine::ui::Text* m_labelName = nullptr;
  engine::ui::Widget* m_panelIcon = nullptr;
  engine::Vec2 iconPos;
  // The emblem shown, "" for none.
  const std::string& icon() const { return icon_; }
  bool gray() const { return gray_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void placeIcon();
  std::string icon_;
  bool gray_ = false;
};

void registerBuildingTitle();

}  // namespace worldmap
