#pragma once
// Parse tree of a function literal. The parser (parser.cpp) builds it with
// every name already resolved (parameter or local of this function, captured
// local of an enclosing one, host name); the code generator (interp_codegen.cpp)
// turns it into the tree of pre-resolved nodes that runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/script/lexer.hpp"

namespace script::detail {

struct VarInfo {
  std::string name;
  bool isParam = false;
  int paramIndex = -1;
  bool captured = false;  // read or written by a nested function
  bool assigned = false;  // target of an assignment
  // Set by the code generator: index of its slot (plain) or cell (captured),
  // or -1 for a parameter read straight from the arguments.
  int index = -1;
};

enum class A : std::uint8_t {
  // Expressions.
  Nil,
  True,
  False,
  Number,
  String,
  Local,   // var
  Upval,   // index into the function's captures; var for its name
  Host,    // index of the host name
  Field,   // kids[0] . text
  Index,   // kids[0] [ kids[1] ]
  Call,    // kids[0] ( kids[1..] )
  Method,  // kids[0] : text ( kids[1..] )
  MathFloor,
  MathMax,
  Type,
  Print,
  Require,
  Binary,  // op; kids[0], kids[1] (arithmetic and comparisons)
  And,
  Or,
  Not,
  Neg,
  Concat,  // kids: the operands, in order (a .. b .. c)
  Table,   // kids: Entry nodes
  Entry,   // positional: kids[0] value; keyed: kids[0] key, kids[1] value
  Function,
  // Statements.
  Block,      // kids: statements
  LocalDecl,  // var = kids[0]
  Assign,     // kids[0] target (Local, Upval, Field, Index) = kids[1]
  CallStmt,   // kids[0] (Call, Method or a built-in call)
  If,         // kids: cond, block, [cond, block]..., [else block]
  Return,     // kids[0]
  ForPairs,   // var (key), var2 (value); kids[0] the table, kids[1] block
};

struct FuncAst;

struct Ast {
  A kind;
  T op = T::Eof;       // Binary
  bool keyed = false;  // Entry
  std::uint32_t line = 0;
  int index = -1;  // Upval, Host
  int depth = 1;   // height of the subtree, bounded by forms::kMaxNesting
  double number = 0;
  std::string text;  // String, Field, Method
  VarInfo* var = nullptr;
  VarInfo* var2 = nullptr;
  std::vector<std::unique_ptr<Ast>> kids;
  std::shared_ptr<FuncAst> func;  // Function

  Ast(A k, std::uint32_t l) : kind(k), line(l) {}
};
using AstP = std::unique_ptr<Ast>;

struct Capture {
  bool fromParentLocal;  // else from the parent's own captures
  VarInfo* var;          // the captured variable (for its cell and its name)
  int parentIndex;       // parent's capture index when !fromParentLocal
};

struct FuncAst {
  std::uint32_t line = 0;
  std::vector<VarInfo*> params;
  std::vector<std::unique_ptr<VarInfo>> vars;  // params and locals, owned
  std::vector<Capture> captures;
  AstP body;  // Block
};

// Parses `function ( params ) body end` at the lexer's current token (which
// is `function`); leaves the lexer on the token after `end`. `depth` is the
// nesting already used by the enclosing document.
std::shared_ptr<FuncAst> parseFunction(Lexer& lx, int depth);

// Builds the callable of a parsed top-level function literal.
core::Ref<core::Callable> buildCallable(const std::shared_ptr<FuncAst>& f);

// Host names: index of a name in the fixed list, or -1.
int hostNameIndex(std::string_view name);
enum class Builtin { None, Math, Pairs, Type, Print, Require };
Builtin builtinOf(std::string_view name);

// Reads one function literal from the lexer into a callable.
inline core::Ref<core::Callable> compileLiteral(Lexer& lx, int depth) {
  return buildCallable(parseFunction(lx, depth));
}

}  // namespace script::detail
