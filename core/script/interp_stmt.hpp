#pragma once
// The statement nodes of the interpreter: blocks, assignments to slots,
// cells, upvalues, fields and indexes, calls as statements, if, return and
// the pairs loop. Code generation builds them; their execution lives in
// interp_stmt.cpp. Private to core/script.

#include <cstddef>
#include <string>
#include <vector>

#include "core/script/interp_runtime.hpp"

namespace script::detail::interp {

struct Block final : Stmt {
  bool exec(Frame& f) const override;
  std::vector<StmtP> stmts;
};

struct SetSlot final : Stmt {
  SetSlot(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  int i;
  ExprP e;
};

// local x = e for a captured x: a new cell each time it runs.
struct NewCell final : Stmt {
  NewCell(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  int i;
  ExprP e;
};

struct SetCell final : Stmt {
  SetCell(int i, ExprP e) : i(i), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  int i;
  ExprP e;
};

struct SetUpval final : Stmt {
  SetUpval(int i, ExprP e) : i(static_cast<std::size_t>(i)), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  std::size_t i;
  ExprP e;
};

struct SetField final : Stmt {
  SetField(ExprP o, std::string name, ExprP e) : obj(std::move(o)), key(name), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  ExprP obj;
  Value key;
  ExprP e;
};

struct SetIndex final : Stmt {
  SetIndex(ExprP o, ExprP k, ExprP e) : obj(std::move(o)), key(std::move(k)), e(std::move(e)) {}
  bool exec(Frame& f) const override;
  ExprP obj, key, e;
};

struct ExprStmt final : Stmt {
  explicit ExprStmt(ExprP e) : e(std::move(e)) {}
  bool exec(Frame& f) const override;
  ExprP e;
};

struct If final : Stmt {
  bool exec(Frame& f) const override;
  std::vector<ExprP> conds;
  std::vector<StmtP> blocks;
  StmtP otherwise;
};

struct Return final : Stmt {
  explicit Return(ExprP e) : e(std::move(e)) {}
  bool exec(Frame& f) const override;
  ExprP e;
};

// Where a loop variable lives.
struct Binding {
  enum Kind { None, Slot, NewCellEach } kind = None;
  int index = -1;
  void bind(Frame& f, Value v) const;
};

// for k, v in pairs(t): the entries present when the loop starts, in the
// table's fixed order, with their current values (removed ones skipped).
struct ForPairs final : Stmt {
  bool exec(Frame& f) const override;
  ExprP table;
  Binding kb, vb;
  StmtP body;
};

}  // namespace script::detail::interp
