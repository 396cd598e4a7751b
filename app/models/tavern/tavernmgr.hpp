#pragma once
// The tavern model ("tavern.tavernmgr"): its three tables (featured lists,
// tavern level rows, tavern power rows), whether the free gold draw is
// ready, and the client's test of a draw before it is asked for: the hero
// cap, the daily crystal allowance and the price, with the player told why
// not. The server draws and keeps the "tavern" record.

#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/hero/herofiles.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace tavern {

class TavernMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "tavern.tavernmgr";
  static constexpr const char* kExhibitionFile = "config/tavern/exhibition";
  static constexpr const char* kTavernLevelFile = "config/tavern/tavernlevel";
  static constexpr const char* kTavernPowerFile = "config/home/tavernpower";
  static constexpr const char* kTooManyHeroes = "你无法获得那么那么多的英雄了";
  static constexpr const char* kNoDrawsLeft = "剩余次数不足";
  static constexpr double kMaxHero = 100;

  // Draw styles.
  static constexpr int kNormal = 1;
  static constexpr int kDaily = 2;
  static constexpr int kGold = 3;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  TavernMgr(app::MyApp& app, std::string key);
  TavernMgr(app::MyApp& app, std::string key, Options options);

  core::Value GetExhibitionTmpl(double id);
  core::Value GetTavernLvTmpl(double level);
  core::Value GetTavernPowerTmpl(double level);
  bool HaveFreeTimes();
  bool CheckTavern(int style, double amount);
  // The level of the heroes drawn at that tavern level: the row's heroLevel,
  // else 1.
  double GetHeroLv(double level);

  std::string_view typeName() const override { return "TavernMgr"; }
  // The members data may use: tavernmgr_binding.cpp.
  CORE_BOUND_MEMBERS(TavernMgr, ManagerBase)

 private:
  const core::Value& table(core::Value& cache, const char* file);
  core::Value tavernRecord() const;
  bool hasCost(double type, double param, double value, bool hint);

  app::FileReader reader_;
  core::Value exhibition_, tavernLevel_, tavernPower_;
};

// The one line that makes getManager("tavern.tavernmgr") find it.
void registerTavernMgr();

}  // namespace tavern
