/*
 * Stops a walk, sends the transfer request and acts on its reply, all through a slot that tells
 * whether the ground layer still lives. A null slot means no layer was ever given; a slot holding
 * null means the layer has been cleaned up. sendTransfer does not stop a walk itself, so callers
 * use stopWalk first.
 */
#include "app/views/worldmap/travel/transferjump.hpp"

#include <memory>

#include "app/controls/message/messagedelegate.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace worldmap {

LayerSlot holdWeakly(GroundLayer* layer) {
  if (!layer) return nullptr;
  auto slot = std::make_shared<GroundLayer*>(layer);
  std::weak_ptr<GroundLayer*> w = slot;
  // The handler holds the slot weakly, so it does not keep it alive once the users are done.
  layer->addHandler(engine::Node::Event::Cleanup, [w] {
    if (auto s = w.lock()) *s = nullptr;
  });
  return slot;
}

void stopWalk(const LayerSlot& layer) {
  GroundLayer* live = layer ? *layer : nullptr;
  if (!live || !live->playerMoving) return;
  if (PlayerNode* player = live->sprPlayer()) player->MoveTo({}, {});
}

void sendTransfer(double destination, const LayerSlot& layer, std::function<void()> beforeReset,
                  bool doorWithoutLayer) {
  const bool withLayer = layer != nullptr;
  LayerSlot weak = layer;
  auto reply = core::function([weak, withLayer, beforeReset, doorWithoutLayer](core::Args) {
    if (beforeReset) beforeReset();
    if (!withLayer) {
      if (doorWithoutLayer) app::TransitionUtil::TransitionScene("base.trans.transdoor", "worldmap.mapscene");
      return core::Value();
    }
    // A layer that was given but has gone ends here: the door is only for calls made without one.
    if (GroundLayer* live = *weak) live->ResetPlayerPos();
    return core::Value();
  });
  const core::Value field(destination);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_Transfer, core::Args(&field, 1), true,
                                             core::Value(reply));
}

}  // namespace worldmap
