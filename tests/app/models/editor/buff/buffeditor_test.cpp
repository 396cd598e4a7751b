// The buff editor's two record kinds over a temporary work folder: ids,
// selection and their notices, the master files and the export.

#include "app/models/editor/buff/buffeditor.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::Table;
using core::Value;
using editor::RecordSet;
using editor::buff::BuffEditor;
using editortest::filesIn;
using editortest::readAll;
using editortest::writeFile;

// Runs the buff editor's effects and triggers through loading, editing, saving and exporting over
// files in a temporary folder. BuffEditorTest takes a Kind, whose member pointer picks one
// RecordSet of the editor, so the same case checks either kind. The master is read when the model
// is first made, so a case writes it before its first set(), or calls reopen() afterwards. Notices
// are kept as texts such as "effects list" in the order they were dispatched.
std::vector<double> ids(const Table& list) {
  std::vector<double> out;
  for (double i = 1; list.has(i); ++i) {
    const Value id = list.get(i).asTable().get("tmplid");
    // A record without a numeric id shows as -999, so it keeps its place in the comparison.
    out.push_back(id.isNumber() ? id.asNumber() : -999);
  }
  return out;
}

std::string fixture(const std::string& name) {
  return readAll(std::string(GAME_FIXTURES_DIR) + "/editor/buff/" + name);
}

// Both kinds, so every case runs on effects and on triggers.
struct Kind {
  // Also used as the test name's suffix, so it must hold letters, digits or underscores alone.
  const char* name;
  const char* master;  // below the config folder
  // Ends in a slash because cases append the id directly to get a record's file.
  const char* exportFolder;
  int listTag, selectTag;
  // A pointer to member lets the table below name a set before any editor exists.
  RecordSet BuffEditor::*set;
};
const Kind kKinds[] = {
    {"effects", "buff/effect/config", "res/config/buff/effects/", app::NOTIFY_TAG::EDITOR_BUFF_EFFECTLIST_CHANGE,
     app::NOTIFY_TAG::EDITOR_BUFF_EFFECT_SELECT_CHANGE, &BuffEditor::effects},
    {"triggers", "buff/trigger/config", "res/config/buff/triggers/", app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERLIST_CHANGE,
     app::NOTIFY_TAG::EDITOR_BUFF_TRIGGER_SELECT_CHANGE, &BuffEditor::triggers},
};

class BuffEditorTest : public editortest::EditorFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Has to follow the base SetUp, which resets the settings, and precede the first model(),
    // which takes its folders from them.
    app::setSetting("WORKING_PATH", Value(work));
    editor::buff::registerBuffModels();
    // Both kinds are listened to in both runs, so a notice sent for the wrong kind shows up in the
    // list.
    for (const Kind& k : kKinds)
      for (auto [tag, what] : {std::pair{k.listTag, "list"}, std::pair{k.selectTag, "select"}})
        app::NotifyDispatch::AddNotifyListener(
            Value(tag),
            core::function([this, n = std::string(k.name) + " " + what](core::Args) { notices.push_back(n); }));
  }
  // A new app reading the files afresh.
  void reopen() {
    // The restart registers the general editor models but not the buff ones. A RecordSet reference
    // taken earlier belongs to the old app, so call set() again afterwards.
    restart();
    editor::buff::registerBuffModels();
  }
  BuffEditor& model() { return *theApp().manager<BuffEditor>(); }
  RecordSet& set() { return model().*(GetParam().set); }
  std::string masterPath() const { return work + "EditorConfig/" + GetParam().master; }
  void master(const std::string& text) { writeFile(masterPath(), text); }
  std::string exported() const { return work + "export/" + GetParam().exportFolder; }
  std::string notice(const char* what) const { return std::string(GetParam().name) + " " + what; }

  std::string work = testsupport::tempDir() + "/work/";
  std::vector<std::string> notices;
};

TEST_P(BuffEditorTest, AMissingMasterIsMadeEmptyAndAddsCountFromOne) {
  // Making the model is what creates the missing file, so this comes before the file is read.
  RecordSet& s = set();
  EXPECT_EQ(readAll(masterPath()), "{}");
  EXPECT_TRUE(s.list->empty());
  EXPECT_EQ(s.nextId, 1);
  s.add();
  s.add();
  EXPECT_EQ(ids(*s.list), (std::vector<double>{1, 2}));
  EXPECT_EQ(notices, (std::vector<std::string>{notice("list"), notice("list")}));
  EXPECT_TRUE(s.selId.isNil()) << "a new record is not selected";
  EXPECT_EQ(s.byId->get(2.0).asTable().get("tmplid").asNumber(), 2);
  EXPECT_TRUE(s.byId->get(2.0).asTable().get("params").isTable());
}

TEST_P(BuffEditorTest, AddDeepCopiesTheDefaultRecord) {
  RecordSet& s = set();
  s.add();
  s.add();
  // Edits the first record through the index, so the later checks can tell whether the params
  // table is shared.
  Table& first = s.byId->get(1.0).asTable();
  first.get("params").asTable().set("added", 5);
  EXPECT_FALSE(s.byId->get(2.0).asTable().get("params").asTable().has("added"));
  // The second record was made before the edit and the third after it, so together they show that
  // neither a sibling nor the default was changed.
  s.add();
  EXPECT_FALSE(s.byId->get(3.0).asTable().get("params").asTable().has("added"));
  EXPECT_TRUE(s.list->get(1.0).asTable().get("params").asTable().has("added")) << "list and index share records";
}

TEST_P(BuffEditorTest, TheNextIdWalk) {
  const struct {
    const char* master;
    double next;
  } cases[] = {
      {"{}", 1},
      {"{[1]={[\"tmplid\"]=5},[2]={[\"tmplid\"]=12},[3]={[\"tmplid\"]=3}}", 13},
      {"{[1]={[\"tmplid\"]=0},[2]={[\"tmplid\"]=-3},[3]={[\"tmplid\"]=0.5}}", 1},
      {"{[1]={[\"tmplid\"]=2.5}}", 3.5},
  };
  // The next id is the highest id plus one, but ids below 1 do not raise it: 5, 12, 3 give 13; 0,
  // -3, 0.5 give 1, not 1.5; 2.5 gives 3.5, unrounded.
  for (const auto& c : cases) {
    master(c.master);
    reopen();
    EXPECT_EQ(set().nextId, c.next) << c.master;
  }
  master(fixture("belowone"));
  reopen();
  set().add();
  EXPECT_EQ(ids(*set().list), (std::vector<double>{0, -3, 0.5, 1}));
}

TEST_P(BuffEditorTest, ALaterDuplicateWinsTheIndexAndTheExportBothStayInTheMasterAndTheSaveSaysSo) {
  master(fixture("duplicates"));
  RecordSet& s = set();
  // The list keeps both records with id 5, while the index holds the later one, whose group is
  // 2002.
  EXPECT_EQ(ids(*s.list), (std::vector<double>{5, 12, 5, 3}));
  EXPECT_EQ(s.byId->get(5.0).asTable().get("group").asNumber(), 2002);
  model().Save();
  // Nothing was taken after loading, so an alert raised by the load would be counted here too.
  const std::vector<std::string> reported = testsupport::takeErrors();
  ASSERT_EQ(reported.size(), 1u) << "one alert for the save";
  // The message uses the singular, so the last letter of the kind's name is cut: "effects" gives
  // "effect records 1 and 3".
  EXPECT_NE(reported[0].find(std::string(GetParam().name).substr(0, std::string(GetParam().name).size() - 1) +
                             " records 1 and 3 share the id 5"),
            std::string::npos)
      << reported[0];
  const Value saved = app::Serialize::unserialize(readAll(masterPath()));
  EXPECT_EQ(ids(saved.asTable()), (std::vector<double>{5, 12, 5, 3}));
  // Four records give three files, as both with id 5 go to the same name; names sort as text, so
  // "12" comes before "3".
  EXPECT_EQ(filesIn(exported()), (std::vector<std::string>{"12", "3", "5"}));
  EXPECT_EQ(app::Serialize::unserialize(readAll(exported() + "5")).asTable().get("group").asNumber(), 2002);
}

TEST_P(BuffEditorTest, DeleteIgnoresZeroAndDispatchesForAnUnknownId) {
  master(fixture("belowone"));
  RecordSet& s = set();
  s.select(Value(-3));
  // Drops the notice of the select above, so that what follows counts deletions alone.
  notices.clear();
  // A record with id 0 is in the list, yet it stays and no notice is sent.
  s.del(0);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(ids(*s.list), (std::vector<double>{0, -3, 0.5}));
  s.del(77);
  EXPECT_EQ(notices, std::vector<std::string>{notice("list")});
  EXPECT_EQ(s.list->size(), 3u);
  s.del(-3);
  EXPECT_EQ(ids(*s.list), (std::vector<double>{0, 0.5}));
  EXPECT_FALSE(s.byId->has(-3.0));
  EXPECT_EQ(s.selId.asNumber(), -3) << "the selection stays on the deleted id";
}

TEST_P(BuffEditorTest, DeleteTakesOnlyTheFirstOfTwoWithTheId) {
  master(fixture("duplicates"));
  RecordSet& s = set();
  // Of 5, 12, 5, 3 the first 5 goes. The index had pointed at the later one, which stays listed
  // but can no longer be found by id.
  s.del(5);
  EXPECT_EQ(ids(*s.list), (std::vector<double>{12, 5, 3}));
  EXPECT_FALSE(s.byId->has(5.0)) << "the index entry goes, though a record with the id is left";
}

TEST_P(BuffEditorTest, SelectOnlyOnAChange) {
  RecordSet& s = set();
  s.add();
  s.select(Value(1));
  s.select(Value(1));
  // Two calls with the same id give one select notice.
  EXPECT_EQ(notices, (std::vector<std::string>{notice("list"), notice("select")}));
  s.select(Value(40));
  EXPECT_EQ(notices.back(), notice("select")) << "an unknown id is taken and dispatched";
  EXPECT_EQ(s.selId.asNumber(), 40);
  // The selection holds an id, not a record, so it can name one that does not exist; looking it up
  // then gives nil.
  EXPECT_TRUE(s.selected().isNil());
}

TEST_P(BuffEditorTest, Renumbering) {
  master("{[1]={[\"tmplid\"]=4},[2]={[\"tmplid\"]=12},[3]={[\"tmplid\"]=6}}");
  RecordSet& s = set();
  s.select(Value(4));
  notices.clear();
  const struct {
    double from, to;
    bool done;
    double next;
  } cases[] = {
      {4, 4, false, 13},   // its own id
      {4, 12, false, 13},  // taken
      {9, 30, false, 13},  // unknown
      {4, 20, true, 21},  {6, 8, true, 21},
  };
  // The cases run in order on one set. Moving 4 to 20 lifts the next id from 13 to 21; moving 6 to
  // 8 stays below it and leaves 21.
  for (const auto& c : cases) {
    EXPECT_EQ(s.renumber(c.from, c.to), c.done) << c.from << "->" << c.to;
    EXPECT_EQ(s.nextId, c.next) << c.from << "->" << c.to;
  }
  EXPECT_EQ(ids(*s.list), (std::vector<double>{20, 12, 8})) << "the list keeps its order";
  EXPECT_TRUE(s.byId->has(20.0));
  EXPECT_FALSE(s.byId->has(4.0));
  EXPECT_EQ(s.selId.asNumber(), 4) << "the selection stays on the old id";
  // Renumbering sends no notice, whether it is refused or done.
  EXPECT_TRUE(notices.empty());
}

TEST_P(BuffEditorTest, TwelveRecordsAreWrittenInKeyTextOrderAndReadBackInListOrder) {
  master(fixture("twelve"));
  model().Save();
  const std::string text = readAll(masterPath());
  std::vector<std::string> keys;
  // Collects the top-level keys: a line break, four spaces and "[" are six characters, so the key
  // starts at at + 6 and runs to the "]". Nested entries are indented further and do not match.
  for (std::size_t at = text.find("\n    ["); at != std::string::npos; at = text.find("\n    [", at + 1))
    keys.push_back(text.substr(at + 6, text.find(']', at) - at - 6));
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
  reopen();
  // The file's order is by text, with "10" before "2", but loading goes by number and restores the
  // list.
  EXPECT_EQ(ids(*set().list), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(filesIn(exported()).size(), 12u);
}

TEST_P(BuffEditorTest, AllDeletedAndSavedLeavesNoExportFolderAndAnEmptyTable) {
  RecordSet& s = set();
  s.add();
  s.add();
  model().Save();
  // Shows that the folder was there, so that its absence below is the work of the second save.
  EXPECT_EQ(filesIn(exported()), (std::vector<std::string>{"1", "2"}));
  s.del(1);
  s.del(2);
  model().Save();
  EXPECT_FALSE(fs::exists(exported()));
  // A saved empty table spans two lines, unlike the "{}" written for a missing master.
  EXPECT_EQ(readAll(masterPath()), "{\n}");
}

TEST_P(BuffEditorTest, AnExportHoldsTheRecordAsTheModelHoldsIt) {
  RecordSet& s = set();
  s.add();
  // A field the default record lacks, with text outside ASCII, must survive the round trip too.
  s.byId->get(1.0).asTable().set("extra", "翻译");
  model().Save();
  const Value back = app::Serialize::unserialize(readAll(exported() + "1"));
  EXPECT_TRUE(core::deepEqual(back, s.byId->get(1.0)));
}

TEST_P(BuffEditorTest, AnUnparsableMasterIsReportedStartsEmptyAndIsNeverSavedOver) {
  master(fixture("unparsable"));
  RecordSet& s = set();
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(masterPath()), std::string::npos) << errors[0];
  EXPECT_TRUE(s.list->empty());
  // Editing still works in memory after a failed load; saving is what gets refused.
  s.add();
  EXPECT_EQ(ids(*s.list), (std::vector<double>{1}));
  // The message is checked as well as the throw, hence the catch; ADD_FAILURE covers a save that
  // goes through.
  try {
    model().Save();
    ADD_FAILURE() << "saved";
  } catch (const core::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find(masterPath()), std::string::npos);
  }
  EXPECT_EQ(readAll(masterPath()), fixture("unparsable"));
  // More masters that the load refuses: a bare number, a list with a hole at 2, and a table with a
  // text key.
  for (const char* text : {"12", "{[1]={},[3]={}}", "{[\"a\"]=1}"}) {
    master(text);
    reopen();
    EXPECT_FALSE(set().loadError.empty()) << text;
    EXPECT_EQ(testsupport::takeErrors().size(), 1u) << text;
  }
}

TEST_P(BuffEditorTest, RecordsWithoutANumericIdStayListedUnindexedReportedOnce) {
  master(fixture("unkeyed"));
  RecordSet& s = set();
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  // These are positions in the list, since the two records have no numeric id to name them by.
  EXPECT_NE(errors[0].find("2, 3"), std::string::npos) << errors[0];
  EXPECT_EQ(s.list->size(), 3u);
  EXPECT_EQ(s.byId->size(), 1u);
  EXPECT_EQ(s.nextId, 5);
  model().Save();
  // Saving does not repeat the report made on loading.
  EXPECT_TRUE(testsupport::takeErrors().empty());
  // The one record with an id, 4, gets a file; the master below still holds all three.
  EXPECT_EQ(filesIn(exported()), std::vector<std::string>{"4"});
  EXPECT_EQ(app::Serialize::unserialize(readAll(masterPath())).asTable().size(), 3u);
}

TEST_P(BuffEditorTest, AnExportThatFailsKeepsTheEarlierOne) {
  RecordSet& s = set();
  s.add();
  s.add();
  model().Save();
  const std::string before = readAll(exported() + "2");
  s.byId->get(1.0).asTable().set("group", 5);
  // A function value cannot be written out, so the export fails at record 2, while record 1 has a
  // valid change.
  s.byId->get(2.0).asTable().set("bad", Value(script::compileFunction("function() end")));
  EXPECT_THROW(model().ExportToClient(), core::ScriptError);
  EXPECT_EQ(readAll(exported() + "2"), before);
  // Writing straight into the old folder could have left 5 here beside the old record 2.
  EXPECT_EQ(app::Serialize::unserialize(readAll(exported() + "1")).asTable().get("group").asNumber(), 1001)
      << "the earlier export, not half of the new one";
}

// The lambda names the runs by kind, ending in /effects and /triggers instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(BothKinds, BuffEditorTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuffDefaults, ANewEffectIsTheDamageKindWithItsDefaultParameters) {
  const Value e = editor::buff::EffectDefault();
  // The default carries no id; adding the record to a set supplies it.
  EXPECT_FALSE(e.asTable().has("tmplid"));
  EXPECT_EQ(e.asTable().get("group").asNumber(), 1001);
  EXPECT_EQ(e.asTable().get("type").asNumber(), 0);
  const Table& p = e.asTable().get("params").asTable();
  EXPECT_EQ(p.size(), 3u);
  EXPECT_EQ(p.get("ownertype").asNumber(), 1);
  EXPECT_EQ(p.get("type").asNumber(), 1);
  EXPECT_TRUE(p.get("extrafactor").isText());
  // Two calls must give separate tables. The first is still alive here, so its address cannot have
  // been reused.
  EXPECT_NE(&e.asTable(), &editor::buff::EffectDefault().asTable());
}

}  // namespace
