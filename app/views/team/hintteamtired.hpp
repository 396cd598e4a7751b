#pragma once
// The fatigue tooltip "team.hintteamtired" (layout "ui/troops/hint_troops"):
// the seconds until the team's next fatigue point is gone, counted down
// toward its tiredTime. Argument: the team record.

#include "app/views/base/hint/hintbase.hpp"

namespace team {

// Seconds to the next point for L seconds of fatigue left and R seconds
// per point: L - (ceil(L / R) - 1) * R, 0 when none is left.
double secondsToNextPoint(double left, double perPoint);

class HintTeamTired final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "team.hintteamtired";
  static inline const app::ViewClass<HintTeamTired> kViewClass{{.RESOURCE_FILENAME = "ui/troops/hint_troops"}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintTeamTired"; }

 protected:
  void onHintCreate(core::Args args) override;
};

void registerHintTeamTired();

}  // namespace team
