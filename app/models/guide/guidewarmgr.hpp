#pragma once
// The war tutorial state ("guide.guidewarmgr"). Only its creation arms it
// (the player's warGuide is 0): the two battle requests go out as their
// tutorial twins and "wararmy" is overlaid by "warguidearmy" from then on.
// The entry check ends it by the season rule (telling the server) or starts
// it once the player has a country: the tutorial cities then stand in for
// real ones (a country without tutorial cities closes it, untold). The
// server ends it by raising warGuide; a closed state stays closed for the
// app's life, and the city mapping outlives it.
//
// It also forces the tutorial plot once per app life, points at the
// battle-watch button after that plot, and confirms the war play.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"

namespace guide {

class GuideWarMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "guide.guidewarmgr";
  static constexpr const char* kArmyFile = "config/war/warguide_army";
  static constexpr const char* kPlayFile = "config/war/warplay";
  static constexpr const char* kPointerView = "guide.uiguidetask";
  static constexpr const char* kPlotView = "plot.uiplot";
  static constexpr const char* kCityMainUi = "city.uicitymainui";
  static constexpr const char* kTaskLightTag = "guowangrenwu";
  static constexpr const char* kWarPlayView = "war.uiwarplay";
  // The season rule: more than this many seconds after the season start.
  static constexpr double kSeasonGuideSeconds = 4 * 24 * 3600;
  static constexpr float kPointerDelay = 0.03f;

  GuideWarMgr(app::MyApp& app, std::string key);
  ~GuideWarMgr() override;
  void init() override;

  void enterGuideWar();
  void guideInit();
  void guideStart();
  void checkGuideOver();
  void guideOver(double endType = 0);
  void closeGuide();
  // Before the first start: the id itself; after it, the mapped id or none.
  std::optional<double> getGuideCity(double cityId) const;
  std::optional<double> getOriginalCity(double cityId) const;
  // The mapped id, else the id itself.
  double realCity(double cityId) const { return getOriginalCity(cityId).value_or(cityId); }
  double guideCityOr(double cityId) const { return getGuideCity(cityId).value_or(cityId); }
  bool checkCityOwnCountry(double cityId);
  void guidePlot();
  void openGuide2(engine::Node* view = nullptr);
  void finishGuide2();
  bool isEnterByGuide() const;
  void clearEnterByGuide();
  void watchOver();
  void watchPlay();
  void openGuide1(engine::Node* view = nullptr);
  void checkGuide2();
  core::Value getGuideArmyTmpl();

  bool isGuide = false;
  bool guideStarted = false;
  std::optional<std::map<double, double>> toGuide;
  std::optional<std::map<double, double>> toOriginal;
  core::Value warguideArmy;

  // Kept for the program's life, whichever manager runs.
  struct Shared {
    bool alreadyGuidePlot = false;
    core::Ref<engine::Node> viewOpenGuide2;
    std::shared_ptr<bool> viewOpenGuide2Alive;
    bool alreadyOpenGuide2 = false;
    bool guide2Finished = false;
    bool enterBattleByGuide = false;
    core::Ref<engine::Node> viewOpenGuide1;
    std::shared_ptr<bool> viewOpenGuide1Alive;
    bool alreadyOpenGuide1 = false;
  };
  static Shared& shared();

  std::string_view typeName() const override { return "GuideWarMgr"; }
  CORE_BOUND_WRITABLE_MEMBERS(GuideWarMgr, ManagerBase)

 private:
  double warGuide() const;
  void sendWaited(int number, core::Args fields);
  void showPointer2();
  void showPointer1();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerGuideWarMgr();

}  // namespace guide
