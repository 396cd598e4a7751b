#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/kindutil.hpp"
namespace combat::kinds {
void registerSummonKinds(BuffHandleTable&) {}
}  // namespace combat::kinds
