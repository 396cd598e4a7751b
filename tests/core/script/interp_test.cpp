// The interpreter of script functions in data.

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "core/host.hpp"
#include "tests/core/script/script_test_util.hpp"
#include "tests/support/log_capture.hpp"

using namespace scripttest;
using core::Value;

namespace {

// The host names and modules these tests use, as a host registers its own.
const bool kHostsRegistered = [] {
  // Runs during static initialisation, before main starts a test, because a function that uses an
  // unregistered name does not even compile. Registering gives the name no value yet: it reads as
  // nil until defineHostName binds it.
  for (const char* n : {"AppStatic", "QelNetMsg", "display", "PLATFORM_LOGINURL", "PLATFORM_GAMEDATA"})
    script::registerHostName(n);
  for (const char* p : {"app.views.liveness.uilivenessbonus", "app.models.combat.combatenum"})
    script::registerModulePath(p);
  return true;
}();

// A unit of the battle as formulas see it.
class Unit final : public core::HostObject {
 public:
  // The attributes are an ordinary table, so owner.attributes.hp asks the host object once and
  // then continues as a plain table lookup.
  explicit Unit(double hp) : attributes(M({{"hp", hp}, {"attack", 30}})) {}
  std::string_view typeName() const override { return "Unit"; }
  // The two fixed names are looked up before the fields a script has set. An unknown name gives
  // nil instead of an error, as a missing key in a table does.
  Value member(std::string_view name) override {
    if (name == "attributes") return attributes;
    if (name == "count") return Value(count);
    if (auto it = fields.find(std::string(name)); it != fields.end()) return it->second;
    return Value();
  }
  void setMember(std::string_view name, const Value& v) override { fields[std::string(name)] = v; }
  Value call(std::string_view method, core::Args args) override {
    // Noted before the method is chosen, so a call that ends in an error is recorded too.
    calls.push_back(std::string(method));
    // The arguments land in different decimal places: (2, 3) gives 23, and a swapped pair would
    // show as 32.
    if (method == "GetSurroundSoldierAmount")
      return Value(core::arg(args, 0).numberOr(0) * 10 + core::arg(args, 1).numberOr(0));
    if (method == "store") {
      // Holds on to the argument after the script call has ended, so that a test can call a script
      // closure later from C++.
      stored = core::arg(args, 0);
      return Value();
    }
    if (method == "argc") return Value(static_cast<double>(args.size()));
    // Unknown methods go to the base class, which raises the "attempt to call method" error that
    // RuntimeErrors expects for Nope.
    return HostObject::call(method, args);
  }

  Value attributes;
  double count = 7;
  std::map<std::string, Value> fields;
  std::vector<std::string> calls;
  Value stored;
};

// ---- Formula examples and call rules ---------------------------------------

TEST(ScriptInterp, BuffFormulaExamples) {
  // The conditions are tried in order: 5 fails the first and stops at the second, while 6 fails
  // both and reaches else.
  const char* ifElse =
      "function(level) if level < 3 then return 0 elseif level < 6 then return -2500 else return -9900 end end";
  EXPECT_EQ(run(ifElse, 2), Value(0));
  EXPECT_EQ(run(ifElse, 5), Value(-2500));
  EXPECT_EQ(run(ifElse, 6), Value(-9900));

  // The third argument is the count, so the result is -10 * 0.05 * 200 = -100. The damage of 0
  // takes no part.
  const char* hp =
      "function(level, damage, count, owner) local hp = owner.attributes.hp return - count * 0.05 * hp end";
  Value unit = M({{"attributes", M({{"hp", 200}})}});
  EXPECT_EQ(run(hp, 1, 0, 10, unit), Value(-100));
  // The same with a host object unit.
  EXPECT_EQ(run(hp, 1, 0, 10, Value(core::make<Unit>(200))), Value(-100));

  const char* max = "function(level) return math.max(level - 1, 0) * 10 end";
  EXPECT_EQ(run(max, 1), Value(0));
  EXPECT_EQ(run(max, 3), Value(20));
}

TEST(ScriptInterp, FewerArgumentsBindNothing) {
  // Three of the four parameters get no argument and stay nil, which does no harm as long as the
  // body leaves them alone.
  const char* f = "function(level, magic, magicnum, owner) return level * 2 end";
  EXPECT_EQ(run(f, 4), Value(8));
  EXPECT_EQ(run("function(a, b) return b end", 1), Value());
  EXPECT_EQ(run("function(a, b) if b then return 1 else return 2 end end", 1), Value(2));
  // Extra arguments are dropped.
  EXPECT_EQ(run("function(a) return a end", 1, 2, 3), Value(1));
  // No return reached: nothing.
  EXPECT_EQ(run("function(a) if a then return 1 end end", false), Value());
  EXPECT_EQ(run("function() end"), Value());
}

TEST(ScriptInterp, FormulaForms) {
  Value soldier(core::make<Unit>(50));
  // Adds its arguments instead of drawing a number, so the row has a fixed result: randomFunc(1,
  // 2) is 3.
  auto random =
      core::function([](core::Args a) { return Value(core::arg(a, 0).asNumber() + core::arg(a, 1).asNumber()); });
  // Some rows turn on a detail. floor(-7 / 2) is floor(-3.5) = -4, down and not towards zero. In
  // "local a = a + 1" the value is worked out before the new a exists, so it reads the parameter.
  // A failed "and" gives its first operand, the value false, not nil.
  struct Case {
    const char* name;
    const char* text;
    std::vector<Value> args;
    Value expected;
  } cases[] = {
      {"decimal number", "function(level) return level * 0.5 end", {Value(3)}, Value(1.5)},
      {"real division", "function(level) return level / 4 end", {Value(3)}, Value(0.75)},
      {"index by quoted text",
       "function(level, owner) return owner.attributes['hp'] end",
       {Value(1), M({{"attributes", M({{"hp", 9}})}})},
       Value(9)},
      {"index by double-quoted text",
       "function(level, owner) return owner.attributes[\"hp\"] end",
       {Value(1), M({{"attributes", M({{"hp", 9}})}})},
       Value(9)},
      {"math.floor", "function(level) return math.floor(level / 2) end", {Value(7)}, Value(3)},
      {"math.floor negative", "function(level) return math.floor(-level / 2) end", {Value(7)}, Value(-4)},
      {"call of a callable parameter",
       "function(level, soldiers, survive, randomFunc) return randomFunc(level, 2) end",
       {Value(1), Value(), Value(), Value(random)},
       Value(3)},
      {"method call on a parameter",
       "function(level, soldier) return soldier:GetSurroundSoldierAmount(2, 3) end",
       {Value(1), soldier},
       Value(23)},
      {"host field",
       "function(level, owner) return owner.count + owner.attributes.attack end",
       {Value(1), soldier},
       Value(37)},
      {"and gives second", "function(level) return level > 1 and 5 end", {Value(2)}, Value(5)},
      {"and gives first", "function(level) return level > 1 and 5 end", {Value(1)}, Value(false)},
      {"locals", "function(level) local a = level + 1 local b = a * 2 return b - a end", {Value(4)}, Value(5)},
      {"local shadows", "function(level) local a = 1 if level then local a = 2 end return a end", {Value(1)}, Value(1)},
      {"local sees outer in its value", "function(a) local a = a + 1 return a end", {Value(1)}, Value(2)},
      {">=", "function(level) if level >= 3 then return 1 end return 0 end", {Value(3)}, Value(1)},
      {"parentheses", "function(level) return (level + 1) * 2 end", {Value(3)}, Value(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = script::compileFunction(c.text);
    // The number of arguments differs by row, so they are passed as a pointer and a count over the
    // row's own vector.
    Value r = f->call(core::Args(c.args.data(), c.args.size()));
    EXPECT_TRUE(core::deepEqual(r, c.expected)) << c.text << " -> " << show(r);
  }
}

// ---- Precedence and truth as tables ----------------------------------------

TEST(ScriptInterp, Precedence) {
  // From loosest to tightest the rows give: or, and, comparisons, .., + and -, * and /. "not 1 ==
  // 2" is the telling row for not: read as (not 1) == 2 it is false, while not (1 == 2) is true.
  // For grouping, 64 / 4 / 2 is 8 from the left but would be 32 from the right.
  struct Case {
    const char* expr;
    Value expected;
  } cases[] = {
      {"1 + 2 * 3", Value(7)},          {"(1 + 2) * 3", Value(9)},
      {"10 - 4 - 3", Value(3)},  // left
      {"64 / 4 / 2", Value(8)},  // left
      {"2 * 3 / 4", Value(1.5)},        {"- 2 * 3", Value(-6)},
      {"- x * 3", Value(-6)},           {"-x - -x", Value(0)},
      {"1 + 2 < 4", Value(true)},       {"1 < 2 == true", Value(true)},             // comparisons group from the left
      {"1 .. 2 .. 3", Value("123")},    {"\"a\" .. 1 + 2", Value("a3")},            // + above ..
      {"1 + 2 .. \"\"", Value("3")},    {"\"1\" .. \"2\" == \"12\"", Value(true)},  // .. above ==
      {"1 < 2 and 2 < 3", Value(true)}, {"nil and 1 or 2", Value(2)},               // and above or
      {"1 or nil and false", Value(1)}, {"false or nil", Value()},
      {"nil or false", Value(false)},   {"not nil == true", Value(true)},  // not above ==
      {"not 1 == 2", Value(false)},     {"not (1 == 2)", Value(true)},
      {"x * 2 >= 4", Value(true)},      {"3 > 2 and 2 > 1", Value(true)},
      {"1 ~= 2", Value(true)},          {"\"a\" ~= \"a\"", Value(false)},
      {"1.5 .. \"\"", Value("1.5")},    {"0x10 + 1", Value(17)},
      {"10 / 4 * 2", Value(5)},         {"- - x", Value(2)},
      {"not not x", Value(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    // The parameter x is 2 in every row. The space in "- - x" matters, because two dashes together
    // start a comment.
    std::string text = std::string("function(x) return ") + c.expr + " end";
    Value r = run(text, 2);
    EXPECT_TRUE(core::deepEqual(r, c.expected)) << c.expr << " -> " << show(r);
  }
}

TEST(ScriptInterp, Truth) {
  // Only nil and false count as false. Zero and the empty text are true, unlike in C++.
  struct Case {
    const char* name;
    Value v;
    bool truth;
  } cases[] = {
      {"nil", Value(), false},         {"false", Value(false), false},
      {"true", Value(true), true},     {"zero", Value(0), true},
      {"empty text", Value(""), true}, {"text", Value("x"), true},
      {"table", M({}), true},          {"callable", Value(core::function([](core::Args) {})), true},
  };
  auto f = script::compileFunction("function(v) if v then return 1 else return 2 end end");
  auto g = script::compileFunction("function(v) return not v end");
  // The middle operand has to be a true value for this form to work as a choice: with v true, "v
  // and 1" gives 1 and the or stops there.
  auto h = script::compileFunction("function(v) return v and 1 or 2 end");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f->invoke(c.v), Value(c.truth ? 1 : 2));
    EXPECT_EQ(g->invoke(c.v), Value(!c.truth));
    EXPECT_EQ(h->invoke(c.v), Value(c.truth ? 1 : 2));
  }
}

TEST(ScriptInterp, Semantics) {
  // Arithmetic converts a text that reads as a number, also in hex or with spaces around it, but
  // == converts nothing: 1 == "1" is false. Two tables are equal only if they are the same table,
  // so x == {} is false even for an empty x. Texts are ordered by bytes, which puts "a" (97) after
  // "Z" (90).
  struct Case {
    const char* name;
    const char* body;  // of function(x)
    Value x;
    // In a constructor a name is a key only when a single = follows it: {x == 1, x} has two list
    // entries. Entries without a key are numbered from 1 whatever keyed ones stand between them.
    // Dividing by zero is no error: 1 / 0 is infinity, equal to itself, and -1 / 0 is below zero.
    // 0x390a is 14602.
    Value expected;
  } cases[] = {
      {"text coerces in arithmetic", "return x + 1", Value("10"), Value(11)},
      {"hex text coerces", "return x * 1", Value("0x10"), Value(16)},
      {"spaced text coerces", "return -x", Value(" 2 "), Value(-2)},
      {"concat number form", "return x .. \"\"", Value(1e15), Value("1e+15")},
      {"concat fraction", "return \"v\" .. x", Value(0.1), Value("v0.1")},
      {"raw equality number and text", "return x == \"1\"", Value(1), Value(false)},
      {"equality of texts", "return x == \"ab\"", Value("ab"), Value(true)},
      {"equality of tables by identity", "return x == {}", M({}), Value(false)},
      {"text order", "return x < \"b\"", Value("a"), Value(true)},
      {"text order bytes", "return x > \"Z\"", Value("a"), Value(true)},
      {"type of number", "return type(x)", Value(1), Value("number")},
      {"type of nil", "return type(x)", Value(), Value("nil")},
      {"type of text", "return type(x)", Value("s"), Value("string")},
      {"type of table", "return type(x)", M({}), Value("table")},
      {"type of function", "return type(x)", Value(core::function([](core::Args) {})), Value("function")},
      {"table constructor", "return {1, x, k = x, [\"s\"] = 2, [-1] = 3}", Value(5),
       M({{1, 1}, {2, 5}, {"k", 5}, {"s", 2}, {-1, 3}})},
      {"field assignment", "local t = {} t.a = x t['b'] = 2 t[3] = x return t", Value(1),
       M({{"a", 1}, {"b", 2}, {3, 1}})},
      {"index by expression", "local t = {10, 20} return t[x]", Value(2), Value(20)},
      {"assign a parameter", "x = x + 1 return x", Value(1), Value(2)},
      {"table method call", "local t = {n = 3} t.get = function(self, a) return self.n + a end return t:get(x)",
       Value(4), Value(7)},
      {"nested if", "if x > 1 then if x > 2 then return 3 end return 2 end return 1", Value(2), Value(2)},
      {"hex in code", "return x + 0x390a", Value(0), Value(14602)},
      {"comments in code", "-- line\n return --[[ block ]] x", Value(9), Value(9)},
      {"max of three? no: two", "return math.max(x, 10)", Value(3), Value(10)},
      {"max keeps first on tie", "return math.max(x, 3)", Value(3), Value(3)},
      {"floor of text", "return math.floor(x)", Value("2.5"), Value(2)},
      {"positional comparison in a constructor", "return {x == 1, x}", Value(1), L({true, 1})},
      {"keyed and positional names in a constructor", "local y = 2 return {y, y = x}", Value(1), M({{1, 2}, {"y", 1}})},
      {"function in a constructor", "local t = {f = function(a) return a * x end} return t.f(3)", Value(2), Value(6)},
      {"or gives first true operand", "return x or 5", Value(0), Value(0)},
      {"chained fields on the result of a call", "local t = {g = function() return {a = {b = x}} end} return t.g().a.b",
       Value(4), Value(4)},
      {"division by zero", "return x / 0 == 1 / 0 and -x / 0 < 0", Value(1), Value(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = std::string("function(x) ") + c.body + " end";
    Value r;
    // An error is turned into text here, so a failing row is reported with its script and the loop
    // goes on to the next one.
    std::string err = errorOf([&] { r = run(text, c.x); });
    EXPECT_EQ(err, "") << text;
    EXPECT_TRUE(core::deepEqual(r, c.expected)) << text << " -> " << show(r);
  }
}

// ---- Run-time errors ---------------------------------------------------------

TEST(ScriptInterp, RuntimeErrors) {
  // The message names the value that was nil or of the wrong type and where it came from, not the
  // key that was asked for: owner.attributes.hp on an empty owner blames the field 'attributes'.
  struct Case {
    const char* text;
    // An empty list leaves the parameter nil, which is how the rows about nil locals get their
    // value.
    std::vector<Value> args;
    // Compared as a whole, unlike the fragments used for syntax errors. A > is reported with its
    // sides swapped: 1 > x with x nil reads "nil with number", as x < 1 would.
    std::string message;
  } cases[] = {
      {"function(owner) return owner.attributes.hp end", {M({})}, "attempt to index a nil value (field 'attributes')"},
      {"function(owner) return owner.hp end", {}, "attempt to index a nil value (local 'owner')"},
      {"function(owner) return owner['hp'].x end", {M({})}, "attempt to index a nil value (field 'hp')"},
      {"function(f) return f(1) end", {}, "attempt to call a nil value (local 'f')"},
      {"function(t) return t.f(1) end", {M({})}, "attempt to call a nil value (field 'f')"},
      {"function(t) return t:m(1) end", {M({})}, "attempt to call a nil value (method 'm')"},
      {"function(t) return t:m(1) end", {Value(1)}, "attempt to index a number value (local 't')"},
      {"function(x) return x + 1 end", {}, "attempt to perform arithmetic on a nil value (local 'x')"},
      {"function(t) return 1 - t.v end", {M({})}, "attempt to perform arithmetic on a nil value (field 'v')"},
      {"function(x) return -x end", {Value("abc")}, "attempt to perform arithmetic on a string value (local 'x')"},
      {"function(x) return x * 2 end", {M({})}, "attempt to perform arithmetic on a table value (local 'x')"},
      {"function(x) return x .. \"\" end", {}, "attempt to concatenate a nil value (local 'x')"},
      {"function(x) return x < 1 end", {Value("1")}, "attempt to compare string with number"},
      {"function(x) return 1 > x end", {}, "attempt to compare nil with number"},
      {"function(x) return x < x end", {M({})}, "attempt to compare two table values"},
      {"function(x) return math.floor(x) end", {}, "bad argument #1 to 'floor' (number expected, got nil)"},
      {"function(x) return math.max(1, x) end", {M({})}, "bad argument #2 to 'max' (number expected, got table)"},
      {"function(x) local t = {} t[x] = 1 end", {}, "table index is nil"},
      {"function(x) x.y = 1 end", {}, "attempt to index a nil value (local 'x')"},
      {"function(x) for k, v in pairs(x) do end end",
       {},
       "bad argument #1 to 'for iterator' (table expected, got nil)"},
      {"function() return AppStatic.x end", {}, "attempt to index a nil value (global 'AppStatic')"},
      {"function() return require(\"app.other\") end", {}, "module 'app.other' not found"},
      {"function(x) return x:upper() end", {Value("s")}, "attempt to index a string value (local 'x')"},
      {"function(x) for k, v in pairs(x) do end end",
       {Value(core::make<Unit>(1))},
       "bad argument #1 to 'for iterator' (table expected, got userdata)"},
      {"function(t) return t.a.b.c end", {M({{"a", M({})}})}, "attempt to index a nil value (field 'b')"},
      {"function(u) return u:Nope() end",
       {Value(core::make<Unit>(1))},
       "attempt to call method 'Nope' of Unit (a nil value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = script::compileFunction(c.text);
    std::string err = errorOf([&] { f->call(core::Args(c.args.data(), c.args.size())); });
    EXPECT_EQ(err, c.message);
  }
}

TEST(ScriptInterp, RuntimeErrorsAreScriptErrors) {
  auto f = script::compileFunction("function(x) return x.y end");
  // Pins the type of the error, which the table above leaves open because it compares only texts.
  EXPECT_THROW(f->invoke(), core::ScriptError);
}

TEST(ScriptInterp, CallDepthLimit) {
  // A function that calls itself through a table.
  auto r = read("{f = function(t, n) if n > 0 then return t.f(t, n - 1) end return 0 end}");
  ASSERT_TRUE(r.ok()) << r.errorText();
  // The table is passed along to each call, since the function has no name of its own by which it
  // could call itself.
  Value t = r.value();
  Value f = t.asTable().get("f");
  // A depth of 150 is within the limit. The 100000 of the next check is not, and must end as a
  // script error instead of running out the C++ stack.
  EXPECT_EQ(f.asCallable().invoke(t, 150), Value(0));
  EXPECT_EQ(errorOf([&] { f.asCallable().invoke(t, 100000); }), "stack overflow");
  // The depth count recovers after the error.
  EXPECT_EQ(f.asCallable().invoke(t, 150), Value(0));
  t.asTable().clear();
}

// ---- Compile-time rejection --------------------------------------------------

TEST(ScriptInterp, OutsideTheLanguageIsSyntaxError) {
  // Much of this is ordinary Lua, but the language is smaller. A local takes one name and needs a
  // value, return takes one value and must come last in its block, and a for loop must have two
  // names and pairs. Single quotes are accepted around an index, as in t['b'], but not for a text
  // value. Constructor keys in brackets must be constants, so [a] is refused where ["s"] and [-1]
  // are accepted.
  const char* texts[] = {
      "function(a) return a <= 1 end",  // <= is not in the language
      "function(a) return a % 2 end",
      "function(a) return a ^ 2 end",
      "function(a) return #a end",
      "function(a) return a // 2 end",
      "function(a) return a & 1 end",
      "function(a) while a do end end",
      "function(a) repeat until a end",
      "function(a) for i = 1, 3 do end end",
      "function(a) for k in pairs(a) do end end",
      "function(a) for k, v in ipairs(a) do end end",
      "function(a) for k, v in next, a do end end",
      "function(a) do end end",
      "function(a) goto x end",
      "function(a) break end",
      "function(...) return 1 end",
      "function(a, ...) return 1 end",
      "function(a) local b, c = 1, 2 end",
      "function(a) local b end",
      "function(a) a, b = 1, 2 end",
      "function(a) return a, a end",
      "function(a) return end",
      "function(a) return 1 a = 2 end",
      "function(a) local function g() end end",
      "function(a) function g() end end",
      "function(a) a = 1; return a end",
      "function(a) return 'text' end",
      "function(a) return 1e3 end",
      "function(a) return [[long]] end",
      "function(a) return a.b\"x\" end",
      "function(a) return a{1} end",
      "function(a) return math.min(a, 1) end",
      "function(a) return math.max(a, 1, 2) end",
      "function(a) return math.floor end",
      "function(a) return math end",
      "function(a) return pairs(a) end",
      "function(a) return type end",
      "function(a) return print end",
      "function(a) return os.time() end",
      "function(a) return string.format(a) end",
      "function(a) return unknownName end",
      "function(a) x = 1 end",
      "function(a) AppStatic = 1 end",
      "function(a) return setmetatable({}, {}) end",
      "function(a) return {[a] = 1} end",
      "function(a) return {1; 2} end",
      "function(a) a end",
      "function(a) (a)() = 1 end",
      "function(a) a.b end",
      "function(a) (a.b()) end",
      "function(while) end",
      "function(a) local until = 1 end",
      "function(a) return a::b end",
      "function(a) return ~a end",
      "function(a) return a end extra",
      "return function(a) return a end",
      "function(a) return a",
      "function a() return 1 end",
      "  ",
      "",
      "1",
  };
  // Built-in functions can be called but not used as values, which rules out a bare math.floor or
  // type, and math.max takes exactly two arguments. A call may stand as a statement, whereas a
  // lone name or field may not.
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    // The function is compiled but not called: the refusal has to come before it could ever run.
    EXPECT_THROW(script::compileFunction(t), script::SyntaxError);
  }
}

TEST(ScriptInterp, LessEqualIsRejectedWithClearMessage) {
  std::string err = errorOf([] { script::compileFunction("function(a) return a <= 1 end"); });
  // The message must name the operator. The language does have >=, so a writer could well expect
  // <= to work too.
  EXPECT_NE(err.find("'<='"), std::string::npos) << err;
  EXPECT_NE(err.find("not in the language"), std::string::npos) << err;
}

TEST(ScriptInterp, UnknownFreeNameRejectedAtCompileTime) {
  // A free name that is neither built in nor registered stops the compilation, so a misspelt
  // parameter does not turn into a nil at run time.
  std::string err = errorOf([] { script::compileFunction("function(level) return levle + 1 end"); });
  EXPECT_NE(err.find("unknown name 'levle'"), std::string::npos) << err;
}

TEST(ScriptInterp, WhitespaceAndCommentsAroundTheLiteral) {
  // The comment after the literal holds the word end, which must be skipped and not taken as code
  // following the function.
  EXPECT_EQ(run("  -- a formula\n function(level) return level end --[[ end ]]\n", 3), Value(3));
}

TEST(ScriptInterp, DeepExpressionRefused) {
  std::string sum = "function(a) return a";
  // Each added term nests the sum one level deeper. The compiler must stop at its own limit with a
  // SyntaxError, not recurse 100000 levels down.
  for (int i = 0; i < 100000; ++i) sum += " + a";
  sum += " end";
  EXPECT_THROW(script::compileFunction(sum), script::SyntaxError);
  std::string concat = "function(a) return a";
  for (int i = 0; i < 100000; ++i) concat += " .. a";
  concat += " end";
  EXPECT_THROW(script::compileFunction(concat), script::SyntaxError);
  // Long but shallow chains within the limit work.
  std::string ok = "function(a) return a";
  // With a = 1 the sum is the first a plus 150 more, 151.
  for (int i = 0; i < 150; ++i) ok += " + a";
  ok += " end";
  EXPECT_EQ(run(ok, 1), Value(151));
}

// ---- Closures ------------------------------------------------------------------

TEST(ScriptInterp, Closures) {
  // A closure holds the variable itself, not a copy: it sees x = 5 assigned after it was made, and
  // a get and set pair over the same n work on one value. Still, each run of a local statement and
  // each turn of a loop makes a new variable, so closures from different turns do not share
  // theirs.
  struct Case {
    const char* name;
    // In the loop row the closures give 10 + 1 = 11 and 20 + 2 = 22. The factor 1000 keeps both
    // visible in the one result, 11022; a loop variable shared between turns would give the same
    // number twice.
    const char* text;  // function(x) ... end, called with 1
    // Nil marks the row whose result is itself a function; that one is checked by calling it.
    Value expected;
  } cases[] = {
      {"capture a parameter", "function(x) local f = function() return x end return f() end", Value(1)},
      {"capture by reference", "function(x) local f = function() return x end x = 5 return f() end", Value(5)},
      {"write through a closure",
       "function(x) local n = 0 local inc = function() n = n + x end inc() inc() inc() return n end", Value(3)},
      {"two closures share one cell",
       "function(x) local n = 10 local t = {get = function() return n end, set = function(v) n = v end} t.set(42) "
       "return t.get() end",
       Value(42)},
      {"nested two levels",
       "function(x) local a = 2 local f = function() local g = function() return a * x end return g() end a = 3 "
       "return f() end",
       Value(3)},
      {"fresh cell per local execution",
       "function(x) local fs = {} for k, v in pairs({10, 20}) do local c = v fs[k] = function() return c end end "
       "return fs[1]() + fs[2]() end",
       Value(30)},
      {"fresh loop variables per iteration",
       "function(x) local fs = {} for k, v in pairs({10, 20}) do fs[k] = function() return v + k end end "
       "return fs[1]() * 1000 + fs[2]() end",
       Value(11 * 1000 + 22)},
      {"closure returned and called later", "function(x) local k = x + 1 return function(y) return k + y end end",
       Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value r = run(c.text, 1);
    if (c.expected.isNil()) {
      ASSERT_TRUE(r.isCallable());
      // Here k is 1 + 1 = 2, so 10 gives 12. The outer call has returned by now, so k has to live
      // on in the closure.
      EXPECT_EQ(r.asCallable().invoke(10), Value(12));
    } else {
      EXPECT_TRUE(core::deepEqual(r, c.expected)) << show(r);
    }
  }
}

TEST(ScriptInterp, ClosureOutlivesItsCall) {
  // Each call adds 1 before it returns, so a start of 5 gives 6 and then 7: n keeps its value
  // between calls.
  Value counter = run("function(start) local n = start return function() n = n + 1 return n end end", 5);
  ASSERT_TRUE(counter.isCallable());
  EXPECT_EQ(counter.asCallable().invoke(), Value(6));
  EXPECT_EQ(counter.asCallable().invoke(), Value(7));
}

TEST(ScriptInterp, CallbackPassedToHost) {
  auto unit = core::make<Unit>(1);
  // The unit stores the function and the script then ends. When C++ calls it afterwards, seen must
  // still be 3, which makes 4 + 3 = 7.
  run("function(u) local seen = 3 u:store(function(a) return a + seen end) end", Value(unit));
  ASSERT_TRUE(unit->stored.isCallable());
  EXPECT_EQ(unit->stored.asCallable().invoke(4), Value(7));
}

// ---- pairs -----------------------------------------------------------------------

TEST(ScriptInterp, PairsWalksInFixedOrder) {
  Value t = M({{1, "a"}, {2, "b"}, {"x", "c"}, {"y", "d"}});
  Value r =
      run("function(t) local s = \"\" for k, v in pairs(t) do s = s .. k .. \"=\" .. v .. \";\" end return s end", t);
  // Joining keys with .. also shows their text form: number keys come out as 1 and 2, with no
  // fraction.
  EXPECT_EQ(r, Value("1=a;2=b;x=c;y=d;"));
}

TEST(ScriptInterp, PairsBodyAddingKeysEnds) {
  // The first turn adds "ax" and 101, the second "bx" and 102. Only the two entries present at the
  // start are walked, so n is 2 and the table ends with 2 + 4 = 6 entries. If added keys were
  // walked as well, the loop would keep feeding itself.
  Value t = M({{"a", 1}, {"b", 2}});
  Value r = run(
      "function(t) local n = 0 for k, v in pairs(t) do n = n + 1 t[k .. \"x\"] = v t[n + 100] = v end return n end", t);
  EXPECT_EQ(r, Value(2));
  EXPECT_EQ(t.asTable().size(), 6u);
}

TEST(ScriptInterp, PairsSkipsRemovedEntriesAndSeesCurrentValues) {
  // The first turn removes entry 2 and changes entry 3 to 30, so the sum is 1 + 30 = 31. Values
  // taken at the start of the walk would give 6.
  Value t = L({1, 2, 3});
  Value r =
      run("function(t) local s = 0 for k, v in pairs(t) do if k == 1 then t[2] = nil t[3] = 30 end s = s + v end "
          "return s end",
          t);
  EXPECT_EQ(r, Value(31));
}

TEST(ScriptInterp, PairsReturnFromLoop) {
  // The return leaves the function and not just the loop: 5 is the first value above 1, so its key
  // 2 comes back and the final return 0 is not reached.
  Value r = run("function(t) for k, v in pairs(t) do if v > 1 then return k end end return 0 end", L({1, 5, 9}));
  EXPECT_EQ(r, Value(2));
}

// ---- Host objects and host names ----------------------------------------------

TEST(ScriptInterp, HostObjects) {
  auto unit = core::make<Unit>(80);
  // The test keeps its own handle beside the script value, so it can look at the unit's fields and
  // calls after a script has changed them.
  Value u(unit);
  EXPECT_EQ(run("function(u) return u.attributes.hp end", u), Value(80));
  EXPECT_EQ(run("function(u) return u['count'] end", u), Value(7));
  // Both spellings, the dot and the quoted index, end up in setMember on a host object.
  run("function(u) u.mark = 3 u['other'] = \"x\" end", u);
  EXPECT_EQ(unit->fields["mark"], Value(3));
  EXPECT_EQ(unit->fields["other"], Value("x"));
  EXPECT_EQ(run("function(u) return u.mark end", u), Value(3));
  // obj:m(a, b) passes no self argument.
  EXPECT_EQ(run("function(u) return u:argc(1, 2) end", u), Value(2));
  EXPECT_EQ(run("function(u) return u:GetSurroundSoldierAmount(1, 2) end", u), Value(12));
  EXPECT_EQ(unit->calls.back(), "GetSurroundSoldierAmount");
  // Method call as a statement.
  run("function(u) u:store(5) end", u);
  EXPECT_EQ(unit->stored, Value(5));
}

TEST(ScriptInterp, HostNames) {
  EXPECT_TRUE(script::isHostName("AppStatic"));
  EXPECT_TRUE(script::isHostName("PLATFORM_GAMEDATA"));
  // Built-ins count as host names without registration, but they can be neither registered again
  // nor given another value, as the checks below show.
  EXPECT_TRUE(script::isHostName("math"));
  EXPECT_TRUE(script::isHostName("print"));
  EXPECT_FALSE(script::isHostName("os"));
  EXPECT_FALSE(script::isHostName("string"));
  EXPECT_NE(errorOf([] { script::defineHostName("os", Value(1)); }), "");
  EXPECT_NE(errorOf([] { script::defineHostName("math", Value(1)); }), "");
  EXPECT_NE(errorOf([] { script::defineModule("app.other", Value(1)); }), "");
  // Only registered names compile; registering again changes no slot, and
  // a built-in cannot be registered.
  EXPECT_NE(errorOf([] { script::compileFunction("function() return LateName end"); }).find("unknown name 'LateName'"),
            std::string::npos);
  EXPECT_EQ(errorOf([] { script::defineHostName("LateName", Value(1)); }), "'LateName' is not a host name");
  script::registerHostName("LateName");
  script::registerHostName("LateName");
  script::defineHostName("LateName", Value(8));
  EXPECT_EQ(run("function() return LateName end"), Value(8));
  EXPECT_NE(errorOf([] { script::registerHostName("pairs"); }), "");
  EXPECT_EQ(errorOf([] { script::defineModule("app.later", Value(1)); }),
            "'app.later' is not a module that data may require");
  // An unregistered module path is found out only when require runs, unlike an unknown name, which
  // is refused at compile time.
  EXPECT_NE(errorOf([] { run("function() return require(\"app.later\") end"); }).find("module 'app.later' not found"),
            std::string::npos);
  script::registerModulePath("app.later");
  script::defineModule("app.later", Value(5));
  EXPECT_EQ(run("function() return require(\"app.later\") end"), Value(5));
  script::defineHostName("LateName", Value());
  script::defineModule("app.later", Value());

  // Unbound: nil at run time.
  EXPECT_EQ(run("function() return QelNetMsg end"), Value());

  auto app = core::make<Unit>(1);
  script::defineHostName("AppStatic", Value(app));
  // Comparing identities shows that the name is bound to this very object and not to a copy.
  EXPECT_EQ(script::hostName("AppStatic").identity(), app.get());
  EXPECT_EQ(run("function() return AppStatic:GetSurroundSoldierAmount(3, 4) end"), Value(34));

  // The review-build overrides assign entries of the settings tables.
  Value login = M({});
  // The test still holds this table, so what the script assigns through the host name can be read
  // back from login.
  script::defineHostName("PLATFORM_LOGINURL", login);
  run("function() PLATFORM_LOGINURL.url = \"http://x\" PLATFORM_LOGINURL[\"k\"] = 1 print(\"override\", 1) end");
  EXPECT_EQ(login.asTable().get("url"), Value("http://x"));
  EXPECT_EQ(login.asTable().get("k"), Value(1));
  EXPECT_TRUE(testsupport::loggedInfo("override\t1"));

  // display.getRunningScene() through a table of functions.
  Value scene = M({{"name", "scene"}});
  // Here display is a table of functions, so the script calls with a dot and passes no object
  // along.
  script::defineHostName("display",
                         M({{"getRunningScene", Value(core::function([scene](core::Args) { return scene; }))}}));
  EXPECT_EQ(run("function() return display.getRunningScene().name end"), Value("scene"));

  // Modules.
  script::defineModule("app.models.combat.combatenum", M({{"RULES", M({{"PVP", 2}})}}));
  EXPECT_EQ(run("function() return require(\"app.models.combat.combatenum\").RULES.PVP end"), Value(2));
  // This path is registered but has no value, so require gives nil instead of the "not found"
  // error.
  EXPECT_EQ(run("function() return require(\"app.views.liveness.uilivenessbonus\") end"), Value());

  // Bindings outlast the test, so they are set back to nil. RuntimeErrors, for one, expects
  // AppStatic to be nil and would otherwise depend on the order in which tests run.
  script::defineHostName("AppStatic", Value());
  script::defineHostName("PLATFORM_LOGINURL", Value());
  script::defineHostName("display", Value());
  script::defineModule("app.models.combat.combatenum", Value());
}

TEST(ScriptInterp, LocalsShadowHostAndBuiltinNames) {
  EXPECT_EQ(run("function(type) return type end", 3), Value(3));
  // For the built-in, math.floor without a call does not compile, so getting 4 proves that the
  // parameter is the one being read.
  EXPECT_EQ(run("function(math) return math.floor end", M({{"floor", 4}})), Value(4));
  EXPECT_EQ(run("function(AppStatic) return AppStatic end", 5), Value(5));
}

TEST(ScriptInterp, PrintJoinsWithTab) {
  // A nil among the arguments is printed as text and keeps its place instead of cutting the line
  // short.
  run("function(a) print(a, 1.5, nil, true, \"s\") end", 2);
  EXPECT_TRUE(testsupport::loggedInfo("2\t1.5\tnil\ttrue\ts"));
  // Without arguments, print still logs one empty line.
  run("function() print() end");
  EXPECT_TRUE(testsupport::loggedInfo(""));
}

TEST(ScriptInterp, CallablesKeepNoState) {
  // The constructor makes a new table on each call. If the first one were kept, the second call
  // would give 4.
  auto f = script::compileFunction("function(a) local t = {} t.n = (t.n or 0) + a return t.n end");
  EXPECT_EQ(f->invoke(2), Value(2));
  EXPECT_EQ(f->invoke(2), Value(2));
}

}  // namespace

namespace {

// The worst case for the C++ stack: the call depth limit reached by a
// function whose body nests expressions close to the nesting limit.
TEST(ScriptInterp, DeepRecursionWithDeepExpressions) {
  std::string e = "t.f(t, n - 1)";
  // Every round wraps the expression once more, with the recursive call staying innermost on the
  // left. It is therefore evaluated while all 95 comparisons around it are still pending, so each
  // script call takes up many C++ frames. On the right, "11" < "" is false, so the or goes on to
  // -(n).
  for (int i = 0; i < 95; ++i) e = "(" + e + " == 1) == (x .. 1 < \"\" or -(" + e.substr(0, 0) + "n))";
  std::string text = "{f = function(t, n) local x = 1 if n > 0 then return " + e + " end return 0 end}";
  auto r = read(text);
  // Also shows that 95 rounds stay within the nesting limit; otherwise the text would be refused
  // here and the recursion never tried.
  ASSERT_TRUE(r.ok()) << r.errorText();
  Value t = r.value();
  Value f = t.asTable().get("f");
  // The call depth limit has to strike first, even though each of the counted calls costs far more
  // C++ stack than in CallDepthLimit.
  EXPECT_EQ(errorOf([&] { f.asCallable().invoke(t, 100000); }), "stack overflow");
  t.asTable().clear();
}

}  // namespace

// Two battles may run on two threads with the same compiled formulas.
TEST(ScriptInterp, OneCompiledFunctionOnTwoThreads) {
  auto f = script::compileFunction(
      "function(level, damage, count, owner) local hp = owner.attributes.hp "
      "if level < 3 then return math.max(count, 1) * hp else return - count * 0.05 * hp end end");
  constexpr int kCalls = 20000;
  // The lambda takes the compiled function by reference, so both threads run the same one at the
  // same time without a lock. That works only if a call changes nothing inside it.
  auto work = [&f](double hp, double* out) {
    // Each thread builds its own tables, which leaves the compiled function as the one script
    // object they share.
    auto attributes = core::Table::make();
    attributes->set("hp", hp);
    auto owner = core::Table::map({{"attributes", Value(attributes)}});
    double sum = 0;
    // i % 6 runs through the levels 0 to 5, so both branches are taken equally often: 10 * hp for
    // levels 0 to 2, and -0.5 * hp for 3 to 5.
    for (int i = 0; i < kCalls; ++i) sum += f->invoke(i % 6, 0, 10, Value(owner)).asNumber();
    *out = sum;
  };
  double a = 0, b = 0;
  std::thread t1(work, 200.0, &a), t2(work, 400.0, &b);
  // Both joins must come before a and b are read, since the threads write to them only at their
  // end.
  t1.join();
  t2.join();
  double expected = 0;
  // Worked out for hp 200, where a call gives 2000 or -100. The second thread has twice the hp and
  // so twice the sum; values mixed up between the threads would break one of the two checks.
  for (int i = 0; i < kCalls; ++i) expected += i % 6 < 3 ? 10 * 200.0 : -10 * 0.05 * 200.0;
  EXPECT_DOUBLE_EQ(a, expected);
  EXPECT_DOUBLE_EQ(b, 2 * expected);
}
