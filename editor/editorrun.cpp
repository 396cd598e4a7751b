/*
 * Runs the editor on the client's own run loop, with an optional named check whose outcome becomes
 * the exit status. run() fills the client options with callbacks for registration, for the time
 * after settings are read and for the start of the game, then hands control to client::run. The
 * error hook is in place just for that call. One table of checks drives the name lookup, the list
 * of names, the run itself and the frames to wait afterwards.
 */
#include "editor/editorrun.hpp"

#include <string>

#include "app/client/modules.hpp"
#include "app/controls/common/globalsettings.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/registration.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "app/models/editor/worldmap/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/editor/buff/buffeditview.hpp"
#include "app/views/editor/hero/heroeditview.hpp"
#include "app/views/editor/mainscene.hpp"
#include "app/views/editor/map/mapeditview.hpp"
#include "app/views/editor/pagetab.hpp"
#include "app/views/editor/projectile/projectileeditview.hpp"
#include "app/views/editor/registration.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "app/views/editor/skill/skilleditview.hpp"
#include "app/views/editor/soldier/soldiereditview.hpp"
#include "app/views/editor/spell/spelleditview.hpp"
#include "app/views/editor/team/teameditview.hpp"
#include "app/views/editor/worldmap/navmeshgenview.hpp"
#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/log.hpp"
#include "editor/testcase/combatexample.hpp"
#include "editor/testcase/hexlibtest.hpp"
#include "editor/testcase/restest.hpp"
#include "editor/testcase/shapelibtest.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {
namespace {

// A manager of the editor build: T(app, key, options) with editor on.
template <class T>
void registerEditorManager() {
  // The prefix is the same "app.models" that run() passes as modelsRoot.
  app::ModuleCatalog::instance().addManager(std::string("app.models.") + T::kKey,
                                            [](app::MyApp& a, const std::string& key) {
                                              // The manager's other options keep their defaults; T
                                              // must supply an Options type that can be built
                                              // empty and has an editor field.
                                              typename T::Options options;
                                              options.editor = true;
                                              return core::Ref<app::ManagerBase>(new T(a, key, std::move(options)));
                                            });
}

}  // namespace

engine::ResolutionPolicy designPolicyFor(engine::Size frame) {
  if (frame.height > 0 && frame.width / frame.height <= 1.34f) return engine::ResolutionPolicy::FixedWidth;
  return engine::ResolutionPolicy::FixedHeight;
}

void installErrorHandling() {
  core::setErrorHook([](const std::string& message) {
    // The log comes first, so the message is kept even if showing the alert goes wrong.
    core::logLine(core::LogLevel::Error, message + "\n" + core::errorTrace());
    // An alert needs the app object (it waits for a running scene); before
    // it the message goes to the log alone.
    if (app::AppStatic) app::AlertUtil::AlertImportant(message + "\n" + core::errorTrace());
  });
  core::setPrintErrorRaises(true);
}

// Sets an empty hook and a false flag and does not bring back earlier settings, so install and
// uninstall pairs do not nest.
void uninstallErrorHandling() {
  core::setErrorHook({});
  core::setPrintErrorRaises(false);
}

// Called from run() once the settings are read, and only when IS_EDITOR is truthy; it puts the
// managers and the combat scene into the catalog in their editor form.
void registerEditorOptions() {
  registerEditorManager<::hero::HeroManager>();
  registerEditorManager<::soldier::SoldierManager>();
  registerEditorManager<::skill::SkillManager>();
  registerEditorManager<::buff::BuffManager>();
  registerEditorManager<combatteam::CombatTeamMgr>();
  app::ModuleCatalog::instance().addView(
      "app.views." + std::string(combatview::CombatScene::kViewName),
      [](app::MyApp& a, const std::string& n, core::Args args) {
        core::Ref<combatview::CombatScene> view(new combatview::CombatScene(a, n, args));
        // Set between construction and create(), so that create() already sees the flag.
        view->isEditor = true;
        view->create(app::ownViewClass<combatview::CombatScene>());
        return core::Ref<app::ViewBase>(view);
      },
      app::ownViewClass<combatview::CombatScene>());
}

// Handed to client::run as its registration callback. The client's modules and services go in
// first, then the editor's models, then its views.
void registerEditorProgram() {
  client::registerModules(false);
  client::installServices();
  registerEditorModels();
  map::registerMapModels();
  buff::registerBuffModels();
  projectile::registerProjectileModels();
  skill::registerSkillModels();
  spell::registerSpellModels();
  soldier::registerSoldierModels();
  hero::registerHeroModels();
  team::registerTeamModels();
  worldmap::registerWorldmapEditorModels();
  registerEditorViews();
  map::registerMapViews();
  buff::registerBuffViews();
  projectile::registerProjectileViews();
  skill::registerSkillViews();
  spell::registerSpellViews();
  registerSimulatorViews();
  registerNavMeshGenView();
  soldier::registerSoldierViews();
  hero::registerHeroViews();
  team::registerTeamViews();
}

// The match is exact, including case. run() stores its page without asking here, so a caller that
// wants to refuse an unknown name has to test it first.
bool knownPage(const std::string& name) {
  for (const PageEntry& page : PAGE_NAME)
    if (name == page.name) return true;
  return false;
}

namespace {

// Fits TestAll to the plain function pointer of the check table. It needs the running scene, one
// reason why run() starts the game before a check.
void resCheck() { testcase::ResTest::TestAll(engine::Director::instance().getRunningScene()); }

// settle: frames the program runs on after the check, for the loads the
// check leaves running (their callbacks report).
struct Check {
  const char* name;
  void (*run)();
  int settle;
};
// A new check needs just a row here; the order of the rows is the order in which checkNames()
// lists them.
constexpr Check kChecks[] = {{"hexlib", &testcase::HexLibTest::test_all, 0},
                             {"shapelib", &testcase::ShapeLibTest::test_all, 0},
                             {"res", &resCheck, 120},
                             {"combatexample", &testcase::CombatExample, 0}};

int settleFrames(const std::string& name) {
  for (const Check& c : kChecks)
    if (name == c.name) return c.settle;
  return 0;
}

}  // namespace

bool knownCheck(const std::string& name) {
  for (const Check& c : kChecks)
    if (name == c.name) return true;
  return false;
}

// Gives "hexlib, shapelib, res or combatexample". The first name is tested for before the last, so
// a single row would get no separator.
std::string checkNames() {
  std::string names;
  const std::size_t n = std::size(kChecks);
  for (std::size_t i = 0; i < n; ++i)
    names += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + std::string(kChecks[i].name);
  return names;
}

bool runCheck(const std::string& name) {
  for (const Check& c : kChecks)
    if (name == c.name) {
      // A failure reaches the error hook, as at any callback boundary: a
      // FAIL is already in the log, other errors would be seen nowhere.
      if (!core::guarded(c.run)) return false;
      core::printInfo("check %s passed", c.name);
      return true;
    }
  // An unknown name counts as a failure, so run() would return 1 for it.
  return false;
}

// A check runs from a scheduler callback inside client::run. That callback holds checkFailed, a
// local of this function, by reference, so it must not run after this function returns.
int run(client::RunOptions options, const std::string& page, const std::string& check) {
  MainScene::startPage = page;
  bool checkFailed = false;
  if (!check.empty())
    options.beforeGame = [check, &checkFailed](std::function<void()> startGame) {
      startGame();
      engine::Scheduler& scheduler = engine::Director::instance().scheduler();
      // The callback has to unschedule itself, but its id is known only once schedule() returns.
      // The shared pointer lets the callback read the id that is filled in afterwards.
      auto id = std::make_shared<engine::Scheduler::Id>();
      *id = scheduler.schedule(
          [check, &checkFailed, id, settle = settleFrames(check), ran = false](float) mutable {
            // The callback comes back on later frames while it settles; ran keeps the check to a
            // single run.
            if (!ran) {
              ran = true;
              checkFailed = !runCheck(check);
            }
            // With settle at 120 the first 120 calls return here and the next one ends the
            // program; with 0 the first call does. A failed check ends it at once, without
            // waiting.
            if (settle-- > 0 && !checkFailed) return;
            engine::Director::instance().scheduler().unschedule(*id);
            engine::Director::instance().end();
          },
          0);
    };
  // From here on these fields replace whatever the caller put in options.
  options.program = "editor";
  options.settingsFile = kSettingsFile;
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  options.registration = registerEditorProgram;
  options.afterSettings = [] {
    // IS_EDITOR is itself a setting, so the choice has to wait for this callback.
    if (app::globalSettings().get("IS_EDITOR").truthy()) registerEditorOptions();
  };
  options.appConfig = core::Table::map({{"viewsRoot", core::Value("app.views")},
                                        {"modelsRoot", core::Value("app.models")},
                                        {"defaultSceneName", core::Value(kFirstScene)}});
  engine::setResolutionPolicy(
      designPolicyFor({static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)}));
  // Installed before client::run so that errors during startup reach the log too.
  installErrorHandling();
  const int status = client::run(options);
  uninstallErrorHandling();
  // A non-zero status from the client wins over the check's result.
  return status != 0 ? status : checkFailed ? 1 : 0;
}

}  // namespace editor
