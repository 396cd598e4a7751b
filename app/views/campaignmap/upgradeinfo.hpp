#pragma once
// The effect lines of a war-city building at a level: line `index` (from
// 1) of the language function text "warbuildingInfo", or of
// "warbuildingMaxInfo" without a next level (falling back to the first
// when it gives nothing), its placeholders filled by the building's kind
// from the level table's rows of that level and the next. "" past the last
// line, or when neither text gives one.

#include <string>

#include "core/value.hpp"

namespace campaignmap {

std::string GetUpgradeInfo(const core::Value& buildingTmpl, double level, int index);

}  // namespace campaignmap
