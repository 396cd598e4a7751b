#pragma once
// The chest popup of the prize wheel ("activity.uichest", on the world
// map's treasure layout "ui/worldmap/map_treasure"): the chest's rewards in
// one row centred on ndItem, its opening price hidden, and the open button,
// greyed for a chest not reached yet but still running the action, then
// closing. The claim itself is the action the caller passes.
//
// Creation arguments: parent node; chest row (its dropList is read);
// reached flag; action (optional).
//
// UIChestNode ("activity.uichestnode", layout
// "ui/worldmap/map_treasurenode") draws one reward {type, param, amount},
// with the equipment stars.

#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIChestNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uichestnode";
  static inline const app::ViewClass<UIChestNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_treasurenode"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChestNode"; }

 protected:
  void onCreate(core::Args args) override;
};

class UIChest final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uichest";
  static inline const app::ViewClass<UIChest> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_treasure"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChest"; }

  const std::vector<core::Ref<engine::Node>>& entries() const { return entries_; }
  void open();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value callBack_;
  std::vector<core::Ref<engine::Node>> entries_;
};

void registerUIChest();

}  // namespace activity
