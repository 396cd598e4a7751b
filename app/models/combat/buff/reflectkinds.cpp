#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/kindutil.hpp"
namespace combat::kinds {
void registerReflectKinds(BuffHandleTable&) {}
}  // namespace combat::kinds
