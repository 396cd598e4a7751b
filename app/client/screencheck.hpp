#pragma once
// What a player sees at once, checked on a scene's tree rather than on its
// picture: a button cut off by the screen's edge or by the list or panel it
// lies in, a text that a node drawn after it covers, and the box the engine
// draws in place of a missing file. One line a finding:
//
//   clipped tap: PATH (RECT) outside CLIP (RECT)
//   off-screen tap: PATH (RECT) outside the screen (RECT)
//   covered text: PATH (RECT) "TEXT" under PATH (RECT)
//   markup text: PATH (RECT) "TEXT"
//   oversized icon: PATH (RECT) beside PATH (RECT) "TEXT"
//   placeholder: PATH (RECT) for missing NAME
//
// PATH is the names from the scene root, "/" between them ("[2]" stands for
// a node without a name: its place among its siblings in draw order); a
// widget's own drawing (a button's picture, a text widget's label) is named
// by the widget. RECT is "x,y wxh" in design units, x,y the bottom-left
// corner. CLIP is the clipping node's name (its path when it has none).
//
// The rules:
// - taps: a visible widget that is enabled and touch enabled (what a press
//   finds) lies inside every clipping node above it (a panel that clips,
//   scroll, list, table and page views, clipping nodes) and inside the
//   screen. Along the axis a view scrolls, what lies outside it is scrolled
//   away, not cut: only the part in sight counts there, and a widget with
//   nothing in sight is not looked at. A widget that spans the whole clip
//   (or the screen) is a catcher of taps there and is never cut. A map
//   panned by dragging (engine::setPannedByDrag) scrolls both ways through
//   the screen.
// - texts: a visible text is not covered by a node drawn after it (z-order,
//   then tree order; a widget's own label, a button's caption, counts as
//   drawn with the widget, under what the widget holds, but over a plate
//   that spans its whole face), unless that node
//   is the text's ancestor or the own
//   drawing of one (a panel's background, a button's picture), or the text
//   lies on a map panned by dragging and the node does not (the HUD over
//   the map), or the text
//   or the covering node lies in a node the layout marks as meant to
//   overlap (engine/node_marks.hpp, "overlap" in docs/layout-format.md).
//   Texts drawn before a node that covers the whole screen (a popup's dim
//   layer, a full-screen page) lie on the layer below and are not looked
//   at; nor is what lies out of sight. A plain text showing a rich text's
//   tags ("<font ...>", "</font>", "<image ...>") as written is a finding:
//   its layout wants a rich text there (the binding's "@richText").
// - icons: a picture drawn into a holder the layout gives a size (a price's
//   currency icon) is not more than 1.5 times that holder's height and 2
//   times the height of a text beside it on its line (a sibling of the
//   holder whose middle lies within the picture's height, at most a line's
//   height away): the line wanted it small.
// - placeholders: no visible node in sight draws a texture that stands in
//   for a missing file (engine/assets/placeholder.hpp).

#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace client {

// The findings on root's visible tree; screen is the design screen in the
// root's world units. Taps first, then texts, then icons, then
// placeholders, each in draw order.
std::vector<std::string> checkScreen(engine::Node& root, const engine::Rect& screen);

// With GAME_SCREEN_CHECK set (and not "0"): each finding on the running
// scene as a line "screen check: FINDING" on standard output, then
// "screen check: N findings". Nothing otherwise.
void printScreenCheckIfAsked(engine::Node* running);

}  // namespace client
