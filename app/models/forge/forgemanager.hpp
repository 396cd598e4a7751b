#pragma once
// The forge manager ("item.forgemanager"): the forge tiers of
// "config/equipforge/equipforge" (a tier's number is its place in that
// list), the smithy level as the city reports it, the hourly rate-up
// windows that level selects, and what a smithy level brings to forging.
// The tier list is read once; rate-up groups ("config/equipforgeitem/<id>")
// and daytime tables ("config/equipforgedrop/<key>") on first use, kept by
// id. Dates and hours are the server's (SyncTimer). It keeps no player
// state.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/forge/tunables.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

namespace forge {

class ForgeManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "item.forgemanager";
  static constexpr const char* kTierFile = "config/equipforge/equipforge";
  static constexpr const char* kGroupFolder = "config/equipforgeitem/";
  static constexpr const char* kDaytimeFolder = "config/equipforgedrop/";
  static constexpr int kBlacksmithFunc = 24;
  // Today and the seven days after it.
  static constexpr int kDaysScanned = 8;

  struct Options {
    app::FileReader reader;  // the game's files when empty
    Tunables tunables;
  };

  ForgeManager(app::MyApp& app, std::string key);
  ForgeManager(app::MyApp& app, std::string key, Options options);

  const Tunables& tunables() const { return tunables_; }

  // ---- tiers ----
  int GetTotal() const { return static_cast<int>(tiers_.size()); }
  // Nothing outside 1..GetTotal.
  core::Value GetForgeTemplate(int tier) const;
  // Icon "item/<icon>", name and quality colour of the tier; each may be null.
  void SetForgeInfo(int tier, engine::Node* icon, engine::ui::Text* name, engine::Node* quality);
  // The level of the city's smithy; 0 without a city or a smithy.
  int GetCurSmithLevel();
  bool CheckAvailable(int tier);
  int GetSmithLevel(int tier) const;

  // ---- rate-up windows ----
  // The group's week entry for weekday 1 (Sunday) .. 7, or nothing.
  core::Value GetUpWeekTemplate(int groupId, int weekday);
  // The daytime table's windows, or nothing.
  core::Value GetUpDaytimeTemplate(const core::Value& key);
  // The group that level selects: the last value at keys not above it.
  std::optional<int> groupOf(int smithLevel) const;

  struct CurrentUp {
    bool open = false;
    core::Value window;  // the open window, else the -1 placeholder (or nothing)
    double endTime = 0;  // server seconds; 0 when none is open
  };
  CurrentUp getCurrentUp();

  struct NextUp {
    double startTime = 0;
    core::Value tmpl;
  };
  // At most count windows still to open, earliest first.
  std::vector<NextUp> getNextUp(int count);

  struct UpgradeEffect {
    std::optional<int> forgeLevel;  // what reaching this level opens
    int tier = 0;                   // the highest tier whose time shrinks
    double percent = 0;
  };
  UpgradeEffect getSmithUpgradeEffect(int level) const;

  // The smithy's red dot: a smithy, then a finished forge waiting or an
  // open window.
  bool IsHaveDot();

  std::string_view typeName() const override { return "ForgeManager"; }
  // The members data may use: forgemanager_binding.cpp.
  CORE_BOUND_MEMBERS(ForgeManager, ManagerBase)

 private:
  // The day's windows of the group for a weekday.
  core::Value windowsOf(int groupId, int weekday);

  app::FileReader reader_;
  Tunables tunables_;
  std::vector<core::Value> tiers_;
  app::RecordFamily groups_;
  std::map<std::string, core::Value> daytimes_;
};

void registerForgeManager();

}  // namespace forge
