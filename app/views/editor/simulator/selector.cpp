/*
 * Builds the simulator's settings panel and keeps its rows in step with the simulator model. A
 * notification under kTag runs onConfigChange, which writes edited fields to the model, reads
 * every listed field back and refreshes the rows. The rows edit settings_, while shown_ keeps the
 * values of the last refresh, so a difference between the two marks an edit.
 */
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {
namespace {

const core::Value kTag{app::NOTIFY_TAG::EDITOR_SIMULATOR_CONFIG_CHANGE};

// The key names the row in m_tProps; the field is the model's member name and also the key in
// settings_ and shown_.
struct Row {
  const char* key;
  const char* field;
  const char* type;
};
constexpr Row kRows[] = {{"map", "m_nMapID", "number"},
                         {"attackteam", "m_sAtkArmy", "string"},
                         {"defenceteam", "m_sDefArmy", "string"},
                         {"autoTestSkip", "m_sAutoTestSkip", "string"},
                         {"autoTestSeed", "m_sAutoTestSeed", "string"}};

}  // namespace

// The listener captures this, so it must not outlive the panel. After an Exit event listener_ is
// null and nothing is removed twice.
SimulatorSelector::~SimulatorSelector() {
  if (listener_) app::NotifyDispatch::RemoveNotifyListener(kTag, listener_);
}

void SimulatorSelector::onCreate(core::Args) {
  addChild(rectangle({0, 0}, {kWidth, SimulatorView::kTop}, {0.7f, 0.7f, 0.7f, 0.5f}));
  float y = SimulatorView::kTop;
  for (const Row& r : kRows) {
    auto row = Property::create(r.field, r.type, kWidth, kTag);
    y -= ViewConfig::PropHeight;
    row->setPosition(0, y);
    m_tProps[r.key] = row.get();
    addChild(row);
  }
  simulator = getApp().manager<CombatSimulator>().get();
  settings_ = core::Table::make();
  shown_ = core::Table::make();
  listener_ = core::function([this](core::Args) {
    onConfigChange();
    return core::Value();
  });
  app::NotifyDispatch::AddNotifyListener(kTag, listener_);
  addHandler(Event::Exit, [this] {
    if (listener_) app::NotifyDispatch::RemoveNotifyListener(kTag, listener_);
    listener_ = nullptr;
  });
  onConfigChange();
}

void SimulatorSelector::onConfigChange() {
  // Making the map editor makes the editor model, which puts the work
  // folder on the search paths: every record read below depends on it.
  getApp().manager<map::MapEditor>();
  for (const Row& r : kRows) {
    core::Value typed = settings_->get(r.field);
    if (typed == shown_->get(r.field)) continue;
    // The army fields are texts: an emptied row is the empty text.
    if (typed.isNil() && std::string_view(r.field).starts_with("m_s") && std::string_view(r.field).ends_with("Army"))
      typed = core::Value("");
    simulator->setMember(r.field, typed);
  }
  // Runs after all writes. Both copies take the model's value, so the next comparison starts out
  // equal and a value changed in the model itself reaches its row.
  for (const Row& r : kRows) {
    const core::Value v = simulator->member(r.field);
    settings_->set(r.field, v);
    shown_->set(r.field, v);
  }
  for (auto& [key, row] : m_tProps) row->Update(settings_);
}

}  // namespace editor
