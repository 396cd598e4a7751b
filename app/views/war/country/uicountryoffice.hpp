#pragma once
// Tab 7 of the nation panel, "war.country.uicountryoffice" (layout
// "ui/campaign_battle/nation/nation_main_office"): the king with his hero
// and, for the king himself, his term's count-down and the appoint buttons
// of the three other offices; the election button for everyone else (two
// teams of some power needed), which takes an empty throne at once or
// fights the king's army through the several-team preparation; the apply
// button. A fought election plays back the server's battle and reopens the
// panel on this tab, where a won one is toasted once, 0.3 s after the
// first tab made. Redrawn on "warCountryServant", "warCountryServantApply",
// "warjoiner" and "team".

#include <string>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace native {
class QelNetMsg;
}

namespace war::country {

class UICountryOffice final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryoffice";
  static constexpr const char* kAppointView = "war.country.uicountryofficeappoint";
  static constexpr const char* kPrepareView = "combat.uimultiprepare";
  static constexpr const char* kClipStencil = "clipping/herohead";
  static constexpr const char* kHelp =
      "<font color='#FFA500'>国王权限：</font>\n    可以任命官职\n    可以修改国家公告\n    可以使用国战号令功能\n"
      "<font color='#FFA500'>首相权限：</font>\n    可以修改国家公告\n    可以使用国战号令功能\n"
      "<font color='#FFA500'>议员权限：</font>\n    可以使用国战号令功能";
  static constexpr float kToastDelay = 0.3f;
  static constexpr int kTab = 7;
  static inline const app::ViewClass<UICountryOffice> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_office"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryOffice"; }

  static bool IsDot();
  // The toast a won king battle leaves for the next offices tab.
  static std::string& pendingToast();
  static void Reset();

  void onUpdate();
  void tapElection();
  void tapApply();
  void tapAppoint(int slot);
  // The teams the election sends without a king (record ids).
  const std::vector<double>& electionTeams() const { return teams_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawKing();
  void drawSlot(int slot);
  void sendFight(const std::vector<double>& teamIds);
  void onFight(native::QelNetMsg* msg);
  void watchPendingToast();

  std::vector<double> teams_;
  bool electionOpen_ = false;
};

void registerUICountryOffice();

}  // namespace war::country
