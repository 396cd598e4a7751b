#pragma once
// What the tutorial's content (delayed triggers, quest go-to lists)
// requires by path and reads by name: the main bar's country check
// ("app.views.worldmap.ui.uimain"), the battle rules
// ("app.models.combat.combatenum"), the guide files' shared tests
// ("app.models.guide.guidefilters"), the liveness chest page's dot
// ("app.views.liveness.uilivenessbonus") and the LogicGlobalDef values.

namespace guide {

void defineGuideDataModules();

// The tunables of the delayed war triggers.
inline constexpr double War_Upgradebuild_CostSilver = 5000;
inline constexpr double War_Citybuild_MaxColdTime = 7200;

}  // namespace guide
