#pragma once
// The troops scene "team.uiteam" (layout "ui/troops/troops", fitted to the
// screen): four tabs over one page area. Tabs 1 to 3 show one team page,
// kept and re-pointed while the player moves among them; tab 4 shows the
// wall page. A team tab is visible while its number is at most the number
// of teams the city allows; its red dot says whether its team could take
// reserves.

#include "app/controls/component/tab.hpp"
#include "packages/mvc/viewbase.hpp"

namespace team {

class UITeamPage;
class UIWallPage;

class UITeam final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "team.uiteam";
  static inline const app::ViewClass<UITeam> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops", .AUTO_LAYOUT = true}};
  static constexpr int kTabs = 4;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITeam"; }
  void choose(int tab);
  void drawDots();
  UITeamPage* teamPage() const;
  UIWallPage* wallPage() const;
  app::Tab* tabs() const { return tab_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::Tab> tab_;
  core::Ref<app::ViewBase> teamPage_;
  core::Ref<app::ViewBase> wallPage_;
};

void registerUITeam();

}  // namespace team
