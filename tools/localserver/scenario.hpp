#pragma once
// A scenario: how localserver answers. A JSON file holds the server's
// variables, the player's starting records, reply rules per message number
// (conditions, then actions: edit records, set variables, reply) and timed
// rules that fire when the server clock passes a row's field. Checked whole
// when it loads. See "Scenario files" in docs/protocol.md.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/data_error.hpp"
#include "native/playerdata_wire.hpp"
#include "native/qelnetmsg.hpp"
#include "tools/localserver/expression.hpp"

namespace localserver {

// One record the server holds: its id and one value per schema field.
struct PlayerRow {
  double dataId = 0;
  std::vector<VarValue> values;
};

struct PlayerTable {
  core::Ref<native::playerdata::DataStruct> st;
  std::map<double, PlayerRow> rows;  // by dataId
};

using PlayerTables = std::map<std::string, PlayerTable, std::less<>>;

// What the rules read and change.
struct World {
  Vars vars;
  PlayerTables tables;
  // The starting rows are built on first use, from the variables then.
  bool tablesBuilt = false;
  // Timed rules done: (table, dataId, field value), so a rule that leaves
  // its field alone fires once for that value.
  std::set<std::tuple<std::string, double, double>> fired;
};

// The built-in variables' values for one evaluation.
struct Clock {
  std::int64_t now = 0;
  std::int64_t sessionId = 0;
};

class Scenario {
 public:
  Scenario();
  // The scenario, or the error naming the file, the line and the place
  // ("f.json:12: replies.Shop_Buy[0].do[2]: unknown action ...").
  static core::Decoded<Scenario> read(std::string_view json, std::string file);
  // read, throwing ScenarioError with the error's text; parse names no file.
  static Scenario parse(std::string_view json);
  static Scenario load(const std::string& path);

  const Vars& vars() const;
  // A fresh world: the declared variables, no rows built yet.
  World start() const;

  // Whether a rule ran for a request. A rule that runs and sends nothing
  // is a message the server takes silently; the other two leave a client
  // waiting.
  enum class Match { Ran, NoneHeld, NoRule };
  // The first rule whose conditions hold runs its actions; the messages to
  // send back, in order (the rule's record edits as one sync message, before
  // its replies unless the rule says replyFirst). No rule, no messages;
  // match (when given) tells which.
  // Throws ScenarioError naming the rule's place; world is unchanged then.
  std::vector<core::Ref<native::QelNetMsg>> answer(const native::QelNetMsg& request, World& world, const Clock& clock,
                                                   Match* match = nullptr) const;
  // Runs the timed rules due at clock.now; their edits as one sync message
  // (nothing when none fired). A firing that fails changes nothing and is
  // reported in errors.
  std::vector<core::Ref<native::QelNetMsg>> tick(World& world, const Clock& clock,
                                                 std::vector<std::string>& errors) const;
  // answer on a throwaway world made of vars ("now" and "sessionId" taken
  // from vars when there).
  std::vector<core::Ref<native::QelNetMsg>> replies(const native::QelNetMsg& request, const Vars& vars) const;

  // Builds the starting rows unless built; throws ScenarioError.
  void buildTables(World& world, const Clock& clock) const;
  // The record schema named by "playerdata"; null without one.
  const native::playerdata::StructMap* schema() const;
  bool hasTimedRules() const;

  struct Rules;

 private:
  std::shared_ptr<const Rules> rules_;
};

// tools/localserver/scenarios/default.json in the source tree.
std::string defaultScenarioPath();
// Relative schema paths of a scenario's "playerdata" start here: the
// source tree.
std::string sourceRoot();

}  // namespace localserver
