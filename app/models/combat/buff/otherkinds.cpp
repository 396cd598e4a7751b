/*
 * Hands one handler table to five family functions in turn, each registering the handlers of its
 * kinds.
 */
#include "app/models/combat/buff/otherkinds.hpp"

#include "app/models/combat/buff/kindutil.hpp"

namespace combat {

void RegisterOtherKinds(BuffHandleTable& table) {
  kinds::registerTimeKinds(table);
  kinds::registerCountKinds(table);
  kinds::registerSummonKinds(table);
  kinds::registerMoveKinds(table);
  kinds::registerReflectKinds(table);
}

}  // namespace combat
