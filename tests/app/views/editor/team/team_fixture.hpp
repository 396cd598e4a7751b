#pragma once
// The team page over a temporary work folder with the editors whose ids it
// offers, the stacked team of the fixture master (id 12: soldiers 1, 2 and 3 on 2 and 3
// and 12; team 7 with a stack on 40), touches in the preview's own
// space and a count of the team's notifications.

#include <map>

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "app/views/editor/team/preview.hpp"
#include "app/views/editor/team/teameditview.hpp"
#include "tests/app/models/editor/records_fixture.hpp"
#include "tests/app/views/editor/records_fixture.hpp"

namespace teamtest {

using namespace recordstest;
using editor::team::PreView;
using editor::team::TeamEditor;
using TAG = app::NOTIFY_TAG;
using Counts = std::map<int, int>;

class TeamPages : public RecordPages {
 protected:
  void registerPage() override {
    editor::skill::registerSkillModels();
    editor::spell::registerSpellModels();
    editor::soldier::registerSoldierModels();
    editor::hero::registerHeroModels();
    editor::team::registerTeamModels();
    editor::team::registerTeamViews();
  }
  void TearDown() override {
    for (auto& [tag, fn] : listeners_) app::NotifyDispatch::RemoveNotifyListener(Value(tag), fn);
    RecordPages::TearDown();
  }
  TeamEditor& teams() { return model<TeamEditor>(); }
  void useStackedMaster() {
    editortest::writeFile(work + "EditorConfig/team/config", recordtest::fixture("team/stacks"));
  }
  // The page on the stacked team, chosen before the page opens.
  void openOnStacked() {
    useStackedMaster();
    teams().ChangeSelTeam(Value(12));
    open("editor.team.teameditview");
  }
  PreView& preview() { return *find<PreView>(*scene_); }
  editor::team::TeamTab& teamTab() { return static_cast<editor::team::TeamTab&>(tabs()); }
  editor::PropertyPanel& panel() { return *static_cast<editor::PropertyPanel*>(teamTab().m_curView); }
  // The stack of the selected team at list place i (from 1).
  Table& stack(double i) { return teams().records.selected().asTable().get("soldiers").asTable().get(i).asTable(); }
  Value initpos(double i) { return stack(i).get("initpos"); }

  // A point of the preview's own space on the screen.
  engine::Vec2 screen(engine::Vec2 p) { return preview().convertToWorldSpace(p); }
  engine::Vec2 centre(int pos) { return screen(preview().tile(pos)->pos); }
  static engine::EventDispatcher& touches() { return engine::Director::instance().eventDispatcher(); }
  void drag(engine::Vec2 from, engine::Vec2 to) { touches().drag(from, to, 4); }
  // Where a tile's figure stands, in the preview's space.
  engine::Vec2 figureAt(int pos) { return preview().tile(pos)->sprSoldier->getPosition(); }
  // Which positions show a figure.
  std::vector<int> figures() {
    std::vector<int> out;
    for (int pos = 1; pos <= PreView::kPositions; ++pos)
      if (preview().tile(pos)->sprSoldier) out.push_back(pos);
    return out;
  }
  // Which positions are drawn selected.
  std::vector<int> blue() {
    std::vector<int> out;
    for (int pos = 1; pos <= PreView::kPositions; ++pos)
      if (preview().fillOf(pos).b == PreView::kSelected.b) out.push_back(pos);
    return out;
  }

  // Counts the team's tags from now on; take() gives them and starts again.
  void hear() {
    for (int tag : {TAG::EDITOR_TEAM_LIST_CHANGE, TAG::EDITOR_TEAM_SELECT_CHANGE, TAG::EDITOR_TEAM_DATA_CHANGE,
                    TAG::EDITOR_TEAM_POS_SELECT_CHANGE}) {
      auto fn = core::function([this, tag](core::Args) { ++heard_[tag]; });
      app::NotifyDispatch::AddNotifyListener(Value(tag), fn);
      listeners_[tag] = fn;
    }
  }
  Counts take() { return std::exchange(heard_, {}); }

 private:
  Counts heard_;
  std::map<int, core::Ref<core::Callable>> listeners_;
};

}  // namespace teamtest
