// The data and version tabs: the mirror's snapshot and the live detail, the
// developer request and its gate, and the file version check with its
// status, its ten-a-tick comparison and the paths it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/app/debug/overlay_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace debugtest {
namespace {

using appdebug::DataTab;
using appdebug::VersionTab;

class Data : public Overlay {
 protected:
  // The base set-up comes first, as the pushes need the mirror it prepares. The item records are
  // pushed as 3, then 1, so the ascending order in the tests is the tab's work and not the order
  // of arrival. The step lets the pushes settle before a tab takes its snapshot.
  void SetUp() override {
    Overlay::SetUp();
    data().m_nPlayerID = Value(10001);
    push("player", {{10001, {{"name", Value("主公")}, {"gold", Value(5)}}}});
    push("item", {{3, {{"tmplId", Value(301)}, {"stack", Value(2)}}}, {1, {{"tmplId", Value(101)}}}});
    step(0);
  }
  // Opening the tab from another one builds a new DataTab with a new snapshot, so a reference from
  // an earlier call is no longer valid after such a switch.
  DataTab& tab() {
    overlay()._clickTabBt(2);
    return *overlay().data();
  }
  std::vector<std::string> rowTexts(DataTab& t) {
    std::vector<std::string> out;
    // A row with an id is a record and is indented by two spaces. A row without one is a table's
    // own line and takes its label from the entry it points to.
    for (const auto& r : t.rows()) out.push_back(r.id ? "  " + core::formatNumber(*r.id) : t.entries()[r.entry].label);
    return out;
  }
  // Looks for a text on the overlay that equals the given one in full, so a warning with other
  // words around it would not count.
  bool warned(const std::string& text) {
    const std::vector<std::string> all = texts(overlay());
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

TEST_F(Data, TheSnapshotListsTagsSortedAndRecordsAscending) {
  DataTab& t = tab();
  EXPECT_EQ(rowTexts(t), (std::vector<std::string>{"empty (0)", "item (2)", "player (1)"}));
  t.touchRow(0);
  // Touching an empty table must not add a row, so the indexes used below stay as they were.
  EXPECT_EQ(t.rowCount(), 3u) << "an empty table expands to nothing";
  t.touchRow(1);
  EXPECT_EQ(rowTexts(t), (std::vector<std::string>{"empty (0)", "item (2)", "  1", "  3", "player (1)"}));
  step(0.35f);
  // rows() follows a touch at once, while the drawn table catches up with the timed refresh, which
  // is why its cells are counted after the step.
  EXPECT_EQ(t.table().getNumberOfCells(), 5u);
  // A record the server adds later is not listed until the tab opens again.
  push("item", {{2, {{"tmplId", Value(201)}}}});
  step(0.35f);
  // The list is a snapshot taken at opening, so the third item changes neither rows nor labels.
  // Going to the console and back takes a new one, and the label then reads "item (3)".
  EXPECT_EQ(t.rowCount(), 5u);
  overlay()._clickTabBt(1);
  EXPECT_EQ(tab().entries()[1].label, "item (3)");
}

TEST_F(Data, TheDetailFollowsThePushedValuesWithinAThirdOfASecond) {
  DataTab& t = tab();
  t.touchRow(2);  // player
  t.touchRow(3);  // its record
  ASSERT_NE(t.detail(), nullptr);
  EXPECT_EQ(t.detailRows(),
            (std::vector<std::pair<std::string, std::string>>{{"column", "value"}, {"name", "主公"}, {"gold", "5"}}));
  // Unlike the list of records, the open detail reads the live values. The new gold shows without
  // touching the record again, both in the row data and in the texts that are drawn.
  push("player", {{10001, {{"name", Value("主公")}, {"gold", Value(700)}}}});
  step(0.35f);
  EXPECT_EQ(t.detailRows()[2].second, "700");
  const std::vector<std::string> drawn = texts(*t.detail());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "700"), drawn.end());
}

TEST_F(Data, CollapsingTheShownTableClosesTheDetailAndTheEditControls) {
  DataTab& t = tab();
  // Expanding item puts its records at rows 2 and 3 and moves player down to row 4. Record 3 is
  // therefore row 3 by chance of position, not by its id.
  t.touchRow(1);  // item: rows item, 1, 3, player
  t.touchRow(3);  // record 3
  t.touchField(2);
  ASSERT_TRUE(t.target());
  EXPECT_EQ(t.target()->field, "stack");
  EXPECT_NE(t.editBox(), nullptr);
  t.touchField(0);
  EXPECT_EQ(t.target()->field, "stack") << "the header does nothing";
  // Choosing another record drops the chosen field and its edit box, so a value typed for record 3
  // can't be sent to record 1.
  t.touchRow(2);  // record 1 of the same table
  EXPECT_FALSE(t.target());
  EXPECT_EQ(t.editBox(), nullptr);
  // A field is chosen again so that the collapse has a target and edit controls to remove along
  // with the detail.
  t.touchField(1);
  t.touchRow(1);  // collapse item
  EXPECT_EQ(t.detail(), nullptr);
  EXPECT_FALSE(t.target());
  EXPECT_EQ(t.modifyButton(), nullptr);
}

TEST_F(Data, DoModifySendsTypedValuesOnlyInADeveloperBuild) {
  // Sending needs this flag. The test after the next one down leaves it unset and expects a
  // refusal for an otherwise valid edit.
  native::G_PARAM().set("DEVELOPER", Value(true));
  struct Case {
    std::size_t field;  // 1 name, 2 gold
    std::string text;
    std::string sent;  // empty: refused
  };
  // The field's present type decides how the text is read. For the number field a plain decimal
  // form is accepted, while a leading zero, an exponent or letters are refused. The string field
  // takes any text, including an empty one, which is sent as an empty last argument.
  const Case cases[] = {
      {2, "42", "2900[player,10001,gold,42]"},
      {2, "-7", "2900[player,10001,gold,-7]"},
      {2, "0.5", "2900[player,10001,gold,0.5]"},
      {2, "042", ""},
      {2, "4e1", ""},
      {2, "abc", ""},
      {1, "", "2900[player,10001,name,]"},
      {1, "新名字", "2900[player,10001,name,新名字]"},
  };
  DataTab& t = tab();
  t.touchRow(2);
  t.touchRow(3);
  for (const Case& c : cases) {
    // All cases run on one open tab, so the trace is emptied to keep an earlier case's message
    // from answering for this one.
    wire->trace.clear();
    t.touchField(c.field);
    t.editBox()->setText(c.text);
    testsupport::tapMiddle(*t.modifyButton());
    // A refused text must do two things: send no message and put a warning with the typed text on
    // the overlay.
    if (c.sent.empty()) {
      EXPECT_TRUE(sent(native::MSG_TAG::Cheat_ModifyData).empty()) << c.text;
      EXPECT_TRUE(warned("input " + c.text + " can't convert to number")) << c.text;
    } else {
      EXPECT_EQ(sent(native::MSG_TAG::Cheat_ModifyData), std::vector<std::string>{c.sent}) << c.text;
    }
  }
}

TEST_F(Data, DoModifyWarnsWithoutATargetOrOutsideADeveloperBuild) {
  DataTab& t = tab();
  testsupport::clearLog();
  // The first call has no field chosen, the second has a full target but no developer build. Each
  // stops at its own check with its own warning, and the click is logged even when nothing is
  // sent.
  t.doModify();
  EXPECT_TRUE(testsupport::loggedInfo("modify button is clicked , something may happened"));
  EXPECT_TRUE(warned("no data modify info"));
  t.touchRow(2);
  t.touchRow(3);
  t.touchField(2);
  t.editBox()->setText("42");
  t.doModify();
  EXPECT_TRUE(sent(native::MSG_TAG::Cheat_ModifyData).empty());
  EXPECT_TRUE(warned("do modify needs a developer build"));
}

class Version : public Overlay {
 protected:
  // The same file is written inside the search path and one level above it. As ../abc.txt really
  // exists on disk, reporting it as missing shows that the path was refused and not just not
  // found.
  void SetUp() override {
    Overlay::SetUp();
    root_ = testsupport::tempDir();
    std::filesystem::create_directories(root_ + "/game");
    write("abc.txt", "abc");  // outside the search path, one level up
    write("game/abc.txt", "abc");
    write("game/empty.txt", "");
    engine::FileUtils::instance().setSearchPaths({root_ + "/game"});
  }
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before the next line can read it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ + "/" + name) << text; }
  VersionTab& tab() {
    overlay()._clickTabBt(3);
    return *overlay().version();
  }
  // Plays the server's answer. With an error text the message ends right after it, so neither the
  // count nor the entries follow.
  void answer(const std::vector<std::pair<std::string, double>>& entries, const std::string& error = "") {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_VersionCheck);
    m->WriteString(error);
    if (error.empty()) {
      m->WriteNumber(static_cast<double>(entries.size()));
      for (const auto& [path, crc] : entries) {
        m->WriteString(path);
        m->WriteNumber(crc);
      }
    }
    wire->serverSends(m);
  }
  std::string root_;
};

// The player id is left unset here, which the tab takes as not logged in: it says so and sends no
// request.
TEST_F(Version, NotLoggedInSendsNothing) {
  VersionTab& t = tab();
  EXPECT_EQ(t.status().getString(), "未登陆");
  EXPECT_TRUE(sent(native::MSG_TAG::Base_VersionCheck).empty());
}

TEST_F(Version, AnErrorTextIsShownAndNothingIsCompared) {
  data().m_nPlayerID = Value(10001);
  VersionTab& t = tab();
  // The request carries the number of folders first and then their names.
  EXPECT_EQ(sent(native::MSG_TAG::Base_VersionCheck), std::vector<std::string>{"2901[3,res/config,res/worldmap,src]"});
  answer({}, "版本服务未开");
  EXPECT_EQ(t.status().getString(), "服务器返回错误：版本服务未开");
  // The tick is called by hand after the error to show that no comparison starts: there is still
  // no list from the server.
  t.tick();
  EXPECT_FALSE(t.serverList());
}

TEST_F(Version, TwentyFiveEntriesInThreeTicks) {
  data().m_nPlayerID = Value(10001);
  VersionTab& t = tab();
  // All entries start as a match, and five are then replaced. Entry 4 is an empty file whose
  // checksum of 0 is right, so it counts as equal. Entries 1, 2, 3 and 24 differ, which gives the
  // four lines below in the order of the server's list.
  std::vector<std::pair<std::string, double>> entries(25, {"abc.txt", 26499});
  entries[1] = {"abc.txt", 1};
  entries[2] = {"missing.txt", 5};
  entries[3] = {"../abc.txt", 26499};
  entries[4] = {"empty.txt", 0};
  entries[24] = {"empty.txt", 9};
  answer(entries);
  EXPECT_EQ(t.status().getString(), "版本比较中...0/25");
  t.tick();
  EXPECT_EQ(t.status().getString(), "版本比较中...10/25");
  t.tick();
  EXPECT_EQ(t.status().getString(), "版本比较中...20/25");
  // The third tick compares the remaining five and writes the result in the same run, so no
  // progress text of 25/25 appears.
  t.tick();
  EXPECT_EQ(t.status().getString(), "比较结果：文件数量25 不同数量 4");
  EXPECT_EQ(*t.lines(),
            (std::vector<std::string>{"abc.txt crc 1 / local 26499 len 3", "missing.txt crc 5 / local not exist",
                                      "../abc.txt crc 26499 / local not exist", "empty.txt crc 9 / local 0 len 0"}));
  EXPECT_EQ(t.list().getNumberOfCells(), 4u);
  // A tick after the result must not go on counting or read past the end of the list.
  t.tick();
  EXPECT_EQ(t.compared(), 25u);
}

TEST_F(Version, NoEntriesGiveTheResultAtTheFirstTick) {
  data().m_nPlayerID = Value(10001);
  VersionTab& t = tab();
  answer({});
  // Here the tab's own timer drives the tick instead of a direct call, and it has to fire within
  // 0.15 seconds. An empty list still needs that tick to turn the progress text into a result.
  step(0.15f);
  EXPECT_EQ(t.status().getString(), "比较结果：文件数量0 不同数量 0");
}

TEST_F(Version, AnAnswerAfterTheTabClosedIsDropped) {
  data().m_nPlayerID = Value(10001);
  tab();
  overlay()._clickTabBt(1);
  answer({{"missing.txt", 1}});
  EXPECT_EQ(overlay().version(), nullptr);
  // The next opening starts afresh.
  VersionTab& again = tab();
  EXPECT_FALSE(again.serverList());
  // One request belongs to each of the two openings, so the reopened tab asks again instead of
  // using the late answer.
  EXPECT_EQ(sent(native::MSG_TAG::Base_VersionCheck).size(), 2u);
}

}  // namespace
}  // namespace debugtest
