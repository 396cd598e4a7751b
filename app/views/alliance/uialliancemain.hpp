#pragma once
// The own-alliance scene ("alliance.uialliancemain", layout
// "ui/alln/alln_main"): four tabs (members, feed, an empty war page,
// manage) each with a red dot, the page holder and the close button that
// returns to the root scene. The dots follow the chest, the feed and the
// join requests; while the feed is shown it is marked seen before the dots
// are drawn.

#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
}

namespace alliance {

class UIAllianceMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uialliancemain";
  static constexpr int kPages = 4;
  static constexpr const char* PAGE_VIEW[kPages] = {"alliance.uimainmember", "alliance.uimaincommunicate",
                                                    "alliance.uimainwar", "alliance.uimainmanage"};
  static inline const app::ViewClass<UIAllianceMain> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_main", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceMain"; }

  // Shows the page of the selected tab.
  void SwitchTab();
  int page() const { return page_; }
  engine::Node* pageView() const { return pageView_.get(); }
  bool dotShown(int page);

 protected:
  void onCreate(core::Args args) override;

 private:
  void updateTabDot();
  bool pageDot(int page);
  void watchShown();

  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> pageView_;
  int page_ = 0;
};

// The war page: nothing.
class UIMainWar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimainwar";
  static inline const app::ViewClass<UIMainWar> kViewClass{{}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMainWar"; }
};

void registerUIAllianceMain();

}  // namespace alliance
