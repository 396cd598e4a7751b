#pragma once
// The building upgrade window ("city.uihallbuilding", layout
// "ui/city/city_building"), a popup over the running scene: the building's
// photo, name and description, what its next level brings, and one of four
// blocks chosen once at opening: the running step with its count-down and
// speed-up, the costs, time and lord experience of the next level with the
// upgrade button, the condition that blocks it with a shortcut, or the
// highest-level note. Arguments: parent (the running scene), the building
// record, the build-queue slot (0 or absent: any free one).
//
// The same class holds the numbered info lines of a building at a level,
// shared with the building hint. Their wording is the language file's:
// "buildingZeroInfo", "buildingInfo" and "buildingMaxInfo" are functions of
// (building type, function id, line index); these fill their named
// placeholders from the city's level tables and the neighbouring features'
// managers (reached by key; an absent feature leaves its placeholders).

#include <optional>
#include <string>

#include "app/models/cost/costmgr.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class UIHallBuilding final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uihallbuilding";
  static inline const app::ViewClass<UIHallBuilding> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_building"}};
  static constexpr const char* kZeroKey = "buildingZeroInfo";
  static constexpr const char* kUpgradeKey = "buildingInfo";
  static constexpr const char* kMaxKey = "buildingMaxInfo";
  static constexpr const char* kMaxTitle = "buildingMaxTitle";
  static constexpr const char* kZeroTitle = "buildingZeroTitle";
  static constexpr const char* kUpgradeTitle = "buildingUpgradeTitle";
  static constexpr const char* kNeedBuilding = "将{1}升至{2}级";
  static constexpr const char* kNeedLord = "需要领主达到{1}级";
  static constexpr const char* kShort = "{1}不足";
  static constexpr const char* kUnknownItem = "未知物品";
  static constexpr const char* kCardOffer = "建造队列已满，购买月卡可以额外获得建造队列，你是否需要购买月卡？";
  static constexpr const char* kQueueOffer = "侬只有{1}个建造队列，是否要购买一个永久的新队列？";
  static constexpr const char* kFinishOffer = "您的建筑队列已满，是否要立即完成{1}的建造";
  static constexpr const char* kActivityView = "activity.uiactivitymain";
  static constexpr const char* kMinesView = "worldmap.ui.uimapresource";
  static constexpr const char* kLackView = "base.view.uialertlackofmoney";
  static constexpr const char* kSandglass = "other/sandglass";
  static constexpr float kCostColumn = 130;
  static constexpr float kCostRow = 35;

  enum class State { Running, Highest, BlockedByBuilding, BlockedByLord, Ready };

  UIHallBuilding(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIHallBuilding"; }

  // The third field of the upgrade request: the slot in bits 16 to 23 and
  // the target level in bits 0 to 15.
  static double SlotAndLevel(double slot, double level);

  // A building not built yet: the values of level 1, "{buildLv}" = level.
  static std::string GetZeroInfo(const core::Value& building, int level, int line);
  // A building that can still rise: the values at level and, for the
  // "next" placeholders, at level + 1.
  static std::string GetUpgradeInfo(const core::Value& building, int level, int line);
  // A building at its highest level: the values at level.
  static std::string GetMaxInfo(const core::Value& building, int level, int line);

  // The taps and the refresh, as the buttons and the frame clock run them.
  void onUpgrade();
  void onSpeedUp();
  void refresh();
  void close();

  State state() const { return state_; }
  int level() const { return level_; }
  double posId() const { return posId_; }
  bool skipBuy() const { return skipBuy_; }
  bool closing() const { return closed_; }
  // The first cost the player cannot pay, and its text.
  const std::optional<cost::Cost>& shortfall() const { return shortfall_; }
  const std::string& shortfallText() const { return shortfallText_; }

  CORE_BOUND_MEMBERS(UIHallBuilding, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void chooseState();
  void fillCosts();
  void fillInfo();
  void onLevelChange();
  bool haveMonthlyCard();
  double queueLimit();
  void buyQueue(const core::Value& row);
  void finishSoonest();
  void start();

  engine::Node* parent_ = nullptr;
  core::Value building_;
  double id_ = 0;
  int level_ = 0;
  core::Value step_;
  std::optional<double> end_;
  std::optional<cost::Cost> shortfall_;
  std::string shortfallText_;
  State state_ = State::Ready;
  double posId_ = 0;
  bool skipBuy_ = false;
  bool closed_ = false;
  float sum_ = 0;
};

void registerUIHallBuilding();

}  // namespace city
