#pragma once
// Two plain helpers of the hero screens: HeroStar lights a row of star
// sprites; HeroTalent drives one talent slot (icon, name, roman level) and
// its tap: nothing when locked, a text hint for a random talent, the
// talent tooltip for a skill.

#include <memory>
#include <optional>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace heroview {

class HeroStar {
 public:
  static constexpr const char* kLit = "#common/star2.png";
  static constexpr const char* kDim = "#common/star3.png";
  explicit HeroStar(std::vector<engine::Node*> stars) : m_starAry(std::move(stars)) {}
  void setStar(double n);
  // Shows stars 1 to n; nothing shows them all.
  void setMaxStar(std::optional<double> n);
  std::vector<engine::Node*> m_starAry;
};

class HeroTalent {
 public:
  static constexpr const char* kRandomKey = "随机";
  static constexpr const char* kRandomHint = "该天赋会从以下天赋中随机选择";
  static constexpr const char* kBg = "#common/talentbg.png";
  static constexpr const char* kBgLocked = "#common/talentbg_lock.png";
  static constexpr const char* kTooltip = "hint.hintherotalent";

  // The tap node defaults to the slot node. A tap after the helper has gone
  // does nothing.
  HeroTalent(app::MyApp& app, engine::Node* slot, engine::Node* tapNode = nullptr);
  // The tap listener holds this helper's address: it stays where it was made.
  HeroTalent(const HeroTalent&) = delete;
  HeroTalent& operator=(const HeroTalent&) = delete;
  // Nothing: locked; 0: random; else a skill template id.
  void setTalent(const core::Value& talentSkill, double talentLv);
  void tap();
  const core::Value& talent() const { return skill_; }

 private:
  core::Value skillTemplate(double id) const;
  app::MyApp& app_;
  engine::Node* slot_;
  engine::Node* tapNode_;
  core::Value skill_;
  double level_ = 1;
  engine::Vec2 namePos_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace heroview
