#pragma once
// The upper bar ("city.uicitymainui"), kept alive by the app object and
// shared by the three maps: mail, events, chat and ranking buttons and the
// task strip. Controls of features this build lacks stay hidden.

#include <string>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace city {

class UICityMainUi final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymainui";
  // Ranking opens from this lord level.
  static constexpr int kRankLevel = 9;
  // How far init lifts the three lower controls unless the activity row shows.
  static constexpr float kLift = 30;

  UICityMainUi(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICityMainUi"; }

  void init(bool showActive);
  void onUpdate();
  bool rankShown() const;
  bool controlShown(const std::string& name) const;
  float liftOf(const std::string& name) const;

  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args args) override;

 private:
  struct Control {
    std::string name;
    std::string managerKey;  // empty: always there
    core::Ref<engine::Node> node;
    engine::Vec2 home;
    bool lifts = false;
  };
  Control* find(const std::string& name);
  const Control* find(const std::string& name) const;
  std::vector<Control> controls_;
  float elapsed_ = 0;
};

void registerCityMainUi();

}  // namespace city
