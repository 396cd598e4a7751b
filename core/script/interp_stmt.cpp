// Execution of the interpreter's statement nodes: what each statement does
// to a frame, and whether it ended the call with a return.

#include <string>
#include <vector>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/script/interp_stmt.hpp"
#include "core/table.hpp"

namespace script::detail::interp {
namespace {

// Shared by field and index assignment. The text in what describes the object, not the key: for an
// object known as local 'x' the raise ends in (local 'x').
void store(const Value& o, const Value& k, Value v, const std::string& what) {
  if (o.isTable()) {
    o.asTable().set(k, std::move(v));
    return;
  }
  if (o.isHost()) {
    if (!k.isText())
      core::raise(
          core::strprintf("attempt to index a userdata value%s with a %s key", describe(what).c_str(), k.kindName()));
    o.asHost().setMember(k.asText(), v);
    return;
  }
  raiseOn("index", o, what);
}

}  // namespace

bool Block::exec(Frame& f) const {
  // Stops at the first statement that returns and passes true up, so enclosing blocks and loops
  // stop too.
  for (const StmtP& s : stmts)
    if (s->exec(f)) return true;
  return false;
}

bool SetSlot::exec(Frame& f) const {
  if (e->numeric) {
    // A numeric node gives its double directly, without a call of eval().
    f.slots[i] = Value(e->num(f));
  } else {
    f.slots[i] = e->eval(f);
  }
  return false;
}

bool NewCell::exec(Frame& f) const {
  // Puts a new cell in place instead of writing into the old one, so closures that captured the
  // old cell keep its value.
  f.cells[i] = core::make<Cell>(e->eval(f));
  return false;
}

bool SetCell::exec(Frame& f) const {
  Value v = e->eval(f);
  // Writes through the existing cell, so closures that share it see the new value.
  f.cells[i]->v = std::move(v);
  return false;
}

bool SetUpval::exec(Frame& f) const {
  Value v = e->eval(f);
  f.closure->upvals[i]->v = std::move(v);
  return false;
}

bool SetField::exec(Frame& f) const {
  // Held as a Value of its own: a reference from ref() would end with the next evaluation, and e
  // is evaluated before the store.
  Value o = obj->eval(f);
  store(o, key, e->eval(f), obj->what);
  return false;
}

bool SetIndex::exec(Frame& f) const {
  Value o = obj->eval(f);
  Value k = key->eval(f);
  store(o, k, e->eval(f), obj->what);
  return false;
}

bool ExprStmt::exec(Frame& f) const {
  e->eval(f);
  return false;
}

bool If::exec(Frame& f) const {
  for (std::size_t i = 0; i < conds.size(); ++i)
    if (conds[i]->test(f)) return blocks[i]->exec(f);
  return otherwise ? otherwise->exec(f) : false;
}

bool Return::exec(Frame& f) const {
  f.ret = e->eval(f);
  return true;
}

void Binding::bind(Frame& f, Value v) const {
  if (kind == Slot) {
    f.slots[index] = std::move(v);
  } else if (kind == NewCellEach) {
    f.cells[index] = core::make<Cell>(std::move(v));
  }
}

bool ForPairs::exec(Frame& f) const {
  Value tv = table->eval(f);
  if (!tv.isTable()) core::raiseBadArgument(1, "for iterator", "table", tv.kindName());
  core::Ref<core::Table> t = tv.tableRef();
  // The keys are collected before the body first runs, so the body may add or remove entries
  // without disturbing the cursor. Added keys are not visited.
  std::vector<Value> keys;
  keys.reserve(t->size());
  std::size_t cursor = 0;
  Value k, v;
  while (t->next(cursor, k, v)) keys.push_back(k);
  for (const Value& key : keys) {
    Value cur = t->get(key);
    if (cur.isNil()) continue;
    kb.bind(f, key);
    vb.bind(f, std::move(cur));
    if (body->exec(f)) return true;
  }
  return false;
}

}  // namespace script::detail::interp
