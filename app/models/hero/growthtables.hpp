#pragma once
// How heroes grow, as the six table files give it: skill positions by star,
// star rows, experience per level, skill and exclusive-skill upgrade rows
// and the experience items. Read once, in that order, when the hero model
// is made; a missing file is a packaging fault and raises naming it. Every
// lookup is one indexed access and gives the row itself (read-only) or
// nothing.

#include <map>
#include <optional>
#include <utility>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/hero/herofiles.hpp"
#include "core/table.hpp"

namespace hero {

inline constexpr const char* kSkillPosOpenFile = "config/hero/skillposopen";
inline constexpr const char* kStarUpgradeFile = "config/hero/herostarupgrade";
inline constexpr const char* kExpFile = "config/heroexp/exp";
inline constexpr const char* kSkillUpgradeFile = "config/hero/skillupgrade";
inline constexpr const char* kExSkillUpgradeFile = "config/hero/exskillupgrade";
inline constexpr const char* kAddExpFile = "config/hero/heroaddexp";

class GrowthTables {
 public:
  using Key = std::pair<double, double>;
  using Index = std::map<Key, core::Value>;

  // Reads the six files in order; raises naming the first that is missing
  // or does not read as a table.
  void load(const app::FileReader& reader);

  core::Value GetSkillPosOpenTmpl(double quality, double pos) const { return find(skillPosOpen, quality, pos); }
  core::Value GetSkillPosStarOpenTmpl(double quality, double star) const {
    return find(skillPosStarOpen, quality, star);
  }
  // At least 1; 1 for a quality without skill positions or a star beyond 0..5.
  int GetTalentLv(double quality, double star) const;
  core::Value GetStarUpgradeTmpl(double quality, double star) const { return find(starUpgrade, quality, star); }
  std::optional<double> GetMaxStar(double quality) const;
  std::optional<double> GetLevelMaxExp(double quality, double level) const;
  // The experience list's length plus 1; 0 without a list.
  int GetLevelMax(double quality) const;
  core::Value GetSkillUpgradeTmpl(double quality, double level) const { return find(skillUpgrade, quality, level); }
  core::Value GetExSkillUpgradeTmpl(double quality, double level) const { return find(exSkillUpgrade, quality, level); }

  Index skillPosOpen;
  Index skillPosStarOpen;
  std::map<double, std::map<int, int>> talentLv;  // quality -> star 0..5 -> level
  Index starUpgrade;
  std::map<double, double> starMax;
  core::Value levelTmpls;  // quality -> list of experience by level
  Index skillUpgrade;
  Index exSkillUpgrade;
  core::Ref<core::Table> heroExpAddItem = core::Table::make();

 private:
  static core::Value find(const Index& index, double a, double b);
};

}  // namespace hero
