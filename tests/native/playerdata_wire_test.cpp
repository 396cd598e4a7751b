#include <gtest/gtest.h>

#include <cmath>

#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/support/errors.hpp"

namespace pd = native::playerdata;

namespace {

std::vector<pd::DataField> fields(std::initializer_list<std::pair<const char*, pd::FieldType>> list) {
  std::vector<pd::DataField> out;
  for (const auto& [n, t] : list) out.push_back({n, t, {}});
  return out;
}

constexpr auto N = pd::FieldType::Number;
constexpr auto S = pd::FieldType::String;

TEST(StructTag, FoldsTypesAndNameBytes) {
  const std::uint32_t idName = pd::structTag(fields({{"id", N}, {"name", S}}));
  EXPECT_EQ(idName, 0x7FD4835u);
  EXPECT_EQ(idName, 134039605u);
  struct Case {
    const char* what;
    std::vector<pd::DataField> f;
  };
  const std::vector<Case> differ = {
      {"swapped order", fields({{"name", S}, {"id", N}})},
      {"renamed field", fields({{"ids", N}, {"name", S}})},
      {"changed type", fields({{"id", S}, {"name", S}})},
  };
  for (const auto& c : differ) EXPECT_NE(pd::structTag(c.f), idName) << c.what;
  EXPECT_EQ(pd::structTag({}), 0u) << "the empty list";
  // Long names shift bits out at the top and fold them back in.
  EXPECT_EQ(pd::structTag(fields({{"abcdefghij", N}})), [] {
    std::uint32_t t = 1;
    for (unsigned char b : std::string("abcdefghij")) t = (t << 4) + b + (t >> 28);
    return t;
  }());
}

TEST(StructTag, ServerTagsCompareByTheirLow32Bits) {
  EXPECT_EQ(pd::wireStructTag(-1), 0xFFFFFFFFu);
  EXPECT_EQ(pd::wireStructTag(4294967295.0), 0xFFFFFFFFu);
  EXPECT_EQ(pd::wireStructTag(4294967296.0 + 5), 5u);
  EXPECT_EQ(pd::wireStructTag(134039605), 0x7FD4835u);
  EXPECT_EQ(pd::wireStructTag(std::nan("")), std::nullopt);
  EXPECT_EQ(pd::wireStructTag(1.5), std::nullopt);
  EXPECT_EQ(pd::wireStructTag(1e300), std::nullopt);
}

TEST(Schema, ChildrenAreMergedBesideTopLevelTags) {
  auto s = pd::parseSchema(R"({
    "alpha": {"fields": [], "subtable": {"kid": {"bind": "aId", "fields": [{"name": "aId", "type": "number"}]},
                                         "beta": {"fields": []}}},
    "beta": {"fields": [{"name": "x", "type": "string"}],
             "subtable": {"kid": {"bind": "bId", "fields": [{"name": "bId", "type": "number"}],
                                  "subtable": {"grandkid": {"bind": "kidId", "fields": []}}}}},
    "comment": {"fields": [], "note": "other members are ignored"}
  })",
                           "s.json");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s.at("kid")->parentTag, "beta") << "the parent prepared last";
  EXPECT_EQ(s.at("kid")->bind, "bId");
  EXPECT_EQ(s.at("grandkid")->parentTag, "kid");
  EXPECT_EQ(s.at("beta")->fields.size(), 1u) << "a child never replaces a top-level tag";
  EXPECT_TRUE(s.at("beta")->parentTag.empty());
  EXPECT_EQ(s.at("alpha")->child("kid")->parentTag, "alpha");
  ASSERT_EQ(s.at("alpha")->subtable.size(), 2u);
  EXPECT_EQ(s.at("alpha")->subtable[0].first, "beta") << "children in tag order, not file order";
  EXPECT_EQ(s.at("beta")->structtag, pd::structTag(s.at("beta")->fields));
  EXPECT_EQ(s.at("alpha")->structtag, 0u);
}

TEST(Schema, DataReadsARecordTypeByNameAndNilForAnyOtherName) {
  auto s = pd::parseSchema(R"({"beta": {"fields": [{"name": "x", "type": "string"}],
                                        "subtable": {"kid": {"bind": "bId", "fields": []}}}})",
                           "s.json");
  core::HostObject& beta = *s.at("beta");
  core::HostObject& kid = *s.at("kid");
  EXPECT_EQ(beta.member("structtag").asNumber(), static_cast<double>(s.at("beta")->structtag));
  const core::Value fields = beta.member("fields");
  ASSERT_EQ(fields.asTable().length(), 1u);
  EXPECT_EQ(fields.asTable().get(core::Value(1.0)).asTable().get("type"), core::Value("string"));
  EXPECT_TRUE(beta.member("subtable").asTable().get("kid").isHost());
  EXPECT_TRUE(kid.member("subtable").isNil()) << "no children";
  EXPECT_EQ(kid.member("bind"), core::Value("bId"));
  EXPECT_EQ(kid.member("parentTag"), core::Value("beta"));
  // A top-level tag has no bind and no parent; an unknown name is nil, not an error.
  for (const char* name : {"bind", "parentTag", "nope", "structTag"}) EXPECT_TRUE(beta.member(name).isNil()) << name;
}

TEST(Schema, BadFilesAreRefusedWithTheFileAndPlaceNamed) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"", "f.json:1: the text is empty; a JSON value was expected"},
      {"[]", "f.json:1: expected an object, found an empty table"},
      {R"({"hero": 3})", "f.json:1: hero: expected an object, found a number"},
      {R"({"hero": {}})", "f.json:1: hero.fields: missing (required)"},
      {R"({"hero": {"fields": {}}})", "f.json:1: hero.fields: expected a list, found an empty table"},
      {R"({"hero": {"fields": [{"name": "a", "type": "int"}]}})",
       "f.json:1: hero.fields[1].type: \"int\" is neither \"number\" nor \"string\""},
      {R"({"hero": {"fields": [{"type": "number"}]}})", "f.json:1: hero.fields[1].name: missing (required)"},
      {R"({"hero": {"fields": [], "subtable": {"x": {"fields": [{"name": "a"}]}}}})",
       "f.json:1: hero.subtable.x.fields[1].type: missing (required)"},
      {R"({"hero": {"fields": [], "subtable": []}})",
       "f.json:1: hero.subtable: expected an object, found an empty table"},
      {R"({"hero": {"fields": [], "subtable": {"x": {"fields": [], "bind": 3}}}})",
       "f.json:1: hero.subtable.x.bind: expected a text, found a number"},
      {R"({"hero": {"fields": [], "bind": "x"}})", "f.json:1: hero.bind: belongs in a child table"},
      {"{\n  \"hero\": {\"fields\": [\n    {\"name\": \"a\", \"type\": 1}]}}",
       "f.json:3: hero.fields[1].type: expected a text, found a number"},
  };
  for (const auto& [text, error] : cases) {
    const auto& file = text;  // clang 14 does not capture structured bindings
    EXPECT_EQ(testsupport::errorOf([&] { pd::parseSchema(file, "f.json"); }), error) << text;
  }
}

TEST(SyncWire, EncodedMessagesReadBackBlockByBlock) {
  auto s = pd::parseSchema(
      R"({"hero": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "name", "type": "string"}]}})", "s.json");
  const double tag = s.at("hero")->structtag;
  auto m = pd::encodeSyncData({{"hero", tag, {{1, {101.0, "a"}}, {2, {102.0, "b"}}}, {}}}, {{"hero", tag, {3, 4}}});
  EXPECT_EQ(m->type(), native::MSG_TAG::MsgTpLogicSyncData);
  pd::SyncReader r(*m, s);
  std::uint64_t n = 0;
  ASSERT_EQ(r.header(n), pd::SyncReader::Status::Ok);
  ASSERT_EQ(n, 1u);
  pd::SyncTable t;
  const pd::DataStruct* st = nullptr;
  ASSERT_EQ(r.table(t, false, st), pd::SyncReader::Status::Ok) << r.error();
  EXPECT_EQ(st, s.at("hero").get());
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1].dataId, 2);
  EXPECT_EQ(t.rows[1].values[1], core::Value("b"));
  ASSERT_EQ(r.deleteCount(n), pd::SyncReader::Status::Ok);
  pd::SyncDelete d;
  ASSERT_EQ(r.deletion(d, st), pd::SyncReader::Status::Ok);
  EXPECT_EQ(d.ids, (std::vector<double>{3, 4}));

  auto f =
      pd::encodeSyncDataByFilter({{"hero", -1, {}, std::vector<pd::SyncFilterEntry>{{"tmplId", 101}, {"name", "a"}}}});
  EXPECT_EQ(f->type(), native::MSG_TAG::MsgTpLogicSyncDataByFilter);
  pd::SyncReader rf(*f, s);
  ASSERT_EQ(rf.header(n), pd::SyncReader::Status::Ok);
  EXPECT_EQ(rf.table(t, true, st), pd::SyncReader::Status::StructWrong) << "-1 is not this struct's tag";
  EXPECT_EQ(t.tag, "hero");
  EXPECT_EQ(rf.knownStruct(), s.at("hero").get());
}

TEST(SyncWire, FilterEntriesKeepTheirKinds) {
  auto s = pd::parseSchema(R"({"hero": {"fields": []}})", "s.json");
  auto f =
      pd::encodeSyncDataByFilter({{"hero", 0, {}, std::vector<pd::SyncFilterEntry>{{"tmplId", 101}, {"name", "101"}}},
                                  {"hero", 0, {{9, {}}}, std::nullopt}});
  pd::SyncReader r(*f, s);
  std::uint64_t n = 0;
  pd::SyncTable t;
  const pd::DataStruct* st = nullptr;
  ASSERT_EQ(r.header(n), pd::SyncReader::Status::Ok);
  ASSERT_EQ(r.table(t, true, st), pd::SyncReader::Status::Ok) << r.error();
  ASSERT_TRUE(t.filter);
  EXPECT_EQ((*t.filter)[0].value, core::Value(101));
  EXPECT_EQ((*t.filter)[1].value, core::Value("101"));
  ASSERT_EQ(r.table(t, true, st), pd::SyncReader::Status::Ok) << r.error();
  EXPECT_FALSE(t.filter) << "a negative count is no filter";
  EXPECT_EQ(t.rows.size(), 1u);
}

TEST(SyncWire, ValuesOfOtherKindsAreRefusedByTheWriter) {
  EXPECT_EQ(testsupport::errorOf([] {
              pd::encodeSyncData({{"hero", 0, {{1, {core::Value(true)}}}, {}}}, {});
            }),
            "sync row of \"hero\" holds a boolean, not a number or a text");
}

}  // namespace
