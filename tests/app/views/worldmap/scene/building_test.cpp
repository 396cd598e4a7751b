// Map building nodes: the state the records give, the show lists of an
// image entry, the revival bar, and the node drawing its looks, title,
// emblems, revival count-down and first-kill marker.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/worldmap/scene/buildinglooks.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/worldmap/scene/building_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using worldmap::Building;
using worldmap::LookState;
using worldmaptest::kNoon;

// State and opened come out separately: status bit 0x1 gives Occupy and bit 0x2 gives opened, so
// 0x3 yields both. A record, once present, outranks both the template's isOpen and a monster's
// dead time.
TEST(BuildingLooks, TheRecordsDecideTheState) {
  struct Case {
    const char* what;
    bool tmplIsOpen;
    // An empty optional means no record at all, which differs from a status without bits: only
    // without a record do isOpen and the dead time count in this table.
    std::optional<int> status;
    bool monster;
    std::optional<double> deadTime;
    LookState state;
    bool opened;
  } cases[] = {
      {"no record", false, std::nullopt, false, std::nullopt, LookState::Normal, false},
      {"held", false, 0x1, false, std::nullopt, LookState::Occupy, false},
      {"opened", false, 0x2, false, std::nullopt, LookState::Normal, true},
      {"held and opened", false, 0x3, false, std::nullopt, LookState::Occupy, true},
      {"isOpen without a record", true, std::nullopt, false, std::nullopt, LookState::Normal, true},
      {"a record overrides isOpen", true, 0x1, false, std::nullopt, LookState::Occupy, false},
      {"reviving monster", false, std::nullopt, true, 200.0, LookState::Normal, true},
      {"revived monster", false, std::nullopt, true, 100.0, LookState::Normal, false},
      {"monster with a record", false, 0x1, true, 200.0, LookState::Occupy, false},
  };
  for (const Case& c : cases) {
    // The trailing 100 is the present time. A monster due at 200 is still reviving and counts as
    // opened; one due at exactly 100 is already back, so the comparison must not include equality.
    const worldmap::DisplayState d = worldmap::decideDisplay({c.tmplIsOpen, c.status, c.monster, c.deadTime, 100});
    EXPECT_EQ(d.state, c.state) << c.what;
    EXPECT_EQ(d.opened, c.opened) << c.what;
  }
}

// The edit callback may be left out: an empty std::function tests false and is skipped, because
// calling it would throw.
worldmap::ImageRecord img(std::string image, const std::function<void(worldmap::ImageRecord&)>& more = {}) {
  worldmap::ImageRecord r;
  r.image = std::move(image);
  if (more) more(r);
  return r;
}

TEST(BuildingLooks, AnEntryGivesThreeListsAndTheirCounts) {
  // This predicate stands in for the file system. Because n/skeleton.json is listed beside n.png,
  // a plain "n.png" entry yields two items, the picture and its skeleton, while "o.png" yields
  // one.
  const auto exists = [](const std::string& f) {
    return f == "n.png" || f == "o.png" || f == "fx.plist" || f == "n/skeleton.json" || f == "sp/skeleton.json";
  };
  struct Case {
    const char* what;
    worldmap::ImageRecord entry;
    // Indexed by state: 0 normal, 1 held, 2 opened. The sizes include looks copied from the normal
    // state, whereas the counted numbers below cover just what the entry declares for that state
    // itself, hence sizes 2, 2, 0 against counts 2, 0, 0.
    std::vector<std::size_t> sizes;
    std::vector<int> counted;
  } cases[] = {
      {"normal only: held copies it uncounted", img("n.png"), {2, 2, 0}, {2, 0, 0}},
      {"hidden picture keeps its skeleton", img("n.png", [](auto& r) { r.hideImage = true; }), {1, 1, 0}, {1, 0, 0}},
      {"missing files are left out",
       img("gone.png", [](auto& r) { r.normalSpine = "nope,sp@walk"; }),
       {1, 1, 0},
       {1, 0, 0}},
      {"particles and tags",
       img("x.png",
           [](auto& r) {
             // The value is a comma list whose names gain ".plist": fx is found and none is
             // dropped. With x.png missing too, the second of the two expected items can only be
             // the tag.
             r.normalParticle = "fx,none";
             // A show tag is kept although the predicate denies t.png. Existence of tag files is
             // not checked while collecting, so a missing one surfaces later, when the node is
             // drawn.
             r.normalShow = "t.png";
           }),
       {2, 2, 0},
       {2, 0, 0}},
      {"own held and opened looks",
       img("n.png",
           [](auto& r) {
             // An own held picture replaces the copied normal looks, so the held list shrinks from
             // 2 to 1 and is now counted. The opened picture is missing and leaves its list empty.
             r.occupyImage = "o.png";
             r.alterImage = "gone.png";
           }),
       {2, 1, 0},
       {2, 1, 0}},
  };
  for (const Case& c : cases) {
    const worldmap::EntryLooks l = worldmap::collectEntry(c.entry, exists);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(l.lists.lists[s].size(), c.sizes[s]) << c.what << " state " << s;
      EXPECT_EQ(l.counted[s], c.counted[s]) << c.what << " state " << s;
    }
  }
  // The part before "@" names the skeleton folder and the part after it ends up in param; the
  // atlas path is formed in the same folder as skeleton.json.
  const worldmap::EntryLooks spine =
      worldmap::collectEntry(img("gone.png", [](auto& r) { r.normalSpine = "sp@walk"; }), exists);
  ASSERT_EQ(spine.lists.lists[0].size(), 1u);
  EXPECT_EQ(spine.lists.lists[0][0].param, "walk");
  EXPECT_EQ(spine.lists.lists[0][0].atlas, "sp/skeleton.atlas");
  EXPECT_EQ(worldmap::itemOfTag("fx/a.particle").url, "fx/a.plist");
}

TEST(BuildingLooks, RevivalBar) {
  struct Case {
    // param is the base revival time in seconds, deadCount the number of deaths and left the
    // seconds still to wait. Deaths after the first each add half the base: 600 with 3 deaths
    // gives 1200, so 600 left reads 50.
    double param, deadCount, left;
    int percent;
  } cases[] = {
      {600, 1, 600, 0},   {600, 1, 300, 50},  {600, 1, 0, 100}, {600, 3, 600, 50},  // 600 + 2 * 300
      {600, 20, 3600, 0},                                                           // capped at the max
      {0, 1, 30, 100},    {-300, 1, 30, 100},                                       // no full time: a full bar
  };
  for (const Case& c : cases) {
    // The cap applies to the full time before the percentage is taken. With 20 deaths the sum
    // would be 600 + 19 * 300 = 6300, and 3600 left would read about 43 instead of the expected 0.
    const double t =
        worldmap::revivalFullTime(c.param, c.deadCount, worldmap::kMonsterDeadTimeMax, worldmap::kMonsterDeadTimeGrow);
    EXPECT_EQ(worldmap::revivalPercent(c.left, t), c.percent) << c.param << " " << c.deadCount << " " << c.left;
  }
}

TEST(BuildingLooks, RevivalBarOfTimesFromOutside) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so the percentage has
  // to be limited to 0..100 while it is still a double, with NaN mapped to 0.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double left, fullTime;
    int percent;
  } cases[] = {
      {nan, 600, 0}, {1e300, 600, 0}, {inf, 600, 0}, {-1e300, 600, 100}, {300, 1e-300, 0}, {-300, 1e-300, 100},
  };
  // A tiny full time passes a check for zero yet makes the quotient enormous: 300 / 1e-300 must
  // end at 0 and -300 / 1e-300 at 100.
  for (const Case& c : cases) EXPECT_EQ(worldmap::revivalPercent(c.left, c.fullTime), c.percent) << c.left;
}

// 1051001: an outpost with normal, held and opened pictures; 1051002 the
// same without opened ones; 1030001 a resource point without pictures.
constexpr const char* kBuild = R"({
  "1051001": {"x": 400, "y": 300, "image": [{"image": "b/n.png", "x": 0, "y": 0, "occupyImage": "b/n.png",
               "occupyShow": "b/flag.png", "alterimage": "b/open.png"}],
              "anchorPoint": "0,0", "movetarget": "0,-40", "hintposL": "-48,0", "hintposR": "48,0",
              "hintposT": "0,96", "hintposB": "0,0", "skyAnima": "ui1"},
  "1051002": {"x": 800, "y": 300, "image": [{"image": "b/n.png", "x": 0, "y": 0}],
              "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96", "hintposB": "0,0"},
  "1030001": {"x": 900, "y": 500, "hintposL": "-40,0", "hintposR": "40,0", "hintposT": "0,80", "hintposB": "0,0"},
  "1070001": {"x": 900, "y": 700, "hintposL": "-40,0", "hintposR": "40,0", "hintposT": "0,80", "hintposB": "0,0",
              "hidetitle": 0},
  "1010001": {"x": 1200, "y": 500, "image": [{"image": "b/n.png", "alterimage": "b/open.png"}],
              "hintposL": "-40,0", "hintposR": "40,0", "hintposT": "0,80", "hintposB": "0,0"},
  "1099001": {"x": 1300, "y": 500, "hintposL": "-40,0", "hintposR": "40,0", "hintposT": "0,80", "hintposB": "0,0"}
})";

class BuildingNodeTest : public worldmaptest::BuildingFixture {
 protected:
  // Pictures, templates and map descriptions are registered before a test makes a node. 1099001
  // appears in the description but gets no template here, which one of the tests depends on.
  void SetUp() override {
    BuildingFixture::SetUp();
    for (const char* p : {"b/n.png", "b/flag.png", "b/open.png"}) picture(p);
    building(1051001, "outpost");
    building(1051002, "outpost");
    building(1030001, "respoint", "param = 11");
    building(1070001, "bootcamp", "param = 21, name = \"0\"");
    // param is the base revival time, so a first death takes 600 seconds. The non-empty
    // firstDropList is what gives the node a first-kill marker while no record exists.
    building(1010001, "monster", "param = 600, firstDropList = {1}");
    // The template's param selects this file: respoint 11 leads to the coin emblem and bootcamp
    // 21, through its soldier, to the knight's head that the title test expects.
    file("config/worldmap/respoint/11", "{id = 11, yieldType = 2}");
    file("config/worldmap/bootcamp/21", "{id = 21, soldierTmplId = 7}");
    describe(kBuild);
    maps();  // made at log-in: it hears record changes before any node
  }
  // Uses at(), so a building without a picture node throws here instead of reading past an empty
  // list.
  engine::Node& pictures(Building& b) { return *b.showNodeList().at(0); }
};

TEST_F(BuildingNodeTest, EachStateDrawsItsLooksAndSharesWhatTheyHaveInCommon) {
  Building& b = drawn(1051001);
  ASSERT_TRUE(b.drawn());
  EXPECT_EQ(looks(pictures(b)), std::vector<std::string>{"b/n.png"});
  // Remembered before the state changes, so that the later pointer comparison proves the sprite
  // was kept and not rebuilt from the same file.
  engine::Node* base = Building::components(pictures(b)).at(0).second;
  // The last argument is the status mask: 1 is held, 2 opened, 3 both. A few frames must follow
  // before the node's looks can be checked.
  occupation(1, 1051001, 1);
  frames(0.1f);
  EXPECT_EQ(b.curShowName, LookState::Occupy);
  EXPECT_EQ(looks(pictures(b)), (std::vector<std::string>{"b/flag.png", "b/n.png"}));
  engine::Node* kept = nullptr;
  for (const auto& [key, part] : Building::components(pictures(b)))
    if (key == "b/n.png") kept = part;
  EXPECT_EQ(kept, base) << "the shared picture is the same sprite";
  // With both bits set the decided state is still Occupy plus the opened flag; the node lets
  // opened win and reports Open.
  occupation(1, 1051001, 3);
  frames(0.1f);
  EXPECT_EQ(b.curShowName, LookState::Open) << "opened looks replace at once";
  EXPECT_EQ(b.disappearAnima, false);
  EXPECT_EQ(looks(pictures(b)), std::vector<std::string>{"b/open.png"});
  // One normal picture, two held ones (b/n.png and the flag) and one opened picture, in the order
  // of the state indexes.
  EXPECT_EQ(b.showAmt, (std::array<int, 3>{1, 2, 1}));
}

TEST_F(BuildingNodeTest, ANewOpeningWithoutOpenedLooksFadesOutOnce) {
  // The record exists before the node does, so the first drawing is already the held one. The
  // opening that follows is then a change the node witnesses, which is what starts the fade.
  occupation(1, 1051002, 1);
  Building& b = drawn(1051002);
  EXPECT_EQ(b.curShowName, LookState::Occupy);
  occupation(1, 1051002, 3);
  frames(0.1f);
  EXPECT_EQ(b.disappearAnima, true);
  EXPECT_EQ(b.curShowName, LookState::Occupy) << "the state stays while the fade runs";
  EXPECT_FALSE(b.takesTouch(b.convertToWorldSpace({0, 40})));
  // Long enough to outlast the fade. Only at its end does the state move to Open, with the looks
  // removed and the picture node left at opacity 0.
  frames(1.5f);
  EXPECT_EQ(b.disappearAnima, false);
  EXPECT_EQ(b.curShowName, LookState::Open);
  EXPECT_TRUE(looks(pictures(b)).empty());
  EXPECT_EQ(pictures(b).getOpacity(), 0);
  EXPECT_FALSE(b.title()->isVisible()) << "opened without looks: no title";
}

TEST_F(BuildingNodeTest, OpenedAtStartIsDrawnOpenedWithoutAFade) {
  occupation(1, 1051002, 2);
  // Takes the pending opening away before the node is made, so the node finds an opened building
  // but no new opening to animate. Its opacity therefore stays 255, where a finished fade leaves
  // 0.
  maps().PopBuildingOpen(1051002);  // the opening the start-up sync brought
  Building& b = drawn(1051002);
  EXPECT_EQ(b.disappearAnima, false);
  EXPECT_EQ(b.curShowName, LookState::Open);
  EXPECT_EQ(pictures(b).getOpacity(), 255);
}

TEST_F(BuildingNodeTest, TheTitleShowsTheEmblemOfItsTypeOnceHeld) {
  struct Case {
    std::int64_t id;
    const char* emblem;
  } cases[] = {{1051001, ""}, {1030001, "currency/coin"}, {1070001, "head/knight"}};
  for (const Case& c : cases) {
    Building& b = drawn(c.id);
    ASSERT_NE(b.title(), nullptr) << c.id;
    EXPECT_TRUE(b.title()->gray()) << c.id << " grey until held";
    EXPECT_EQ(b.title()->icon(), "") << c.id;
    occupation(static_cast<double>(c.id % 100), static_cast<double>(c.id), 1);
    frames(0.1f);
    EXPECT_FALSE(b.title()->gray()) << c.id;
    EXPECT_EQ(b.title()->icon(), c.emblem) << c.id;
  }
  // The loop draws the camp last and the outpost first, so back() and front() pick those two.
  // Reordering the cases would break the checks below.
  Building& camp = *nodes_.back();
  EXPECT_FALSE(camp.title()->m_imageLabel->isVisible()) << "name \"0\": no name plate";
  EXPECT_EQ(camp.title()->m_imageIcon->getPosition(), (engine::Vec2{0, 0})) << "the emblem sits centred";
  EXPECT_FALSE(camp.title()->isVisible()) << "hidetitle 0 hides the plate too";
  EXPECT_TRUE(nodes_.front()->title()->isVisible());
}

TEST_F(BuildingNodeTest, AMonsterRevivesWithABarThenShowsItsTitleAgain) {
  Building& b = drawn(1010001);
  ASSERT_NE(b.firstKillMarker(), nullptr) << "no record yet and a first-kill list";
  EXPECT_EQ(b.curShowName, LookState::Normal);
  // Due 300 seconds after noon with one death and a base time of 600: half the wait is over, which
  // gives the bar's 50 per cent below.
  push("mapMonster", {{1,
                       {{"tmplId", core::Value(1010001)},
                        {"deadTime", core::Value(static_cast<double>(kNoon + 300))},
                        {"deadCount", core::Value(1)}}}});
  // The node itself hears "building" and "respoint" only: the next of
  // those draws the new record.
  occupation(9, 1051002, 1);
  frames(0.1f);
  EXPECT_EQ(b.firstKillMarker(), nullptr) << "the marker goes once a record exists";
  EXPECT_EQ(b.curShowName, LookState::Open) << "a reviving monster shows its opened looks";
  ASSERT_NE(b.revivalTitle(), nullptr);
  EXPECT_TRUE(b.revivalTitle()->isVisible());
  EXPECT_FALSE(b.title()->isVisible());
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(*b.revivalTitle(), "timeBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPercent(), 50) << "300 s left of 600";
  // One second past the dead time and no new record pushed: the return to the normal looks must
  // come from the node watching the clock as frames pass.
  now = kNoon + 301;
  frames(1.5f);
  EXPECT_EQ(b.curShowName, LookState::Normal);
  EXPECT_FALSE(b.revivalTitle()->isVisible());
  EXPECT_TRUE(b.title()->isVisible());
}

// The building is described on the map but has no template. The node still finishes drawing,
// without a title and deaf to taps, and the log names its id.
TEST_F(BuildingNodeTest, WithoutATemplateNothingIsTitledOrTapped) {
  Building& b = drawn(1099001);
  EXPECT_TRUE(b.drawn());
  EXPECT_EQ(b.title(), nullptr);
  EXPECT_FALSE(b.takesTouch(b.convertToWorldSpace({0, 40})));
  EXPECT_TRUE(errorsContain("1099001"));
}

TEST_F(BuildingNodeTest, RemovedBeforeItsTurnItIsNeverSetUp) {
  // Only makes the node, without the frames that would set it up. The checks read it after
  // doDestroy, so the object has to outlive that call.
  Building& b = make(1051001);
  b.doDestroy();
  frames(0.3f);
  EXPECT_FALSE(b.initDone());
  EXPECT_TRUE(b.showNodeList().empty());
}

TEST_F(BuildingNodeTest, AMissingTagFileIsReported) {
  // Replaces the description from SetUp before the node is made; the outpost template stays in
  // force. b/none.png was never registered as a picture, so drawing its tag has to log the error.
  describe(R"({"1051001": {"x": 10, "y": 10, "image": [{"image": "b/n.png", "normalShow": "b/none.png"}]}})");
  drawn(1051001);
  EXPECT_TRUE(errorsContain("building 1051001 show url b/none.png not exist"));
}

}  // namespace
