#pragma once
// The raid spy report "raid.uiinvestigate" (layout
// "ui/campaign_battle/battle_spy"), a secondary popup over its parent. For
// a target castle: owner and country, the spy offer with its fee, a spy
// under way or the last valid spy result with its age; for the own castle
// the same defence and plunder view from the player's own data, with the
// wall protection's state. A shown result lists the wall and turret
// levels, the defenders in battle order (the turret's three, then the
// defence teams by position) and the plunderable resources. It never
// writes a record.
// Arguments: the parent, the site id (above 10000000 the own castle).

#include <array>
#include <optional>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace raidview {

// The five raid currencies: the "player" record's field and the currency type.
struct RaidCurrency {
  const char* field;
  int type;
};
inline constexpr std::array<RaidCurrency, 5> kRaidCurrencies{
    {{"coin", 2}, {"wood", 3}, {"stone", 4}, {"iron", 5}, {"crystal", 6}}};

// What the own castle may lose of a currency: floor(held × (1000 −
// protect) / 1000) − the vault's amount, not below 0, plus the ore not yet
// collected.
double ownPlunder(double held, double protect, double vaultAmount, double uncollected);

// The age text of a spy result: "刚刚" up to 60 seconds, else "{1}前" with
// days, hours and minutes.
std::string spyAge(double seconds);

class UIInvestigate final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uiinvestigate";
  static constexpr const char* kCellLayout = "ui/campaign_battle/battle_spy_node";
  static constexpr const char* kDispatchView = "raid.uidispatch";
  static constexpr const char* kDefenceView = "raid.uiraidsetdefenceteam";
  static constexpr const char* kProtectView = "raid.uiwallprotectopen";
  static constexpr int kSoldierSlots = 5;
  static constexpr float kCellHeight = 144;
  static inline const app::ViewClass<UIInvestigate> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/battle_spy"}};
  using ViewBase::ViewBase;
  ~UIInvestigate() override;
  std::string_view typeName() const override { return "UIInvestigate"; }

  // One defender: a defence team record, or a battle team of the turret.
  struct Defender {
    core::Ref<core::HostObject> team;  // "dsArmyteam"
    core::Value turret;                // the turret's battle team
  };

  void fill();
  bool ownMode() const;
  const std::vector<Defender>& defenders() const { return defenders_; }

  double siteId = 0;
  core::Ref<engine::Node> parentNode;

 protected:
  void onCreate(core::Args args) override;

 private:
  struct Plunder {
    std::optional<double> armyId;
    double turretLv = 0, wallLv = 0;
    std::array<double, 5> amounts{};
  };
  void fillOwn();
  void fillTarget();
  void fillResult(const Plunder& p);
  Plunder ownRecord();
  void drawCell(engine::Node& cell, int idx);
  void onInvestigate();
  void onDispatch();
  void openDispatch(double targetId);
  void close();
  core::Ref<core::HostObject> target() const;
  void startAge();

  std::vector<Defender> defenders_;
  core::Ref<app::UtilTableView> list_;
  std::vector<core::Ref<engine::Node>> resRows_;
  bool ageRunning_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIInvestigate();

}  // namespace raidview
