#pragma once
// A scenario: how localserver answers. A JSON file maps message numbers to
// reply rules; a rule, chosen by the server's variables, lists the messages
// to send and where each field comes from. See docs/protocol.md.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "native/qelnetmsg.hpp"

namespace localserver {

// A bad scenario file; the text names the place in the file.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using VarValue = std::variant<std::int64_t, double, std::string>;
using Vars = std::map<std::string, VarValue, std::less<>>;

struct FieldRecipe {
  enum class Kind { Number, LLong, Text, Copy };
  Kind kind = Kind::Number;
  // A literal, or the variable named by `var`, or request field `copy`.
  VarValue literal;
  std::string var;
  std::size_t copy = 0;
};

struct MessageRecipe {
  // The request's own number when absent (MsgTpLogicSyncData for a sync).
  std::optional<int> type;
  std::vector<FieldRecipe> fields;
  // A player-data push instead of fields: these tables' rows, in order.
  std::vector<std::string> syncTables;
};

// The rows of one player-data table, checked against the schema file: the
// first recipe of a row is its dataId, then one per field in schema order.
struct SyncTableRecipe {
  double structTag = 0;
  std::vector<std::vector<FieldRecipe>> rows;
};

struct ReplyRule {
  Vars when;
  std::vector<MessageRecipe> send;
};

class Scenario {
 public:
  // Throws ScenarioError.
  static Scenario parse(std::string_view json);
  static Scenario load(const std::string& path);

  const Vars& vars() const { return vars_; }
  // The first rule whose conditions hold builds the replies; no rule, no
  // reply. Throws ScenarioError when a recipe cannot be filled.
  std::vector<core::Ref<native::QelNetMsg>> replies(const native::QelNetMsg& request, const Vars& vars) const;
  // The tables whose rows the scenario can push.
  const std::map<std::string, SyncTableRecipe, std::less<>>& playerData() const { return playerData_; }

 private:
  core::Ref<native::QelNetMsg> syncMessage(const MessageRecipe& recipe, const native::QelNetMsg& request,
                                           const Vars& vars) const;

  Vars vars_;
  std::map<int, std::vector<ReplyRule>> rules_;
  std::map<std::string, SyncTableRecipe, std::less<>> playerData_;
};

// Variables every scenario may name without declaring them.
inline constexpr std::string_view kVarNow = "now";              // server clock, seconds since 1970 UTC
inline constexpr std::string_view kVarSessionId = "sessionId";  // the connection's session id

// tools/localserver/scenarios/default.json in the source tree.
std::string defaultScenarioPath();
// Relative schema paths of a scenario's "playerdata" start here: the
// source tree.
std::string sourceRoot();

}  // namespace localserver
