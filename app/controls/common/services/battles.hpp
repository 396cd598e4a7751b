#pragma once
// Starting a battle, as the models below the battle manager ask for it (the
// world map's buildings): the battle manager gives it.

#include <vector>

#include "core/value.hpp"

namespace app {

class Battles {
 public:
  static constexpr const char* kServiceName = "battles";
  virtual ~Battles() = default;

  // Sends battle request number with its fields; reply gets the answer.
  virtual void startBattle(int number, const std::vector<core::Value>& fields, core::Value reply) = 0;
  // The building template the next battle is fought for.
  virtual void cacheBattleBuilding(core::Value buildingTmpl) = 0;
};

}  // namespace app
