#pragma once
// The player's own information window ("player.uiplayerinfo"; parent): a
// popup over the parent with two tabs, the profile and the settings, each
// made anew when its tab is chosen.

#include <array>

#include "app/controls/component/tab.hpp"
#include "packages/mvc/viewbase.hpp"

namespace player {

class UIPlayerInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "player.uiplayerinfo";
  static constexpr std::array<const char*, 2> kTabViews{"player.uiplayerprofile", "player.uiplayersetting"};
  static inline const app::ViewClass<UIPlayerInfo> kViewClass{{.RESOURCE_FILENAME = "ui/playerinfo/playerinfo"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPlayerInfo"; }

  // The tab's button pressed (the chosen one does nothing).
  void pressTab(int tab);
  void close();
  // The tab view on show, or null.
  app::ViewBase* page() const { return page_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void select(int tab);

  engine::Node* parent_ = nullptr;
  core::Ref<app::Tab> tabs_;
  core::Ref<app::ViewBase> page_;
};

}  // namespace player
