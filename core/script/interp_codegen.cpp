// Code generation for the function language: turns a parsed function into
// a Proto of interpreter nodes, resolving each local to a slot, a cell or a
// parameter read in place, and folding field chains and constant operands.

#include <memory>
#include <string>
#include <vector>

#include "core/script/ast.hpp"
#include "core/script/interp_expr.hpp"
#include "core/script/interp_runtime.hpp"
#include "core/script/interp_stmt.hpp"
#include "core/script/script.hpp"

namespace script::detail {
namespace interp {
namespace {

class Gen {
 public:
  std::shared_ptr<Proto> function(const FuncAst& fa) {
    auto p = std::make_shared<Proto>();
    for (const auto& v : fa.vars) {
      if (v->captured) {
        v->index = p->ncells++;
      } else if (v->isParam && !v->assigned) {
        v->index = -1;
      } else {
        v->index = p->nslots++;
      }
    }
    for (const VarInfo* v : fa.params)
      if (v->index >= 0) p->inits.push_back({v->paramIndex, v->captured, v->index});
    for (const Capture& c : fa.captures) {
      if (c.fromParentLocal) {
        p->captures.push_back({true, c.var->index});
      } else {
        p->captures.push_back({false, c.parentIndex});
      }
    }
    StmtP body = block(*fa.body);
    if (fa.body->kids.size() == 1 && fa.body->kids[0]->kind == A::Return)
      p->retExpr = static_cast<const Return*>(body.get())->e.get();
    p->body = std::move(body);
    return p;
  }

 private:
  static std::string quoted(const char* kind, const std::string& name) { return std::string(kind) + " '" + name + "'"; }

  ExprP local(const VarInfo& v) {
    ExprP e;
    if (v.captured) {
      e = std::make_unique<CellVar>(v.index);
    } else if (v.index < 0) {
      e = std::make_unique<ParamArg>(v.paramIndex);
    } else {
      e = std::make_unique<SlotVar>(v.index);
    }
    e->what = quoted("local", v.name);
    return e;
  }

  template <class Op>
  static ExprP arith(ExprP x, ExprP y) {
    if (auto* k = dynamic_cast<NumConst*>(y.get())) return std::make_unique<ArithK<Op>>(std::move(x), k->d);
    return std::make_unique<Arith<Op>>(std::move(x), std::move(y));
  }

  // obj.name, joining a chain of fields into one node.
  static ExprP field(ExprP obj, const std::string& name) {
    if (auto* chain = dynamic_cast<Field*>(obj.get())) {
      chain->add(name);
      return obj;
    }
    auto e = std::make_unique<Field>(std::move(obj));
    e->add(name);
    return e;
  }

  std::vector<ExprP> exprs(const Ast& a, std::size_t from) {
    std::vector<ExprP> out;
    for (std::size_t i = from; i < a.kids.size(); ++i) out.push_back(expr(*a.kids[i]));
    return out;
  }

  ExprP expr(const Ast& a) {
    switch (a.kind) {
      case A::Nil: return std::make_unique<Const>(kNil);
      case A::True: return std::make_unique<Const>(Value(true));
      case A::False: return std::make_unique<Const>(Value(false));
      case A::Number: return std::make_unique<NumConst>(a.number);
      case A::String: return std::make_unique<Const>(Value(std::string_view(a.text)));
      case A::Local: return local(*a.var);
      case A::Upval: {
        auto e = std::make_unique<UpvalVar>(a.index);
        e->what = quoted("upvalue", a.var->name);
        return e;
      }
      case A::Host: {
        auto e = std::make_unique<HostVar>(a.index);
        e->what = quoted("global", a.text);
        return e;
      }
      case A::Field: return field(expr(*a.kids[0]), a.text);
      case A::Index: {
        const Ast& k = *a.kids[1];
        if (k.kind == A::String) return field(expr(*a.kids[0]), k.text);
        auto e = std::make_unique<Index>(expr(*a.kids[0]), expr(k));
        e->what = "field '?'";
        return e;
      }
      case A::Call: {
        auto e = std::make_unique<Call>();
        e->callee = expr(*a.kids[0]);
        e->args = exprs(a, 1);
        return e;
      }
      case A::Method: {
        auto e = std::make_unique<Method>(expr(*a.kids[0]), a.text);
        e->args = exprs(a, 1);
        return e;
      }
      case A::MathFloor: return std::make_unique<MathFloor>(expr(*a.kids[0]));
      case A::MathMax: {
        auto e = std::make_unique<MathMax>();
        e->args = exprs(a, 0);
        return e;
      }
      case A::Type: return std::make_unique<TypeOf>(expr(*a.kids[0]));
      case A::Print: {
        auto e = std::make_unique<Print>();
        e->args = exprs(a, 0);
        return e;
      }
      case A::Require: return std::make_unique<Require>(expr(*a.kids[0]));
      case A::Binary: {
        ExprP x = expr(*a.kids[0]);
        ExprP y = expr(*a.kids[1]);
        switch (a.op) {
          case T::Plus: return arith<AddOp>(std::move(x), std::move(y));
          case T::Minus: return arith<SubOp>(std::move(x), std::move(y));
          case T::Star: return arith<MulOp>(std::move(x), std::move(y));
          case T::Slash: return arith<DivOp>(std::move(x), std::move(y));
          case T::Lt: return std::make_unique<Compare<Cmp::Lt>>(std::move(x), std::move(y));
          case T::Gt: return std::make_unique<Compare<Cmp::Gt>>(std::move(x), std::move(y));
          case T::Ge: return std::make_unique<Compare<Cmp::Ge>>(std::move(x), std::move(y));
          case T::Le: return std::make_unique<Compare<Cmp::Le>>(std::move(x), std::move(y));
          case T::Eq: return std::make_unique<Equality<true>>(std::move(x), std::move(y));
          case T::Ne: return std::make_unique<Equality<false>>(std::move(x), std::move(y));
          default: break;
        }
        throw SyntaxError("internal: unknown operator");
      }
      case A::And: return std::make_unique<And>(expr(*a.kids[0]), expr(*a.kids[1]));
      case A::Or: return std::make_unique<Or>(expr(*a.kids[0]), expr(*a.kids[1]));
      case A::Not: return std::make_unique<Not>(expr(*a.kids[0]));
      case A::Neg: return std::make_unique<Neg>(expr(*a.kids[0]));
      case A::Concat: {
        auto e = std::make_unique<Concat>();
        e->parts = exprs(a, 0);
        return e;
      }
      case A::Table: {
        auto e = std::make_unique<TableCtor>();
        double pos = 0;
        for (const auto& entry : a.kids) {
          TableCtor::Entry te;
          if (entry->keyed) {
            const Ast& k = *entry->kids[0];
            if (k.kind == A::String) {
              te.key = Value(core::Text::intern(k.text));
            } else if (k.kind == A::Number) {
              te.key = Value(k.number);
            } else {
              te.keyExpr = expr(k);
            }
            te.value = expr(*entry->kids[1]);
          } else {
            te.key = Value(++pos);
            te.value = expr(*entry->kids[0]);
            ++e->positional;
          }
          e->entries.push_back(std::move(te));
        }
        return e;
      }
      case A::Function: return std::make_unique<MakeClosure>(function(*a.func));
      default: break;
    }
    throw SyntaxError("internal: not an expression");
  }

  // A block of one statement runs as that statement (slots are never
  // reused, so scopes leave nothing to do at run time).
  StmtP block(const Ast& a) {
    if (a.kids.size() == 1) return stmt(*a.kids[0]);
    auto b = std::make_unique<Block>();
    for (const auto& s : a.kids) b->stmts.push_back(stmt(*s));
    return b;
  }

  Binding binding(const VarInfo* v) {
    Binding b;
    if (!v) return b;
    b.kind = v->captured ? Binding::NewCellEach : Binding::Slot;
    b.index = v->index;
    return b;
  }

  StmtP stmt(const Ast& a) {
    switch (a.kind) {
      case A::LocalDecl: {
        ExprP e = expr(*a.kids[0]);
        if (a.var->captured) return std::make_unique<NewCell>(a.var->index, std::move(e));
        return std::make_unique<SetSlot>(a.var->index, std::move(e));
      }
      case A::Assign: {
        const Ast& t = *a.kids[0];
        ExprP e = expr(*a.kids[1]);
        switch (t.kind) {
          case A::Local:
            if (t.var->captured) return std::make_unique<SetCell>(t.var->index, std::move(e));
            return std::make_unique<SetSlot>(t.var->index, std::move(e));
          case A::Upval: return std::make_unique<SetUpval>(t.index, std::move(e));
          case A::Field: return std::make_unique<SetField>(expr(*t.kids[0]), t.text, std::move(e));
          case A::Index:
            if (t.kids[1]->kind == A::String)
              return std::make_unique<SetField>(expr(*t.kids[0]), t.kids[1]->text, std::move(e));
            return std::make_unique<SetIndex>(expr(*t.kids[0]), expr(*t.kids[1]), std::move(e));
          default: break;
        }
        throw SyntaxError("internal: bad assignment target");
      }
      case A::CallStmt: return std::make_unique<ExprStmt>(expr(*a.kids[0]));
      case A::If: {
        auto s = std::make_unique<If>();
        std::size_t i = 0;
        for (; i + 1 < a.kids.size(); i += 2) {
          s->conds.push_back(expr(*a.kids[i]));
          s->blocks.push_back(block(*a.kids[i + 1]));
        }
        if (i < a.kids.size()) s->otherwise = block(*a.kids[i]);
        return s;
      }
      case A::Return: return std::make_unique<Return>(expr(*a.kids[0]));
      case A::ForPairs: {
        auto s = std::make_unique<ForPairs>();
        s->table = expr(*a.kids[0]);
        s->kb = binding(a.var);
        s->vb = binding(a.var2);
        s->body = block(*a.kids[1]);
        return s;
      }
      case A::Block: return block(a);
      default: break;
    }
    throw SyntaxError("internal: not a statement");
  }
};

}  // namespace
}  // namespace interp

core::Ref<core::Callable> buildCallable(const std::shared_ptr<FuncAst>& f) {
  interp::Gen g;
  std::shared_ptr<const interp::Proto> p = g.function(*f);
  return core::Ref<core::Callable>(new interp::Closure(std::move(p), {}));
}

}  // namespace script::detail
