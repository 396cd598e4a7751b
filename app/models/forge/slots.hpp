#pragma once
// The forge page's rules, apart from its widgets: the state of each of the
// three slots from the records, the speed-up price of a forge and the
// price of opening the next slot. A price that the tunables cannot give
// (no entry for the slot, no minutes a unit) is none: nothing is shown and
// nothing is sent.

#include <array>
#include <optional>

#include "app/models/forge/tunables.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMgr;
}

namespace forge {

inline constexpr int kSlots = 3;

enum class SlotState { Forging = 1, Idle = 2, Completed = 3, Locked = 4 };

struct Slot {
  SlotState state = SlotState::Locked;
  core::Value piece;   // the "equip" record in the slot, forging or completed
  double endTime = 0;  // its forgeEndtime
};

// Slots 1..3 (index 0..2) as the "player" and "equip" records say at now.
std::array<Slot, kSlots> slotStates(const playerdata::PlayerDataMgr& data, double now);

struct SpeedUpPrice {
  bool free = false;
  std::optional<double> gold;  // when not free; none when no price can be given
};
SpeedUpPrice speedUpPrice(double remaining, const Tunables& t);

// The price of the next slot (forgepos + 1), which every locked slot shows.
std::optional<double> slotOpenPrice(const Tunables& t, double forgepos);

}  // namespace forge
