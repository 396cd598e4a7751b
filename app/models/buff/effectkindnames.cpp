/*
 * Gives names to effect kind numbers from one fixed map, built on the first call and then shared
 * by reference.
 */
#include "app/models/buff/effectkindnames.hpp"

namespace buff {

const std::map<double, const char*>& effectKindNames() {
  // The numbers have gaps, for example 6, 7 and 10, so a caller must expect a kind without a name:
  // use find and test for end, as at throws for a missing key.
  static const std::map<double, const char*> names = {
      {0, "NORMAL_DAMAGE"},
      {1, "MODIFY_ATTR"},
      {2, "TRIGGER"},
      {3, "DAZE"},
      {4, "STREAK"},
      {5, "CRITICAL"},
      {8, "DMG_CORRECT"},
      {9, "DMG_BY_RANGE"},
      {11, "DISPEL"},
      {12, "DOT"},
      {13, "HOT"},
      {15, "BUFF_IMMUNE"},
      {16, "MAGIC_DAMAGE"},
      {17, "MAGIC_HEAL"},
      {18, "STOP"},
      {20, "DISABLE"},
      {22, "SP_PARAMS"},
      {24, "DMG_BY_TARGET_TEMPLATE"},
      {26, "MARK"},
      {27, "DMG_REFLECTION"},
      {29, "CONFUSE"},
      {30, "SUMMON"},
      {31, "SP_PARAMS_REF"},
      {32, "COLLIDE"},
      {34, "BUFF_GROUP_TIME"},
      {35, "TRANS"},
      {36, "REVIVE"},
      {37, "CHANGECOLD"},
      {38, "DECAY"},
      {40, "REFUSE_ACTION"},
      {41, "PLAGUE_DIFFUSE"},
      {42, "PURSUIT"},
      {43, "DEFENCESHIELD"},
      {45, "SOLDIERCOUNT"},
  };
  return names;
}

}  // namespace buff
