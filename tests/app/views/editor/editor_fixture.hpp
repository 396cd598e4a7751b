#pragma once
// An app object with the editor's views, a running scene for popups and
// panels, and stand-in tool pages that count the notifications they hear
// while they are shown.

#include <gtest/gtest.h>

#include <string>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/editor/registration.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace editortest {

inline const core::Value kTag{app::NOTIFY_TAG::EDITOR_HERO_DATA_CHANGE};

// A tool page as the page bar makes it: it listens while shown and stops
// when it leaves the scene graph.
struct StandInPage : app::ViewBase {
  using ViewBase::ViewBase;
  static inline int made = 0, heard = 0;
  void onCreate(core::Args) override {
    ++made;
    listener_ = core::function([](core::Args) { ++heard; });
    app::NotifyDispatch::AddNotifyListener(kTag, listener_);
    addHandler(Event::Exit, [this] { app::NotifyDispatch::RemoveNotifyListener(kTag, listener_); });
  }
  core::Ref<core::Callable> listener_;
};

class EditorViews : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerBaseUtil();
    app::registerAlerts();
    editor::registerEditorViews();
    for (const char* page :
         {"editor.simulator.simulatorview", "editor.map.mapeditview", "editor.worldmap.navmeshgenerator"})
      app::registerView<StandInPage>(page);
    StandInPage::made = StandInPage::heard = 0;
    scene_ = engine::Node::create();
    scene_->setContentSize(engine::Director::instance().getVisibleSize());
    engine::Director::instance().runWithScene(scene_);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0f / 60);
  }
  static void tap(engine::Vec2 p) { engine::Director::instance().eventDispatcher().tap(p); }
  // The first button under node with that title, or null.
  static engine::ui::Button* button(engine::Node& node, const std::string& title) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(&node); b && b->getTitleText() == title) return b;
    for (const auto& c : node.getChildren())
      if (auto* found = button(*c, title)) return found;
    return nullptr;
  }
  void press(const std::string& title) {
    engine::ui::Button* b = button(*scene_, title);
    ASSERT_NE(b, nullptr) << title;
    testsupport::tapMiddle(*b);
  }
  // The first node of type T at or under n, or null.
  template <class T>
  static T* find(engine::Node& n) {
    if (auto* t = dynamic_cast<T*>(&n)) return t;
    for (const auto& c : n.getChildren())
      if (T* f = find<T>(*c)) return f;
    return nullptr;
  }
  // The popup of type T standing on the scene, or null.
  template <class T>
  T* popup() const {
    for (const auto& c : scene_->getChildren())
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  // How many of the scene's children are of type T.
  template <class T>
  int onScene() const {
    int n = 0;
    for (const auto& c : scene_->getChildren())
      if (dynamic_cast<T*>(c.get())) ++n;
    return n;
  }
  core::Ref<engine::Node> scene_;
};

// A page fixture on a picture screen of the editor's size: the record
// pages are 1280 wide.
template <class Pages>
class PictureOf : public Pages {
 protected:
  void SetUp() override {
    screen_ = engine::render::testing::makePictureScreen(1280, 640);
    if (!screen_.context) GTEST_SKIP() << "no GL context: " << screen_.error;
    Pages::SetUp();
    engine::Director::instance().setFrameSize({1280, 640});
    this->scene_->setContentSize(engine::Director::instance().getVisibleSize());
  }
  engine::render::testing::PictureScreen screen_;
};

}  // namespace editortest
