/*
 * Works out slot states and prices from records, tunables and a given time, and keeps nothing
 * between calls. slotStates first places pieces by position, then judges each slot by the opened
 * count and the clock.
 */
#include "app/models/forge/slots.hpp"

#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace forge {

std::array<Slot, kSlots> slotStates(const playerdata::PlayerDataMgr& data, double now) {
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  const double opened = player ? player->member("forgepos").numberOr(0) : 0;
  std::array<core::Value, kSlots> inSlot;
  data.GetPlayerDataAll("equip")->forEach([&](const core::Value&, const core::Value& piece) {
    const double end = app::recordField(piece, "forgeEndtime").numberOr(0);
    const double pos = app::recordField(piece, "forgePos").numberOr(0);
    // Drops positions that are not whole or not in 1..3, which keeps the index below in range.
    const std::optional<int> slot = core::wholeIn<int>(pos, {1, kSlots});
    if (end > 0 && slot) inSlot[static_cast<std::size_t>(*slot - 1)] = piece;
  });
  std::array<Slot, kSlots> out;
  for (int i = 1; i <= kSlots; ++i) {
    Slot& s = out[static_cast<std::size_t>(i - 1)];
    // With forgepos 2, slot 3 keeps its default Locked, even if a piece is recorded there.
    if (i > opened) continue;
    s.piece = inSlot[static_cast<std::size_t>(i - 1)];
    if (s.piece.isNil()) {
      s.state = SlotState::Idle;
      continue;
    }
    s.endTime = app::recordField(s.piece, "forgeEndtime").numberOr(0);
    s.state = now < s.endTime ? SlotState::Forging : SlotState::Completed;
  }
  return out;
}

SpeedUpPrice speedUpPrice(double remaining, const Tunables& t) {
  if (remaining <= t.freeTime) return {true, std::nullopt};
  if (!(t.speedForgeEquip > 0)) return {false, std::nullopt};
  // By default 1000 seconds left gives 700 / 60 / 10 = 1.17, rounded up to 2.
  return {false, std::ceil((remaining - t.freeTime) / 60 / t.speedForgeEquip)};
}

std::optional<double> slotOpenPrice(const Tunables& t, double forgepos) {
  // forgepos 1 asks for slot 2, by default 200; forgepos 3 finds no entry.
  const std::optional<int> next = core::wholeIn<int>(forgepos + 1);
  if (!next) return std::nullopt;
  auto it = t.slotOpen.find(*next);
  if (it == t.slotOpen.end()) return std::nullopt;
  return it->second;
}

}  // namespace forge
