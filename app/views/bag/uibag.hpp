#pragma once
// The bag window "bag.uibag" (layout "ui/bag/bag"): five pages of item
// stacks and free equipment pieces on the left, the selected entry's panel
// on the right. Created with (parent, page); opens as a popup over the
// parent and rebuilds on tab taps and on changes of "item", "equip" and
// "equipExAttr". The selection survives page switches and rebuilds.

#include <optional>
#include <vector>

#include "app/models/item/baglist.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
class UtilTableView;
}  // namespace app

namespace bag {

class BagPanel;

// One cell of the bag's list ("ui/bag/bag_node").
class UIBagNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uibagnode";
  static inline const app::ViewClass<UIBagNode> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_node"}};
  static constexpr float kWidth = 110;
  static constexpr float kHeight = 110;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBagNode"; }
  void onUpdate(const BagEntry& entry);
  void setHighlight(bool on);
  const BagEntry& entry() const { return entry_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  BagEntry entry_;
};

class UIBag final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uibag";
  static inline const app::ViewClass<UIBag> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag"}};
  static constexpr float kListWidth = 460;
  static constexpr float kListHeight = 440;
  static constexpr int kPerRow = 4;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBag"; }

  int page() const { return page_; }
  const std::vector<BagEntry>& entries() const { return list_; }
  const std::optional<BagEntry>& selected() const { return selected_; }
  std::optional<int> selectedPos() const { return selectedPos_; }
  BagPanel* panel() const { return panel_.get(); }
  app::Tab* tabs() const { return tab_.get(); }

  // A tab tap (page from 0).
  void selectPage(int page);
  // A tap on the cell at that 1-based position.
  void tapCell(int pos);
  // The list of the current page built again.
  void rebuild();
  void close();

  CORE_BOUND_MEMBERS(UIBag, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void show(const std::optional<BagEntry>& entry);
  void redrawCells();
  std::vector<core::Value> rows() const;

  engine::Node* parent_ = nullptr;
  int page_ = 0;
  std::vector<BagEntry> list_;
  std::optional<BagEntry> selected_;
  std::optional<int> selectedPos_;
  core::Ref<BagPanel> panel_;
  core::Ref<app::Tab> tab_;
  core::Ref<app::UtilTableView> table_;
};

void registerUIBag();

}  // namespace bag
