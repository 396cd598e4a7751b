/*
 * Builds the app object in steps that lean on each other, then serves managers, views and scene
 * entry from it. create merges the configs and runs onCreate, which publishes the object as
 * AppStatic and empties the manager caches before it loads the registries; the start-up calls that
 * follow need those tables. getManager and createView turn a short name into a catalog path and
 * run the factory found there; managers are kept, while views are kept only when kConstViews lists
 * them. enterScene passes through sceneEntry_, which is installed from outside. preEnterScene
 * hooks the parents of kept views so that these survive a scene's cleanup.
 */
#include "packages/mvc/myapp.hpp"

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/scripthosts.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/script/script.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "native/qelnetmsg.hpp"

namespace app {
namespace {

// The registries' members in load order. A member no library provides yet
// stays absent.
struct RegistryRows {
  // Has to be a name that MyApp::registry knows, since loadRegistries passes it there and an
  // unknown one raises.
  const char* registry;
  std::initializer_list<const char*> members;
};
const RegistryRows kRegistryRows[] = {
    {"message", {"MSG_TAG", "MsgDelegate"}},
    {"common",
     {"NOTIFY_TAG", "NotifyDispatch", "localization", "Serialize", "ViewStack", "BaseQueue", "SyncTimer", "BaseUtil",
      "LogicGlobalDef", "LocalConfig", "PriorityQueue", "EventHandler"}},
    {"component",
     {"tab", "btPressAction", "portraitUtil", "qualityUtil", "colorUtil", "viewUtil", "autoViewUtil", "tableViewUtil",
      "baseUtil", "timeUtil", "transUtil", "musicUtil", "animationUtil", "waitingUtil", "hugeListUtil", "mapViewUtil",
      "worldMapViewUtil", "timelineUtil", "viewCache"}},
};

const char* const kConstViews[] = {"worldmap.ui.uimain", "city.uicitymainui", "city.uicitymainuicurrency"};

// A table comes back as the same reference, nil as an empty list, and a single value as a list of
// one, so "game.views" becomes {"game.views"}.
core::Ref<core::Table> asList(const core::Value& v) {
  if (v.isTable()) return v.tableRef();
  auto t = core::Table::make();
  if (!v.isNil()) t->push(v);
  return t;
}

std::string joinRoots(const core::Table& roots) {
  std::string out;
  for (const core::Value& r : roots.arrayPart()) {
    if (!out.empty()) out += ',';
    out += core::toDisplayText(r);
  }
  return out;
}

void logConfigs(const core::Table& t, const std::string& indent) {
  t.forEach([&](const core::Value& k, const core::Value& v) {
    if (v.isTable()) {
      core::printInfo("%s%s = {", indent.c_str(), core::toDisplayText(k).c_str());
      logConfigs(v.asTable(), indent + "    ");
      core::printInfo("%s}", indent.c_str());
    } else {
      core::printInfo("%s%s = %s", indent.c_str(), core::toDisplayText(k).c_str(), core::toDisplayText(v).c_str());
    }
  });
}

// Calls a registry member's method by name when the member is loaded.
void callService(core::Table& registry, std::string_view member, std::string_view method) {
  core::Value m = registry.get(member);
  if (m.isHost()) m.asHost().call(method, {});
}

// Scene entry for the models, through this app's scene stack.
class AppSceneEntry final : public SceneEntry {
 public:
  explicit AppSceneEntry(MyApp& app) : app_(app) {}
  core::Value enterScene(std::string_view name, core::Args sceneArgs) override {
    return app_.enterScene(name, sceneArgs);
  }

 private:
  MyApp& app_;
};

}  // namespace

MyApp::~MyApp() {
  // onCreate may have put this entry's raw pointer in the hub, so it is withdrawn before
  // sceneService_ frees the entry.
  if (sceneService_) uninstallService<app::SceneEntry>(*sceneService_);
}

core::Ref<MyApp> MyApp::create(const core::Ref<core::Table>& configs) {
  core::Ref<MyApp> self(new MyApp());
  auto c = core::Table::make();
  c->set("viewsRoot", core::Value(core::Table::list({"app.views"})));
  c->set("modelsRoot", core::Value(core::Table::list({"app.models"})));
  c->set("defaultSceneName", "MainScene");
  // Caller keys replace the defaults and do not add to them: a viewsRoot of "game.views" ends up
  // as {"game.views"}, without "app.views". The lists are normalised after this step because a
  // caller may give plain text.
  if (configs) configs->forEach([&](const core::Value& k, const core::Value& v) { c->set(k, v); });
  c->set("viewsRoot", core::Value(asList(c->get("viewsRoot"))));
  c->set("modelsRoot", core::Value(asList(c->get("modelsRoot"))));
  self->configs_ = c;
  if (settingNumber("DEBUG", 0) > 1) {
    core::printInfo("AppBase configs");
    logConfigs(*c, "    ");
  }
  self->onCreate();
  return self;
}

namespace {

// Data builds messages (QelNetMsg.new()) and finds the running scene
// (display.getRunningScene()), as the war activities' table does.
void defineMessageAndDisplayHosts() {
  static const core::Value messages = [] {
    auto m = ServiceModule::create("QelNetMsg");
    m->method("new", core::function([](core::Args) {
                return core::Value(core::Ref<core::HostObject>(native::QelNetMsg::create()));
              }));
    return core::Value(m);
  }();
  static const core::Value display = [] {
    auto m = ServiceModule::create("display");
    m->method("getRunningScene", core::function([](core::Args) {
                engine::Node* scene = engine::Director::instance().getRunningScene();
                return scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
              }));
    return core::Value(m);
  }();
  script::defineHostName("QelNetMsg", messages);
  script::defineHostName("display", display);
}

}  // namespace

void MyApp::onCreate() {
  // First: modules loaded below already call getManager while they load.
  AppStatic = this;
  setAppHost(this);
  registerScriptHosts();
  script::defineHostName("AppStatic", core::Value(core::Ref<core::HostObject>(this)));
  defineMessageAndDisplayHosts();
  // The newest app enters the scenes; a stand-in a test installed stays.
  sceneService_ = std::make_unique<AppSceneEntry>(*this);
  app::SceneEntry*& entry = services().slot<app::SceneEntry>();
  if (!entry || dynamic_cast<AppSceneEntry*>(entry)) entry = sceneService_.get();

  core::scriptRandom().seed(static_cast<std::uint64_t>(engine::deviceSeconds()));
  // The three caches have to be emptied together: the typed slots hold raw pointers without a
  // reference, so they would dangle once the maps let their managers go.
  loaded_manager.clear();
  loadedByKey_.clear();
  for (auto& t : typed_) t.store(nullptr, std::memory_order_relaxed);
  loadRegistries();

  Serialize::stringConvertFunc = [](const core::Value& v) { return Localization::DoApplyLanguageObject(v); };
  engine::layout::Layout::setTextHook([](const std::string& text) {
    return core::toDisplayText(Localization::DoApplyLanguageObject(core::Value(text)));
  });
  callService(*message_, "MsgDelegate", "AddDefaultHandler");
  NotifyDispatch::Init();
  Localization::InitLanguage(settingText("LANGUAGE", "zh_cn"));
  callService(*common_, "SyncTimer", "Init");
  debugInfo = {};
}

// Fresh tables are made for each app, and loaders run in the order of kRegistryRows. A member is
// set as soon as its loader returns, so a later loader can already find it, while a member without
// a loader leaves its key unset.
void MyApp::loadRegistries() {
  message_ = core::Table::make();
  common_ = core::Table::make();
  component_ = core::Table::make();
  for (const auto& rows : kRegistryRows) {
    core::Table& reg = registry(rows.registry);
    for (const char* member : rows.members)
      if (const auto* loader = ServiceCatalog::instance().find(rows.registry, member)) reg.set(member, (*loader)());
  }
}

core::Table& MyApp::registry(std::string_view name) {
  if (name == "message") return *message_;
  if (name == "common") return *common_;
  if (name == "component") return *component_;
  core::raise("MyApp: no registry \"" + std::string(name) + "\"");
}

core::Value MyApp::run(std::string_view name) {
  std::string scene =
      name.empty() ? std::string(configs_->get("defaultSceneName").textOr("MainScene")) : std::string(name);
  return enterScene(scene);
}

core::Value MyApp::enterScene(std::string_view name, core::Args sceneArgs) {
  if (!sceneEntry_) {
    core::printInfo("MyApp:enterScene() - no scene stack yet, \"%.*s\" not entered", static_cast<int>(name.size()),
                    name.data());
    return {};
  }
  return sceneEntry_(name, sceneArgs);
}

// Writes into the caller's buffer so its storage can be reused. The key "hero" gives
// "app.models.hero", and so does "hero" followed by a NUL and more characters; without a NUL, find
// gives npos and substr keeps the whole key.
void MyApp::spellManagerPath(std::string& out, std::string_view key) {
  // As a C string: the key ends at a NUL.
  out.assign("app.models.").append(key.substr(0, key.find('\0')));
}

std::string MyApp::managerPath(std::string_view key) {
  std::string path;
  spellManagerPath(path, key);
  return path;
}

std::size_t MyApp::nextTypedSlot() {
  static std::atomic<std::size_t> next{0};
  // Numbers go on past the 96 slots of typed_; a type with a number of 96 or more is not cached
  // there and goes through getManager at each ask. Relaxed order is enough since only distinct
  // numbers matter.
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool MyApp::hasManager(std::string_view key) const {
  // Asked every frame: spelled into a buffer kept per thread, as getManager does.
  thread_local std::string lookup;
  spellManagerPath(lookup, key);
  return ModuleCatalog::instance().findManager(lookup) != nullptr;
}

core::Ref<core::HostObject> MyApp::optionalManager(std::string_view key) {
  if (!hasManager(key)) return nullptr;
  return getManager(key);
}

// Looks by key, then by path, then makes the manager. A first ask for "hero" misses both maps,
// runs the factory and init, and files the result under "app.models.hero" and "hero"; the next ask
// ends at the key lookup.
core::Ref<core::HostObject> MyApp::getManager(std::string_view key) {
  // Managers are asked for every frame: a made one is found by its key
  // alone, whose names share no long prefix. Else the path is spelled into a
  // buffer kept per thread (battle runs on several threads share one app's
  // lookups), and copied only when the manager has to be made, since making
  // one asks for others.
  if (auto made = loadedByKey_.find(key.substr(0, key.find('\0'))); made != loadedByKey_.end()) return made->second;
  thread_local std::string lookup;
  spellManagerPath(lookup, key);
  auto it = loaded_manager.find(lookup);
  if (it != loaded_manager.end()) return it->second;
  const std::string path = lookup;

  if (const auto* factory = ModuleCatalog::instance().findManager(path)) {
    // A manager whose init asks for itself would otherwise recurse forever.
    if (creating_.count(path))
      core::raise(
          core::strprintf("MyApp:getManager() - manager \"%s\" asked for itself while being created", path.c_str()));
    // Covers cycles too: if the init of A asks for B and B's asks for A, the second ask for A
    // finds its path here and raises.
    creating_.insert(path);
    // Erases the path on every way out, so a factory or init that throws does not block a later
    // attempt.
    struct Done {
      std::set<std::string, std::less<>>& s;
      const std::string& p;
      ~Done() { s.erase(p); }
    } done{creating_, path};
    double t0 = engine::processSeconds();
    core::Ref<ManagerBase> manager = (*factory)(*this, std::string(key));
    manager->init();
    loaded_manager.emplace(path, manager);
    loadedByKey_.emplace(path.substr(std::string_view("app.models.").size()), manager);
    if (settingNumber("DEBUG", 0) > 1)
      core::printInfo("MyApp.getManager() - lazy initial manager \"%s\" use %f", path.c_str(),
                      engine::processSeconds() - t0);
    return manager;
  }
  core::raise(core::strprintf("MyApp:getManager() - not found manager \"%.*s\" in search paths \"app.models\"",
                              static_cast<int>(key.size()), key.data()));
}

bool MyApp::isConstView(std::string_view name) {
  for (const char* n : kConstViews)
    if (name == n) return true;
  return false;
}

void MyApp::reinitConstView(ViewBase& view, core::Args args) { view.call("init", args); }

// The first root in viewsRoot order that has the view wins; when none has it, the call raises with
// the roots it tried. A kept view is returned before the catalog is asked.
core::Ref<ViewBase> MyApp::createView(std::string_view name, core::Args args) {
  bool persistent = isConstView(name);
  if (persistent) {
    auto it = _constView.find(name);
    if (it != _constView.end()) {
      core::Ref<ViewBase> view = it->second;
      if (view->getParent()) {
        // Dropping the record lets preEnterScene hook the next parent. The old parent's handler
        // may still run, but it sees that the view has moved and does nothing.
        _constPView.erase(std::string(name));
        view->removeFromParent(false);  // keeps its listeners and timers
      }
      reinitConstView(*view, args);
      return view;
    }
  }
  const core::Table& roots = configs_->get("viewsRoot").asTable();
  for (const core::Value& root : roots.arrayPart()) {
    std::string path = core::toDisplayText(root) + "." + std::string(name);
    const auto* factory = ModuleCatalog::instance().findView(path);
    if (!factory) continue;
    core::Ref<ViewBase> view = (*factory)(*this, std::string(name), args);
    // Kept views get their init called from here, on the first build and on each reuse. Others
    // receive args through the factory alone.
    if (persistent) {
      core::printInfo("create const view %.*s", static_cast<int>(name.size()), name.data());
      _constView.emplace(std::string(name), view);  // the app's extra reference
      reinitConstView(*view, args);
    }
    return view;
  }
  core::raise(core::strprintf("AppBase:createView() - not found view \"%.*s\" in search paths \"%s\"",
                              static_cast<int>(name.size()), name.data(), joinRoots(roots).c_str()));
}

core::Ref<ViewBase> MyApp::PopUpView(const core::Ref<ViewBase>& view) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) core::raise("MyApp:PopUpView() - no running scene");
  view->setLocalZOrder(9999);
  scene->addChild(view, 9999);
  return view;
}

// Has to run before the scene change, while kept views still hang under the old scene. Each view
// with a parent gets one cleanup handler there; a view without a parent needs none.
void MyApp::preEnterScene() {
  for (auto& [name, view] : _constView) {
    engine::Node* parent = view->getParent();
    // A record means the handler is already on the parent, so repeated entries do not stack
    // handlers. The stored pointer serves as a mark and is not followed.
    if (!parent || _constPView.count(name)) continue;
    _constPView[name] = parent;
    // The parent's cleanup handlers run before its children are cleaned
    // up, so the view is detached in time and survives with its state.
    parent->addHandler(engine::Node::Event::Cleanup, [this, name = name, parent] {
      // The view is looked up again by name and its parent compared, because createView may have
      // moved it since the handler was added.
      auto it = _constView.find(name);
      if (it == _constView.end() || it->second->getParent() != parent) return;
      _constPView.erase(name);
      it->second->removeFromParent(false);
    });
  }
}

void MyApp::debugTime(const std::string& tag) {
  debugInfo.tagMap[tag] = engine::processSeconds();
  debugInfo.tagList.push_back(tag);
}

// Tags at 2.0 and 2.5 seconds print the first with its time alone and the second with "use
// 0.500000".
void MyApp::printDebugTime() const {
  double previous = 0;
  bool first = true;
  for (const auto& tag : debugInfo.tagList) {
    double t = debugInfo.tagMap.at(tag);
    if (first)
      core::printInfo("debugTime tag %s time %f", tag.c_str(), t);
    else
      core::printInfo("debugTime tag %s time %f use %f", tag.c_str(), t, t - previous);
    previous = t;
    first = false;
  }
}

}  // namespace app
