// fuzz-libs: core_script core
// Formula compiler and interpreter: any text must compile or raise a
// SyntaxError, and a compiled function called with the battle code's kinds of
// arguments must give a value or raise a ScriptError, never crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace {

core::Ref<core::Table> attributes(double hp) {
  return core::Table::map({{"attack", 350}, {"defence", 120}, {"hp", hp}, {"magic", 80}, {"speed", 12}});
}

// A unit as formulas see it: attributes, count, info and one method.
class Unit final : public core::HostObject {
 public:
  Unit() : attributes_(attributes(900)), info_(core::Table::map({{"star", 3}, {"level", 40}})) {}
  std::string_view typeName() const override { return "Unit"; }
  core::Value member(std::string_view name) override {
    if (name == "attributes") return core::Value(attributes_);
    if (name == "info") return core::Value(info_);
    if (name == "count") return core::Value(25);
    if (name == "initCount") return core::Value(30);
    return core::HostObject::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "GetSurroundSoldierAmount") return core::Value(core::arg(args, 0).numberOr(0) + 2);
    return core::HostObject::call(method, args);
  }
  // Breaks cycles a formula may have made through our tables.
  void drop() {
    attributes_->clear();
    info_->clear();
  }

 private:
  core::Ref<core::Table> attributes_;
  core::Ref<core::Table> info_;
};

// Every table handed to a formula, cleared after the calls so that a formula
// storing a table into itself does not leave a cycle behind.
struct Arena {
  std::vector<core::Ref<core::Table>> tables;
  std::vector<core::Ref<Unit>> units;
  core::Ref<core::Table> table(core::Ref<core::Table> t) {
    tables.push_back(t);
    return t;
  }
  core::Ref<Unit> unit() {
    units.push_back(core::make<Unit>());
    return units.back();
  }
  ~Arena() {
    for (auto& t : tables) t->clear();
    for (auto& u : units) u->drop();
  }
};

void callGuarded(core::Callable& fn, const std::vector<core::Value>& argv) {
  try {
    core::Value r = fn.call(core::Args(argv.data(), argv.size()));
    // A formula may give a nested function; run it once too.
    if (r.isCallable()) r.asCallable().call(core::Args(argv.data(), argv.size() < 2 ? argv.size() : 2));
  } catch (const core::ScriptError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::setConsoleLogging(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Ref<core::Callable> fn;
  try {
    fn = script::compileFunction(text);
  } catch (const core::ScriptError&) {  // SyntaxError included
    return 0;
  }
  if (!fn) {
    std::fprintf(stderr, "compileFunction gave no callable and raised nothing\n");
    std::abort();
  }

  Arena arena;
  auto owner = arena.table(core::Table::map({{"attributes", arena.table(attributes(200))}, {"count", 10}}));
  auto soldiers = arena.table(core::Table::list({arena.table(core::Table::map({{"count", 3}})), 7, "x"}));
  auto randomFunc = core::function([](core::Args a) { return core::Value(core::arg(a, 0).numberOr(0)); });

  callGuarded(*fn, {});
  callGuarded(*fn, {core::Value(3)});
  callGuarded(*fn, {core::Value(1), core::Value(0), core::Value(10), core::Value(owner)});
  callGuarded(*fn, {core::Value(7), core::Value(arena.unit()), core::Value(arena.unit())});
  callGuarded(*fn, {core::Value(2), core::Value(55.5), core::Value(4), core::Value(arena.unit()), core::Value(12),
                    core::Value(60), core::Value(1.5)});
  callGuarded(*fn, {core::Value(4), core::Value(soldiers), core::Value(9), core::Value(randomFunc)});
  callGuarded(*fn,
              {core::Value("level"), core::Value(), core::Value(true), core::Value(owner), core::Value(randomFunc)});
  return 0;
}
