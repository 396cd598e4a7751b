// The command line read into the run's options: a --drag takes its turn
// among the presses, in the order given, and only the game takes one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client/options.hpp"
#include "app/client/unattended.hpp"

namespace {

client::Parsed parse(std::vector<std::string> args, client::RunOptions& o, bool game = true) {
  args.insert(args.begin(), "client");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return client::parseOptions(static_cast<int>(argv.size()), argv.data(), o, {"client", "", game});
}

TEST(ClientOptions, ADragTakesItsTurnAmongThePresses) {
  client::RunOptions o;
  ASSERT_EQ(parse({"--press", "btA", "--drag", "300,-200", "--press", "btB", "--drag", "-5,0"}, o),
            client::Parsed::Run);
  EXPECT_EQ(o.press, (std::vector<std::string>{"btA", client::dragStep("300,-200"), "btB", client::dragStep("-5,0")}));
}

TEST(ClientOptions, ABadDragIsRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--drag"}, {"--drag", ""}, {"--drag", "0,0"}, {"--drag", "2000,0"}, {"--drag", "up"},
  };
  for (const auto& args : bad) {
    client::RunOptions o;
    EXPECT_EQ(parse(args, o), client::Parsed::Bad) << args.back();
    EXPECT_TRUE(o.press.empty());
  }
  client::RunOptions o;
  EXPECT_EQ(parse({"--drag", "300,0"}, o, false), client::Parsed::Bad) << "the editor took a drag";
}

}  // namespace
