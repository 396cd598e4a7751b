#pragma once
// Base of every view: a scene-graph node created only by
// MyApp::createView, named after its module ("hero.uiherolist").
//
// A view class configures its build with class fields it declares itself:
//
//   class UIHeroList : public app::ViewBase {
//     public:
//     static inline const app::ViewClass<UIHeroList> kViewClass{{
//         .RESOURCE_FILENAME = "ui/hero/herolist",
//         .RESOURCE_BINDING = {{"btClose", {.varname = "m_btClose", .events = {{"touch", "onClose"}}}}},
//     }};
//     ...
//   };
//
// The fields are never inherited: a subclass that does not declare its own
// kViewClass (of its own type) has none, whatever its base declares.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/node.hpp"

namespace app {

class MyApp;

// One entry of RESOURCE_GROUP.
struct ViewResourceItem {
  std::string name{};
  std::string type{};
  std::string url{};
  std::string textures{};
  std::string atlas{};
};

struct ViewResourceGroup {
  std::vector<ViewResourceItem> items{};  // at least one
  bool loadDirect = false;
};

struct ViewBindingEvent {
  std::string event;   // only "touch" is handled
  std::string method;  // called on the view with (sender, event type)
};

struct ViewBinding {
  std::string varname{};
  std::vector<ViewBindingEvent> events{};
};

// An entry of RES_REQUIRE: a resource tag, a "module#view" reference, or a
// function giving more tags when the list is expanded.
struct ResRequire {
  ResRequire(const char* t) : tag(t) {}
  ResRequire(std::string t) : tag(std::move(t)) {}
  ResRequire(std::function<std::vector<std::string>()> f) : fn(std::move(f)) {}
  std::string tag;
  std::function<std::vector<std::string>()> fn;
};

// The class fields of one view class.
struct ViewClassFields {
  // Initialised members keep designated initialisers warning-free.
  std::optional<std::string> RESOURCE_FILENAME{};
  std::optional<ViewResourceGroup> RESOURCE_GROUP{};
  std::optional<std::map<std::string, ViewBinding>> RESOURCE_BINDING{};
  bool AUTO_LAYOUT = false;
  std::optional<std::vector<ResRequire>> RES_REQUIRE{};
};

// The declaration a class makes of its own fields; the owner type keeps a
// base class's declaration from counting for its subclasses.
template <class Owner>
struct ViewClass {
  ViewClassFields fields;
};

// The fields T declares itself, or null.
template <class T>
const ViewClassFields* ownViewClass() {
  if constexpr (requires { T::kViewClass; }) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(T::kViewClass)>, ViewClass<T>>)
      return &T::kViewClass.fields;
  }
  return nullptr;
}

class ViewBase : public engine::Node {
 public:
  ViewBase(MyApp& app, std::string name, core::Args args);

  // The construction sequence: resources, then the build (at once, or when
  // an asynchronous group has arrived). createView runs it right after the
  // subclass's constructor, with the class's own fields.
  void create(const ViewClassFields* classFields);

  MyApp& getApp() const { return *app_; }
  const std::string& getName() const { return name_; }
  engine::Node* getResourceNode() const { return resourceNode_.get(); }
  // The timeline of the built layout (null without a layout).
  engine::layout::Timeline* getResourceTimeline() const { return resourceTimeline_.get(); }
  const ViewClassFields* classFields() const { return class_; }
  std::string_view typeName() const override { return "ViewBase"; }
  static constexpr const char* kTypeName = "ViewBase";  // "ViewBase expected"
  // The creation arguments, empty ones kept in place, until the build has
  // handed them to onCreate.
  const std::vector<core::Value>& creationArgs() const { return args_; }
  // True once the build has run.
  bool isBuilt() const { return built_; }

  // Replaces the layout root by the layout built from file.
  void createResourceNode(const std::string& file);
  void createResourceBinding(const std::map<std::string, ViewBinding>& binding);
  // Puts the view into a new scene named after it and makes that scene the
  // running one (at once when none runs, else at the next frame).
  ViewBase* showWithScene();

  // A node bound by RESOURCE_BINDING (null when none has that field name).
  engine::Node* boundNode(std::string_view varname) const;

  // Published members: bound fields, "name_", "resourceNode_"; methods
  // getName, getResourceNode, createResourceNode, showWithScene.
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

  // Closes an open tooltip after an AUTO_LAYOUT resize; the tooltip module
  // installs it.
  static inline std::function<void()> closeHintHook;
  // Fields a binding utility keeps for the view (layout binding by node
  // names); member() answers with them after its own. Installed by the
  // component library.
  static inline std::function<core::Value(ViewBase&, std::string_view)> boundMemberHook;

 protected:
  // The subclass's step once the layout is built, with the creation
  // arguments.
  virtual void onCreate(core::Args args) { (void)args; }

  MyApp* app_;
  std::string name_;
  std::vector<core::Value> args_;

 private:
  void build();

  const ViewClassFields* class_ = nullptr;
  core::Ref<engine::Node> resourceNode_;
  core::Ref<engine::layout::Timeline> resourceTimeline_;
  std::map<std::string, core::Ref<engine::Node>, std::less<>> fields_;
  bool built_ = false;
  bool creating_ = false;
  // Expires with the view: callbacks that may outlive it hold it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
