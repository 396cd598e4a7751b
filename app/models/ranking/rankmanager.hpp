#pragma once
// The ranking manager ("ranking.rankmgr"): the rows the server pushes as
// "rankLevel" in answer to a ranking request. It keeps nothing itself: the
// rows live in the mirror from one request to the next clear.

#include <string_view>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace ranking {

inline constexpr const char* kRankLevel = "rankLevel";

// The rows in rank order (rows of one rank keep no order among
// themselves) and the player's own, if ranked.
struct RankList {
  std::vector<core::Ref<core::HostObject>> rows;
  core::Ref<core::HostObject> own;
};

// The tint of a country's dot: the country colour table from -1 to 6,
// white for any other number.
struct Rgb {
  unsigned char r = 255, g = 255, b = 255;
  bool operator==(const Rgb&) const = default;
};
Rgb countryColour(double countryId);

class RankManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "ranking.rankmgr";

  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "RankManager"; }

  // For "rankLevel": deletes its rows with the change notification paused,
  // then resumes it. Any other tag changes nothing.
  void clearCache(std::string_view tag);
  RankList GetRankLevelList();

  // By name: rankmanager_binding.cpp.
  CORE_BOUND_MEMBERS(RankManager, ManagerBase)
};

void registerRankManager();

}  // namespace ranking
