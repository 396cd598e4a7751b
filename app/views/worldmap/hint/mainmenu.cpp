/*
 * Wires a menu of buttons over the world map and keeps a radial food bar in step with the player's
 * data. Most buttons go through leaveFor, which stores a way back on the view stack and then
 * changes scene; the home button instead shows a hint on the spot. The bar is built from a sprite
 * inside the hero button, and UpdateData refreshes it once at creation and again on player data
 * changes.
 */
#include "app/views/worldmap/hint/mainmenu.hpp"

#include <algorithm>

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/radial_progress.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;

using namespace hint;

namespace {

// Negative, so a press shrinks the button: 1 - 1/12 is about 0.92 of its size.
constexpr float kPressZoom = -1.0f / 12;

void pressFeedback(engine::Node* n) {
  // The cast also yields null for a null node, so a button absent from the layout is passed over.
  if (auto* b = dynamic_cast<engine::ui::Button*>(n)) {
    b->setPressedActionEnabled(true);
    b->setZoomScale(kPressZoom);
  }
}

}  // namespace

void MainMenu::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* home = boundNode("m_btnHome");
  engine::Node* hero = boundNode("m_btnHero");
  engine::Node* skill = bound(*this, "btnskill");
  for (engine::Node* b : {home, hero, skill}) pressFeedback(b);
  onClick(home, [this] {
    // A one-entry reward list and an action that does nothing, just enough to fill the hint's two
    // arguments.
    auto rewards = core::Table::make();
    rewards->push(core::Value(
        core::Table::map({{core::Value("droptype"), core::Value(1)}, {core::Value("dropparam"), core::Value(1)}})));
    const core::Value a[] = {core::Value(rewards), core::Value(core::function([](core::Args) {}))};
    core::Ref<app::ViewBase> v = getApp().createView(kTreasureHint, core::Args(a, 2));
    const engine::Size seen = engine::Director::instance().getVisibleSize();
    // Placed at the middle of the visible area: 960 by 640 puts it at (480, 320).
    if (auto* h = dynamic_cast<app::HintBase*>(v.get())) h->ShowHint({seen.width / 2, seen.height / 2});
  });
  onClick(hero, [this] { leaveFor("hero.uihero"); });
  onClick(skill, [this] { leaveFor("academy.academyscene"); });
  onClick(bound(*this, "btnsoldier"), [this] { leaveFor("soldier.uisoldierlist"); });
  onClick(bound(*this, "btnteam"), [this] { leaveFor("team.uiteam"); });
  onClick(bound(*this, "btncity"), [this] { leaveFor("city.uicity"); });
  if (hero)
    if (auto* sprite = dynamic_cast<engine::render::SpriteNode*>(hero->getChildByName("sprite_progress_move"))) {
      // Read before the call below, which takes the sprite over for the bar; the bar then gets the
      // size the layout gave the sprite.
      const float scale = sprite->getScaleX();
      m_progressFood = app::ViewUtil::CreateRadialProgress(*sprite);
      m_progressFood->setScale(scale);
    }
  // The handler ignores what changed and reads the record again, so it does not depend on the kind
  // of change.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{},
                                        [this](const core::Value&, const core::Value&) { UpdateData(); });
  // The listener reports changes only, so the first value has to be drawn here.
  UpdateData();
}

void MainMenu::UpdateData() {
  // No bar exists when the layout lacks the hero button or its progress sprite.
  if (!m_progressFood) return;
  core::Ref<core::HostObject> map = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("map");
  const double food = numberField(map, "food");
  // A stock of 2500 gives 25 percent; 12000 would give 120 and is held at 100.
  m_progressFood->setPercentage(static_cast<float>(std::clamp(food * 100 / kFullFood, 0.0, 100.0)));
}

void MainMenu::leaveFor(const char* scene) {
  // The way back captures the application, not this view, which may be gone with its scene by the
  // time it runs.
  core::Ref<app::MyApp> app(&getApp());
  app::ViewStack::pushView(core::function([app](core::Args) { app->enterScene(kMapSceneName); }));
  getApp().enterScene(scene);
}

void registerMainMenu() { app::registerView<MainMenu>(MainMenu::kViewName); }

}  // namespace worldmap
