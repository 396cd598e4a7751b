// localserver's channel backend: the scenario's http section read into
// routes, the replies they give, and the signature check of the report
// route.

#include "tools/localserver/http_channel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "native/httprequest.hpp"
#include "native/wirecodec.hpp"
#include "tools/localserver/httpside.hpp"

namespace {

TEST(HttpChannel, ReadsWireAndJsonRoutes) {
  // The second argument, 541, replaces "$port" in the reply, so the third field is read back as
  // the number 541.
  auto routes = localserver::readHttpSection(R"({"http": {
    "/a.do": {"wire": {"type": 1, "fields": ["", "acc", "$port", 7]}},
    "/b": {"status": 404, "json": {"ret": 1, "list": [1, "x"]}}
  }})",
                                             541);
  ASSERT_EQ(routes.size(), 2u);
  const auto& a = routes.at("/a.do");
  // The entry for /a.do gives no status, so this is the default; /b sets its own 404.
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.contentType, native::HttpRequest::kWireContentType);
  // Reads the body with the client's own reader, chosen by content type, so the test covers what
  // the game would decode and not only the bytes.
  auto reader = native::HttpRequest::readerFor(a.contentType, a.body);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->ReadType(), 1);
  EXPECT_EQ(reader->ReadString(), "");
  EXPECT_EQ(reader->ReadString(), "acc");
  EXPECT_EQ(reader->ReadNumber(), 541);
  EXPECT_EQ(reader->ReadNumber(), 7);
  EXPECT_EQ(routes.at("/b").status, 404);
  EXPECT_EQ(routes.at("/b").body, R"({"ret":1,"list":[1,"x"]})");
  // A scenario without an http section is valid and simply has no routes.
  EXPECT_TRUE(localserver::readHttpSection(R"({"vars": {}})", 1).empty());
}

TEST(HttpChannel, JsonRepliesAreWrittenCompactInFileOrder) {
  struct Case {
    const char* json;
    const char* body;
  };
  const Case cases[] = {
      {R"({})", "{}"},
      {R"([])", "{}"},
      {R"({"z": 1, "a": [true, false, {"b": -0.5}], "e": {}})", R"({"z":1,"a":[true,false,{"b":-0.5}],"e":{}})"},
      {R"({"t": "q\"\\\n\u0001区", "n": null})", R"({"t":"q\"\\\u000a\u0001区"})"},
      {R"("text")", R"("text")"},
      {R"(12345678901)", "12345678901"},
  };
  for (const Case& c : cases) {
    const std::string scenario = std::string(R"({"http": {"/j": {"json": )") + c.json + "}}}";
    EXPECT_EQ(localserver::readHttpSection(scenario, 1).at("/j").body, c.body) << c.json;
  }
}

TEST(HttpChannel, MalformedEntriesAreRefusedByPath) {
  // In turn: a section that is no object, a path without its leading slash, an entry that is no
  // object, a status out of range, and a wire field of a type that cannot be written.
  const char* bad[] = {
      R"({"http": "x"})",
      R"({"http": {"noslash": {"json": {}}}})",
      R"({"http": {"/x": 3}})",
      R"({"http": {"/x": {"status": 42}}})",
      R"({"http": {"/x": {"wire": {"type": 1, "fields": [true]}}}})",
  };
  for (const char* text : bad) EXPECT_THROW(localserver::readHttpSection(text, 1), std::runtime_error) << text;
}

TEST(HttpChannel, TheReportRouteTakesOnlyARightSignature) {
  ::setenv("HTTP_CHANNEL_TEST_KEY", "Jefe", 1);
  // Pins the signature function to a fixed result first, since the cases below use it to make
  // their headers.
  EXPECT_EQ(localserver::hmacSha1Base64("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
  localserver::HttpSide side;
  localserver::mountChannelRoutes(
      side.server(),
      localserver::readHttpSection(R"({"http": {"/r": {"json": {"ret": 0}, "hmacKeyEnv": "HTTP_CHANNEL_TEST_KEY"}}})",
                                   1),
      {});
  side.start(0);
  httplib::Client client("127.0.0.1", side.port());
  struct Case {
    std::string header;
    int status;
  };
  // The signature covers the exact body. The client posts "{}", so one made for "{} " with a
  // trailing space is refused.
  const Case cases[] = {
      {localserver::hmacSha1Base64("Jefe", "{}"), 200},
      {localserver::hmacSha1Base64("Jefe", "{} "), 401},
      {"", 401},
  };
  for (const Case& c : cases) {
    httplib::Headers h;
    // The empty case sends no Authorization header at all, which must also give 401.
    if (!c.header.empty()) h.emplace("Authorization", c.header);
    auto res = client.Post("/r", h, "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.header;
  }
  ::unsetenv("HTTP_CHANNEL_TEST_KEY");
}

}  // namespace
