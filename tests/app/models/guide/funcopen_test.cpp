#include <gtest/gtest.h>

#include <cstdint>

#include "app/models/guide/funcopen.hpp"
#include "app/models/nation/nationrules.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using guide::GuideMgr;
using guidetest::GuideFixture;
using guidetest::OpenFuncStandIn;
using guidetest::PlotStandIn;

// A record as the mirror holds one, fields by name.
class Record final : public core::HostObject {
 public:
  // Takes the fields as a plain map, so a case can hold words that are no valid 32-bit number.
  explicit Record(std::map<std::string, core::Value> f) : fields(std::move(f)) {}
  std::map<std::string, core::Value> fields;
  std::string_view typeName() const override { return "Record"; }
  // A field that was not given reads as nil.
  core::Value member(std::string_view name) override {
    auto it = fields.find(std::string(name));
    return it == fields.end() ? core::Value() : it->second;
  }
};

TEST(OpenFuncBits, EveryBitOfEveryWordCounts) {
  struct Case {
    double index;
    std::vector<double> words;
    std::vector<std::uint32_t> ids;
    const char* info = "";  // the line for a word or block the client cannot read
  };
  // A block holds four words of 32 bits, and ids start at 1: id = index * 128 + word * 32 + bit +
  // 1. Index 1 with bit 0 of value2 gives 128 + 64 + 0 + 1 = 193; index 2 with 8 (bit 3) in value3
  // gives 256 + 96 + 3 + 1 = 356.
  const Case cases[] = {
      {0, {1, 0, 0, 0}, {1}},
      {0, {2147483648.0, 0, 0, 0}, {32}},   // bit 31 as an unsigned word
      {0, {-2147483648.0, 0, 0, 0}, {32}},  // the same bits as a signed one
      {0, {-1, 0, 0, 0}, {}},               // filled below: all 32
      {1, {0, 0, 1, 0}, {193}},
      {0, {0, 0, 0, 2147483648.0}, {128}},
      {0, {5, 1, 0, 0}, {1, 3, 33}},
      // No 32-bit word: that word adds nothing, the others still count.
      {0, {4294967296.0, 1, 0, 0}, {33}, "[guide] openfunc value0 of block 0 is no 32-bit word: 4294967296"},
      {0, {1.5, 0, 0, 0}, {}, "[guide] openfunc value0 of block 0 is no 32-bit word: 1.5"},
      {2, {0, 0, 1.5, 8}, {356}, "[guide] openfunc value2 of block 2 is no 32-bit word: 1.5"},
      {-1, {1, 0, 0, 0}, {}, "[guide] openfunc record with index -1 skipped"},  // no block
  };
  for (const Case& c : cases) {
    testsupport::clearLog();
    std::map<std::string, core::Value> f{{"index", core::Value(c.index)}};
    for (std::size_t i = 0; i < c.words.size(); ++i) f["value" + std::to_string(i)] = core::Value(c.words[i]);
    Record r(f);
    std::vector<std::uint32_t> want = c.ids;
    // A word of -1 has all 32 bits set, so the expected ids 1 to 32 are built here instead of
    // being listed in the table.
    if (c.words[0] == -1)
      for (std::uint32_t id = 1; id <= 32; ++id) want.push_back(id);
    EXPECT_EQ(guide::openIdsOf(r), want) << "index " << c.index << " word0 " << c.words[0];
    // The server's words, not a fault of the client: information, no error.
    if (*c.info) {
      EXPECT_TRUE(testsupport::loggedInfo(c.info)) << c.info;
    }
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "index " << c.index;
  }
}

// Both checks run at compile time: if one copy of an id changes without the other, the build
// stops.
TEST(OpenFuncBits, TheScreensCopiesAgree) {
  static_assert(GuideMgr::FuncDef_CountryShop == nation::FuncDef_CountryShop);
  static_assert(GuideMgr::FuncDef_CountryWarShop == nation::FuncDef_CountryWarShop);
}

class FuncOpenTest : public GuideFixture {};

TEST_F(FuncOpenTest, NothingIsSeededBeforeTheFirstDataSet) {
  EXPECT_FALSE(guide().IsFuncOpen(1));
  EXPECT_FALSE(guide().funcSetSeeded());
  // The first data set seeds silently, whatever it holds.
  openfunc(1, 0, {0b11, 0, 0, 0});
  // The record reaches the manager through the dispatch at the start of a frame. 0b11 sets bits 0
  // and 1, which are functions 1 and 2.
  frames(1);
  EXPECT_TRUE(guide().funcSetSeeded());
  EXPECT_TRUE(guide().IsFuncOpen(1));
  EXPECT_TRUE(guide().IsFuncOpen(2));
  EXPECT_FALSE(guide().IsFuncOpen(3));
  EXPECT_TRUE(OpenFuncStandIn::ids.empty());
}

// Starts with function 1 already seeded, so an id that a test adds later counts as new and not as
// part of the first data set.
class FuncOpenSeeded : public GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    openfunc(1, 0, {1, 0, 0, 0});
    guide();
    frames(2);
  }
};

TEST_F(FuncOpenSeeded, ANewFunctionPlaysOnItsScreenAloneOnlyOnce) {
  show("probe.screen");
  core::Ref<app::ViewBase> popup = show("probe.popup");
  openfunc(1, 0, {1 + 16, 0, 0, 0});  // function 5
  frames(2);
  EXPECT_TRUE(OpenFuncStandIn::ids.empty()) << "a popup beside the screen holds it back";
  EXPECT_FALSE(guide().IsFuncOpen(5));
  popup->removeFromParent();
  // The test asks for this pass itself after taking the popup away; the held-back function 5 is
  // still waiting and is offered now.
  guide().Trigger();
  frames(1);
  ASSERT_EQ(OpenFuncStandIn::ids.size(), 1u);
  EXPECT_EQ(OpenFuncStandIn::ids[0], 5);
  EXPECT_FALSE(guide().IsFuncOpen(5)) << "open only once the popup says so";
  // Taken away before it said so: offered again.
  guide().Trigger();
  frames(1);
  EXPECT_EQ(OpenFuncStandIn::ids.size(), 2u);
  // This call stands for the popup's report. The pass after it must leave the count at 2, because
  // an open function is not offered again.
  guide().SetFuncOpen(5);
  EXPECT_TRUE(guide().IsFuncOpen(5));
  guide().Trigger();
  frames(1);
  EXPECT_EQ(OpenFuncStandIn::ids.size(), 2u);
}

TEST_F(FuncOpenSeeded, PlotsAndMissingTemplates) {
  show("probe.screen");
  testsupport::StandIns more;
  more.view<guidetest::ScreenView>("plot.uiplot");
  // The plot view stays on the scene above the screen for the whole test; only the plot count
  // changes, so a count of 0 with the view still there is a plot that is closing.
  core::Ref<app::ViewBase> plot = show("plot.uiplot", 3);
  PlotStandIn::count = 1;
  openfunc(1, 0, {1 + 16, 0, 0, 0});
  frames(2);
  EXPECT_TRUE(OpenFuncStandIn::ids.empty()) << "an open plot forbids";
  PlotStandIn::count = 0;
  guide().Trigger();
  frames(1);
  EXPECT_EQ(OpenFuncStandIn::ids.size(), 1u) << "a closing plot is passed over";
  // Without this, function 5 would still be waiting and could be offered again ahead of 7.
  guide().SetFuncOpen(5);
  // Function 6 has no template: open at once, then 7 plays (its lower id
  // came first in the word).
  openfunc(1, 0, {1 + 16 + 32 + 64, 0, 0, 0});
  frames(2);
  EXPECT_TRUE(guide().IsFuncOpen(6));
  ASSERT_EQ(OpenFuncStandIn::ids.size(), 2u);
  EXPECT_EQ(OpenFuncStandIn::ids[1], 7);
}

TEST_F(FuncOpenSeeded, AChangeOfPlayerSeedsSilentlyAgain) {
  show("probe.screen");
  testsupport::syncRecord(data(), "openfunc", 1, {{"index", core::Value(0)}, {"value0", core::Value(16 + 64)}});
  // The reset makes the next data set a seed. The value 16 + 64 sets bits 4 and 6, functions 5 and
  // 7; without the reset, 5 would be a new function on its own screen and would bring up the
  // popup.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  frames(2);
  EXPECT_TRUE(guide().IsFuncOpen(5));
  EXPECT_TRUE(guide().IsFuncOpen(7));
  EXPECT_FALSE(guide().IsFuncOpen(1)) << "the old player's set is gone";
  EXPECT_TRUE(OpenFuncStandIn::ids.empty());
}

// SetFuncOpen queues its notice, so the listener hears nothing until the next frame dispatches it.
TEST_F(FuncOpenSeeded, SetFuncOpenTellsTheScreensOnTheNextFrame) {
  int heard = 0;
  app::ViewUtil::ListenPlayerDataChange(nullptr, {GuideMgr::FuncChangeTag},
                                        [&](const core::Value&, const core::Value&) { ++heard; });
  guide().SetFuncOpen(9);
  EXPECT_EQ(heard, 0);
  frames(1);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(guide().IsFuncOpen(GuideMgr::FuncDef_HeroSacrifice));
}

}  // namespace
