#pragma once
// The editor's first scene: registers the resources of "resource.json" and
// shows the page bar, or, when a start page is named, that page's view in
// its place (the record pages, which the bar does not offer).

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace editor {

class MainScene : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.MainScene";
  static constexpr const char* kResourceFile = "resource.json";
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "MainScene"; }
  void onCreate(core::Args args) override;
  // A page name of the page table, or "" for the page bar.
  static inline std::string startPage;
};

}  // namespace editor
