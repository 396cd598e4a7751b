/*
 * Checks how a view is built from its class fields: resource group, layout, node binding and at
 * last onCreate. RecordingView notes what onCreate received, and the views derived from it vary
 * the fields in a static kViewClass. SetUp registers them by name, and the tests create them
 * through the app. A view with a resource group may be finished only some frames after createView,
 * so such tests step until isBuilt(). Reference counts and the destroyed counter then show whether
 * resources and views are given back.
 */
#include <gtest/gtest.h>

#include "engine/ui/widget.hpp"
#include "packages/mvc/viewbase.hpp"
#include "packages/resource/res.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/errors.hpp"

using app::ViewBase;
using app::ViewClass;
using core::Value;

namespace {

// Keeps what onCreate received.
struct RecordingView : ViewBase {
  using ViewBase::ViewBase;
  // Holds the values themselves, so an object passed as an argument stays alive until this is
  // cleared.
  std::vector<Value> got;
  int creates = 0;
  bool hadLayoutAtCreate = false;
  // Static because it is read after the view is gone. SetUp does not reset it, so a test compares
  // with an earlier reading or sets it to 0 first.
  static inline int destroyed = 0;
  ~RecordingView() override { ++destroyed; }
  void onCreate(core::Args args) override {
    got.assign(args.begin(), args.end());
    // Sampled inside onCreate, since looking afterwards could not tell whether the layout came
    // before or after it.
    hadLayoutAtCreate = getResourceNode() != nullptr;
    ++creates;
  }
};

struct LayoutView : RecordingView {
  using RecordingView::RecordingView;
  // Name lookup on a derived class would find this same object, but its template argument still
  // says LayoutView, which allows own fields to be told from inherited ones.
  static inline const ViewClass<LayoutView> kViewClass{{
      .RESOURCE_FILENAME = "test/panel",
      .RESOURCE_BINDING =
          std::map<std::string, app::ViewBinding>{
              {"btn", {.varname = "m_btn", .events = {{"touch", "onTouchBtn"}, {"click", "ignored"}}}},
              {"label", {.varname = "m_label"}},
          },
  }};
  int touches = 0;
  static inline int touchesOfAny = 0;  // readable once the view is gone
  // Bound events arrive here by method name, so the string must match the one in the binding
  // above.
  Value call(std::string_view method, core::Args args) override {
    if (method == "onTouchBtn") {
      ++touches;
      ++touchesOfAny;
      return {};
    }
    return RecordingView::call(method, args);
  }
};

// Declares nothing: its base's fields do not count for it.
struct InheritsLayout : LayoutView {
  using LayoutView::LayoutView;
};

// Its own kViewClass hides the base's as a whole: the layout is declared again, the binding is
// not, and nothing is merged.
struct RedeclaresLayout : LayoutView {
  using LayoutView::LayoutView;
  static inline const ViewClass<RedeclaresLayout> kViewClass{{.RESOURCE_FILENAME = "test/panel"}};
};

// The node "nosuch" would raise an error if binding were tried, so a view that is created quietly
// proves the binding was skipped.
struct BindingOnly : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<BindingOnly> kViewClass{{
      .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"nosuch", {.varname = "m_x"}}},
      .AUTO_LAYOUT = true,
  }};
};

// The same binding as BindingOnly but with a layout, so the lookup does take place and fails.
struct MissingNode : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<MissingNode> kViewClass{{
      .RESOURCE_FILENAME = "test/panel",
      .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"nosuch", {.varname = "m_x"}}},
  }};
};

// SetUp writes only test/panel, so this layout file does not exist.
struct MissingLayout : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<MissingLayout> kViewClass{{.RESOURCE_FILENAME = "test/none"}};
};

struct AutoLayoutView : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<AutoLayoutView> kViewClass{{.RESOURCE_FILENAME = "test/panel", .AUTO_LAYOUT = true}};
};

// Layout and group together: the layout must wait until both images have arrived.
struct GroupView : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<GroupView> kViewClass{{
      .RESOURCE_FILENAME = "test/panel",
      .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "gv_a", .type = "image", .url = "img/gv_a.png"},
                                                         {.name = "gv_b", .type = "image", .url = "img/gv_b.png"}}},
  }};
};

struct DirectView : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<DirectView> kViewClass{{
      .RESOURCE_GROUP =
          app::ViewResourceGroup{.items = {{.name = "dv", .type = "image", .url = "img/dv.png"}}, .loadDirect = true},
  }};
};

// One absent file, one kind without a loader and one good image. The good one comes last, so it
// shows that the failures before it do not stop the group.
struct MissingItemView : RecordingView {
  using RecordingView::RecordingView;
  static inline const ViewClass<MissingItemView> kViewClass{{
      .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "mi_none", .type = "image", .url = "img/none.png"},
                                                         {.name = "mi_fx", .type = "particle", .url = "fx/a.plist"},
                                                         {.name = "mi_ok", .type = "image", .url = "img/mi_ok.png"}}},
  }};
};

class ViewBaseTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    writeLayout("test/panel");
    // The texture cache outlives a single test. An image left from an earlier one would make a
    // group complete at once and break the tests that expect to wait.
    engine::assets::TextureCache::instance().removeAll();
    app::registerView<RecordingView>("test.plain");
    app::registerView<LayoutView>("test.layout");
    app::registerView<InheritsLayout>("test.inherits");
    app::registerView<RedeclaresLayout>("test.redeclares");
    app::registerView<BindingOnly>("test.bindingonly");
    app::registerView<MissingNode>("test.missingnode");
    app::registerView<MissingLayout>("test.missinglayout");
    app::registerView<AutoLayoutView>("test.autolayout");
    app::registerView<GroupView>("test.group");
    app::registerView<DirectView>("test.direct");
    app::registerView<MissingItemView>("test.missingitem");
  }
  template <class T>
  T& as(const core::Ref<ViewBase>& v) {
    // Unchecked: T must be the class registered under the name the view was created with, or a
    // base of it.
    return *static_cast<T*>(v.get());
  }
  int refs(const std::string& url) { return app::RES().ResLoader.refCount(url); }
};

}  // namespace

TEST_F(ViewBaseTest, ClassFieldsComeFromTheClassItselfNeverFromItsBase) {
  // A null result means the class declares no fields itself, even if a base does; two classes that
  // both declare get separate objects.
  EXPECT_NE(app::ownViewClass<LayoutView>(), nullptr);
  EXPECT_EQ(app::ownViewClass<InheritsLayout>(), nullptr);
  EXPECT_EQ(app::ownViewClass<RecordingView>(), nullptr);
  EXPECT_NE(app::ownViewClass<RedeclaresLayout>(), app::ownViewClass<LayoutView>());

  auto base = app_->createView("test.layout");
  auto inherits = app_->createView("test.inherits");
  auto redeclares = app_->createView("test.redeclares");
  EXPECT_NE(base->getResourceNode(), nullptr);
  EXPECT_EQ(inherits->getResourceNode(), nullptr);
  // Asking for a name that was never bound gives null, not an error.
  EXPECT_EQ(inherits->boundNode("m_btn"), nullptr);
  ASSERT_NE(redeclares->getResourceNode(), nullptr);
  // It declared a layout but no binding: nothing is bound.
  EXPECT_EQ(redeclares->boundNode("m_btn"), nullptr);
}

TEST_F(ViewBaseTest, BuildBindsNamedNodesAndTouchHandlersBeforeOnCreate) {
  auto v = app_->createView("test.layout");
  auto& view = as<LayoutView>(v);
  EXPECT_TRUE(view.isBuilt());
  EXPECT_EQ(view.creates, 1);
  EXPECT_TRUE(view.hadLayoutAtCreate);
  engine::Node* label = view.boundNode("m_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getName(), "label");  // found below a panel, not only among direct children
  // The bound node can be reached in two ways, through boundNode and as a member of the view, and
  // both must give the same object.
  EXPECT_EQ(view.member("m_label").identity(), label);
  EXPECT_TRUE(testsupport::loggedInfo("binding resource node label to m_label"));
  EXPECT_TRUE(testsupport::loggedInfo("binding resource node btn to m_btn"));

  auto* btn = dynamic_cast<engine::ui::Widget*>(view.boundNode("m_btn"));
  ASSERT_NE(btn, nullptr);
  EXPECT_TRUE(btn->hasTouchEventListener());
  btn->setContentSize({40, 40});
  btn->setPosition(50, 50);
  btn->setTouchEnabled(true);
  auto scene = engine::Node::create();
  scene->addChild(v);
  engine::Director::instance().runWithScene(scene);
  // The button is 40 by 40, so (20, 20) in its own space is the centre wherever its anchor lies.
  // The scene has to be running before the tap for the touch to reach it.
  engine::Director::instance().eventDispatcher().tap(btn->convertToWorldSpace({20, 20}));
  // A lower bound, as one tap may call the handler for more than one touch phase.
  EXPECT_GE(view.touches, 1);

  bool sawCreateLine = false;
  // Only the start of the line is compared, because the time after it differs from run to run.
  for (const auto& line : testsupport::infoLines())
    if (line.rfind("create view test.layout useTime ", 0) == 0) sawCreateLine = true;
  EXPECT_TRUE(sawCreateLine);
}

TEST_F(ViewBaseTest, ABoundTouchHandlerOutlivingItsViewDoesNothing) {
  auto v = app_->createView("test.layout");
  // This reference keeps the widget alive after the view, which would otherwise take it along.
  core::Ref<engine::ui::Widget> btn(dynamic_cast<engine::ui::Widget*>(as<LayoutView>(v).boundNode("m_btn")));
  ASSERT_TRUE(btn);
  btn->setContentSize({40, 40});
  btn->setTouchEnabled(true);
  // The widget moves elsewhere and the view goes.
  auto scene = engine::Node::create();
  // False asks for removal without cleanup, so the widget moves with its touch listener still
  // attached; otherwise the tap might prove nothing.
  btn->removeFromParent(false);
  scene->addChild(btn);
  engine::Director::instance().runWithScene(scene);
  const int destroyed = RecordingView::destroyed;
  v = nullptr;
  // Makes sure the view is really gone; a leaked view would still receive the tap and the test
  // would check something else.
  ASSERT_EQ(RecordingView::destroyed, destroyed + 1);
  // The per-view counter died with the view, so the static one is used, starting from 0.
  LayoutView::touchesOfAny = 0;
  engine::Director::instance().eventDispatcher().tap(btn->convertToWorldSpace({20, 20}));
  EXPECT_EQ(LayoutView::touchesOfAny, 0);
}
TEST_F(ViewBaseTest, OnCreateGetsTheArgumentsWithEmptyOnesKeptInPlace) {
  // The nil in the middle must keep its place: dropping it would move "three" from index 2 to 1.
  const Value argv[] = {Value(1), Value(), Value("three")};
  auto v = app_->createView("test.plain", core::Args(argv, 3));
  auto& view = as<RecordingView>(v);
  ASSERT_EQ(view.got.size(), 3u);
  EXPECT_EQ(view.got[0], Value(1));
  EXPECT_TRUE(view.got[1].isNil());
  EXPECT_EQ(view.got[2], Value("three"));
  EXPECT_EQ(v->getName(), "test.plain");
  EXPECT_EQ(v->call("getName", {}), Value("test.plain"));
  // Once built, the view holds its arguments no longer: a persistent bar
  // made with its first scene among them would keep that scene for good.
  auto scene = engine::Node::create();
  const Value withScene[] = {Value(2), Value(core::Ref<core::HostObject>(scene))};
  auto bar = app_->createView("test.plain", core::Args(withScene, 2));
  EXPECT_EQ(as<RecordingView>(bar).got.size(), 2u);
  // The recording view's own copy has to go first, or it would add a reference that the build did
  // not leave.
  as<RecordingView>(bar).got.clear();
  // A build that still held its arguments would make this 3.
  EXPECT_EQ(scene->referenceCount(), 2u);  // ours and withScene's
  // The extra reference of the build is gone again.
  EXPECT_EQ(v->referenceCount(), 1u);
}

TEST_F(ViewBaseTest, BindingWithoutLayoutFileAndAutoLayoutWithoutLayoutDoNothing) {
  int closed = 0;
  // The hook is static and the lambda refers to a local, so it has to be reset before this test
  // ends.
  ViewBase::closeHintHook = [&] { ++closed; };
  auto v = app_->createView("test.bindingonly");
  EXPECT_EQ(v->getResourceNode(), nullptr);
  EXPECT_EQ(as<BindingOnly>(v).creates, 1);
  // AUTO_LAYOUT is set on this class too, but without a layout node neither the resizing nor the
  // hook takes place.
  EXPECT_EQ(closed, 0);
  auto a = app_->createView("test.autolayout");
  ASSERT_NE(a->getResourceNode(), nullptr);
  EXPECT_EQ(a->getResourceNode()->getContentSize(), engine::Director::instance().getVisibleSize());
  EXPECT_EQ(closed, 1);
  ViewBase::closeHintHook = nullptr;
}

TEST_F(ViewBaseTest, LayoutAndBindingFailuresRaiseTheirTexts) {
  EXPECT_EQ(testsupport::errorOf([&] { app_->createView("test.missinglayout"); }),
            "ViewBase:createResourceNode() - load resouce node from file \"test/none\" failed file not exist");
  EXPECT_EQ(testsupport::errorOf([&] { app_->createView("test.missingnode"); }), "node nosuch not exists!");
  // The file exists but its JSON breaks off, which gives the shorter message without "file not
  // exist".
  write("res/test/broken.json", "{\"version\": 1, \"root\": ");
  auto v = app_->createView("test.plain");
  EXPECT_EQ(testsupport::errorOf([&] { v->createResourceNode("test/broken"); }),
            "ViewBase:createResourceNode() - load resouce node from file \"test/broken\" failed");
  // The failed load above left the view without a resource node, and binding needs one.
  EXPECT_EQ(testsupport::errorOf([&] {
              v->createResourceBinding({{"btn", {.varname = "m_btn"}}});
            }),
            "ViewBase:createResourceBinding() - not load resource node");
}

TEST_F(ViewBaseTest, AsynchronousGroupBuildsWhenItsItemsArrive) {
  writePng("img/gv_a.png");
  writePng("img/gv_b.png");
  auto v = app_->createView("test.group");
  auto& view = as<GroupView>(v);
  // Not cached: empty when createView returns, complete some frames later.
  EXPECT_FALSE(view.isBuilt());
  EXPECT_EQ(view.getResourceNode(), nullptr);
  EXPECT_EQ(view.creates, 0);
  ASSERT_TRUE(stepUntil([&] { return view.isBuilt(); }));
  EXPECT_NE(view.getResourceNode(), nullptr);
  EXPECT_EQ(view.creates, 1);
  // While loading, the build holds a reference of its own; once it is done only the test's is
  // left.
  EXPECT_EQ(v->referenceCount(), 1u);

  // All cached now: the next instance is complete when createView returns.
  auto again = app_->createView("test.group");
  EXPECT_TRUE(again->isBuilt());
  // One reference for each view, even though the second found the image in the cache: 2 now, and 0
  // after both cleanups.
  EXPECT_EQ(refs("img/gv_a.png"), 2);
  v->cleanup();
  again->cleanup();
  EXPECT_EQ(refs("img/gv_a.png"), 0);
  EXPECT_EQ(refs("img/gv_b.png"), 0);
}

TEST_F(ViewBaseTest, TwoInstancesLoadingTogetherGiveEveryReferenceBack) {
  writePng("img/gv_a.png");
  writePng("img/gv_b.png");
  auto first = app_->createView("test.group");
  // Requested while the first view's load is still pending, so both wait for the same files and
  // each must still be counted.
  auto second = app_->createView("test.group");
  ASSERT_TRUE(stepUntil([&] { return first->isBuilt() && second->isBuilt(); }));
  EXPECT_EQ(refs("img/gv_a.png"), 2);
  first->cleanup();
  second->cleanup();
  EXPECT_EQ(refs("img/gv_a.png"), 0);
  EXPECT_EQ(refs("img/gv_b.png"), 0);
}

TEST_F(ViewBaseTest, AViewDroppedWhileLoadingIsStillBuiltAndThenFreed) {
  writePng("img/gv_a.png");
  writePng("img/gv_b.png");
  RecordingView::destroyed = 0;
  {
    auto v = app_->createView("test.group");
    EXPECT_FALSE(v->isBuilt());
    // Gives the group back before its items have arrived; the late arrival must not leave a count
    // behind, as the last check confirms.
    v->cleanup();  // gives the group back; the build still comes
  }
  EXPECT_EQ(RecordingView::destroyed, 0);  // the build's own reference holds it
  // The last reference goes when the build ends, so the view is freed by a later frame and not at
  // the end of the block.
  ASSERT_TRUE(stepUntil([&] { return RecordingView::destroyed == 1; }));
  EXPECT_EQ(refs("img/gv_a.png"), 0);
}

TEST_F(ViewBaseTest, LoadDirectIsCompleteAtOnceAndKeepsItsResources) {
  writePng("img/dv.png");
  auto v = app_->createView("test.direct");
  EXPECT_TRUE(v->isBuilt());
  EXPECT_EQ(refs("img/dv.png"), 1);
  v->cleanup();
  // Unlike an ordinary group, one loaded directly is not given back at cleanup: the count stays 1
  // and the texture stays cached.
  EXPECT_EQ(refs("img/dv.png"), 1);
  EXPECT_NE(engine::assets::TextureCache::instance().getTextureForKey("img/dv.png"), nullptr);
}

TEST_F(ViewBaseTest, AMissingGroupFileOrKindIsReportedAndTheViewIsStillBuilt) {
  writePng("img/mi_ok.png");
  auto v = app_->createView("test.missingitem");
  ASSERT_TRUE(stepUntil([&] { return v->isBuilt(); }));
  auto errors = testsupport::takeErrors();
  // One error for each bad item, in the order they are listed in the group.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("file img/none.png not exist"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no loader for kind particle"), std::string::npos) << errors[1];
  // A file that failed to load must not be counted, or nothing would ever bring it back to zero.
  EXPECT_EQ(refs("img/none.png"), 0);
  v->cleanup();
  EXPECT_EQ(refs("img/mi_ok.png"), 0);
}

TEST_F(ViewBaseTest, ManagerBasePublishesItsKey) {
  struct M : app::ManagerBase {
    using ManagerBase::ManagerBase;
  };
  app::registerManager<M>("test.m");
  auto m = app_->getManager("test.m");
  // The key given at registration can be read both as a member and through getName, and the two
  // must agree.
  EXPECT_EQ(m->member("name_"), Value("test.m"));
  EXPECT_EQ(m->call("getName", {}), Value("test.m"));
}
