// Parser of the function language: function literals of table files,
// formula texts and language function texts. It accepts exactly the forms of
// forms.hpp and resolves every name while it reads.

#include <algorithm>
#include <string>

#include "core/format.hpp"
#include "core/script/ast.hpp"
#include "core/script/forms.hpp"
#include "core/script/script.hpp"

namespace script::detail {
namespace {

// One state exists per function literal being read, on the stack of Parser::function(). `parent`
// leads to the state of the enclosing literal and is null for the outermost one; capture() climbs
// this chain to find outer variables.
struct FuncState {
  FuncAst* f;
  FuncState* parent;
  // These pointers do not own anything: the VarInfo objects belong to f->vars. Closing a scope
  // therefore only shortens this list, and nodes that already point to a variable stay valid.
  std::vector<VarInfo*> active;  // variables in scope, innermost last
};

// Binding power of the two-operand operators: left, right. Lowest first:
// or < and < comparisons < .. (right assoc) < + - < * / < unary.
struct Prio {
  // `left` is compared with the limit of the running subexpr() call, and `right` becomes the limit
  // for the right operand. Equal values group to the left; for '..' the right value 4 is below the
  // left value 5, so a second '..' is taken by the right operand.
  int left, right;
};
// Must stay above the left powers in binaryPrio(), so that a unary operand takes no two-operand
// operator: `-a * b` is read as `(-a) * b` and `not a == b` as `(not a) == b`.
constexpr int kUnaryPrio = 8;

// False means that the token can not continue an expression, which ends the loop in subexpr(); `p`
// is then left unset and must not be read.
bool binaryPrio(T t, Prio& p) {
  switch (t) {
    case T::Or: p = {1, 1}; return true;
    case T::And: p = {2, 2}; return true;
    case T::Lt:
    case T::Gt:
    case T::Ge:
    case T::Eq:
    case T::Ne: p = {3, 3}; return true;
    case T::Le:
      if (!forms::kCodeLessEqual) return false;
      p = {3, 3};
      return true;
    case T::Concat: p = {5, 4}; return true;
    case T::Plus:
    case T::Minus: p = {6, 6}; return true;
    case T::Star:
    case T::Slash: p = {7, 7}; return true;
    default: return false;
  }
}

// Names operators that the lexer knows but the language rejects, so that subexpr() can report them
// by name instead of ending the expression there. `<=` is decided by the same switch as in
// binaryPrio(), hence exactly one of the two functions accepts it.
bool outsideOperator(T t) {
  switch (t) {
    case T::Le: return !forms::kCodeLessEqual;
    case T::Percent:
    case T::Caret:
    case T::DoubleSlash:
    case T::Amp:
    case T::Pipe:
    case T::Tilde:
    case T::Shl:
    case T::Shr:
    case T::Dots: return true;
    default: return false;
  }
}

// Recursive descent with one current token, lx_.tok. A parsing method is entered with the first
// token it has to read already current, and leaves the first token after its construct current.
// Errors leave through the noreturn methods of the lexer, so no caller has to handle a partial
// tree.
class Parser {
 public:
  // The nesting count starts at the caller's depth, so levels already open around the function
  // count towards the same limit.
  Parser(Lexer& lx, int depth) : lx_(lx), level_(depth) {}

  std::shared_ptr<FuncAst> function(FuncState* parent);

 private:
  // Nesting guard: tables, blocks, expressions, function literals.
  struct Level {
    Parser& p;
    // Bounds the recursion of the parser itself. Constructs may cost several levels: reading
    // `{{1}}` as an expression opens five, namely subexpr, table, subexpr, table and the subexpr
    // of the 1.
    explicit Level(Parser& parser) : p(parser) {
      if (++p.level_ > forms::kMaxNesting)
        p.lx_.error(core::strprintf("too many nested levels (limit %d)", forms::kMaxNesting));
    }
    ~Level() { --p.level_; }
  };

  const Token& tok() const { return lx_.tok; }
  void next() { lx_.next(); }
  bool accept(T t) {
    if (tok().type != t) return false;
    next();
    return true;
  }
  void expect(T t) {
    if (tok().type != t) lx_.errorExpected(std::string("'") + tokenName(t) + "'");
    next();
  }
  // Names the opening token and its line only when the closer is missing on another line, where
  // the reader would otherwise have to search for the unclosed construct.
  void expectMatch(T what, T open, std::uint32_t line) {
    if (tok().type == what) {
      next();
      return;
    }
    if (line == tok().line) lx_.errorExpected(std::string("'") + tokenName(what) + "'");
    lx_.error(core::strprintf("'%s' expected (to close '%s' at line %u)", tokenName(what), tokenName(open), line));
  }
  std::string name() {
    if (tok().type != T::Name) {
      // Relies on the order of the enum T: the reserved words must remain one unbroken run from
      // And to While.
      if (tok().type >= T::And && tok().type <= T::While) lx_.error("reserved word where a name is expected");
      lx_.errorExpected("<name>");
    }
    // The text has to be copied before next(), which overwrites the current token.
    std::string n(tok().text);
    next();
    return n;
  }
  [[noreturn]] void outside(std::string_view what) { lx_.error(std::string(what) + " is not in the language"); }

  AstP node(A k) { return std::make_unique<Ast>(k, tok().line); }
  AstP node(A k, std::uint32_t line) { return std::make_unique<Ast>(k, line); }
  // Adds a child and keeps the height bounded.
  void add(Ast& parent, AstP kid) {
    // Level does not see chains that grow in a loop, such as `a + b + c` or `f()()()`, where each
    // step puts the previous tree one deeper. Tracking the height here bounds those as well. The
    // kid's depth must be read before it is moved away.
    parent.depth = std::max(parent.depth, kid->depth + 1);
    if (parent.depth > forms::kMaxNesting)
      lx_.error(core::strprintf("expression too complex (limit %d)", forms::kMaxNesting));
    parent.kids.push_back(std::move(kid));
  }

  // Puts the variable into the innermost scope of the current function; fs_ must be set. A
  // repeated name is no error: it adds a second VarInfo that hides the first until its scope ends.
  VarInfo* declare(std::string n, bool param = false) {
    auto v = std::make_unique<VarInfo>();
    v->name = std::move(n);
    v->isParam = param;
    VarInfo* raw = v.get();
    fs_->f->vars.push_back(std::move(v));
    fs_->active.push_back(raw);
    return raw;
  }
  static VarInfo* findActive(FuncState* fs, std::string_view n) {
    // Searching from the back makes the innermost and latest declaration win.
    for (auto it = fs->active.rbegin(); it != fs->active.rend(); ++it)
      if ((*it)->name == n) return *it;
    return nullptr;
  }
  // Index of the capture of `n` in fs, adding it (and the captures of the
  // functions between) when needed; -1 when no enclosing function has it.
  static int capture(FuncState* fs, std::string_view n, VarInfo** var) {
    if (!fs->parent) return -1;
    auto& caps = fs->f->captures;
    // The enclosing function owns the variable directly, so the entry refers to its local. Marking
    // it as captured happens here, at the owner, however many functions lie between.
    if (VarInfo* v = findActive(fs->parent, n)) {
      v->captured = true;
      *var = v;
      for (std::size_t i = 0; i < caps.size(); ++i)
        if (caps[i].fromParentLocal && caps[i].var == v) return static_cast<int>(i);
      caps.push_back({true, v, -1});
      return static_cast<int>(caps.size() - 1);
    }
    // The variable lies further out, so the parent must capture it first and this function refers
    // to the parent's entry. Example: `x` is a local of the outermost of three nested functions
    // and the innermost uses it. The middle one gets {true, x, -1} at index 0, the innermost gets
    // {false, x, 0}. The searches before each push_back reuse an entry, so repeated uses share one
    // index.
    int pi = capture(fs->parent, n, var);
    if (pi < 0) return -1;
    for (std::size_t i = 0; i < caps.size(); ++i)
      if (!caps[i].fromParentLocal && caps[i].parentIndex == pi) return static_cast<int>(i);
    caps.push_back({false, *var, pi});
    return static_cast<int>(caps.size() - 1);
  }

  AstP block();
  AstP statement();
  AstP expression() { return subexpr(0); }
  AstP subexpr(int limit);
  AstP simple();
  AstP primary();
  AstP suffixed();
  AstP builtin(Builtin b, std::string_view n, std::uint32_t line);
  void args(Ast& call, int exact = -1, std::string_view what = {});
  AstP table();
  AstP tableKey();

  Lexer& lx_;
  int level_;
  FuncState* fs_ = nullptr;
};

// Expects 'function' as the current token and consumes everything up to and including the matching
// 'end'. The new state is linked to `parent` before the parameters are read, and fs_ is put back
// afterwards so that the enclosing function continues with its own scope.
std::shared_ptr<FuncAst> Parser::function(FuncState* parent) {
  Level guard(*this);
  auto f = std::make_shared<FuncAst>();
  f->line = tok().line;
  std::uint32_t line = tok().line;
  expect(T::Function);
  FuncState fs{f.get(), parent, {}};
  FuncState* saved = fs_;
  fs_ = &fs;
  expect(T::LParen);
  if (tok().type != T::RParen) {
    do {
      if (tok().type == T::Dots) outside("'...'");
      VarInfo* v = declare(name(), true);
      // The position is taken before the push, so in `function(a, b)` a gets 0 and b gets 1.
      v->paramIndex = static_cast<int>(f->params.size());
      f->params.push_back(v);
    } while (accept(T::Comma));
  }
  expect(T::RParen);
  f->body = block();
  expectMatch(T::End, T::Function, line);
  fs_ = saved;
  return f;
}

// Reads statements up to a token that closes a block, without consuming it; the caller checks
// whether it is the right one. End of text also stops the loop, and then the caller's check for
// 'end' reports it.
AstP Parser::block() {
  Level guard(*this);
  AstP b = node(A::Block);
  std::size_t scope = fs_->active.size();
  for (;;) {
    T t = tok().type;
    if (t == T::End || t == T::Else || t == T::Elseif || t == T::Eof) break;
    if (t == T::Return) {
      AstP r = node(A::Return);
      next();
      T after = tok().type;
      if (after == T::End || after == T::Else || after == T::Elseif || after == T::Eof) {
        if (!forms::kCodeBareReturn) lx_.error("'return' without a value is not in the language");
        // A bare return gets an explicit nil, so a Return node has one child in either form.
        add(*r, node(A::Nil));
      } else {
        add(*r, expression());
      }
      if (forms::kCodeSemicolons) accept(T::Semicolon);
      add(*b, std::move(r));
      t = tok().type;
      // 'return' must be the last statement of its block.
      if (!(t == T::End || t == T::Else || t == T::Elseif || t == T::Eof)) lx_.errorExpected("'end'");
      break;
    }
    add(*b, statement());
    if (forms::kCodeSemicolons) accept(T::Semicolon);
  }
  // Drops the locals of this block only. Parameters and loop names were declared before `scope`
  // was taken and survive.
  fs_->active.resize(scope);
  return b;
}

AstP Parser::statement() {
  std::uint32_t line = tok().line;
  switch (tok().type) {
    case T::Local: {
      next();
      if (tok().type == T::Function) outside("'local function'");
      AstP d = node(A::LocalDecl, line);
      std::string n = name();
      if (tok().type == T::Comma) outside("multiple assignment");
      if (tok().type == T::Assign) {
        next();
        add(*d, expression());
        if (tok().type == T::Comma) outside("multiple assignment");
      } else {
        if (!forms::kCodeLocalWithoutValue) lx_.error("'local' without a value is not in the language");
        add(*d, node(A::Nil));
      }
      // Declaring last makes `local x = x` read an outer x. For the same reason a function literal
      // used as the value can not refer to the new local.
      d->var = declare(std::move(n));  // in scope after its own value
      return d;
    }
    // The children are a flat list: condition, block, condition, block, and so on, with the 'else'
    // block last. An odd count therefore means that there is an 'else': `if a then elseif b then
    // else end` gives five children.
    case T::If: {
      AstP s = node(A::If, line);
      next();
      add(*s, expression());
      expect(T::Then);
      add(*s, block());
      while (tok().type == T::Elseif) {
        next();
        add(*s, expression());
        expect(T::Then);
        add(*s, block());
      }
      if (accept(T::Else)) add(*s, block());
      expectMatch(T::End, T::If, line);
      return s;
    }
    case T::For: {
      AstP s = node(A::ForPairs, line);
      next();
      std::string k = name();
      std::string v;
      if (accept(T::Comma)) {
        v = name();
        if (tok().type == T::Comma) outside("a 'for' with more than two names");
      } else if (tok().type == T::Assign) {
        outside("numeric 'for'");
      } else if (!forms::kCodePairsSingleName) {
        lx_.error("'for' with one name is not in the language");
      }
      expect(T::In);
      if (tok().type != T::Name || tok().text != "pairs" || findActive(fs_, "pairs"))
        lx_.error("only 'pairs(expression)' is in the language after 'in'");
      next();
      std::uint32_t pl = tok().line;
      expect(T::LParen);
      // The expression is read before the loop names are declared, so `for k, v in pairs(k) do`
      // looks up an outer k. It becomes the first child, the body the second.
      add(*s, expression());
      expectMatch(T::RParen, T::LParen, pl);
      expect(T::Do);
      std::size_t scope = fs_->active.size();
      s->var = declare(std::move(k));
      // A name token is never empty, so an empty `v` stands for the form with one name, and var2
      // is then not set.
      if (!v.empty()) s->var2 = declare(std::move(v));
      add(*s, block());
      // block() has removed only its own locals; the loop names have to go here, or they would
      // stay visible after the loop.
      fs_->active.resize(scope);
      expectMatch(T::End, T::For, line);
      return s;
    }
    case T::Function: outside("a function statement");
    case T::While: outside("'while'");
    case T::Repeat: outside("'repeat'");
    case T::Until: outside("'until'");
    case T::Break: outside("'break'");
    case T::Goto: outside("'goto'");
    case T::Do: outside("a 'do' block");
    case T::DoubleColon: outside("a label");
    case T::Semicolon: outside("';'");
    default: break;
  }
  // What is left is an assignment or a call, and both start with a suffixed expression. Which one
  // it is shows only in the token that follows.
  AstP e = suffixed();
  if (tok().type == T::Assign) {
    if (e->kind == A::Host) lx_.error(core::strprintf("can not assign to host name '%s'", e->text.c_str()));
    // The mark set by primary() rejects `(a) = 1`. It sits on the parenthesised node alone, so
    // `(a).b = 1` passes, because its target is the new Field node.
    if (e->op == T::LParen ||
        !(e->kind == A::Local || e->kind == A::Upval || e->kind == A::Field || e->kind == A::Index))
      lx_.error("syntax error");
    // Has to happen before `e` is moved into the statement. An assignment through a capture marks
    // the same VarInfo as one in the owning function.
    if (e->kind == A::Local || e->kind == A::Upval) e->var->assigned = true;
    next();
    AstP s = node(A::Assign, line);
    add(*s, std::move(e));
    add(*s, expression());
    if (tok().type == T::Comma) outside("multiple assignment");
    return s;
  }
  if (tok().type == T::Comma) outside("multiple assignment");
  switch (e->kind) {
    case A::Call:
    case A::Method:
    case A::MathFloor:
    case A::MathMax:
    case A::Type:
    case A::Print:
    case A::Require:
      // A parenthesised call such as `(f())` falls through to the syntax error, while `(f)()` is
      // accepted, since the mark is on the inner `f` and not on the call.
      if (e->op != T::LParen) {
        AstP s = node(A::CallStmt, line);
        add(*s, std::move(e));
        return s;
      }
      [[fallthrough]];
    default: lx_.error("syntax error");
  }
}

// Precedence climbing: takes operators whose left power is above `limit`. In `a + b * c` the '+'
// (6) reads its right side with limit 6, and '*' (7) is above that, giving a + (b * c). In `a * b
// + c` the right side of '*' has limit 7, so '+' stops it and is taken by the outer loop, giving
// (a * b) + c.
AstP Parser::subexpr(int limit) {
  Level guard(*this);
  AstP e;
  std::uint32_t line = tok().line;
  if (tok().type == T::Minus || tok().type == T::Not) {
    bool neg = tok().type == T::Minus;
    next();
    AstP operand = subexpr(kUnaryPrio);
    if (neg && operand->kind == A::Number) {
      // The sign is folded into the constant, so `-5` is a plain Number node and `- -5` becomes 5.
      operand->number = -operand->number;  // a negative constant
      e = std::move(operand);
    } else {
      e = node(neg ? A::Neg : A::Not, line);
      add(*e, std::move(operand));
    }
  } else if (tok().type == T::Hash || tok().type == T::Tilde) {
    outside(std::string("operator '") + tokenName(tok().type) + "'");
  } else {
    e = simple();
  }
  for (;;) {
    T op = tok().type;
    Prio p;
    if (!binaryPrio(op, p)) {
      if (outsideOperator(op)) outside(std::string("operator '") + tokenName(op) + "'");
      break;
    }
    // Equal power stops too, which makes `a - b - c` group as (a - b) - c: the inner call has
    // limit 6 and leaves the second '-' to the outer loop.
    if (p.left <= limit) break;
    std::uint32_t opLine = tok().line;
    next();
    AstP rhs = subexpr(p.right);
    AstP b;
    if (op == T::And || op == T::Or) {
      b = node(op == T::And ? A::And : A::Or, opLine);
      add(*b, std::move(e));
      add(*b, std::move(rhs));
    } else if (op == T::Concat) {
      b = node(A::Concat, opLine);
      // Joins nested concatenations into one node: `a .. b .. c` arrives as a and Concat(b, c) and
      // becomes Concat(a, b, c). A parenthesised concatenation on either side is merged in the
      // same way.
      auto take = [&](AstP x) {
        if (x->kind == A::Concat) {
          for (auto& k : x->kids) add(*b, std::move(k));
        } else {
          add(*b, std::move(x));
        }
      };
      take(std::move(e));
      take(std::move(rhs));
    } else {
      b = node(A::Binary, opLine);
      b->op = op;
      add(*b, std::move(e));
      add(*b, std::move(rhs));
    }
    e = std::move(b);
  }
  return e;
}

AstP Parser::simple() {
  switch (tok().type) {
    case T::Number: {
      if (tok().exponent && !forms::kCodeNumberExponent) lx_.error("a number with an exponent is not in the language");
      AstP e = node(A::Number);
      e->number = tok().number;
      next();
      return e;
    }
    case T::String: {
      if (tok().singleQuoted && !forms::kCodeSingleQuotedValues)
        lx_.error("a single-quoted text outside an index is not in the language");
      AstP e = node(A::String);
      // The text is copied before next(), because a text with escapes lives in the lexer's buffer
      // only until the next token.
      e->text = std::string(tok().text);
      next();
      return e;
    }
    case T::Nil: next(); return node(A::Nil);
    case T::True: next(); return node(A::True);
    case T::False: next(); return node(A::False);
    case T::Function: {
      AstP e = node(A::Function);
      // Passing the current state as parent is what lets names inside the literal be captured from
      // here.
      e->func = function(fs_);
      return e;
    }
    case T::LBrace: return table();
    case T::Dots: outside("'...'");
    // Only this branch reads suffixes. A literal takes none directly, so a method call on a text
    // needs parentheses around the text.
    default: return suffixed();
  }
}

// Names are resolved in a fixed order: variable of this function, captured variable, builtin, host
// name. A local called `type` thus hides the builtin, and a name found nowhere is an error while
// reading, not at run time.
AstP Parser::primary() {
  std::uint32_t line = tok().line;
  if (tok().type == T::LParen) {
    next();
    AstP e = expression();
    expectMatch(T::RParen, T::LParen, line);
    // Marks a parenthesised expression: no statement and no assignment
    // target, as in Lua.
    if (e->kind == A::Call || e->kind == A::Method || e->kind == A::Local || e->kind == A::Upval ||
        e->kind == A::Field || e->kind == A::Index || e->kind == A::MathFloor || e->kind == A::MathMax ||
        e->kind == A::Type || e->kind == A::Print || e->kind == A::Require)
      e->op = T::LParen;
    // Parentheses get no node of their own; the grouping is kept by the shape of the tree.
    return e;
  }
  if (tok().type != T::Name) {
    if (tok().type == T::Eof) lx_.error("unexpected end of text");
    lx_.error("unexpected symbol");
  }
  std::string n(tok().text);
  if (VarInfo* v = findActive(fs_, n)) {
    next();
    AstP e = node(A::Local, line);
    e->var = v;
    return e;
  }
  VarInfo* var = nullptr;
  int up = capture(fs_, n, &var);
  if (up >= 0) {
    next();
    AstP e = node(A::Upval, line);
    e->index = up;
    e->var = var;
    return e;
  }
  Builtin b = builtinOf(n);
  if (b != Builtin::None) {
    next();
    return builtin(b, n, line);
  }
  int h = hostNameIndex(n);
  if (h < 0) lx_.error(core::strprintf("unknown name '%s'", n.c_str()));
  next();
  AstP e = node(A::Host, line);
  e->index = h;
  e->text = n;
  return e;
}

// Entered with the name already consumed. Builtins exist only as calls: args() insists on '(' and
// `math` on a following '.', so `local t = type` and `local m = math` are errors.
AstP Parser::builtin(Builtin b, std::string_view n, std::uint32_t line) {
  switch (b) {
    case Builtin::Math: {
      if (tok().type != T::Dot) lx_.error("only math.floor(x) and math.max(a, b) are in the language");
      next();
      if (tok().type != T::Name || (tok().text != "floor" && tok().text != "max"))
        lx_.error("only math.floor(x) and math.max(a, b) are in the language");
      // Must be read before next() replaces the token.
      bool floor = tok().text == "floor";
      next();
      AstP e = node(floor ? A::MathFloor : A::MathMax, line);
      args(*e, floor ? forms::kMathFloorArgs : forms::kMathMaxArgs, floor ? "math.floor" : "math.max");
      return e;
    }
    case Builtin::Type: {
      AstP e = node(A::Type, line);
      args(*e, forms::kTypeArgs, "type");
      return e;
    }
    case Builtin::Print: {
      AstP e = node(A::Print, line);
      args(*e, -1, "print");
      return e;
    }
    case Builtin::Require: {
      AstP e = node(A::Require, line);
      args(*e, forms::kRequireArgs, "require");
      return e;
    }
    case Builtin::Pairs: lx_.error("'pairs' is only in the language as 'for k, v in pairs(expression) do'");
    case Builtin::None: break;
  }
  lx_.error(core::strprintf("unknown name '%.*s'", static_cast<int>(n.size()), n.data()));
}

// Appends the arguments after the children `call` already has. A negative `exact` allows any
// count, including none; otherwise the count is checked once the list is closed. A trailing comma
// as in `f(a,)` fails, since an expression must follow each comma.
void Parser::args(Ast& call, int exact, std::string_view what) {
  std::uint32_t line = tok().line;
  if (tok().type != T::LParen) {
    if (!what.empty()) lx_.error(core::strprintf("'%.*s' must be called", static_cast<int>(what.size()), what.data()));
    lx_.error("function arguments expected");
  }
  next();
  int count = 0;
  if (tok().type != T::RParen) {
    do {
      add(call, expression());
      ++count;
    } while (accept(T::Comma));
  }
  expectMatch(T::RParen, T::LParen, line);
  if (exact >= 0 && count != exact)
    lx_.error(core::strprintf("'%.*s' takes %d argument%s here", static_cast<int>(what.size()), what.data(), exact,
                              exact == 1 ? "" : "s"));
}

// Each suffix wraps the tree read so far, so the chain grows outwards: `a.b[1]` is Index(Field(a),
// 1). Line ends are not looked at: a '(' at the start of the next line continues the expression as
// a call.
AstP Parser::suffixed() {
  AstP e = primary();
  for (;;) {
    std::uint32_t line = tok().line;
    switch (tok().type) {
      case T::Dot: {
        next();
        AstP f = node(A::Field, line);
        f->text = name();
        add(*f, std::move(e));
        e = std::move(f);
        break;
      }
      case T::LBracket: {
        next();
        AstP ix = node(A::Index, line);
        add(*ix, std::move(e));
        // Taken here directly, since simple() may refuse single-quoted texts. The text has to be
        // the whole index: in `a['x' .. b]` the ']' is missing after 'x' and an error follows.
        if (tok().type == T::String && tok().singleQuoted) {
          // attributes['hp']: a single-quoted text as the whole index.
          AstP k = node(A::String);
          k->text = std::string(tok().text);
          next();
          add(*ix, std::move(k));
        } else {
          Level guard(*this);
          add(*ix, expression());
        }
        expectMatch(T::RBracket, T::LBracket, line);
        e = std::move(ix);
        break;
      }
      case T::Colon: {
        next();
        AstP m = node(A::Method, line);
        m->text = name();
        // The receiver becomes the first child before args() appends the arguments. Calls do the
        // same with the called expression.
        add(*m, std::move(e));
        args(*m);
        e = std::move(m);
        break;
      }
      case T::LParen: {
        AstP c = node(A::Call, line);
        add(*c, std::move(e));
        args(*c);
        e = std::move(c);
        break;
      }
      case T::String:
      case T::LBrace: outside("a call without parentheses");
      default: return e;
    }
  }
}

AstP Parser::tableKey() {
  // [text] or [number] or [-number], as the entries of table files.
  if (forms::kCodeExpressionKeys) return expression();
  if (tok().type == T::String && !tok().singleQuoted) {
    AstP k = node(A::String);
    k->text = std::string(tok().text);
    next();
    return k;
  }
  // At most one minus is accepted, and only in front of a number.
  bool neg = false;
  if (tok().type == T::Minus) {
    neg = true;
    next();
  }
  if (tok().type == T::Number) {
    if (tok().exponent && !forms::kCodeNumberExponent) lx_.error("a number with an exponent is not in the language");
    AstP k = node(A::Number);
    k->number = neg ? -tok().number : tok().number;
    next();
    return k;
  }
  lx_.error("a table key must be a text or a number");
}

// A keyed Entry has two children, key then value; a positional one has only its value. An empty
// table has no children, and a comma before the closing brace is allowed because the loop tests
// for it again.
AstP Parser::table() {
  Level guard(*this);
  std::uint32_t line = tok().line;
  AstP t = node(A::Table, line);
  expect(T::LBrace);
  while (tok().type != T::RBrace) {
    AstP entry = node(A::Entry);
    if (tok().type == T::LBracket) {
      std::uint32_t bl = tok().line;
      next();
      entry->keyed = true;
      add(*entry, tableKey());
      expectMatch(T::RBracket, T::LBracket, bl);
      expect(T::Assign);
      add(*entry, expression());
    } else if (tok().type == T::Name && lx_.nextIsAssign()) {
      entry->keyed = true;
      AstP k = node(A::String);
      k->text = std::string(tok().text);
      next();
      next();  // '='
      add(*entry, std::move(k));
      add(*entry, expression());
    } else {
      add(*entry, expression());
    }
    add(*t, std::move(entry));
    if (!accept(T::Comma)) {
      if (tok().type == T::Semicolon) outside("';' in a table");
      break;
    }
  }
  expectMatch(T::RBrace, T::LBrace, line);
  return t;
}

}  // namespace

// The lexer must already stand on 'function'; on return it stands on the token after the matching
// 'end'. Without a parent state nothing can be captured from outside, so a name that is not a
// variable of the text itself must be a builtin or a host name.
std::shared_ptr<FuncAst> parseFunction(Lexer& lx, int depth) {
  Parser p(lx, depth);
  return p.function(nullptr);
}

}  // namespace script::detail
