#pragma once
// The use-several dialog "bag.itemusemany" (layout "ui/bag/bag_item_many"):
// a chosen number of one stack used in one request. Created with (parent,
// item record); pops over the parent with the background dimmed to 229.
// The amount starts at the whole stack. The item panel does not open it.

#include <memory>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UISliderBar;
}

namespace bag {

class ItemUseMany final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.itemusemany";
  static constexpr int kDimOpacity = 229;
  static inline const app::ViewClass<ItemUseMany> kViewClass{{.RESOURCE_FILENAME = "ui/bag/bag_item_many"}};

  ItemUseMany(app::MyApp& app, std::string name, core::Args args);
  ~ItemUseMany() override;
  std::string_view typeName() const override { return "ItemUseMany"; }

  app::UISliderBar* slider() const { return slider_.get(); }
  // The confirm button: sends and closes at once.
  void onSure();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value record_;
  std::unique_ptr<app::UISliderBar> slider_;
};

void registerItemUseMany();

}  // namespace bag
