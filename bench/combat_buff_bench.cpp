// A hit raises its timings several times per attack on both units; each
// raise walks that timing's triggers. Measured against the same walk in Lua,
// the language the server's battle runs in.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_summary.hpp"
#include "bench/lua_peer.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace {

// The first kHitTriggers indices get timing 5, the one raised, so changing this count changes the
// work of a raise; the Lua chunk spells the same split as `i < 8` and 24 triggers, and both must
// change together.
constexpr int kHitTriggers = 8;     // of the raised timing; each draws and misses
constexpr int kOtherTriggers = 16;  // of other timings

void raiseOurs(benchmark::State& state) {
  combat::fakes::FakeField field;
  field.log.ResetLogFunc(false);
  combat::fakes::FakeUnit unit(field, combat::CombatEnum::SOLDIER, 1);
  for (int i = 0; i < kHitTriggers + kOtherTriggers; ++i) {
    // Indices 8 to 23 spread over timings 6 to 13, two on each: 8 and 16 both give 6, 15 and 23
    // both give 13. None lands on 5, so a raise of 5 has exactly eight triggers to walk.
    const int timing = i < kHitTriggers ? 5 : 6 + i % 8;
    field.trigger(100 + i, "{ tmplid = " + std::to_string(100 + i) + ", timing = " + std::to_string(timing) +
                               ", type = 0, params = {}, delay = 0, inverval = 0, maxtimes = -1, group = 1,"
                               " trigprobfunc = \"function(level) return 0 end\", effectlist = {1} }");
    unit.CreateBuffTrigger(&unit, 100 + i, 1);
  }
  for (auto _ : state) unit.CheckTrigger(5);
  benchmark::DoNotOptimize(field.random.m_nLastSeed);
}

constexpr const char* kLuaWalk = R"lua(
local seed = 0x16807
local gathering = false
local function log(fmt, ...) if gathering then print(string.format(fmt, ...)) end end
local function RandomNum(n)
  if n <= 0 then return 0 end
  local s = (seed * 0x16807) & 0xffffffff
  s = ((s >> 16) | (s << 16)) & 0xffffffff
  if s >= 0x80000000 then s = s - 0x100000000 end
  seed = s
  log("random %d", s)
  return math.abs(s) % n
end
local conditions = { [0] = function() return true end }
local now = 0
local function check(t, timing)
  log("check trigger:%d, timing:%d", t.tmpl.tmplid, timing)
  if t.cold and t.cold >= now then return end
  t.cold = nil
  if t.remain == 0 then return end
  local cond = conditions[t.tmpl.type]
  if not cond or not cond(t, timing) then return end
  if RandomNum(10000) >= t.prob then return end
end
local owner = { id = 1, triggers = {}, lists = {}, seq = 0 }
local function add(tmplid, timing)
  owner.seq = owner.seq + 1
  local t = { id = owner.seq, tmpl = { tmplid = tmplid, timing = timing, type = 0 }, remain = -1, prob = 0 }
  owner.triggers[timing] = owner.triggers[timing] or {}
  owner.triggers[timing][t.id] = t
  owner.lists[timing] = owner.lists[timing] or {}
  table.insert(owner.lists[timing], t.id)
end
for i = 0, 23 do add(100 + i, i < 8 and 5 or 6 + i % 8) end
function CheckTrigger(timing)
  log("owner:%s, check trigger timing:%s", tostring(owner.id), tostring(timing))
  local list = owner.lists[timing]
  if not list then return end
  local map = owner.triggers[timing] or {}
  local i = 1
  while i <= #list do
    local t = map[list[i]]
    if not t then table.remove(list, i) else i = i + 1; check(t, timing) end
  end
end
)lua";

void raiseLua(benchmark::State& state) {
  lua_State* L = luaState();
  // Running the chunk once fills the owner's tables and defines the global CheckTrigger; its
  // locals live on as upvalues, so the seed carries over from one raise to the next.
  if (luaL_dostring(L, kLuaWalk) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  for (auto _ : state) {
    // The global lookup is timed with the call. One argument and no results leave the stack as it
    // was, so it does not grow over the iterations.
    lua_getglobal(L, "CheckTrigger");
    lua_pushinteger(L, 5);
    lua_call(L, 1, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ours/raise_timing_8_of_24", raiseOurs)->Repetitions(5)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("lua/raise_timing_8_of_24", raiseLua)->Repetitions(5)->ReportAggregatesOnly(true);
  return bench::runWithSummary(argc, argv, "trigger raises, Lua/ours");
}
