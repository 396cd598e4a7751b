#include "packages/mvc/viewbase.hpp"

#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/resfiles.hpp"
#include "packages/resource/res.hpp"

namespace app {

ViewBase::ViewBase(MyApp& app, std::string name, core::Args args)
    : app_(&app), name_(std::move(name)), args_(args.begin(), args.end()) {
  setName(name_);
  setCascadeOpacityEnabled(true);
}

void ViewBase::create(const ViewClassFields* classFields) {
  if (creating_ || built_) return;
  creating_ = true;
  class_ = classFields;
  // Alive until the build has run, even when nothing else holds the view.
  retain();
  const ViewResourceGroup* group =
      class_ && class_->RESOURCE_GROUP && !class_->RESOURCE_GROUP->items.empty() ? &*class_->RESOURCE_GROUP : nullptr;
  if (!group) {
    build();
    return;
  }
  Res& res = RES();
  std::vector<std::string> names;
  for (const auto& it : group->items) {
    ResItem item = res.ResConfig.createCustomItem(it.name, it.type, it.url, it.textures, it.atlas);
    if (!group->loadDirect) {
      // An asynchronous group completes only when every item calls back,
      // and the loaders never do for a missing file or a kind without a
      // loader: such an item is left out, so the view is still built.
      if (!res.ResLoader.getAnalyzer(item->type)) {
        core::printError("create view %s item %s: no loader for kind %s, not loaded", name_.c_str(), it.name.c_str(),
                         it.type.c_str());
        continue;
      }
      std::string missing = missingResourceFile(*item);
      if (!missing.empty()) {
        reportMissingResourceFile("create view " + name_ + " item " + it.name, missing);
        continue;
      }
    }
    names.push_back(it.name);
  }
  if (group->loadDirect) {
    for (const auto& n : names) res.loadRes(n, true);
    build();
    return;
  }
  if (names.empty()) {
    build();
    return;
  }
  const std::string groupName = name_ + "_ResGroup";
  res.createGroup(groupName, names, true);
  // The release is registered before the load, so a view cleaned up while
  // loading still gives its references back.
  addHandler(Event::Cleanup, [groupName] { RES().unloadRes(groupName); });
  res.loadGroup(groupName, true, [this](const std::string&, core::Args) { build(); });
}

void ViewBase::build() {
  if (built_) return;
  built_ = true;
  creating_ = false;
  // The extra reference of the construction goes even when a step raises;
  // it may be the last one, so nothing of the view is touched after it.
  struct Release {
    ViewBase* v;
    ~Release() { v->release(); }
  } release{this};
  const double t0 = engine::processSeconds();
  const bool hasFile = class_ && class_->RESOURCE_FILENAME;
  if (hasFile) createResourceNode(*class_->RESOURCE_FILENAME);
  const double t1 = engine::processSeconds();
  if (hasFile && class_->RESOURCE_BINDING) createResourceBinding(*class_->RESOURCE_BINDING);
  if (class_ && class_->AUTO_LAYOUT && resourceNode_) {
    resourceNode_->setContentSize(engine::Director::instance().getVisibleSize());
    for (const auto& child : resourceNode_->getChildren())
      if (auto* w = dynamic_cast<engine::ui::Widget*>(child.get())) w->doLayout();
    if (auto* w = dynamic_cast<engine::ui::Widget*>(resourceNode_.get())) w->doLayout();
    if (closeHintHook) closeHintHook();
  }
  onCreate(core::Args(args_));
  // Kept no longer than the build needs them: a persistent view is created
  // with its first scene among its arguments and would hold it for good.
  std::vector<core::Value>().swap(args_);
  const double t2 = engine::processSeconds();
  core::printInfo("create view %s useTime %f/%f total %f", name_.c_str(), t1 - t0, t2 - t1, t2 - t0);
}

void ViewBase::createResourceNode(const std::string& file) {
  if (resourceNode_) {
    if (resourceNode_->getParent() == this) removeChild(resourceNode_.get(), true);
    resourceNode_ = nullptr;
    resourceTimeline_ = nullptr;
  }
  using engine::layout::Layout;
  if (engine::FileUtils::instance().fullPathForFilename(Layout::fileForName(file)).empty())
    core::raise(core::strprintf(
        "ViewBase:createResourceNode() - load resouce node from file \"%s\" failed file not exist", file.c_str()));
  const double t0 = engine::processSeconds();
  engine::layout::LoadResult loaded = Layout::load(file);
  core::printInfo("load resnode %s use %s", file.c_str(),
                  core::toDisplayText(core::Value(engine::processSeconds() - t0)).c_str());
  if (!loaded) {
    // The loader's own text names the file and the node.
    core::printInfo("%s", loaded.errorText().c_str());
    core::raise(
        core::strprintf("ViewBase:createResourceNode() - load resouce node from file \"%s\" failed", file.c_str()));
  }
  addChild(loaded->root);
  resourceNode_ = loaded->root;
  resourceTimeline_ = loaded->timeline;
}

void ViewBase::createResourceBinding(const std::map<std::string, ViewBinding>& binding) {
  if (!resourceNode_) core::raise("ViewBase:createResourceBinding() - not load resource node");
  for (const auto& [nodeName, record] : binding) {
    engine::Node* node =
        resourceNode_->getName() == nodeName ? resourceNode_.get() : resourceNode_->findChild(nodeName);
    if (!record.varname.empty()) {
      core::printInfo("binding resource node %s to %s", nodeName.c_str(), record.varname.c_str());
      if (!node) core::raise("node " + nodeName + " not exists!");
      fields_[record.varname] = core::Ref<engine::Node>(node);
    }
    for (const auto& ev : record.events) {
      if (ev.event != "touch") continue;
      auto* widget = dynamic_cast<engine::ui::Widget*>(node);
      if (!widget) core::raise("node " + nodeName + " not exists!");
      std::string method = ev.method;
      // The widget may outlive the view (data can hold or move it): the
      // handler holds the view weakly, and keeps it alive while it runs.
      widget->addTouchEventListener([alive = std::weak_ptr<bool>(alive_), self = this, method](
                                        engine::ui::Widget* sender, engine::ui::TouchEventType type) {
        if (alive.expired()) return;
        core::Ref<ViewBase> keep(self);
        const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(sender)),
                                    core::Value(static_cast<int>(type))};
        keep->call(method, core::Args(argv, 2));
      });
    }
  }
}

ViewBase* ViewBase::showWithScene() {
  setVisible(true);
  auto scene = engine::Node::create();
  scene->setName(name_);
  scene->addChild(core::Ref<engine::Node>(this));
  auto& director = engine::Director::instance();
  if (director.getRunningScene())
    director.replaceScene(scene);
  else
    director.runWithScene(scene);
  return this;
}

engine::Node* ViewBase::boundNode(std::string_view varname) const {
  auto it = fields_.find(varname);
  return it == fields_.end() ? nullptr : it->second.get();
}

}  // namespace app
