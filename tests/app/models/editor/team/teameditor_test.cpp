// The team editor: ids, a new team and its export, the selected team and
// position with their notifications, adding stacks and moving them, and
// deletion through save.

#include <gtest/gtest.h>

#include <map>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "core/callable.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;
using editor::team::TeamEditor;
using TAG = app::NOTIFY_TAG;

// How often each team tag was heard since the last take().
class Heard {
 public:
  Heard() {
    for (int tag : kTags) {
      // The lambda captures this, so the listeners may not outlive the object; the same callable
      // is kept in fns_ because the destructor has to hand it back for the removal.
      auto fn = core::function([this, tag](core::Args) { ++count_[tag]; });
      app::NotifyDispatch::AddNotifyListener(Value(tag), fn);
      fns_[tag] = fn;
    }
  }
  ~Heard() {
    for (auto& [tag, fn] : fns_) app::NotifyDispatch::RemoveNotifyListener(Value(tag), fn);
  }
  // Exchanging leaves an empty map behind, so a test sees only what came since its last look. A
  // tag that was not heard has no entry, so a comparison with an empty Counts rules out the four
  // tags at once.
  std::map<int, int> take() { return std::exchange(count_, {}); }

 private:
  static constexpr int kTags[] = {TAG::EDITOR_TEAM_LIST_CHANGE, TAG::EDITOR_TEAM_SELECT_CHANGE,
                                  TAG::EDITOR_TEAM_DATA_CHANGE, TAG::EDITOR_TEAM_POS_SELECT_CHANGE};
  std::map<int, int> count_;
  std::map<int, core::Ref<core::Callable>> fns_;
};

using Counts = std::map<int, int>;

class TeamRecords : public RecordModels {
 protected:
  void registerModels() override { editor::team::registerTeamModels(); }
  TeamEditor& teams() { return model<TeamEditor>(); }
  // The stacked team of the fixture (id 12, stacks on 2, 3 and 12), chosen.
  TeamEditor& stacked() {
    editortest::writeFile(work + "EditorConfig/team/config", fixture("team/stacks"));
    teams().ChangeSelTeam(Value(12));
    return teams();
  }
  // The positions in the order of the team's list, unsorted, so a move shows which stack it
  // changed.
  Value positions() {
    std::vector<Value> out;
    for (const Value& s : editor::listElements(teams().records.selected().asTable().get("soldiers")))
      out.push_back(s.asTable().get("initpos"));
    auto t = Table::make();
    for (const Value& v : out) t->push(v);
    return Value(t);
  }
};

TEST_F(TeamRecords, IdsFollowTheGreatestAndANewTeamExportsOnlyItsLists) {
  teams().AddTeam();
  EXPECT_EQ(teams().records.byId->get(1.0).asTable().get("tmplid").asNumber(), 1) << "an empty master";
  teams().Save();
  EXPECT_TRUE(
      core::deepEqual(exported("combatteam", "1"), app::Serialize::unserialize("{soldiers={}, spells={}, tmplid=1}")));
  // The models are registered anew after the restart, and the new configuration is written before
  // the next use of teams().
  restart();
  registerModels();
  editortest::writeFile(work + "EditorConfig/team/config", fixture("team/stacks"));
  // The fixture's teams are 7 and 12, so the two new ones get 13 and 14; the free ids from 8 to 11
  // are not filled.
  teams().AddTeam();
  teams().AddTeam();
  EXPECT_TRUE(teams().records.byId->has(13.0));
  EXPECT_TRUE(teams().records.byId->has(14.0));
}

TEST_F(TeamRecords, ChoosingATeamSelectsItsFirstPositionWithTheSelectTagAlone) {
  teams().AddTeam();
  teams().AddTeam();
  Heard heard;
  // Two teams exist by now, but adding one does not choose it.
  EXPECT_TRUE(teams().m_nSelPos.isNil()) << "nothing at start";
  teams().ChangeSelTeam(Value(1));
  EXPECT_EQ(heard.take(), (Counts{{TAG::EDITOR_TEAM_SELECT_CHANGE, 1}}));
  EXPECT_EQ(teams().m_nSelPos, Value(1));
  // Position 3 serves as a mark: choosing team 1 again keeps it, while choosing team 2 goes back
  // to position 1.
  teams().ChangeSelPos(3);
  heard.take();
  teams().ChangeSelTeam(Value(1));
  EXPECT_EQ(heard.take(), Counts{}) << "the same team again";
  EXPECT_EQ(teams().m_nSelPos, Value(3));
  teams().ChangeSelTeam(Value(2));
  EXPECT_EQ(teams().m_nSelPos, Value(1));
}

TEST_F(TeamRecords, ThePositionTakesOneToFiveOnAChangeOnly) {
  teams().AddTeam();
  teams().ChangeSelTeam(Value(1));
  Heard heard;
  // The rows run in order on one editor, each starting from the position the row before left.
  // Choosing the team has set position 1, so {1, 1, 0} is no change, and -1 and 9 come up against
  // the 2 set before them.
  const struct {
    double pos;
    double after;
    int heard;
  } cases[] = {{0, 1, 0}, {6, 1, 0}, {1, 1, 0}, {5, 5, 1}, {2, 2, 1}, {2, 2, 0}, {-1, 2, 0}, {9, 2, 0}};
  for (const auto& c : cases) {
    teams().ChangeSelPos(c.pos);
    EXPECT_EQ(teams().m_nSelPos, Value(c.after)) << c.pos;
    EXPECT_EQ(heard.take()[TAG::EDITOR_TEAM_POS_SELECT_CHANGE], c.heard) << c.pos;
  }
}

TEST_F(TeamRecords, AddingAStackIsRefusedWithoutATeamOnATakenPositionOrPastFive) {
  Heard heard;
  teams().AddSoldier();
  EXPECT_EQ(heard.take(), Counts{}) << "no team";
  teams().AddTeam();
  heard.take();
  teams().ChangeSelTeam(Value(1));
  heard.take();
  teams().AddSoldier();
  EXPECT_EQ(heard.take(), (Counts{{TAG::EDITOR_TEAM_DATA_CHANGE, 1}}));
  EXPECT_TRUE(core::deepEqual(teams().GetCurSelectSoldier(), app::Serialize::unserialize("{count=5, initpos=1}")))
      << "no id";
  teams().AddSoldier();
  EXPECT_EQ(heard.take(), Counts{}) << "position 1 is taken";
  for (double pos = 2; pos <= 5; ++pos) {
    teams().ChangeSelPos(pos);
    teams().AddSoldier();
  }
  EXPECT_TRUE(core::deepEqual(positions(), Value(Table::list({1, 2, 3, 4, 5}))));
  // Moving the stack from 5 to 9 frees position 5 while the team still has five stacks, so the
  // refusal below can come only from their number.
  teams().MoveSoldierPos(5, 9);
  teams().ChangeSelPos(5);
  heard.take();
  teams().AddSoldier();
  EXPECT_EQ(heard.take(), Counts{}) << "five stacks already";
  teams().DelTeam(1);
  teams().AddSoldier();
  EXPECT_EQ(heard.take(), (Counts{{TAG::EDITOR_TEAM_LIST_CHANGE, 1}})) << "the selected team is gone";
}

TEST_F(TeamRecords, MovingAStackToAFreePositionOrExchangingWithTheOneThere) {
  stacked();
  Heard heard;
  // The rows build on one another, starting from 2, 3 and 12. 2 to 4 gives 4, 3, 12; 4 to 3 then
  // finds a stack there, and the two swap positions while their places in the list stay, giving 3,
  // 4, 12.
  const struct {
    double from, to;
    std::vector<Value> after;
    int heard;
  } cases[] = {
      {2, 4, {4, 3, 12}, 1},     // free
      {4, 3, {3, 4, 12}, 1},     // exchanged
      {6, 1, {3, 4, 12}, 0},     // nothing stands on 6
      {3, 3, {3, 4, 12}, 0},     // the same position
      {3, 17, {17, 4, 12}, 1},   // any position of the seventeen
      {12, 40, {17, 4, 40}, 1},  // any number at all
  };
  for (const auto& c : cases) {
    teams().MoveSoldierPos(c.from, c.to);
    auto want = Table::make();
    for (const Value& v : c.after) want->push(v);
    EXPECT_TRUE(core::deepEqual(positions(), Value(want))) << c.from << " -> " << c.to;
    EXPECT_EQ(heard.take()[TAG::EDITOR_TEAM_DATA_CHANGE], c.heard) << c.from << " -> " << c.to;
  }
  // The list's second stack began on 3 and the exchange put it on 4; its count of 8 shows that it
  // is the same stack.
  teams().ChangeSelPos(4);
  EXPECT_EQ(teams().GetCurSelectSoldier().asTable().get("count").asNumber(), 8) << "the stack from 3";
}

TEST_F(TeamRecords, ATakenIdIsRefusedAndADeletedTeamsFileGoesAtTheNextSave) {
  stacked();
  // Taken includes the team's own id: 12 to 12 is refused like 12 to 7.
  EXPECT_FALSE(teams().ChangeTeamID(12, 7));
  EXPECT_FALSE(teams().ChangeTeamID(12, 12));
  teams().Save();
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/combatteam/"), (std::vector<std::string>{"12", "7"}));
  const Value team = exported("combatteam", "12");
  EXPECT_EQ(team.asTable().get("soldiers").asTable().get(3.0).asTable().get("initpos").asNumber(), 12)
      << "a stack past five keeps its position";
  for (const char* battleKey : {"hero", "soldierlimit", "exAttrs"}) EXPECT_TRUE(team.asTable().get(battleKey).isNil());
  // Only team 12 is left to write after this, yet the file of 7 has to go, so a save also removes
  // files.
  teams().DelTeam(7);
  teams().Save();
  EXPECT_EQ(editortest::filesIn(work + "export/res/config/combatteam/"), (std::vector<std::string>{"12"}));
  teams().DelTeam(12);
  teams().Save();
  EXPECT_FALSE(std::filesystem::exists(work + "export/res/config/combatteam/")) << "no teams, no folder";
}

}  // namespace
