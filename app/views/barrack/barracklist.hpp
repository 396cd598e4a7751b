#pragma once
// The academy item lists and the exchange popup.
//
// BarrackList ("barrack.barracklist", layout "ui/barrack/barrack_list"): a
// popup list of academy items, either those the player may buy for
// soldierium at the academy building's level (EXCHANGE, exchange cells) or
// those the player holds (DECOMPOSE, item cells, redrawn on every change
// of the bag), filtered by page (btAll: every page; btRace k: page k) and
// ordered by the items' sortid, then template id. A tap opens the entry's
// popup over the running scene. Arguments: parent, list type.
//
// NodeDecompose ("barrack.nodedecompose", layout
// "ui/barrack/barrack_decompose_node"): an item cell of the decomposition
// list.
//
// BarrackExchange ("barrack.barrackexchange", layout
// "ui/barrack/barrack_exchange"): buys 1 to 99 units of an academy row for
// soldierium; the request is not awaited. Arguments: parent, academy row.

#include <memory>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/barrack/academypopup.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UISliderBar;
}

namespace barrack {

class NodeDecompose final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.nodedecompose";
  static inline const app::ViewClass<NodeDecompose> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_decompose_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeDecompose"; }
  void Update(const core::Value& itemRecord);

 protected:
  void onCreate(core::Args) override;
};

class BarrackList final : public AcademyPopup {
 public:
  static constexpr const char* kViewName = "barrack.barracklist";
  static constexpr const char* kExchangePopup = "barrack.barrackexchange";
  static constexpr const char* kDecomposePopup = "barrack.barrackdecompose";
  static constexpr float kAppearDelay = 10.0f / 60;
  struct LIST_TYPE {
    static constexpr int EXCHANGE = 1;
    static constexpr int DECOMPOSE = 2;
  };
  static inline const app::ViewClass<BarrackList> kViewClass{{.RESOURCE_FILENAME = "ui/barrack/barrack_list"}};
  using AcademyPopup::AcademyPopup;
  std::string_view typeName() const override { return "BarrackList"; }

  // -1: every page; k: page k.
  void setFilter(int filter);
  void fill();
  void tapEntry(int idx);
  int filter() const { return filter_; }
  int listType() const { return listType_; }
  const std::vector<core::Value>& entries() const { return entries_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  int listType_ = LIST_TYPE::EXCHANGE;
  int filter_ = -1;
  std::vector<core::Value> entries_;
  core::Ref<app::UtilTableView> table_;
};

class BarrackExchange final : public AcademyPopup {
 public:
  static constexpr const char* kViewName = "barrack.barrackexchange";
  static constexpr int kDimOpacity = 229;
  static constexpr int kMaxAmount = 99;
  static inline const app::ViewClass<BarrackExchange> kViewClass{{.RESOURCE_FILENAME = "ui/barrack/barrack_exchange"}};
  BarrackExchange(app::MyApp& app, std::string name, core::Args args);
  ~BarrackExchange() override;
  std::string_view typeName() const override { return "BarrackExchange"; }

  void onAmount(int amount);
  void pressBuy();
  int amount() const { return amount_; }
  app::UISliderBar* slider() const { return slider_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value row_;
  int amount_ = 1;
  std::unique_ptr<app::UISliderBar> slider_;
};

void registerBarrackList();

}  // namespace barrack
