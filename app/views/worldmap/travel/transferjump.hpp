#pragma once
// The jump that the transfer list and the portal share: a walk under way
// stops, Building_Transfer (destination) goes out waiting, and its reply
// puts the party where the server moved it (or enters the world map anew).
// The reply holds the ground layer weakly: once the layer is cleaned up
// (the scene changed while waiting) the reply does nothing to it.

#include <functional>
#include <memory>

namespace worldmap {

class GroundLayer;

// The layer, emptied when it is cleaned up; null when no layer was given.
using LayerSlot = std::shared_ptr<GroundLayer*>;
LayerSlot holdWeakly(GroundLayer* layer);

// Ends a walk of the layer's party, if one is under way.
void stopWalk(const LayerSlot& layer);
// Sends the jump. beforeReset runs first on the reply (the portal hides its
// hint there). With a layer the reply resets the party on it while it lives;
// without one it enters "worldmap.mapscene" through the door when
// doorWithoutLayer says so (the transfer list), else it does nothing more.
void sendTransfer(double destination, const LayerSlot& layer, std::function<void()> beforeReset = {},
                  bool doorWithoutLayer = true);

}  // namespace worldmap
