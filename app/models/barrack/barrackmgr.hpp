#pragma once
// The soldier academy's model ("barrack.barrackmgr"): the academy items by
// item template, the academy tier that applies to the player's level, and
// whether the free draw is ready. The player's academy state is the
// "barrack" record the server pushes; this model keeps only its two tables.

#include <map>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace barrack {

class BarrackMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "barrack.barrackmgr";
  static constexpr const char* kItemFile = "config/barrack/barrackitem";
  static constexpr const char* kLevelFile = "config/barrack/barracklv/barracklevel";
  static constexpr const char* kNoTier = "can't find barrack level template";
  static constexpr const char* kNoTierAt = "can't find barrack level:%d template";
  static constexpr int kHighestLevel = 10000;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };
  BarrackMgr(app::MyApp& app, std::string key);
  BarrackMgr(app::MyApp& app, std::string key, Options options);
  void init() override;

  // The tier row of the player's level (the argument, a building level
  // callers pass, is not used); nothing, logged, without one.
  core::Value GetLvTmpl(double level = 0) const;
  bool IsCanDecompose(double tmplId) const;
  bool HaveFreeTimes() const;
  // The academy item row of that item template, or nothing.
  core::Value itemRow(double tmplId) const;

  std::string_view typeName() const override { return "BarrackMgr"; }
  // The members data may use: barrackmgr_binding.cpp.
  CORE_BOUND_MEMBERS(BarrackMgr, ManagerBase)

  std::map<double, core::Value> m_tBarrackItem;
  // Every whole level from the lowest to the highest tier level, each with
  // the row of the nearest tier at or below it.
  std::map<int, core::Value> m_tBarrackLv;
  int min = -1, max = -1;

 private:
  app::FileReader reader_;
};

void registerBarrackMgr();

}  // namespace barrack
