#pragma once
// A fresh app whose search paths reach the binding layouts, and a view
// that builds the layout named in its first creation argument and binds it
// in its onCreate, as the generic layout view does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace bindtest {

// What a bound text node shows.
inline std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<not a text>";
}

struct BoundView : app::ViewBase {
  using ViewBase::ViewBase;
  static inline int destroyed = 0;
  ~BoundView() override { ++destroyed; }

  // Calls of the published method "showTitle": its arguments.
  std::vector<std::vector<core::Value>> titles;
  // Run right after binding, inside onCreate.
  static inline std::function<void(BoundView&)> afterBind;

  void onCreate(core::Args args) override {
    createResourceNode(std::string(core::arg(args, 0).textOr("")));
    app::ViewUtil::BindComponent(*this);
    if (afterBind) afterBind(*this);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "showTitle") {
      titles.emplace_back(args.begin(), args.end());
      return {};
    }
    return ViewBase::call(method, args);
  }
};

class BindingTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    engine::FileUtils::instance().setSearchPaths({root_, GAME_FIXTURES_DIR "/binding/", GAME_SOURCE_DIR});
    app::registerView<BoundView>("test.bound");
    BoundView::destroyed = 0;
    BoundView::afterBind = nullptr;
  }
  void TearDown() override {
    app::ViewUtil::SetButtonPressSetup({});
    BoundView::afterBind = nullptr;
    MvcTest::TearDown();
  }

  core::Ref<BoundView> bound(const std::string& layout) {
    const core::Value argv[] = {core::Value(layout)};
    auto v = app_->createView("test.bound", core::Args(argv, 1));
    return core::Ref<BoundView>(dynamic_cast<BoundView*>(v.get()));
  }
};

}  // namespace bindtest
