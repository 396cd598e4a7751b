#pragma once
// Ids of the local notifications. Only their distinctness matters; data that
// names a notification by text finds its id in notifyTagTable().

#include <optional>
#include <string_view>

#include "core/table.hpp"

namespace app {

// X(name) for every id, in a fixed order; the ids count up from 1 in it.
#define APP_NOTIFY_TAGS(X)             \
  X(PLAYERDATA_CHANGE)                 \
  X(BINDING_SUCCESS)                   \
  X(COMBAT_REAL_START)                 \
  X(COMBAT_END)                        \
  X(EDITOR_MAPTILE_SELECT_CHANGE)      \
  X(EDITOR_BUFF_EFFECTDATA_CHANGE)     \
  X(EDITOR_BUFF_EFFECTLIST_CHANGE)     \
  X(EDITOR_BUFF_EFFECT_SELECT_CHANGE)  \
  X(EDITOR_BUFF_TRIGGERDATA_CHANGE)    \
  X(EDITOR_BUFF_TRIGGERLIST_CHANGE)    \
  X(EDITOR_BUFF_TRIGGER_SELECT_CHANGE) \
  X(EDITOR_HERO_DATA_CHANGE)           \
  X(EDITOR_HERO_LIST_CHANGE)           \
  X(EDITOR_HERO_SELECT_CHANGE)         \
  X(EDITOR_MAPDATA_UPDATE)             \
  X(EDITOR_MAPLIST_UPDATE)             \
  X(EDITOR_MAPSELECT_UPDATE)           \
  X(EDITOR_MAPTILE_PROPERTY_CHANGE)    \
  X(EDITOR_PROJECTILE_DATA_CHANGE)     \
  X(EDITOR_PROJECTILE_LIST_CHANGE)     \
  X(EDITOR_PROJECTILE_SELECT_CHANGE)   \
  X(EDITOR_SIMULATOR_CONFIG_CHANGE)    \
  X(EDITOR_SKILL_DATA_CHANGE)          \
  X(EDITOR_SKILL_LIST_CHANGE)          \
  X(EDITOR_SKILL_SELECT_CHANGE)        \
  X(EDITOR_SOLDIER_DATA_CHANGE)        \
  X(EDITOR_SOLDIER_LIST_CHANGE)        \
  X(EDITOR_SOLDIER_SELECT_CHANGE)      \
  X(EDITOR_SPELL_DATA_CHANGE)          \
  X(EDITOR_SPELL_LIST_CHANGE)          \
  X(EDITOR_SPELL_SELECT_CHANGE)        \
  X(EDITOR_TEAM_DATA_CHANGE)           \
  X(EDITOR_TEAM_LIST_CHANGE)           \
  X(EDITOR_TEAM_POS_SELECT_CHANGE)     \
  X(EDITOR_TEAM_SELECT_CHANGE)

struct NOTIFY_TAG {
 private:
  enum Ordinal : int {
    kNone,
#define APP_NOTIFY_ORDINAL(name) k_##name,
    APP_NOTIFY_TAGS(APP_NOTIFY_ORDINAL)
#undef APP_NOTIFY_ORDINAL
  };

 public:
#define APP_NOTIFY_CONSTANT(name) static constexpr int name = k_##name;
  APP_NOTIFY_TAGS(APP_NOTIFY_CONSTANT)
#undef APP_NOTIFY_CONSTANT
};

// Name -> id, for data and scripts ("PLAYERDATA_CHANGE" -> 1). Built once.
const core::Table& notifyTagTable();
// The id of a name; nothing when no notification has that name.
std::optional<int> notifyTagId(std::string_view name);

}  // namespace app
