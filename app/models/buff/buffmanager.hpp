#pragma once
// The buff manager ("buff.buffmanager"): buff effect records
// "config/buff/effects/<id>" and trigger records "config/buff/triggers/<id>",
// each read once, its formula texts compiled (combat::InitTemplate) and kept
// by the id asked for. Trigger records also carry tag "trigger" and their id.
// A returned record is shared by every battle and is never changed.
//
// A missing or empty file gives nothing and nothing is kept, so the next
// request reads it again. A formula that does not compile raises
// core::ScriptError "<file>: <key path>: <why>" and the record is not kept.
// In the editor build nothing is kept: every request reads the file anew.

#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace buff {

enum class RecordKind { Effect, Trigger };

class BuffManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "buff.buffmanager";

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: no cache
  };

  BuffManager(app::MyApp& app, std::string key);
  BuffManager(app::MyApp& app, std::string key, Options options);

  void init() override;

  core::Value GetBuffEffectTmpl(double id);
  core::Value GetBuffTriggerTmpl(double id);

  std::string_view typeName() const override { return "BuffManager"; }
  CORE_BOUND_MEMBERS(BuffManager, ManagerBase)

 private:
  app::RecordFamily effects_, triggers_;
};

std::string effectFileName(double id);
std::string triggerFileName(double id);

// Reads one record as the manager does, keeping nothing: the record with
// its formulas compiled (a trigger tagged), or nothing for a missing or
// empty file; raises core::ScriptError naming the file and key path.
core::Value readBuffRecord(const app::FileReader& reader, RecordKind kind, double id);

void registerBuffManager();

}  // namespace buff
