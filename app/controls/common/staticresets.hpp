#pragma once
// Program-wide state kept in statics (registries, queues, caches of the
// shared layers): each owner lists here how it goes back to a fresh
// process, once, at load time; the test reset walks the list
// (tests/support/app_reset.hpp), so no fixture calls the resets by hand.

#include <string>
#include <vector>

namespace app {

using StaticReset = void (*)();

// Adds owner's reset; true, so an owner can list itself at namespace scope:
//   [[maybe_unused]] const bool kResetListed = addStaticReset("MusicUtil", &MusicUtil::Reset);
bool addStaticReset(const char* owner, StaticReset reset);
// Every listed reset, in the order they were listed.
void resetStatics();
// The owners listed, in order.
std::vector<std::string> staticResetOwners();

}  // namespace app
