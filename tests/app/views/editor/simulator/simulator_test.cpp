// The simulator page over a small work folder: its settings panel, "test"
// with stepped clocks, the mend of a field left inside a round, the
// resource check, the sweep's team family and its stop at a time-out.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/registration.hpp"
#include "app/models/editor/simulator/crazycombat.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/assets/placeholder.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Table;
using core::Value;
using editor::CombatSimulator;

// Puts the simulator page over a temporary work folder, filled with sample records where a test
// needs them, and presses its buttons by calling their handlers. The results are read from the
// page's status text, the model's combat field and the log lines. The model's clocks are replaced
// by counters, so costs and the rhythm of the sweep do not depend on the machine. The sweep runs
// on a scheduled tick: onAutoTest starts it, each frames() call moves it on, and an empty
// scheduleId tells that it has ended.
class SimulatorPage : public editortest::EditorViews {
 protected:
  // The work path is set before the models are registered, and the views come last because the
  // page is built on the models.
  void SetUp() override {
    EditorViews::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    editor::registerEditorModels();
    editor::map::registerMapModels();
    editor::registerSimulatorViews();
  }
  // The page leaves the scene before the settings are reset and the base is torn down. page_ must
  // be null if a test has already removed the page.
  void TearDown() override {
    if (page_) page_->removeFromParent();
    app::resetGlobalSettings();
    EditorViews::TearDown();
  }
  CombatSimulator& model() { return *app::AppStatic->manager<CombatSimulator>(); }
  editor::SimulatorView& open() {
    core::Ref<app::ViewBase> v = app::AppStatic->createView(editor::SimulatorView::kViewName);
    scene_->addChild(v);
    // A plain pointer without ownership: the scene keeps the page alive, so page_ is valid until
    // the page is removed from it.
    page_ = static_cast<editor::SimulatorView*>(v.get());
    return *page_;
  }
  // The selector is found by its type among the page's direct children. It throws because a
  // reference cannot say "none".
  editor::SimulatorSelector& panel() {
    for (const auto& c : page_->getChildren())
      if (auto* p = dynamic_cast<editor::SimulatorSelector*>(c.get())) return *p;
    throw std::runtime_error("no panel");
  }
  std::string shown(const char* key) { return panel().m_tProps.at(key)->editID->getText(); }
  void type(const char* key, const std::string& text) {
    engine::ui::EditBox* box = panel().m_tProps.at(key)->editID;
    box->setText(text);
    box->pressDone();
  }
  // Clocks that move only when told.
  void stepClocks() {
    // Each reading moves the counter, so a start and an end reading lie exactly 0.25 seconds and 8
    // units of memory apart. Those are the figures the tests expect in the log. The time of day
    // stands still until a test changes "now".
    model().cpuClock = [this] { return cpu += 0.25; };
    model().memoryInUse = [this] { return memory += 8; };
    model().nowSeconds = [this] { return now; };
  }
  // Copies of shipped records into the work folder, skills under new ids
  // and with a book.
  void sampleFolder(int heroes, int skills, int soldiers) {
    editortest::copySampleRecords(work, heroes, skills, soldiers);
  }

  // The clock's second changes at every other reading: after its first
  // progress text each frame fights (or skips) one battle, then shows.
  void oneBattleAFrame() {
    // Comes first because it also sets nowSeconds, which is then replaced below.
    stepClocks();
    reads = 0;
    // The readings run 0, 0, 1, 1, 2, 2 and so on. Starting again from reads = 0 gives each
    // reopened page the same rhythm.
    model().nowSeconds = [this] { return std::floor(reads++ / 2.0); };
  }
  void reopen() {
    if (page_) page_->removeFromParent();
    page_ = nullptr;
    open();
  }
  // What the team built for a slot holds: hero template, level, the
  // stacks' star and templates.
  struct Team {
    double hero, level, soldierStar;
    std::vector<double> stacks;
    bool operator==(const Team&) const = default;
  };
  // Reads back what the field really holds, so a built team can be compared as a whole. A missing
  // team or one without info gives zeros and no stacks, which equals none of the expected teams.
  static Team teamOf(const combat::CombatTeam* t) {
    if (!t || !t->info.isTable()) return {};
    const Table& info = t->info.asTable();
    const Value hero = info.get("heroInfo");
    // The star of -1 stays if the team has no stack, which keeps it apart from the valid star 0.
    Team out{hero.asTable().get("template").asTable().get("tmplid").numberOr(0),
             hero.asTable().get("level").numberOr(0),
             -1,
             {}};
    const Value stacks = info.get("soldiers");
    // The list counts from 1 and ends at the first entry that is not a table. The star is
    // overwritten at each stack, so the last one's is kept.
    for (double i = 1; stacks.asTable().get(i).isTable(); ++i) {
      const Value st = stacks.asTable().get(i).asTable().get("info");
      out.soldierStar = st.asTable().get("star").numberOr(-1);
      out.stacks.push_back(st.asTable().get("template").asTable().get("tmplid").numberOr(0));
    }
    return out;
  }

  // The closing slash is part of the value: file names are appended to it directly, and
  // CheckRes::writePng cuts off the final "work/" by its length.
  std::string work = testsupport::tempDir() + "/work/";
  editor::SimulatorView* page_ = nullptr;
  double cpu = 0, memory = 1000, now = 100;
  int reads = 0;
};

TEST_F(SimulatorPage, ThePanelShowsTheModelAndWritesEditsBack) {
  open();
  EXPECT_EQ(shown("map"), "1001");
  EXPECT_EQ(shown("attackteam"), "300001");
  EXPECT_EQ(shown("defenceteam"), "300001");
  EXPECT_EQ(shown("autoTestSkip"), "0");
  EXPECT_EQ(shown("autoTestSeed"), "0");
  EXPECT_TRUE(std::filesystem::exists(work)) << "the work folder is made by the first refresh";

  type("attackteam", "300001,300001");
  EXPECT_EQ(model().m_sAtkArmy, "300001,300001");
  model().SetMap();
  model().SetArmy();
  // The army text is a list of team ids separated by commas. The same id twice makes two teams.
  EXPECT_EQ(model().m_tField->m_tAtkArmy->m_tTeamList.size(), 2u);
  // Kept to compare by address: after the map row is emptied, SetMap must leave this very object
  // in the field.
  const auto* map = model().m_tField->m_tMap.get();
  ASSERT_NE(map, nullptr);

  type("map", "");
  EXPECT_EQ(shown("map"), "nil");
  EXPECT_TRUE(model().m_nMapID.isNil());
  model().SetMap();
  EXPECT_EQ(model().m_tField->m_tMap.get(), map) << "no map record keeps the field's map";

  type("autoTestSeed", "77");
  // The setting is kept as the text typed, not as a number, so whoever reads the seed has to
  // accept both.
  EXPECT_EQ(model().m_sAutoTestSeed, Value("77"));
  EXPECT_EQ(shown("map"), "nil") << "other rows keep what they show";
}

TEST_F(SimulatorPage, TestFightsOneRoundWithTheFixedSeedAndLogsItsCost) {
  editor::SimulatorView& page = open();
  stepClocks();
  // Two defending teams, so that a test going on past the first round would show in the round
  // counter.
  model().m_sDefArmy = "300001,300001";
  // Runs one test and boils its outcome down to a text. Two equal texts mean the fight is
  // repeatable from its fixed seed and that nothing left by the first run changes the second. The
  // log is cleared at the end, so the next call again counts one cost line of each kind.
  auto digest = [&] {
    page.onTest();
    std::string lines;
    int times = 0, memories = 0;
    for (const std::string& l : testsupport::infoLines()) {
      if (l.find("combat field total use ") != std::string::npos && l.find("useMem") == std::string::npos) ++times;
      if (l.find("combat field total useMem ") != std::string::npos) ++memories;
    }
    EXPECT_EQ(times, 1);
    EXPECT_EQ(memories, 1);
    EXPECT_TRUE(testsupport::loggedInfo("combat field total use 0.250000"));
    EXPECT_TRUE(testsupport::loggedInfo("combat field total useMem 8.000000"));
    testsupport::clearLog();
    // The round as it ended: its seed, result and length, and what is left
    // of every stack of the first teams.
    const combat::CombatField& f = *model().m_tField;
    EXPECT_EQ(f.m_nInitSeed, 1000000);
    std::string round = std::to_string(f.m_nInitSeed) + " " + std::to_string(f.m_nResult) + " " +
                        std::to_string(f.m_nCurRound) + " " + core::formatNumber(f.m_nCurFrame);
    for (const auto* army : {f.m_tAtkArmy.get(), f.m_tDefArmy.get()})
      for (const auto& stack : army->m_tTeamList.front()->m_tSoldiers)
        round += " " + core::formatNumber(stack->count) + "/" + core::formatNumber(stack->hp);
    return round;
  };
  const std::string first = digest();
  // After one finished round the counter stands at 2.
  EXPECT_EQ(model().m_tField->m_nCurRound, 2) << "one round, of the first teams";
  EXPECT_EQ(digest(), first);
}

TEST_F(SimulatorPage, AFieldLeftInsideARoundIsEndedBeforeTheNextTest) {
  editor::SimulatorView& page = open();
  stepClocks();
  model().SetMap();
  model().SetArmy();
  combat::CombatField& f = *model().m_tField;
  f.PrepareCombat();
  // PrepareCombat alone does not put the field inside a round, so the status is set by hand.
  // onTest has to end that round before it can prepare its own.
  f.m_nFieldStatus = combat::COMBAT;  // as a give-up mid-round leaves it
  page.onTest();
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "no \"Still in combat!\"";
  EXPECT_TRUE(testsupport::loggedInfo("combat field total useMem 8.000000"));
}

TEST_F(SimulatorPage, CheckRepeatFindsTwoRecordsOfOneTmplId) {
  // Builds a list counted from 1 with one small record per id. In {3, 5, 3} the equal ids are not
  // neighbours, so comparing adjacent records would not be enough.
  auto ids = [](std::initializer_list<double> list) {
    core::Ref<Table> t = Table::make();
    double i = 0;
    for (double id : list) t->set(++i, Value(Table::map({{"tmplId", id}})));
    return Value(t);
  };
  EXPECT_TRUE(editor::CheckRepeat(ids({3, 5, 3})));
  EXPECT_FALSE(editor::CheckRepeat(ids({3, 5})));
  EXPECT_FALSE(editor::CheckRepeat(ids({})));
}

TEST_F(SimulatorPage, TheSweepCountsItsFamilyAndStopsAtATimeOut) {
  // Two heroes, four skills and three soldiers give the counts below. Within a group the steps
  // multiply: 3 x 3 x 3 = 27 soldier states, 3 x 4 x 1 = 12 skill states and 2 x 3 x 5 = 30 hero
  // states. The total is the largest group, 30, not the product of the three.
  sampleFolder(2, 4, 3);
  editor::SimulatorView& page = open();
  stepClocks();
  // Battles with an index below 5 are passed over, so the first one fought is index 5.
  model().m_sAutoTestSkip = Value("5");
  model().m_sAutoTestSeed = Value("77");
  // So short a limit makes the first real battle run out of time, which the sweep treats as an
  // error and stops at.
  model().m_tField->m_fMaxTime = 0.1;
  page.onAutoTest();
  std::vector<std::string> counts;
  for (const std::string& l : testsupport::infoLines())
    if (l.starts_with("combat init")) counts.push_back(l);
  EXPECT_EQ(counts, (std::vector<std::string>{
                        "combat init step soldierStar grp soldier totle amt 3",
                        "combat init step soldierLv grp soldier totle amt 3",
                        "combat init step soldier grp soldier totle amt 3",
                        "combat init grp soldier totle amt 27",
                        "combat init step heroSkillLv grp skill totle amt 3",
                        "combat init step heroSkill grp skill totle amt 4",
                        "combat init step heroSkillAmt grp skill totle amt 1",
                        "combat init grp skill totle amt 12",
                        "combat init step heroTmpl grp hero totle amt 2",
                        "combat init step heroStar grp hero totle amt 3",
                        "combat init step heroLv grp hero totle amt 5",
                        "combat init grp hero totle amt 30",
                        "combat init totle amt 30",
                    }));
  ASSERT_TRUE(page.scheduleId.has_value());
  ASSERT_NE(page.crazy, nullptr);
  // Each team meets each other team once: 30 x 29 / 2 = 435 pairs.
  EXPECT_EQ(page.crazy->allCount, 435);
  page.onAutoTest();
  EXPECT_TRUE(page.scheduleId.has_value()) << "a press while running starts no second tick";
  frames(1);
  ASSERT_NE(page.status, nullptr);
  EXPECT_EQ(page.status->getString(), "process 1/435 use time 0.000000 left 0.000000")
      << "the first frame ends after its first battle, here a skipped one";
  // The clock stands still, so no further progress text is due. This one frame passes the
  // remaining skips and goes on to the battle at index 5, which ends the sweep.
  frames(1);
  EXPECT_EQ(page.status->getString(), "combat index 5 find error seed 77");
  EXPECT_FALSE(page.scheduleId.has_value());
  EXPECT_TRUE(testsupport::loggedInfo("combat time out"));
  EXPECT_TRUE(testsupport::loggedInfo("find combat error seed 77"));
  int stacks = 0;
  for (const std::string& l : testsupport::infoLines())
    if (l.starts_with("atkteam soldier ") || l.starts_with("defteam soldier ")) ++stacks;
  // Three soldier templates give three stacks in each team, and the stop logs one line per stack
  // for both sides.
  EXPECT_EQ(stacks, 6) << "three stacks a side";
  testsupport::takeErrors();
}

TEST_F(SimulatorPage, AStopShowsItsPairReplaysItAndAPressAfterTheEndStartsAgain) {
  sampleFolder(2, 4, 3);
  editor::SimulatorView& page = open();
  stepClocks();
  model().m_sAutoTestSeed = Value("77");
  model().m_tField->m_fMaxTime = 0.1;
  // Soldier index 1 of three: the templates 1, 3 and 2 of the list.
  const std::vector<double> stacks{1003, 1102, 1101};
  // The pairs are numbered from 0 starting at (1, 2), so with team 1 fixed the pair (1, 7) has
  // index 5. Each case lists the teams that the field must hold after the stop, attacker first.
  struct Case {
    const char* skip;
    const char* end;
    Team atk, def;
  } cases[] = {
      // Index 5 is the pair (1, 7): team 7 stands at hero state 7 (level 21,
      // the first hero) and soldier state 6 (star 4).
      {"5", "combat index 5 find error seed 77", {101, 1, 0, stacks}, {101, 21, 4, stacks}},
      // After that end a press starts again at (1, 2): team 2 is the second
      // hero at level 1.
      {"0", "combat index 0 find error seed 77", {101, 1, 0, stacks}, {102, 1, 0, stacks}},
  };
  for (const Case& c : cases) {
    // The lines are counted per case, so those of the case before must be gone.
    testsupport::clearLog();
    model().m_sAutoTestSkip = Value(c.skip);
    // Read before the press, since this is the count the failed fight starts under. The replay has
    // to run under the same one, or it would not be the same fight.
    const int restarts = model().m_tField->m_nRestartCount;
    page.onAutoTest();
    // Gives the sweep up to ten frames and leaves the loop as soon as it has stopped. A sweep that
    // does not stop fails the assertion below instead of hanging the test.
    for (int i = 0; i < 10 && page.scheduleId; ++i) frames(1);
    ASSERT_FALSE(page.scheduleId.has_value()) << c.skip;
    EXPECT_EQ(page.status->getString(), c.end);
    const combat::CombatField& f = *model().m_tField;
    EXPECT_EQ(teamOf(f.GetTeam(false)), c.atk) << c.skip;
    EXPECT_EQ(teamOf(f.GetTeam(true)), c.def) << c.skip;

    // The replay: the same round with its log printed, under the failed
    // fight's restart count, to the time limit again.
    const std::vector<std::string> lines = testsupport::infoLines();
    // This line divides the log: before it lies the failed fight with its single time-out, after
    // it the replay.
    const auto found = std::find(lines.begin(), lines.end(), "find combat error seed 77");
    ASSERT_NE(found, lines.end());
    EXPECT_EQ(std::count(lines.begin(), found, "combat time out"), 1);
    const std::string opening = "init seed 77 restart count " + std::to_string(restarts);
    // The opening line of the printed fight log names both seed and restart count, which ties the
    // replay to the failed fight.
    EXPECT_TRUE(std::any_of(found, lines.end(), [&](const std::string& l) {
      return l.starts_with("fight log:") && l.find(opening) != std::string::npos;
    })) << opening;
    EXPECT_GT(std::count_if(found, lines.end(), [](const std::string& l) { return l.starts_with("fight log:"); }), 10);
    EXPECT_EQ(std::count(found, lines.end(), "combat time out"), 0) << "the replay is not judged again";
    EXPECT_EQ(f.m_nRestartCount, restarts);
    EXPECT_TRUE(f.m_bAllTimeOut);
    EXPECT_TRUE(model().m_tField->log().gathering());
    testsupport::takeErrors();
  }
}

TEST_F(SimulatorPage, ASeedSettingOfNoneOrZeroIsDrawnPerBattle) {
  sampleFolder(1, 1, 1);
  struct Case {
    Value setting;
    // Zero, empty, nil and text that is no number all mean that no seed is fixed. 77 counts the
    // same whether it is set as text or as a number.
    std::optional<int> fixed;  // none: drawn per battle
  } cases[] = {{Value(0), {}},   {Value("0"), {}},  {Value(""), {}}, {Value(), {}},
               {Value("x"), {}}, {Value("77"), 77}, {Value(77), 77}};
  for (const Case& c : cases) {
    // A new page per case starts a new sweep, so the seeds seen belong to the setting under test.
    // The clocks are set again afterwards to begin at the first reading.
    reopen();
    oneBattleAFrame();
    model().m_sAutoTestSeed = c.setting;
    page_->onAutoTest();
    std::vector<std::int32_t> seeds;
    for (int battle = 1; battle <= 2; ++battle) {
      frames(1);
      ASSERT_NE(page_->crazy, nullptr) << core::toDisplayText(c.setting);
      ASSERT_EQ(page_->crazy->completeCount, battle) << "one battle a frame";
      seeds.push_back(model().m_tField->m_nInitSeed);
    }
    if (c.fixed) {
      EXPECT_EQ(seeds, (std::vector<std::int32_t>{*c.fixed, *c.fixed}));
    } else {
      EXPECT_NE(seeds[0], seeds[1]) << core::toDisplayText(c.setting);
      for (std::int32_t seed : seeds) {
        // A drawn seed starts at 1, because 0 is the setting for "none".
        EXPECT_GE(seed, 1);
        EXPECT_LE(seed, 1000000);
      }
    }
  }
}

TEST_F(SimulatorPage, TheSweepWritesOnlyIntoItsOwnText) {
  sampleFolder(1, 1, 1);
  editor::SimulatorView& page = open();
  oneBattleAFrame();
  model().m_sAutoTestSeed = Value("77");
  page.onAutoTest();
  // page.status moves on to the newest text, so the sweep's own label is remembered before the
  // check adds another.
  engine::text::Label* sweep = page.status;
  frames(1);
  page.onCheckRes();
  engine::text::Label* check = page.status;
  ASSERT_NE(check, sweep);
  const std::string result = check->getString();
  EXPECT_TRUE(result.starts_with("check res ")) << result;
  frames(2);
  EXPECT_EQ(check->getString(), result) << "the check's result stays";
  // One hero, one skill and one soldier leave the hero group as the largest with 1 x 3 x 5 = 15
  // teams, hence 15 x 14 / 2 = 105 battles. One frame before the check and two after it make three
  // fought.
  EXPECT_TRUE(sweep->getString().starts_with("process 3/105 ")) << sweep->getString();

  // A second press moves the running sweep's progress to its own text: one
  // progress line, the count going on.
  page.onAutoTest();
  frames(1);
  // Counts the progress texts on the whole page, since a line left behind at the old place would
  // show the sweep twice.
  int progress = 0;
  for (const auto& c : page.getChildren())
    if (auto* l = dynamic_cast<engine::text::Label*>(c.get()); l && l->getString().starts_with("process ")) ++progress;
  EXPECT_EQ(progress, 1);
  EXPECT_TRUE(page.status->getString().starts_with("process 3/105 ")) << page.status->getString();
  EXPECT_EQ(check->getString(), result);
  testsupport::takeErrors();
}

// The skill reader refuses such a record by name, so no battle meets it:
// the sweep stops at its boundary with the reason, and nothing crashes.
TEST_F(SimulatorPage, ASkillWithoutUsageStopsTheSweepByItsName) {
  sampleFolder(1, 1, 1);
  const std::string file = work + "res/config/skills/991001";
  std::string text = editortest::readAll(file);
  text = std::regex_replace(text, std::regex("  usage = [^\n]*\n"), "");
  // Makes sure the line was really cut out; with an unchanged record the test would check nothing.
  ASSERT_EQ(text.find("usage"), std::string::npos);
  editortest::writeFile(file, text);
  editor::SimulatorView& page = open();
  stepClocks();
  model().m_sAutoTestSeed = Value("77");
  // Empties the list of errors, so those read below come from the press alone.
  testsupport::takeErrors();
  // guarded returns false when the call raises, and the error ends up among those taken below.
  EXPECT_FALSE(core::guarded([&] { page.onAutoTest(); }));
  EXPECT_FALSE(page.scheduleId.has_value());
  const std::vector<std::string> errors = testsupport::takeErrors();
  // One single error has to name both the record and the missing field, so that the reader can
  // find the place from it.
  EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                         [](const std::string& e) {
                           return e.find("config/skills/991001") != std::string::npos &&
                                  e.find("usage") != std::string::npos;
                         }),
            errors.end());
}

// "start" as the editor runs it: skills without a range or usage refused by
// name, error prints raising.
TEST_F(SimulatorPage, StartWithATeamThatCannotFightRaisesAndEntersNothing) {
  // Puts a skill manager with the editor option under the usual key. This is done before the page
  // is opened.
  app::ModuleCatalog::instance().addManager(
      std::string("app.models.") + skill::SkillManager::kKey, [](app::MyApp& a, const std::string& key) {
        skill::SkillManager::Options options;
        options.editor = true;
        return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, std::move(options)));
      });
  // A global switch that would reach into other tests, so it is turned off again at the end of
  // this one.
  core::setPrintErrorRaises(true);
  sampleFolder(0, 1, 0);
  const std::string skillFile = work + "res/config/skills/991001";
  editortest::writeFile(skillFile,
                        std::regex_replace(editortest::readAll(skillFile), std::regex("  usage = [^\n]*\n"), ""));
  // The shipped team 300001 with the hero's skill replaced, and without
  // its stack.
  auto team = [&](const char* id, const char* soldiers, const char* skill) {
    editortest::writeFile(work + "res/config/combatteam/" + id,
                          std::string("{tmplid = ") + id + ", soldiers = {" + soldiers +
                              "}, soldierlimit = 100, hero = {tmplId = 311, level = 1, star = 1, skills = {{tmplId = " +
                              skill + ", level = 1}}}}");
  };
  // The first team has a stack but its hero names the skill without usage; the second has no stack
  // at all. Each case thus fails for one reason.
  team("9990001", "{tmplId = 1101, count = 100, initpos = 6, level = 1, star = 0}", "991001");
  team("9990002", "", "64101");
  editor::SimulatorView& page = open();
  stepClocks();
  struct Case {
    const char* army;
    const char* raised;  // the error the press stops at
    const char* logged;  // and the error line before it, if any
  } cases[] = {
      {"9990001", "enemy team 9990001 names skill 991001, which has no template",
       "991001: a skill that is not passive needs \"range\" and \"usage\""},
      {"9990002", "defending army piece \"9990002\" gives no battle team (no hero or no soldier stack)", ""},
  };
  for (const Case& c : cases) {
    model().m_sDefArmy = c.army;
    testsupport::clearLog();
    const std::string error = testsupport::errorOf([&] { page.onStart(); });
    EXPECT_NE(error.find(c.raised), std::string::npos) << error;
    // The press must fail before anything is handed over: the old scene still runs and the field
    // is not switched to animation.
    EXPECT_EQ(engine::Director::instance().getRunningScene(), scene_.get()) << "no battle scene";
    EXPECT_FALSE(model().m_tField->m_bAnimate);
    EXPECT_TRUE(testsupport::loggedInfo("start button clicked"));
    EXPECT_FALSE(testsupport::loggedInfo("combat field not valid!!!!!!!!!"));
    const std::vector<std::string> errors = testsupport::takeErrors();
    // An empty text stands for no error line expected before the raised one.
    if (*c.logged) {
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(c.logged) != std::string::npos;
      })) << c.army;
    }
  }
  // The field was left as it stood: the shipped teams fight on it.
  model().m_sDefArmy = "300001";
  page.onTest();
  EXPECT_TRUE(testsupport::loggedInfo("combat field total useMem 8.000000"));
  core::setPrintErrorRaises(false);
}

TEST_F(SimulatorPage, AnEmptyListStartsNoSweepAndTheSweepEndsWithItsPage) {
  // No skills at all: the sweep cannot build its teams, so it says which list is empty and
  // schedules nothing.
  sampleFolder(1, 0, 1);
  editor::SimulatorView& page = open();
  page.onAutoTest();
  EXPECT_FALSE(page.scheduleId.has_value());
  ASSERT_NE(page.status, nullptr);
  EXPECT_NE(page.status->getString().find("skill"), std::string::npos);

  // Fills the gap in the same folder. The second press on the same page reads the records again
  // and now starts.
  sampleFolder(1, 1, 1);
  stepClocks();
  page.onAutoTest();
  ASSERT_TRUE(page.scheduleId.has_value());
  // Copied out, because the page that holds it is gone when the scheduler is asked.
  const auto id = *page.scheduleId;
  page_->removeFromParent();
  // Tells TearDown that there is no page left to remove.
  page_ = nullptr;
  EXPECT_FALSE(engine::Director::instance().scheduler().isScheduled(id));
}

TEST_F(SimulatorPage, APictureOfThePageWithTheCheckResult) {
  auto screen = engine::render::testing::makePictureScreen(1136, 640);
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  editor::SimulatorView& page = open();
  // The result is put in by hand, so the picture needs no records and no check is run for it.
  page.addStatus("check res find error!!!\nfile not found: combat/map/background/9.jpg", false);
  const engine::render::Image shot = testsupport::shootPicture(screen, "editor_simulator.png");
  for (const char* title : {"CombatAutoTest", "start", "test", "CheckCombatRes"}) {
    engine::ui::Button* b = button(page, title);
    ASSERT_NE(b, nullptr) << title;
    EXPECT_TRUE(testsupport::drawnOver(shot, *b)) << title;
  }
  EXPECT_TRUE(testsupport::drawnOver(shot, page.status->getCascadeBoundingBox(), 0.01));
  EXPECT_TRUE(testsupport::drawnOver(shot, panel().m_tProps.at("map")->getCascadeBoundingBox(), 0.02));
}

// A work folder whose records name only pictures that exist: the game's
// own and a few written into the folder.
class CheckRes : public SimulatorPage {
 protected:
  void SetUp() override {
    SimulatorPage::SetUp();
    record("buff/effects/9301", "{tmplid = 9301, type = 0, params = {triganima = 100}}");
    // A stray file among the effects, which the check passes over. In the soldiers folder a name
    // that is no number ends the check, as a later test shows.
    record("buff/effects/readme", "not a record");
    record("soldiers/9101", "{tmplid = 9101, resid = 1, name = \"s\", skills = {[-1] = {skId = 23010}}}");
    record("skills/991001", "{id = 991001, type = 1, icon = 5, quality = 1}");
    record("heros/9201", "{tmplid = 9201, icon = 101, quality = 1}");
    record("combatmap/9001",
           "return {id = 9001, rows = 5, cols = 9, hexsize = {x = 55, y = 41}, centeroffset = {x = 0, y = 0}, maporig "
           "= {x = 0, y = 0}, bgimage = 1001, obstacles = {}}");
    writePng("work/res/icon/head/1.png");
    writePng("work/res/icon/skill/5.png");
  }
  void record(const std::string& name, const std::string& text) {
    editortest::writeFile(work + "res/config/" + name, text);
  }
  void writePng(const std::string& name) {
    // work ends in "/work/", so dropping five characters leaves the parent folder with its slash,
    // and a name like "work/res/icon/skill/5.png" leads back into the work folder.
    const std::string path = work.substr(0, work.size() - 5) + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // savePng returns an error text, and an empty one means success.
    ASSERT_EQ(engine::render::savePng(path, engine::render::Image::filled(4, 4, {200, 40, 40, 255})), "");
  }
};

TEST_F(CheckRes, EveryNamedPictureLoads) {
  editor::SimulatorView& page = open();
  page.onCheckRes();
  EXPECT_EQ(page.status->getString(), "check res succ!!!");
  EXPECT_TRUE(testsupport::loggedInfo("load  effect tmplId 9301"));
}

TEST_F(CheckRes, AMissingBackgroundIsListedAlsoWithPlaceholderArt) {
  // Background 9 stands for combat/map/background/9.jpg, which is found neither in the game's
  // files nor in the work folder.
  record("combatmap/9002",
         "return {id = 9002, rows = 5, cols = 9, hexsize = {x = 55, y = 41}, centeroffset = {x = 0, y = 0}, maporig = "
         "{x = 0, y = 0}, bgimage = 9, obstacles = {}}");
  // Placeholder art gives a missing picture a substitute when it is loaded. The check must look
  // for the file itself, or it would report success here.
  engine::assets::setPlaceholderArt(true);
  editor::SimulatorView& page = open();
  page.onCheckRes();
  EXPECT_EQ(page.status->getString(), "check res find error!!!\nfile not found: combat/map/background/9.jpg");
  const std::vector<std::string> lines = testsupport::infoLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(40, '-')), 2);
  testsupport::takeErrors();
}

TEST_F(CheckRes, AnUnreadableRecordEndsTheCheck) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {{"heros/9202", "{tmplid = 9202, icon = 101, quality = 1, talent = {{skillGrp = 77}}}",
                "hero 9202 talent grp 77 not exist"},
               {"soldiers/x1", "{}", "x1 is not named by a number"}};
  for (const Case& c : cases) {
    record(c.file, c.text);
    editor::SimulatorView& page = open();
    try {
      page.onCheckRes();
      ADD_FAILURE() << c.file;
    } catch (const core::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // The error leaves onCheckRes before a result is written, so the starting text is still the
    // last one shown.
    EXPECT_EQ(page.status->getString(), "start check res ......");
    // Removes the bad file, so the next case meets its own error and not this one.
    std::filesystem::remove(work + "res/config/" + c.file);
    page_->removeFromParent();
    testsupport::takeErrors();
  }
  // The loop removed its last page itself, so TearDown must not touch the pointer.
  page_ = nullptr;
}

}  // namespace
