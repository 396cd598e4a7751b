#pragma once
// The castellan challenge window "war.uiwarcitywar" (layout
// "ui/campaign_battle/nation/nation_cityinfo_citywar"), a secondary popup
// on its parent: the big city's castellan (the garrison or a player), the
// term and protection count-downs and the honour the post earns per hour,
// redrawn on every change of "warcastellan". Its challenge button checks a
// player castellan's post, opens the multi-team prepare screen against the
// holder's teams and, when the player fights, sends War_CastellanFight and
// leaves the war map's manager the fight's wait dialog.
// Creation arguments: the parent, the city id.

#include <memory>
#include <optional>

#include "app/views/war/castellankit.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarCityWar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcitywar";
  static constexpr const char* kPrepareView = "combat.uimultiprepare";
  static constexpr const char* kWaitView = "war.uinationcityinforesponse";
  // The most garrison teams that stand against one challenge.
  static constexpr std::size_t kGarrisonTeams = 3;
  static inline const app::ViewClass<UIWarCityWar> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_citywar"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityWar"; }

  void challenge();
  double cityId = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  // The prepare screen's enter action with the chosen battle teams.
  void enter(const core::Value& chosen, const core::Ref<engine::Node>& prepare);
  void close();
  engine::Node* parent_ = nullptr;
  std::optional<CastellanBlock> block_;
  bool closed_ = false;
};

void registerUIWarCityWar();

}  // namespace war
