#pragma once
// What the own and the other player's profile draw alike: the experience
// line by the lord level table, the flag in its holder, the four lord
// attributes and the two tooltips.

#include <array>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace player {

inline constexpr const char* kAttrHint = "领主属性可对所有英雄进行加成";
inline constexpr const char* kExpHintView = "hint.hintplayerexp";

// Name, level and experience of a record with name, level and exp.
void drawLevel(app::MyApp& app, engine::Node& view, const core::Value& record);
// The flag widget in ndGuildFlag (made on first use) showing flag, colour
// and emblem; nothing without the widget's view.
void drawFlag(app::MyApp& app, engine::Node& view, const core::Value& flag, const core::Value& colour,
              const core::Value& emblem);
// attack, defence, magic, soldiers in the rows of heroAttr.
void drawAttrs(engine::Node& view, const std::array<double, 4>& values);
// The experience tooltip of record under btPlayerExpHint, the attribute
// text above btAttrSchoolHint.
void wireHints(engine::Node& view, const core::Value& record);

}  // namespace player
