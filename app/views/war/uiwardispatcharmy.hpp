#pragma once
// The army dispatch dialog (layout "ui/campaign_battle/campaign_expedition"),
// a secondary popup over its parent: one row per team in one centred line,
// the chosen teams marched or teleported to one war city, auto-fill for
// them all. The base "war.uiwardispatcharmy" runs the checks of each button
// and hands the chosen entries to the actions its creator gives; it closes
// only by its close button. "war.uiwardispatchteam" supplies the march
// (War_MoveArmy) and teleport (War_TransArmy) requests, or their tutorial
// forms while the war tutorial runs.
//
// Creation arguments of the base: parent, city id, country id, style mask
// (nil: 0xff; bits close, auto-fill, march, teleport), the march action and
// the teleport action (callables of the list of chosen entries, or nil).

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarDispatchTeamNode;

class UIWarDispatchArmy : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwardispatcharmy";
  static constexpr const char* kLayout = "ui/campaign_battle/campaign_expedition";
  static constexpr const char* kTruceText = "休战期禁止出征";
  static constexpr const char* kGoldConfirmText = "确认花费{1}钻石传送到这个据点吗";
  static constexpr const char* kGoldConfirmTitle = "瞬 移";
  static constexpr const char* kBusyFillText = "部分部队正在城战中，无法补兵";
  static constexpr float kPriceIconScale = 0.4f;
  static constexpr int kGold = 1;     // RMB, shown as diamonds
  static constexpr int kSilver = 13;  // Silver
  static inline const app::ViewClass<UIWarDispatchArmy> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using Action = std::function<void(const std::vector<core::Value>&)>;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarDispatchArmy"; }

  void refresh();
  void onDispatch();
  void onTrans();
  void onAutoAdd();
  void close();
  // The chosen entries in list order.
  std::vector<core::Value> chosen() const;
  bool isAssemble() const;

  std::vector<core::Value> teamAry;
  std::vector<UIWarDispatchTeamNode*> rows;
  double cityId = 0, countryId = 0, style = 0xff;
  bool opened = false;  // false when a record the dialog needs was missing

 protected:
  void onCreate(core::Args args) override;
  void build(engine::Node* parent, double city, double country, double styleMask, Action dispatch, Action trans);

 private:
  double myCountry() const;
  Action dispatch_, trans_;
  engine::Node* parent_ = nullptr;
};

class UIWarDispatchTeam final : public UIWarDispatchArmy {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteam";
  static inline const app::ViewClass<UIWarDispatchTeam> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using UIWarDispatchArmy::UIWarDispatchArmy;
  std::string_view typeName() const override { return "UIWarDispatchTeam"; }

  void sendMarch(const std::vector<core::Value>& entries);
  void sendTrans(const std::vector<core::Value>& entries);

 protected:
  void onCreate(core::Args args) override;
};

// The war tutorial's dispatch "war.uiwardispatchteamguide": the base with
// close, auto-fill and dispatch (no teleport) for the player's country; a
// dispatch closes the popup and then runs the completion once.
//
// Creation arguments: parent, city id, completion (a callable of nothing).
class UIWarDispatchTeamGuide final : public UIWarDispatchArmy {
 public:
  static constexpr const char* kViewName = "war.uiwardispatchteamguide";
  static constexpr double kStyle = 7;
  static inline const app::ViewClass<UIWarDispatchTeamGuide> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using UIWarDispatchArmy::UIWarDispatchArmy;
  std::string_view typeName() const override { return "UIWarDispatchTeamGuide"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value complete_;
};

void registerUIWarDispatchArmy();

}  // namespace war
