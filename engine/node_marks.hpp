#pragma once
// Marks on nodes for the tools that read a scene's tree (the screen check).
// They are kept beside the nodes, not in them: only a few nodes carry one,
// and a node's marks go when it does.

namespace engine {

class Node;

// The node and what it holds sit over (or under) their neighbours on
// purpose: a badge on a button, a dot on a tab. A layout sets it with
// "overlap": true.
void setMeantToOverlap(const Node& node, bool on);
bool isMeantToOverlap(const Node& node);

// What the node holds moves under the player's drag (a map and the layers
// that follow it): what lies beyond the screen is panned away, not cut off.
void setPannedByDrag(const Node& node, bool on);
bool isPannedByDrag(const Node& node);

namespace detail {
// The node is going: its marks with it (Node's destructor).
void forgetNodeMarks(const Node* node);
}  // namespace detail

}  // namespace engine
