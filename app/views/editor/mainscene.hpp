#pragma once
// The editor's first scene: registers the resources of "resource.json" and
// shows the page bar.

#include "packages/mvc/viewbase.hpp"

namespace editor {

class MainScene : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.MainScene";
  static constexpr const char* kResourceFile = "resource.json";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "MainScene"; }
  void onCreate(core::Args args) override;
};

}  // namespace editor
