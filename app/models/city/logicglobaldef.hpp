#pragma once
// The city's tunables: extra queues a month card gives, and the battle
// sources with the per mille of fallen soldiers the church saves in each.

namespace city::LogicGlobalDef {

inline constexpr int Vip_WorkerAmt = 1;
inline constexpr int Vip_TrainerAmt = 1;

inline constexpr int CombatSource_Normal = 1;
inline constexpr int CombatSource_Raid = 2;
inline constexpr int CombatSource_War = 3;
inline constexpr int CombatSource_MapMonster = 4;
inline constexpr int CombatSource_WarCastellan = 5;

inline constexpr int CombatProtect_Normal = 1000;
inline constexpr int CombatProtect_RaidAtk = 800;
inline constexpr int CombatProtect_RaidDef = 500;
inline constexpr int CombatProtect_War = 700;
inline constexpr int CombatProtect_Monster = 1000;
inline constexpr int CombatProtect_WarCastellan = 400;

}  // namespace city::LogicGlobalDef
