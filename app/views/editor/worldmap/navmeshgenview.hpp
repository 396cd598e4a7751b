#pragma once
// The "other tools" page ("editor.worldmap.navmeshgenerator"): three
// buttons that run the navigation-mesh job and the table converter (with
// the plain settings, or the plain then the tw ones) inside the tap. The
// page shows nothing else; the jobs report in the log.

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace editor {
class TemplateConvertor;
namespace worldmap {
class NavMeshGenerator;
}

class NavMeshGenView : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.worldmap.navmeshgenerator";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NavMeshGenView"; }
  void onCreate(core::Args args) override;

  worldmap::NavMeshGenerator* generator = nullptr;
  TemplateConvertor* templateconvertor = nullptr;
  // The converter's settings folder, worked out once.
  std::string configPath;
};

void registerNavMeshGenView();

}  // namespace editor
