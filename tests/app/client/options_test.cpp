// The command line read into the run's options: a --drag, a --scroll and
// a --fingers touch take their turns among the presses, in the order
// given, and only the game takes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client/options.hpp"
#include "app/client/unattended.hpp"

namespace {

// Calls the parser with an argv as main would get it. The strings are taken by value, which keeps
// them writable and alive for the length of the call; game set to false parses for a program other
// than the game.
client::Parsed parse(std::vector<std::string> args, client::RunOptions& o, bool game = true) {
  // The program name goes in before the pointers are gathered: an insert moves the strings, and
  // pointers taken earlier would dangle.
  args.insert(args.begin(), "client");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return client::parseOptions(static_cast<int>(argv.size()), argv.data(), o, {"client", "", game});
}

TEST(ClientOptions, ADragAndAFingersTouchTakeTheirTurnsAmongThePresses) {
  client::RunOptions o;
  ASSERT_EQ(parse({"--press", "btA", "--drag", "300,-200", "--fingers", "4", "--press", "btB", "--drag", "-5,0",
                   "--fingers", "10", "--type", "a b", "--scroll", "lvList:2,back"},
                  o),
            client::Parsed::Run);
  // Plain press names and encoded steps share one list, so comparing it whole checks the order as
  // well as the content.
  EXPECT_EQ(o.press, (std::vector<std::string>{"btA", client::dragStep("300,-200"), client::fingersStep("4"), "btB",
                                               client::dragStep("-5,0"), client::fingersStep("10"),
                                               client::typeStep("a b"), client::scrollStep("lvList:2,back")}));
}

TEST(ClientOptions, ABadDragOrFingersTouchIsRefused) {
  // The cases hold missing and empty values, counts just out of range (0 and 11), and text a
  // lenient number parser would let through, such as "+4", " 4" and "2.5".
  const std::vector<std::vector<std::string>> bad = {
      {"--drag"},           {"--drag", ""},        {"--drag", "0,0"},    {"--drag", "2000,0"},  {"--drag", "up"},
      {"--fingers"},        {"--fingers", ""},     {"--fingers", "0"},   {"--fingers", "11"},   {"--fingers", "-4"},
      {"--fingers", "4,4"}, {"--fingers", "four"}, {"--fingers", "2.5"}, {"--fingers", "+4"},   {"--fingers", " 4"},
      {"--type"},           {"--scroll"},          {"--scroll", ""},     {"--scroll", "lv,up"}, {"--scroll", "lv:0"},
  };
  for (const auto& args : bad) {
    client::RunOptions o;
    EXPECT_EQ(parse(args, o), client::Parsed::Bad) << args.back();
    // A refused option must leave no step behind.
    EXPECT_TRUE(o.press.empty());
  }
  const std::vector<std::vector<std::string>> gameOnly = {
      {"--drag", "300,0"}, {"--fingers", "4"}, {"--type", "a"}, {"--scroll", "lvList"}};
  // These values are well formed, so it is the false game flag that has to refuse them.
  for (const auto& args : gameOnly) {
    client::RunOptions o;
    EXPECT_EQ(parse(args, o, false), client::Parsed::Bad) << "the editor took " << args[0];
  }
}

// The reason is said, with the range a count must keep to.
TEST(ClientOptions, ABadFingersCountSaysWhatItTakes) {
  // A missing count and an unusable one get different messages; 11 and x share the one that states
  // the range.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--fingers"}, "client: --fingers needs a number of fingers\n"},
      {{"--fingers", "11"}, "client: --fingers takes a whole number of fingers from 1 to 10\n"},
      {{"--fingers", "x"}, "client: --fingers takes a whole number of fingers from 1 to 10\n"},
  };
  for (const auto& c : cases) {
    client::RunOptions o;
    // Googletest allows one stderr capture at a time, so each case ends its own by reading it
    // below.
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(c.args, o), client::Parsed::Bad);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.args.back();
  }
}

}  // namespace
