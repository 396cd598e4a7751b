#include "app/models/guide/tutorialservice.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide {
namespace {

// The running app's tutorial manager, made on first use as any manager is;
// without an app object there is nothing to pass and nothing open.
class AppTutorial final : public app::Tutorial {
 public:
  void trigger() override {
    if (GuideMgr* m = manager()) m->Trigger();
  }
  void pauseTrigger(bool hold, const std::string& tag, engine::Node* owner) override {
    if (GuideMgr* m = manager()) m->PauseTrigger(hold, tag, owner);
  }
  void onGuideViewClose(engine::Node* view) override {
    if (GuideMgr* m = manager()) m->OnGuideViewClose(view);
  }
  bool isFuncOpen(double funcId) override {
    GuideMgr* m = manager();
    return m && m->IsFuncOpen(funcId);
  }
  void addClientGuide(const core::Value& guide) override {
    if (GuideMgr* m = manager()) m->invoke("AddClientGuide", guide);
  }

 private:
  static GuideMgr* manager() { return app::AppStatic ? app::AppStatic->manager<GuideMgr>().get() : nullptr; }
};

AppTutorial appTutorial;

}  // namespace

void installTutorialService() { app::installService<app::Tutorial>(appTutorial); }

}  // namespace guide
