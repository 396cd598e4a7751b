/*
 * Checks how the buff manager loads effect and trigger records, keeps them and turns formula texts
 * into callables. Requests go through a counting reader that can replace single files, so a test
 * sees both the record returned and how often its file was read. Identity comparisons tell a kept
 * record from one parsed again. The normal mode keeps successful loads only, while the editor mode
 * reads at each request. Each test calls make() first and may then change the replaced texts
 * between requests, since the reader looks them up at every read.
 */
#include "app/models/buff/buffmanager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace buff {
namespace {

constexpr const char* kFixtureConfig = GAME_FIXTURES_DIR "/combat/config";

// The battle fixture's files, with texts a test lays over them and a count
// of reads by name.
class Files {
 public:
  // An entry holding nothing plays a missing file, while an empty text plays a file that exists
  // but is empty. Names without an entry are read from the fixture folder.
  std::map<std::string, std::optional<std::string>> over;
  std::map<std::string, int> reads;
  // The returned reader refers to this object, so the object must neither move nor end before the
  // reader's last use. A read is counted before the lookup, so requests for missing files count
  // too.
  app::FileReader reader() {
    return [this](std::string_view name) -> std::optional<std::string> {
      ++reads[std::string(name)];
      if (auto it = over.find(std::string(name)); it != over.end()) return it->second;
      return fixtures_(name);
    };
  }

 private:
  app::FileReader fixtures_ = app::configFolderReader(kFixtureConfig);
};

class BuffManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  }
  void TearDown() override { testsupport::dropApp(app_); }
  // The manager is built directly with its own reader, so init() has to be called here by hand.
  // The editor flag selects whether loaded records are kept.
  BuffManager& make(bool editor) {
    app_ = app::MyApp::create();
    mgr_ = core::Ref<BuffManager>(new BuffManager(*app_, BuffManager::kKey, {files.reader(), editor}));
    mgr_->init();
    return *mgr_;
  }
  // Declared before app_ and mgr_, and therefore destroyed after them, as the manager's reader
  // points into it.
  Files files;
  core::Ref<app::MyApp> app_;
  core::Ref<BuffManager> mgr_;
};

// A missing key or a step into something that is not a table gives nil instead of failing, so
// tests can also use it to show that a field is absent. Lists are indexed from 1.
core::Value at(const core::Value& v, std::initializer_list<core::Value> keys) {
  core::Value cur = v;
  for (const core::Value& k : keys) cur = cur.isTable() ? cur.asTable().get(k) : core::Value();
  return cur;
}

TEST_F(BuffManagerTest, OneIdTwiceGivesTheSameRecordAndCallable) {
  BuffManager& m = make(false);
  const core::Value a = m.GetBuffEffectTmpl(400011), b = m.GetBuffEffectTmpl(400011);
  ASSERT_TRUE(a.isTable());
  EXPECT_EQ(a.identity(), b.identity());
  const core::Value value = at(a, {core::Value("params"), core::Value("value")});
  ASSERT_TRUE(value.isCallable());
  EXPECT_EQ(value.identity(), at(b, {core::Value("params"), core::Value("value")}).identity());
  EXPECT_EQ(files.reads["config/buff/effects/400011"], 1);
  const core::Value t1 = m.GetBuffTriggerTmpl(300110), t2 = m.GetBuffTriggerTmpl(300110);
  EXPECT_EQ(t1.identity(), t2.identity());
  EXPECT_EQ(files.reads["config/buff/triggers/300110"], 1);
}

TEST_F(BuffManagerTest, TheEditorBuildReadsEveryRequestAnew) {
  BuffManager& m = make(true);
  const core::Value a = m.GetBuffEffectTmpl(400011), b = m.GetBuffEffectTmpl(400011);
  ASSERT_TRUE(a.isTable() && b.isTable());
  EXPECT_NE(a.identity(), b.identity());
  // Both records live until the end of this statement, so the two identities belong to objects
  // that exist at the same time.
  EXPECT_NE(m.GetBuffTriggerTmpl(300110).identity(), m.GetBuffTriggerTmpl(300110).identity());
  EXPECT_EQ(files.reads["config/buff/effects/400011"], 2);
}

// The same id passes through a missing file, an empty text and a good record. Three reads show
// that neither nil result was kept; keeping one would hide a file added later.
TEST_F(BuffManagerTest, AMissingFileIsReadAgainNextTime) {
  BuffManager& m = make(false);
  files.over["config/buff/effects/5"] = std::nullopt;
  EXPECT_TRUE(m.GetBuffEffectTmpl(5).isNil());
  files.over["config/buff/effects/5"] = "";
  EXPECT_TRUE(m.GetBuffEffectTmpl(5).isNil());
  files.over["config/buff/effects/5"] = "{tmplid = 5, type = 3, params = {}}";
  EXPECT_EQ(at(m.GetBuffEffectTmpl(5), {core::Value("type")}).numberOr(-1), 3);
  EXPECT_EQ(files.reads["config/buff/effects/5"], 3);
  EXPECT_TRUE(m.GetBuffTriggerTmpl(6).isNil());
  EXPECT_TRUE(m.GetBuffTriggerTmpl(6).isNil());
  EXPECT_EQ(files.reads["config/buff/triggers/6"], 2);
}

// Triggers carry the tag and the id asked for (not their tmplid); effects
// carry neither.
TEST_F(BuffManagerTest, TriggersAreTaggedWithTheIdAskedFor) {
  BuffManager& m = make(false);
  // The id 8 and the tmplid 80 differ on purpose, so the check on "id" below shows which of the
  // two the manager writes into the record.
  files.over["config/buff/triggers/8"] =
      "{tmplid = 80, timing = 3, type = 0, params = {}, delay = 0, inverval = 0, "
      "maxtimes = 1, effectlist = {1}, group = 1}";
  const core::Value t = m.GetBuffTriggerTmpl(8);
  EXPECT_EQ(at(t, {core::Value("tag")}).asText(), "trigger");
  EXPECT_EQ(at(t, {core::Value("id")}).numberOr(-1), 8);
  EXPECT_TRUE(at(t, {core::Value("trigprobfunc")}).isNil());  // loads; never fires
  const core::Value e = m.GetBuffEffectTmpl(400010);
  EXPECT_TRUE(at(e, {core::Value("tag")}).isNil());
  EXPECT_TRUE(at(e, {core::Value("id")}).isNil());
  ASSERT_TRUE(at(m.GetBuffTriggerTmpl(300110), {core::Value("trigprobfunc")}).isCallable());
}

TEST_F(BuffManagerTest, AnEffectStandsUnderItsFileIdWhateverItsTmplid) {
  BuffManager& m = make(false);
  // The tmplid repeats the id of another effect. The record must still be kept under 9, and asking
  // for 400011 must not return it.
  files.over["config/buff/effects/9"] = "{tmplid = 400011, type = 12, params = {}}";
  EXPECT_EQ(at(m.GetBuffEffectTmpl(9), {core::Value("tmplid")}).numberOr(-1), 400011);
  EXPECT_EQ(m.GetBuffEffectTmpl(9).identity(), m.GetBuffEffectTmpl(9).identity());
  EXPECT_NE(m.GetBuffEffectTmpl(9).identity(), m.GetBuffEffectTmpl(400011).identity());
}

TEST_F(BuffManagerTest, TextsAndFormulasInNestedLists) {
  BuffManager& m = make(false);
  const core::Value e = m.GetBuffEffectTmpl(321015);
  const core::Value nested =
      at(e, {core::Value("params"), core::Value("addattrlist"), core::Value(1), core::Value("value")});
  ASSERT_TRUE(nested.isCallable());
  EXPECT_EQ(nested.asCallable().invoke(2).numberOr(-1), 300);
  // The text only contains "function" and does not start with it, so it must stay text. The raw
  // string needs its x delimiter because the content holds a parenthesis followed by a quote,
  // which would end a plain one.
  files.over["config/buff/effects/11"] = R"x({tmplid = 11, type = 1, params = {attrtype = "xfunction(level)"}})x";
  EXPECT_EQ(at(m.GetBuffEffectTmpl(11), {core::Value("params"), core::Value("attrtype")}).asText(), "xfunction(level)");
}

// A formula that does not compile names the file and key path, and the
// record is not kept: once mended, the file is read again.
TEST_F(BuffManagerTest, ABadFormulaRaisesAndIsNotKept) {
  BuffManager& m = make(false);
  files.over["config/buff/triggers/12"] =
      R"({tmplid = 12, timing = 3, type = 0, params = {compareFunc = "function(a, b) return AppStatic end"}, effectlist = {}})";
  try {
    m.GetBuffTriggerTmpl(12);
    FAIL() << "loaded";
  } catch (const core::ScriptError& e) {
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // message's beginning and leaves the compiler's own wording free.
    EXPECT_EQ(std::string(e.what()).rfind("config/buff/triggers/12: params.compareFunc: line 1: ", 0), 0u) << e.what();
  }
  files.over["config/buff/triggers/12"] = "{tmplid = 12, timing = 3, type = 0, params = {}, effectlist = {}}";
  EXPECT_TRUE(m.GetBuffTriggerTmpl(12).isTable());
  EXPECT_EQ(files.reads["config/buff/triggers/12"], 2);
}

}  // namespace
}  // namespace buff
