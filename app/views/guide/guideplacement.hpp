#pragma once
// The placement the tutorial's overlays share. Positions are in the centre
// frame: origin at the screen centre, x right, y up, design units; boxes are
// {x, y, width, height} with (x, y) the lower-left corner.

#include <optional>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace guide {

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};

// A field of a step or unlock record; nothing when the record is no table.
core::Value stepField(const core::Value& record, const char* name);

// {x, y, width, height}, or none when a number is missing.
std::optional<Box> boxOf(const core::Value& v);
// {x, y}, or none.
std::optional<engine::Vec2> pairOf(const core::Value& v);
// The record's field, or a script error naming it and the view (content
// that lacks it cannot be shown).
Box requireBox(const core::Value& record, const char* field, const char* view);
engine::Vec2 requirePair(const core::Value& record, const char* field, const char* view);

// The screen in design units.
engine::Size screenSize();
// The whole screen as a box.
Box wholeScreen(engine::Size screen);

// The reference rectangle from the target's cascade box (screen
// coordinates, origin at the lower left): that box in the centre frame
// while it is smaller than the screen in both sizes, else last.
Box referenceFrom(const engine::Rect& cascade, engine::Size screen, const Box& last);

// The hole, its anchor and the touch area of a step or unlock.
struct Hole {
  engine::Vec2 anchor;  // P
  Box hole;
  Box touch;
};
Hole placeHole(const Box& reference, engine::Vec2 acPot, const Box& rect, const Box& touchArea);
// The four mask panels round the hole; a hole past the screen edge gives
// the panels beyond it no size (never a negative one).
struct MaskPanels {
  Box left, right, top, bottom;
};
MaskPanels maskPanels(const Box& hole, engine::Size screen);
// Puts imgTarget, the mask panels and touchArea of the bound layout of view
// where the hole says.
void applyHole(engine::Node& view, const Hole& hole, engine::Size screen);

enum class Direction { None, Up, Down, Left, Right };
Direction directionOf(const core::Value& v);
// Where the hand stands on the hole's side, its rotation, and the bob
// target's offset in the screen frame; none for no direction.
struct HandPose {
  engine::Vec2 position;
  float rotation = 0;
  engine::Vec2 bob;
};
std::optional<HandPose> handPose(Direction direction, const Box& hole);

// The layout root sized to the screen, laid out again and placed with its
// origin at the screen centre.
void fitRoot(engine::Node& root, engine::Size screen);

// The hand's bob from where it stands: to p + offset in 0.5 s, hold 10/60 s,
// back in 0.5 s, hold 10/60 s, 99,999,999 times; its earlier actions stop.
void startBob(engine::Node& hand, engine::Vec2 offset);
// The looping halo skeleton on parent at point (parent's own frame).
void addHalo(engine::Node& parent, engine::Vec2 at);

// Guide_Complete with the step's value unchanged (true travels as 1).
void sendGuideComplete(const core::Value& value);

inline constexpr float kFadeSeconds = 6.0f / 60;
inline constexpr float kBobDistance = 18;
inline constexpr const char* kHaloPath = "skeleton/ui/guidehalo";
inline constexpr const char* kBackgroundLayout = "ui/guild/guild_background";

}  // namespace guide
