#pragma once
// QualityUtil colours nodes by meaning: a quality grade (heroes, items,
// equipment, skills, currencies; 1 to 6, white to gold), a soldier grade
// (1 to 3, green to orange) and a fatigue value (its colour, effect text and
// effect icon). A tint of a whole tree stays on its nodes (ColorUtil's
// look re-applications, under kQualityKey), so an icon that lands later is
// tinted too.
//
// Main thread only.

#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace engine::render {
class SpriteNode;
}
namespace engine::ui {
class Text;
}

namespace app::QualityUtil {

// Shared by SetQuality and SetSoliderQuality: the later of the two wins.
inline constexpr const char* kQualityKey = "QualityUtil";
inline constexpr const char* kHeroFramePrefix = "uipreparecombat/iconbg";

// Qualities and grades are numbers; any value the tables do not hold
// (none among them) gives the table's last colour.
engine::Color3B GetQualityColor(std::optional<double> quality);
engine::Color3B GetSoldierQualityColor(std::optional<double> grade);
// The first quality from 1 to 6 of exactly that colour; 1 when none is.
int GetQualityByColor(engine::Color3B colour);

engine::render::SpriteNode& SetSpriteQuality(engine::render::SpriteNode& sprite, std::optional<double> quality);
engine::ui::Text& SetTextQuality(engine::ui::Text& text, std::optional<double> quality);
// Sprites and image views take the colour as their node colour, texts as
// their text colour, other kinds keep theirs. Recursive: the whole subtree,
// now and whenever a picture lands on one of its nodes.
engine::Node& SetQuality(engine::Node& node, std::optional<double> quality, bool isRecursive = true);
engine::Node& SetSoliderQuality(engine::Node& node, std::optional<double> grade, bool isRecursive = true);

// Fatigue: a loading bar takes the band's bar colour, a text its text
// colour, other kinds are left alone.
void SetTiredColor(engine::Node& node, double fatigue);
std::string GetTiredEffect(double fatigue);
// The fatigue effect's icon id; none: no effect is shown.
std::optional<int> GetTiredIcon(double fatigue);

// A sprite shows the sheet frame kHeroFramePrefix + quality + ".png" of an
// already loaded sheet, an image view loads it as a sheet frame; any other
// kind is reported ("can't SetHeroImageQuality of <kind>").
engine::Node& SetHeroImageQuality(engine::Node& node, double quality);

// The module as data sees it: every operation above by its name; colours
// are tables {r, g, b}.
core::Value module();

}  // namespace app::QualityUtil

namespace app {
// Provides "component"/"qualityUtil" and the common view operation SetQuality.
void registerQualityUtil();
}  // namespace app
