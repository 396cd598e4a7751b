// Table-file reading: our reader against Lua 5.4 building the same tables
// from the same texts (load "return " + text, run it, drop the result).
// The texts are generated from a fixed seed in the shapes of the game's
// config files: mostly small records, a few bigger tables.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_summary.hpp"
#include "bench/lua_peer.hpp"
#include "core/callable.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Inclusive.
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool chance(int percent) { return range(1, 100) <= percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[next() % N];
  }

 private:
  std::uint64_t state_;
};

const char* const kChinese[] = {"火焰", "之剑", "士兵", "将军", "城池", "攻击", "防御", "生命", "速度", "魔法",
                                "技能", "任务", "奖励", "金币", "粮食", "铁矿", "木材", "骑兵", "弓兵", "步兵",
                                "英雄", "装备", "主城", "联盟", "国家", "活动", "每日", "升级", "提升", "获得",
                                "消耗", "开启", "完成", "挑战", "副本", "关卡", "星级", "品质", "传说", "史诗"};
const char* const kWords[] = {"hero",  "icon", "btn",    "common", "fire",  "sword",  "bg",   "frame", "city", "map",
                              "skill", "buff", "effect", "ui",     "panel", "reward", "item", "troop", "gold", "red"};
const char* const kKeys[] = {"id",      "name",   "desc",   "icon",     "type",    "level",  "quality", "star",
                             "price",   "cost",   "reward", "items",    "drops",   "attack", "defence", "hp",
                             "speed",   "magic",  "next",   "prev",     "open",    "unlock", "cd",      "duration",
                             "effect",  "buffs",  "skills", "soldiers", "pos",     "scale",  "sound",   "anim",
                             "order",   "weight", "limit",  "group",    "tag",     "count",  "max",     "min",
                             "percent", "target", "range",  "camp",     "country", "vip",    "title",   "tips"};
const char* const kFormulas[] = {
    "function(level) return math.max(level - 1, 0) * 10 end",
    "function(level) if level < 3 then return 0 elseif level < 6 then return -2500 else return -9900 end end",
    "function(level, damage, count, owner) local hp = owner.attributes.hp return - count * 0.05 * hp end",
    "function(level) return 1000 + level * 150 end",
    "function(level, attacker, defencer) return attacker.attributes.attack * (0.8 + level * 0.02) end",
};
// Function literals in hand-written files (filters, matches): the formula
// forms, which both readers build into functions without running them.
const char* const kLiterals[] = {
    "function(view) return view.level >= 3 end",
    "function(level) if level < 10 then return 1 else return 2 end end",
    "function(soldierTmpl) local star = soldierTmpl.star return star >= 4 and soldierTmpl.level > 20 end",
};

// Writer style is what the editor exports: ["key"]=value, one entry a line,
// four spaces a level. Hand style is what people type: name = value,
// inline lists, comments.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  std::string record() {
    writer_ = rng_.chance(60);
    std::string out;
    start(out);
    const int fields = rng_.range(5, 30);
    const std::size_t first = rng_.next() % std::size(kKeys);
    openTable(out);
    for (int i = 0; i < fields; ++i) {
      // Stride 7 over 48 names: distinct keys, as in real records.
      const char* key = kKeys[(first + static_cast<std::size_t>(i) * 7) % std::size(kKeys)];
      entryKey(out, key, 1);
      fieldValue(out, 1, key);
      entryEnd(out);
    }
    closeTable(out, 1);
    if (!writer_ && rng_.chance(30)) out += " -- end of record\n";
    return out;
  }

  std::string bigTable() {
    writer_ = rng_.chance(60);
    std::string out;
    start(out);
    const int entries = rng_.range(100, 400);
    const int shape = rng_.range(0, 2);
    flat_ = true;
    openTable(out);
    int id = rng_.range(1, 90) * 1000;
    for (int i = 0; i < entries; ++i) {
      id += rng_.range(1, 3);
      if (shape == 0) {  // id -> record
        numberKey(out, id, 1);
        subRecord(out, 2, rng_.range(3, 8));
      } else if (shape == 1) {  // list of records
        if (writer_)
          numberKey(out, i + 1, 1);
        else
          indent(out, 1);
        subRecord(out, 2, rng_.range(2, 5));
      } else {  // text id -> display text
        std::string key = std::string(rng_.pick(kWords)) + "_" + std::to_string(id);
        if (writer_) {
          indent(out, 1);
          out += "[\"" + key + "\"]=";
        } else {
          indent(out, 1);
          out += key + " = ";
        }
        chineseText(out, 2, 8);
      }
      entryEnd(out);
    }
    closeTable(out, 1);
    flat_ = false;
    return out;
  }

 private:
  void start(std::string& out) {
    if (writer_ ? rng_.chance(20) : rng_.chance(50)) {
      out += "return ";
    } else if (!writer_ && rng_.chance(30)) {
      out += "--[[ exported by the editor\n  do not edit by hand ]]\n";
    }
  }
  void indent(std::string& out, int level) {
    out.append(static_cast<std::size_t>(writer_ ? 4 * level : 2 * level), ' ');
  }
  void openTable(std::string& out) { out += "{\n"; }
  void closeTable(std::string& out, int level) {
    indent(out, level - 1);
    out += "}";
  }
  void entryKey(std::string& out, const char* key, int level) {
    indent(out, level);
    if (writer_) {
      out += "[\"";
      out += key;
      out += "\"]=";
    } else {
      out += key;
      out += " = ";
    }
  }
  void numberKey(std::string& out, int key, int level) {
    indent(out, level);
    out += "[" + std::to_string(key) + (writer_ ? "]=" : "] = ");
  }
  void entryEnd(std::string& out) {
    out += ",";
    if (!writer_ && rng_.chance(8)) {
      out += " -- ";
      out += rng_.pick(kChinese);
    }
    out += "\n";
  }

  void fieldValue(std::string& out, int level, std::string_view key) {
    const int roll = rng_.range(1, 200);
    if (roll <= 60) {
      out += std::to_string(rng_.range(1000, 99999));
    } else if (roll <= 90) {
      out += std::to_string(rng_.range(0, 100));
    } else if (roll <= 96) {
      out += std::to_string(-rng_.range(1, 5000));
    } else if (roll <= 110) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.14g", rng_.range(1, 4000) / 4.0 + rng_.range(0, 99) / 100.0);
      out += buf;
    } else if (roll <= 112) {
      out += rng_.chance(50) ? "2.5e-2" : "1E3";
    } else if (roll <= 114) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%x", rng_.range(0x1000, 0xffff));
      out += buf;
    } else if (roll <= 124) {
      out += rng_.chance(50) ? "true" : "false";
    } else if (roll <= 148) {
      chineseText(out, 1, key == "desc" || key == "tips" ? 12 : 4);
    } else if (roll <= 164) {
      asciiText(out);
    } else if (roll <= 180) {
      idList(out, level);
    } else if (roll <= 192) {
      subRecord(out, level + 1, rng_.range(2, 8));
    } else if (roll <= 196) {
      recordList(out, level);
    } else if (roll <= 198 || writer_) {
      quoted(out, rng_.pick(kFormulas));
    } else {
      out += rng_.pick(kLiterals);
    }
  }

  void chineseText(std::string& out, int minWords, int maxWords) {
    std::string s;
    const int n = rng_.range(minWords, maxWords);
    for (int i = 0; i < n; ++i) {
      s += rng_.pick(kChinese);
      if (i + 1 < n && rng_.chance(15)) s += rng_.chance(50) ? "，" : std::to_string(rng_.range(1, 999));
      if (i + 1 < n && rng_.chance(4)) s += "\n";
      if (i + 1 < n && rng_.chance(2)) s += "\"";
    }
    quoted(out, s);
  }
  void asciiText(std::string& out) {
    std::string s =
        std::string(rng_.pick(kWords)) + "/" + rng_.pick(kWords) + "_" + std::to_string(rng_.range(1, 9999));
    if (rng_.chance(50)) s += ".png";
    quoted(out, s);
  }
  // Writer escapes: a line feed as backslash + line break; hand-typed texts
  // use backslash n.
  void quoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (c == '\n') {
        out += writer_ ? "\\\n" : "\\n";
      } else {
        out += c;
      }
    }
    out += '"';
  }
  void idList(std::string& out, int level) {
    const int n = rng_.range(1, 12);
    int id = rng_.range(100, 900) * 100;
    if (writer_) {
      out += "{\n";
      for (int i = 0; i < n; ++i) {
        numberKey(out, i + 1, level + 1);
        out += std::to_string(id += rng_.range(1, 20));
        out += ",\n";
      }
      closeTable(out, level + 1);
    } else {
      out += "{";
      for (int i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += std::to_string(id += rng_.range(1, 20));
      }
      out += rng_.chance(30) ? ",}" : "}";
    }
  }
  void subRecord(std::string& out, int level, int fields) {
    if (!writer_ && level > 2 && fields <= 4) {  // short inline record
      const std::size_t first = rng_.next() % std::size(kKeys);
      out += "{";
      for (int i = 0; i < fields; ++i) {
        if (i) out += ", ";
        out += kKeys[(first + static_cast<std::size_t>(i) * 5) % std::size(kKeys)];
        out += " = ";
        out += std::to_string(rng_.range(0, 10000));
      }
      out += "}";
      return;
    }
    const std::size_t first = rng_.next() % std::size(kKeys);
    out += "{\n";
    for (int i = 0; i < fields; ++i) {
      const char* key = kKeys[(first + static_cast<std::size_t>(i) * 5) % std::size(kKeys)];
      entryKey(out, key, level);
      if (level >= 4 || (flat_ && rng_.chance(70))) {
        out += std::to_string(rng_.range(0, 10000));
      } else if (flat_) {
        rng_.chance(50) ? chineseText(out, 1, 4) : idList(out, level);
      } else {
        fieldValue(out, level, key);
      }
      entryEnd(out);
    }
    closeTable(out, level);
  }
  void recordList(std::string& out, int level) {
    const int n = rng_.range(1, 5);
    out += "{\n";
    for (int i = 0; i < n; ++i) {
      if (writer_)
        numberKey(out, i + 1, level + 1);
      else
        indent(out, level + 1);
      subRecord(out, level + 2, rng_.range(2, 4));
      out += ",\n";
    }
    closeTable(out, level + 1);
  }

  Rng rng_;
  bool writer_ = true;
  bool flat_ = false;  // entries of big tables: numbers, texts, id lists
};

struct Doc {
  std::string text;
  bool hasReturn;
  std::string luaText;  // what Lua loads: "return " + text unless it has it
};

struct Corpus {
  std::vector<Doc> records, bigTables, all;
};

bool startsWithReturn(std::string_view text) { return text.rfind("return", 0) == 0; }

Doc makeDoc(std::string text) {
  Doc d;
  d.hasReturn = startsWithReturn(text);
  d.luaText = d.hasReturn ? text : "return " + text;
  d.text = std::move(text);
  return d;
}

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus c;
    Generator gen(20240611);
    for (int i = 0; i < 3000; ++i) {
      Doc d = makeDoc(i % 20 == 19 ? gen.bigTable() : gen.record());
      (i % 20 == 19 ? c.bigTables : c.records).push_back(d);
      c.all.push_back(std::move(d));
    }
    return c;
  }();
  return c;
}

std::size_t totalBytes(const std::vector<Doc>& docs) {
  std::size_t n = 0;
  for (const Doc& d : docs) n += d.text.size();
  return n;
}

// Data of a value with every function replaced by one marker text, so the two
// readers' results can be compared.
core::Value dataOf(const core::Value& v) {
  if (v.isCallable()) return core::Value("<function>");
  if (!v.isTable()) return v;
  auto t = core::Table::make();
  v.asTable().forEach([&](const core::Value& k, const core::Value& x) { t->set(k, dataOf(x)); });
  return core::Value(t);
}

core::Value fromLua(lua_State* L, int idx) {
  idx = lua_absindex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN: return core::Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER: return core::Value(lua_tonumber(L, idx));
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return core::Value(std::string_view(s, n));
    }
    case LUA_TFUNCTION: return core::Value("<function>");
    case LUA_TTABLE: {
      auto t = core::Table::make();
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        t->set(fromLua(L, -2), fromLua(L, -1));
        lua_pop(L, 1);
      }
      return core::Value(t);
    }
    default: return core::Value();
  }
}

// Before timing anything: both readers must accept every text and build the
// same data, or the comparison means nothing.
bool checkCorpus() {
  lua_State* L = luaState();
  int mismatches = 0;
  for (const Doc& d : corpus().all) {
    script::ReadResult r = script::readDocument(d.text, d.hasReturn);
    if (luaL_loadbuffer(L, d.luaText.data(), d.luaText.size(), "=doc") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      std::fprintf(stderr, "lua rejects a generated text: %s\n%s\n", lua_tostring(L, -1), d.text.c_str());
      return false;
    }
    core::Value peer = fromLua(L, -1);
    lua_pop(L, 1);
    if (!r.ok()) {
      if (++mismatches <= 3)
        std::fprintf(stderr, "our reader rejects a text Lua reads: %s\n%s\n\n", r.errorText().c_str(), d.text.c_str());
      continue;
    }
    if (!core::deepEqual(dataOf(r.value()), peer)) {
      if (++mismatches <= 3)
        std::fprintf(stderr, "our reader and Lua read different data from:\n%s\n\n", d.text.c_str());
    }
  }
  if (mismatches) std::fprintf(stderr, "%d of %zu texts differ between the readers\n", mismatches, corpus().all.size());
  return mismatches == 0;
}

void readOurs(benchmark::State& state, const std::vector<Doc>* docs) {
  for (auto _ : state) {
    for (const Doc& d : *docs) {
      script::ReadResult r = script::readDocument(d.text, d.hasReturn);
      benchmark::DoNotOptimize(r.ok());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(*docs)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * docs->size()));
}

void readLua(benchmark::State& state, const std::vector<Doc>* docs) {
  lua_State* L = luaState();
  for (auto _ : state) {
    for (const Doc& d : *docs) {
      if (luaL_loadbuffer(L, d.luaText.data(), d.luaText.size(), "=doc") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
      }
      lua_pop(L, 1);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(*docs)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * docs->size()));
}

}  // namespace

int main(int argc, char** argv) {
  const Corpus& c = corpus();
  std::printf("corpus: %zu texts, %zu bytes (%zu records, %zu bytes; %zu bigger tables, %zu bytes)\n", c.all.size(),
              totalBytes(c.all), c.records.size(), totalBytes(c.records), c.bigTables.size(), totalBytes(c.bigTables));
  if (!checkCorpus()) return 1;

  struct Case {
    const char* name;
    const std::vector<Doc>* docs;
  } cases[] = {{"all", &c.all}, {"records", &c.records}, {"big_tables", &c.bigTables}};
  for (const Case& k : cases) {
    benchmark::RegisterBenchmark((std::string("ours/") + k.name).c_str(), readOurs, k.docs)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string("lua/") + k.name).c_str(), readLua, k.docs)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  return bench::runWithSummary(argc, argv, "table-file reading, Lua/ours (goal: >= 2)");
}
