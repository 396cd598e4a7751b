// The season tasks page: which tasks it lists and in what order, how a cell
// draws its rewards, badges and progress, the take and its reward popup,
// and the red dot.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/war/season/uiseasontask.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/war/season/season_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace seasontest;
using app::nodebits::boundAs;
using app::nodebits::boundButton;
using warseason::UISeasonTask;

// The rewards are table text pasted as it stands into the written config. An empty first means the
// template gets no firstDropList field at all, rather than an empty one.
struct Tmpl {
  double id, parama, workerlimit;
  const char* drops;
  const char* first;
};

// Each test pushes its own records through own, country and taken, then opens the page or asks for
// the dot. The task templates, the player's joiner record and the four countries stand ready from
// SetUp.
class SeasonTasks : public SeasonViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    SeasonViews::registerMore(s);
    s.service<app::SceneViews>(views);
  }
  void SetUp() override {
    SeasonViews::SetUp();
    // Task templates of this test: id, target, title, rewards, first rewards.
    for (const Tmpl& t : std::vector<Tmpl>{{901, 10, 1, "{1, 1, 100}", ""},
                                           {902, 10, 1, "{1, 1, 200}", "{1, 6, 50}"},
                                           {903, 10, 3, "{1, 1, 300}", ""},
                                           {904, 5, 1, "{1, 1, 400}, {1, 10, 40}", "{1, 6, 60}"},
                                           {905, 0, 1, "{1, 1, 500}", ""}}) {
      // The numbers are cast to int first because std::to_string on a double would write
      // 901.000000, which would also spoil the file name below.
      std::string body = "{id = " + std::to_string(static_cast<int>(t.id)) + ", name = \"任务" +
                         std::to_string(static_cast<int>(t.id)) +
                         "\", desc = \"说明\", parama = " + std::to_string(static_cast<int>(t.parama)) +
                         ", workerlimit = " + std::to_string(static_cast<int>(t.workerlimit)) + ", dropList = {" +
                         t.drops + "}";
      if (*t.first) body += std::string(", firstDropList = {") + t.first + "}";
      // The brace added here closes the table opened in body, so optional fields must be appended
      // before this line.
      file("config/war/wartask/" + std::to_string(static_cast<int>(t.id)), body + "}");
    }
    // The player has title 2. Template 903 asks for title 3, so it stays out of reach in the tests
    // that keep this record, while the others ask for 1 or less.
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"workId", Value(2)}}}});
    fourCountries();  // country 2 is record 1
    seasonOne();      // the titles of map 1
  }
  // Pairs are template id and progress value. Record ids are numbered from 1 in the order given,
  // so they differ from the template ids.
  void own(std::vector<std::pair<double, double>> tasks) {
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    double id = 1;
    for (auto [tmpl, value] : tasks) rows.push_back({id++, {{"tmplId", Value(tmpl)}, {"value", Value(value)}}});
    push("warPlyTask", rows);
  }
  // (record id, country record, template, value, completed by)
  void country(std::vector<std::tuple<double, double, double, double, double>> tasks) {
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    // The second number is the id of the country's record, not its countryId: the player's country
    // 2 is written as 1 here.
    for (auto [id, c, tmpl, value, done] : tasks)
      rows.push_back({id,
                      {{"warcountryId", Value(c)},
                       {"tmplId", Value(tmpl)},
                       {"value", Value(value)},
                       {"completeCountryId", Value(done)}}});
    push("warCountryTask", rows);
  }
  // Lists the templates whose reward has already been taken. Record ids again run from 1.
  void taken(std::vector<double> tmpls) {
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    double id = 1;
    for (double t : tmpls) rows.push_back({id++, {{"tmplId", Value(t)}}});
    push("warTaskGetReward", rows);
  }
  UISeasonTask& page() {
    const Value c = closer();
    core::Ref<app::ViewBase> v = app_->createView(UISeasonTask::kViewName, core::Args(&c, 1));
    // The scene takes the view as a child before the local Ref goes, so the returned reference
    // stays good for the rest of the test.
    scene_->addChild(v);
    frames(5);
    return *dynamic_cast<UISeasonTask*>(v.get());
  }
  static std::vector<double> order(const UISeasonTask& p) {
    std::vector<double> out;
    for (const auto& t : p.tasks()) out.push_back(app::numberField(t.tmpl, "id"));
    return out;
  }
  // A cell drawn by the list's fill for the task at position i (from 0),
  // wherever the list has scrolled.
  engine::Node* cell(UISeasonTask& p, std::size_t i) {
    const Value layout(UISeasonTask::kCellLayout);
    core::Ref<app::ViewBase> v = app_->createView("base.view.uiemptyview", core::Args(&layout, 1));
    // The fixture keeps the Ref because only a raw pointer is returned. Without it nothing here
    // would hold the view, which is not added to the scene.
    cells_.push_back(v);
    p.list()->updateFunc(*v, Value(static_cast<double>(i)), static_cast<int>(i));
    return v.get();
  }
  std::vector<core::Ref<app::ViewBase>> cells_;
  testsupport::RecordingSceneViews views;
};

TEST_F(SeasonTasks, ListsOwnAndOwnCountrysTasksInTheirOrder) {
  // 901 past its target (takeable), 903 reached but its title 3 is above
  // the player's 2, 902 and 904 both two short with the same title: the
  // lower id first; 905 is another country's.
  own({{901, 12}, {902, 8}, {903, 10}});
  country({{1, 1, 904, 3, 0}, {2, 2, 905, 0, 0}});  // 905 is another country's
  taken({});
  UISeasonTask& p = page();
  EXPECT_EQ(order(p), (std::vector<double>{901, 903, 902, 904}));
  // Taken tasks go last, the takeable one first among the rest.
  taken({901});
  // The page is already open, so it gets two frames to take up the new record before its order is
  // read again.
  frames(2);
  EXPECT_EQ(order(p), (std::vector<double>{903, 902, 904, 901}));
}

TEST_F(SeasonTasks, WithoutTheCountryRecordEveryCountryTaskIsListed) {
  // No country 9 is among the four set up, so the player's country has no record to compare the
  // tasks with.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(9)}, {"workId", Value(2)}}}});
  country({{1, 1, 904, 0, 0}, {2, 2, 902, 0, 0}});
  own({{777, 1}});  // no template: left out
  UISeasonTask& p = page();
  // At value 0, task 904 is 5 short and 902 is 10 short. The smaller gap goes first although its
  // id is higher.
  EXPECT_EQ(order(p), (std::vector<double>{904, 902}));
}

TEST_F(SeasonTasks, CellsDrawProgressTitleAndBadges) {
  own({{901, 25}, {903, 10}, {902, 7}});
  country({{1, 1, 904, 1, 3}});
  UISeasonTask& p = page();
  // The expected order has 901 takeable, 903 reached but barred by its title, 902 three short and
  // 904 four short. The cases below address the cells by these positions.
  ASSERT_EQ(order(p), (std::vector<double>{901, 903, 902, 904}));
  struct Case {
    std::size_t at;
    // The bar shows value over target as a percentage: 7 of 10 gives 70, and 1 of 5 gives 20.
    // Value 25 of 10 is held at 100, and its label at 10/10.
    float percent;
    std::string value;
    bool greyTake, titleShown;
  } cases[] = {
      {0, 100, "10/10", false, false},  // above the target: clamped
      {1, 100, "10/10", true, true},    // reached, title too low
      {2, 70, "7/10", true, false},
      {3, 20, "1/5", true, false},
  };
  for (const Case& c : cases) {
    engine::Node* n = cell(p, c.at);
    ASSERT_TRUE(n) << c.at;
    EXPECT_FLOAT_EQ(boundAs<engine::ui::LoadingBar>(*n, "pgValue")->getPercent(), c.percent) << c.at;
    EXPECT_EQ(text(bound(*n, "lbValue")), c.value) << c.at;
    // A grey button is one that is not bright, hence the negation. Only position 0 can be taken,
    // so only that cell has a bright button.
    EXPECT_EQ(!boundButton(*n, "btTake")->isBright(), c.greyTake) << c.at;
    EXPECT_EQ(shown(bound(*n, "lbWorkTitle")), c.titleShown) << c.at;
  }
  EXPECT_EQ(text(bound(*cell(p, 1), "lbWorkTitle")), "需要将军");
  // The country task's first reward went to country 3: badge 1 and 2, grey.
  engine::Node* countryCell = cell(p, 3);
  // Slots count from 1, with dropList first and firstDropList after it. Task 904 has two plain
  // rewards and one first reward, so slot 3 is the first reward and slot 4 stays hidden.
  engine::Node* firstSlot = bound(*countryCell, "lyRwd", 3);
  EXPECT_TRUE(shown(bound(*firstSlot, "imgBadge", 1)));
  EXPECT_TRUE(shown(bound(*firstSlot, "imgBadge", 2)));
  EXPECT_FALSE(shown(bound(*bound(*countryCell, "lyRwd", 1), "imgBadge", 1)));
  EXPECT_FALSE(shown(bound(*countryCell, "lyRwd", 4)));
  // A personal task's first reward carries no badge.
  engine::Node* personal = cell(p, 2);
  // Task 902 has one plain reward, so its first reward sits in slot 2. It shows there, but without
  // the badge a country task would give it.
  EXPECT_TRUE(shown(bound(*personal, "lyRwd", 2)));
  EXPECT_FALSE(shown(bound(*bound(*personal, "lyRwd", 2), "imgBadge", 1)));
}

TEST_F(SeasonTasks, ATargetOfZeroReadsAsAFullBar) {
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(9)}, {"workId", Value(2)}}}});
  country({{1, 1, 905, 0, 0}});
  UISeasonTask& p = page();
  // Value 0 over target 0 has no ratio, so the bar needs a case of its own. Template 905 is the
  // one with parama 0.
  EXPECT_FLOAT_EQ(boundAs<engine::ui::LoadingBar>(*cell(p, 0), "pgValue")->getPercent(), 100);
}

TEST_F(SeasonTasks, TakingSendsTheTemplateAndOpensTheRewardsOnSuccess) {
  own({{902, 10}, {903, 10}});
  country({{1, 1, 904, 5, 0}});
  UISeasonTask& p = page();
  // 902 and 904 have both reached their targets and go by id, while 903 is reached but barred by
  // its title. The positions passed to take below count from 0 in this order.
  ASSERT_EQ(order(p), (std::vector<double>{902, 904, 903}));
  // The greyed button (title too low) sends nothing.
  p.take(2);
  EXPECT_EQ(sent(native::MSG_TAG::War_WarTaskTakeReward), 0u);

  p.take(0);  // personal 902: its first rewards are not part of the popup
  ASSERT_EQ(sent(native::MSG_TAG::War_WarTaskTakeReward), 1u);
  EXPECT_NE(wire.sent(native::MSG_TAG::War_WarTaskTakeReward)[0].find("902"), std::string::npos);
  // A reply carrying an error text is shown as a toast and opens no popup.
  reply(native::MSG_TAG::War_WarTaskTakeReward, {Value("任务未完成")});
  EXPECT_TRUE(views.opened.empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("任务未完成"), false));

  p.take(1);  // country 904: dropList and firstDropList
  reply(native::MSG_TAG::War_WarTaskTakeReward, {Value("")});
  ASSERT_EQ(views.opened.size(), 1u);
  const auto& popup = views.opened[0];
  EXPECT_EQ(popup.name, "bag.uibagget");
  ASSERT_EQ(popup.args.size(), 3u);
  EXPECT_EQ(app::listRows(popup.args[0]).size(), 3u);
  // The third row is the first reward {1, 6, 60}, placed after the two rows of dropList, so its
  // param is 6.
  EXPECT_EQ(app::numberField(app::listRows(popup.args[0])[2], "param"), 6);
  EXPECT_EQ(popup.args[1].asText(), "任务奖励");
  EXPECT_FALSE(popup.args[2].truthy()) << "no fly-in";
  // No taken record has been pushed, so 902 can be taken again. Its popup has one row although the
  // template also has a first reward, unlike the country task above.
  p.take(0);
  reply(native::MSG_TAG::War_WarTaskTakeReward, {Value("")});
  EXPECT_EQ(app::listRows(views.opened.back().args[0]).size(), 1u);
}

TEST_F(SeasonTasks, TheDotWantsATakeableTask) {
  struct Case {
    const char* what;
    bool joiner;
    std::vector<std::pair<double, double>> own;
    std::vector<std::tuple<double, double, double, double, double>> country;
    std::vector<double> taken;
    bool dot;
  } cases[] = {
      {"empty mirror", true, {}, {}, {}, false},
      {"personal reached", true, {{901, 10}}, {}, {}, true},
      {"personal taken", true, {{901, 10}}, {}, {901}, false},
      {"title too low", true, {{903, 10}}, {}, {}, false},
      {"own country's task", true, {}, {{1, 1, 904, 5, 0}}, {}, true},
      {"another country's task", true, {}, {{1, 2, 904, 5, 0}}, {}, false},
      {"no joiner record", false, {{901, 10}}, {}, {}, false},
  };
  for (const Case& c : cases) {
    // The cases share one player data mirror, so all four tags are emptied first. Otherwise a
    // record from an earlier case could light the dot in a later one.
    for (const char* tag : {"warjoiner", "warPlyTask", "warCountryTask", "warTaskGetReward"})
      data().DeletePlayerDataAll(tag);
    if (c.joiner)
      push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"workId", Value(2)}}}});
    // The country records are needed even where no country task is pushed, because tasks are
    // matched to the player through them.
    fourCountries();
    own(c.own);
    country(c.country);
    taken(c.taken);
    // The dot is asked of the class, with no page open, so it has to work from the pushed records
    // alone.
    EXPECT_EQ(UISeasonTask::IsHaveDot(), c.dot) << c.what;
    const app::Tab::PageClass* cls = app::Tab::pageClass(UISeasonTask::kViewName);
    ASSERT_TRUE(cls && cls->ListenTag);
    // The vector is compared whole, so a change in the order of the tags fails the test as well as
    // a missing one.
    EXPECT_EQ(cls->ListenTag(),
              (std::vector<std::string>{"warjoiner", "warCountryTask", "warTaskGetReward", "warPlyTask"}));
  }
}

class SeasonTaskPicture : public SeasonTasks {
 protected:
  // The picture test draws with the real art, while SeasonTasks leaves this choice to its base.
  bool withArt() const override { return true; }
};

TEST_F(SeasonTaskPicture, TheTaskPage) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // A machine without a GL context skips the picture rather than failing it.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  own({{901, 12}, {902, 4}, {903, 10}});
  country({{1, 1, 904, 1, 3}});
  taken({});
  UISeasonTask& p = page();
  p.setPosition({183, 68});
  frames(10);
  const engine::render::Image img = testsupport::shootPicture(made, "season_tasks.png");
  // Checks that something was drawn where the page stands. It does not compare the image with a
  // stored one.
  EXPECT_TRUE(testsupport::drawnOver(img, p));
}

}  // namespace
