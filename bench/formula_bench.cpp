// Buff formulas: our compiled functions against the same functions in Lua 5.4,
// both called from C++ the way the battle code calls a data function.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_summary.hpp"
#include "bench/lua_peer.hpp"
#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace {

// One formula under test. The text must be a lone function expression, because the Lua side puts
// "return " in front of it. params says how many of level, damage, count and owner are passed, in
// that order; callLua pushes the last three only when it is 4, so only 1 and 4 work.
struct Formula {
  const char* name;
  const char* text;
  int params;
};

// Worked results: max at level 5 gives 40, branches at level 4 gives -2500, owner_hp with count 10
// and hp 200 gives -100, and list at level 3 gives 3 + 6 = 9. Benchmarks keep pointers to these
// entries, so the array has to outlive the run.
const Formula kFormulas[] = {
    {"max", "function(level) return math.max(level - 1, 0) * 10 end", 1},
    {"branches",
     "function(level) if level < 3 then return 0 elseif level < 6 then return -2500 else return -9900 end end", 1},
    {"owner_hp", "function(level, damage, count, owner) local hp = owner.attributes.hp return - count * 0.05 * hp end",
     4},
    // A list made and let go of on every call, as a tip script's is.
    {"list", "function(level) local t = {level, level * 2} return t[1] + t[2] end", 1},
};

// A multiple of 8, so each of the eight levels is called 125000 times.
constexpr benchmark::IterationCount kCalls = 1000000;
// Damage and count have to stay whole numbers: callLua casts them to Lua integers, and a fraction
// would be cut off on that side only.
constexpr double kDamage = 0;
constexpr double kCount = 10;
constexpr double kHp = 200;

// Levels 1..8 in turn, so the branches formula takes every branch.
inline int levelAt(std::size_t i) { return static_cast<int>(i & 7) + 1; }

// Holds the same fields and figures as luaOwner; a change to one needs the same change in the
// other, or owner_hp would compare different inputs.
core::Value makeOwner() {
  auto attributes = core::Table::make();
  attributes->set("hp", core::Value(kHp));
  attributes->set("attack", core::Value(350));
  attributes->set("defence", core::Value(120));
  auto owner = core::Table::make();
  owner->set("attributes", core::Value(attributes));
  owner->set("count", core::Value(kCount));
  return core::Value(owner);
}

// Registry reference to the Lua function of a formula text.
int luaFunction(const char* text) {
  lua_State* L = luaState();
  const std::string chunk = std::string("return ") + text;
  if (luaL_loadstring(L, chunk.c_str()) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
    std::exit(1);
  }
  // Running the chunk does not call the formula; it only evaluates the function expression and
  // leaves the function on the stack. luaL_ref then pops it, and the caller has to release the
  // reference.
  lua_call(L, 0, 1);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

int luaOwner() {
  lua_State* L = luaState();
  lua_newtable(L);
  // The second table is the inner one. It takes hp, attack and defence while on top, then setting
  // "attributes" pops it into the first, which is left on top for count.
  lua_newtable(L);
  lua_pushnumber(L, kHp);
  lua_setfield(L, -2, "hp");
  lua_pushinteger(L, 350);
  lua_setfield(L, -2, "attack");
  lua_pushinteger(L, 120);
  lua_setfield(L, -2, "defence");
  lua_setfield(L, -2, "attributes");
  lua_pushnumber(L, kCount);
  lua_setfield(L, -2, "count");
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Whole-valued arguments go in as Lua integers, the way a host pushes levels.
inline double callLua(lua_State* L, int fn, int owner, int params, int level) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
  lua_pushinteger(L, level);
  if (params == 4) {
    lua_pushinteger(L, static_cast<lua_Integer>(kDamage));
    lua_pushinteger(L, static_cast<lua_Integer>(kCount));
    lua_rawgeti(L, LUA_REGISTRYINDEX, owner);
  }
  lua_call(L, params, 1);
  // The number is read before the pop that restores the stack. A result that is not convertible to
  // a number reads as 0 here.
  const double r = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return r;
}

void callOurs(benchmark::State& state, const Formula* f) {
  core::Ref<core::Callable> fn = script::compileFunction(f->text);
  // The first slot is only a placeholder, overwritten with the level before every call. The other
  // three stay fixed, so the owner is built once, outside the timing.
  core::Value argv[4] = {core::Value(1), core::Value(kDamage), core::Value(kCount), makeOwner()};
  const core::Args args(argv, static_cast<std::size_t>(f->params));
  std::size_t i = 0;
  for (auto _ : state) {
    argv[0] = core::Value(levelAt(i++));
    core::Value r = fn->call(args);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void callLuaBench(benchmark::State& state, const Formula* f) {
  lua_State* L = luaState();
  const int fn = luaFunction(f->text);
  const int owner = luaOwner();
  // Starts at 0 in every repetition, as in callOurs, so both sides see the same run of levels.
  std::size_t i = 0;
  for (auto _ : state) {
    double r = callLua(L, fn, owner, f->params, levelAt(i++));
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  // Each repetition makes its own function and owner references, so both are given back here.
  luaL_unref(L, LUA_REGISTRYINDEX, fn);
  luaL_unref(L, LUA_REGISTRYINDEX, owner);
}

void compileOurs(benchmark::State& state, const Formula* f) {
  for (auto _ : state) {
    // The reference dies at the end of each turn, so letting go of the compiled function is timed
    // along with compiling it.
    core::Ref<core::Callable> fn = script::compileFunction(f->text);
    benchmark::DoNotOptimize(fn.get());
  }
}

void compileLua(benchmark::State& state, const Formula* f) {
  lua_State* L = luaState();
  // Joined once outside the loop, so building the string does not count as compile time.
  const std::string chunk = std::string("return ") + f->text;
  for (auto _ : state) {
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=formula") != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      // The stack is cleared only after the message has been handed over, since the message lives
      // on it.
      lua_settop(L, 0);
      return;
    }
    // Loading alone yields the chunk; this call makes the function itself, so the timed result is
    // a function on both sides.
    lua_call(L, 0, 1);
    lua_pop(L, 1);
  }
}

// Both sides must compute the same figures before their speed is compared.
bool checkFormulas() {
  lua_State* L = luaState();
  const int owner = luaOwner();
  core::Value argv[4] = {core::Value(), core::Value(kDamage), core::Value(kCount), makeOwner()};
  // A differing figure only clears this flag, so every mismatch gets printed, while a formula that
  // does not compile ends the check at once.
  bool same = true;
  for (const Formula& f : kFormulas) {
    core::Ref<core::Callable> fn;
    try {
      fn = script::compileFunction(f.text);
    } catch (const core::ScriptError& e) {
      std::fprintf(stderr, "%s does not compile: %s\n", f.name, e.what());
      return false;
    }
    const int lfn = luaFunction(f.text);
    // Wider than the timed levels 1 to 8: level 0 makes max clamp -1 to 0, and the steps of
    // branches at 3 and 6 lie inside the range.
    for (int level = 0; level <= 12; ++level) {
      argv[0] = core::Value(level);
      const core::Value ours = fn->call(core::Args(argv, static_cast<std::size_t>(f.params)));
      const double lua = callLua(L, lfn, owner, f.params, level);
      // The comparison is exact, with no tolerance. The type is tested first, so asNumber is
      // reached only for a number.
      if (!ours.isNumber() || ours.asNumber() != lua) {
        std::fprintf(stderr, "%s(level %d): ours %s, lua %.14g\n", f.name, level, core::toDisplayText(ours).c_str(),
                     lua);
        same = false;
      }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, lfn);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, owner);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  // A mismatch stops the program before anything is registered, so no speed is shown for formulas
  // that disagree.
  if (!checkFormulas()) return 1;
  for (const Formula& f : kFormulas) {
    benchmark::RegisterBenchmark((std::string("ours/call_") + f.name).c_str(), callOurs, &f)
        ->Iterations(kCalls)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("lua/call_") + f.name).c_str(), callLuaBench, &f)
        ->Iterations(kCalls)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  // Compile cases set no iteration count, unlike the calls above, and leave the library to choose
  // one.
  for (const Formula& f : kFormulas) {
    benchmark::RegisterBenchmark((std::string("ours/compile_") + f.name).c_str(), compileOurs, &f)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("lua/compile_") + f.name).c_str(), compileLua, &f)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  return bench::runWithSummary(argc, argv, "buff formulas, Lua/ours (goal: >= 1 for calls)");
}
