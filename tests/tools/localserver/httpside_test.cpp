/*
 * Starts the HTTP side on real local ports to check that mounted routes answer, and that a second
 * start or a port already taken throws.
 */
#include <gtest/gtest.h>

#include "tools/localserver/httpside.hpp"

namespace {

TEST(HttpSide, ServesMountedRoutesOnAPortOfItsOwnAndStopsCleanly) {
  localserver::HttpSide side;
  side.server().Get("/ping",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
  // Port 0 lets the system pick a free port, which is why the client must ask port() for it.
  side.start(0);
  ASSERT_NE(side.port(), 0);
  httplib::Client client("127.0.0.1", side.port());
  auto res = client.Get("/ping");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "pong");
  EXPECT_EQ(client.Get("/none")->status, 404);
  EXPECT_THROW(side.start(0), std::runtime_error);
}

TEST(HttpSide, APortInUseIsAClearError) {
  localserver::HttpSide first;
  first.start(0);
  localserver::HttpSide second;
  EXPECT_THROW(second.start(first.port()), std::runtime_error);
  EXPECT_FALSE(second.running());
}

}  // namespace
