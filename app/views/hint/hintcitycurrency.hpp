#pragma once
// The city-resource breakdown of one resource (coin, wood, stone, iron or
// crystal): held and storage, output per hour in the city (buildings and
// borrowed producers), outside it (the player's resource points), from the
// country, the total, and what the vault protects.

#include <optional>

#include "app/views/base/hint/hintbase.hpp"

namespace hint {

// Output per hour of amount every period seconds, rounded down. A period
// of 0 or less (or a missing value) adds nothing.
double perHour(std::optional<double> amount, std::optional<double> period);

class HintCityCurrency final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "hint.hintcitycurrency";
  static inline const app::ViewClass<HintCityCurrency> kViewClass{{.RESOURCE_FILENAME = "ui/city/hint_city_currency"}};
  static constexpr const char* kNoCity = "暂无城市";
  static constexpr const char* kNoVault = "尚未建造";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCityCurrency"; }

 protected:
  // args: the currency number (2 to 6).
  void onHintCreate(core::Args args) override;
};

}  // namespace hint
