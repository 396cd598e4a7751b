#pragma once
// The queue panel ("city.uicitycdgroup", layout "ui/city/city_cd"): the
// build queues and the training queues as two tabs of rows, one row
// ("city.uicitycdgroupnode", layout "ui/city/city_cd_node") per slot: busy
// with its count-down, speed-up (or help) and price, free with a button to
// the hall list or the soldier list, or the hire row that buys one more
// queue. Arguments: parent (the running scene), the tab (2: training).

#include <map>
#include <vector>

#include "core/object.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

class UICityCdGroup;

class UICityCdGroupNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitycdgroupnode";
  static inline const app::ViewClass<UICityCdGroupNode> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_cd_node"}};
  static constexpr int kTrain = 1;
  static constexpr int kBuild = 2;

  enum class Look { None, Busy, Hire, Free };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityCdGroupNode"; }

  // Once per row: dot, background and buttons.
  void Update(UICityCdGroup& panel, int kind, int index);
  // Draws the row from its record (null: none).
  void _Update(const core::Ref<core::HostObject>& record);

  void onSpeed();
  void onHelp();
  void onHire();
  void onAdd();

  Look look() const { return look_; }
  bool helpShown() const;
  // The price shown on a busy build row, none when free or help.
  std::optional<double> price() const { return price_; }

 private:
  core::Ref<core::HostObject> current();
  void drawBuild(const core::Ref<core::HostObject>& record);
  void drawTrain(const core::Ref<core::HostObject>& record);

  UICityCdGroup* panel_ = nullptr;
  int kind_ = kBuild;
  int index_ = 0;
  Look look_ = Look::None;
  std::optional<double> price_;
};

class UICityCdGroup final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitycdgroup";
  static inline const app::ViewClass<UICityCdGroup> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_cd"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityCdGroup"; }

  void onUpdate();
  void selectTab(int tab);
  void close();

  int tab() const { return tab_; }
  double workers();
  double trainers();
  bool haveMonthlyCard();
  // The badge of a tab: its number, none when hidden.
  std::optional<int> badge(int tab);
  UICityCdGroupNode* row(int kind, int index) const;
  core::Ref<core::HostObject> buildAt(int slot) const;
  core::Ref<core::HostObject> trainAt(int index) const;
  bool built() const { return built_; }
  engine::Node* parentNode() const { return parent_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  int tab_ = 1;
  bool built_ = false;
  std::map<int, core::Ref<core::HostObject>> homeWorkAry;
  std::vector<core::Ref<core::HostObject>> soldierWorkAry;
  std::vector<UICityCdGroupNode*> trainRows_, buildRows_;
  bool closed_ = false;
};

void registerQueuePanel();

}  // namespace city
