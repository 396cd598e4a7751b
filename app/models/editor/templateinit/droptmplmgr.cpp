/*
 * Turns the rows of two drop tables into a tree of nodes and flattens what lies below a drop id
 * into a list of reward entries. build reads the group rows, then the item rows, and links
 * children only once every node exists; list looks the id up and lets walk collect the leaves.
 * Init keeps one list function that later calls share until Reset, while ownDropList builds a new
 * tree at each call. The functions handed out own their tree, so they go on working after a Reset.
 */
#include "app/models/editor/templateinit/droptmplmgr.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/controls/common/staticresets.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace editor::templateinit {
namespace {

// One row of a drop table, its numbers read by column name.
class Row {
 public:
  Row(const core::Table& row, const char* table, std::size_t index) : row_(row), table_(table), index_(index) {}
  double operator()(const char* name, bool required = true) const {
    const core::Value v = row_.get(name);
    if (v.isNumber()) return v.asNumber();
    // Only an absent optional column reads as 0; a present value that is not a number raises even
    // there.
    if (v.isNil() && !required) return 0;
    core::raise(core::strprintf("%s row %zu: %s is not a number", table_, index_, name));
  }

 private:
  const core::Table& row_;
  const char* table_;
  std::size_t index_;
};

// Each row of the folder's table, in list order.
template <class F>
void eachRow(const std::string& folder, const char* table, F&& fn) {
  const core::Value rows = readReturnedTableFile(joinPath(folder, table));
  std::size_t index = 0;
  for (const core::Value& r : listRecords(rows.asTable())) {
    ++index;
    fn(Row(recordTable(r, core::strprintf("%s row %zu", table, index)), table, index));
  }
}

std::string folderText(const core::Value& folder) {
  if (!folder.isText()) core::raise("the drop tables' folder is not given");
  return std::string(folder.asText());
}

}  // namespace

DropTree DropTree::build(const std::string& folder) {
  DropTree tree;
  double next = kCertain;
  auto add = [&](Node n) {
    tree.byId_[n.id] = tree.nodes_.size();
    tree.nodes_.push_back(n);
  };
  eachRow(folder, "dropgroup", [&](const Row& row) {
    Node n;
    n.grpId = row("dropid");
    n.subId = row("groupid");
    n.type = row("droptype");
    n.prob = row("probablity");
    n.amount = 1;
    // The first row of a drop id adds a root above that drop's rows. Its grpId stays 0, which
    // keeps it out of byGroup, so it is never linked as a child.
    if (!tree.byId_.count(n.grpId)) {
      Node root;
      root.id = n.grpId;
      root.subId = n.grpId;
      root.type = 1;
      root.amount = 1;
      root.prob = kCertain;
      add(root);
    }
    // Row ids count up from kCertain, the first being 100000001, so they stay apart from smaller
    // drop ids in byId_.
    n.id = ++next;
    add(n);
  });
  eachRow(folder, "dropitem", [&](const Row& row) {
    Node n;
    n.grpId = row("groupid");
    n.dropType = row("itemtype");
    n.param = row("tmplid");
    n.amount = row("amount");
    n.randAmt = row("randamount", false);
    n.prob = row("probablity", false);
    n.id = ++next;
    add(n);
  });
  // Equal keys keep their insertion order, which gives children in row order, group rows before
  // item rows.
  std::multimap<double, std::size_t> byGroup;
  for (std::size_t i = 0; i < tree.nodes_.size(); ++i)
    if (tree.nodes_[i].grpId != 0) byGroup.emplace(tree.nodes_[i].grpId, i);
  for (Node& n : tree.nodes_) {
    if (n.subId == 0) continue;
    auto [lo, hi] = byGroup.equal_range(n.subId);
    for (auto i = lo; i != hi; ++i) n.children.push_back(i->second);
    if (n.children.empty()) core::raise("can't find drop group " + core::formatNumber(n.subId));
  }
  return tree;
}

void DropTree::walk(std::size_t index, bool certain, bool check, Form form, std::vector<core::Value>& out,
                    int depth) const {
  const Node& n = nodes_[index];
  // A group that holds itself, directly or not, would never end.
  if (depth > kMaxDepth) core::raise("drop group " + core::formatNumber(n.grpId) + " holds itself");
  // Under a type 1 parent, a node stays certain only if its own prob is exactly kCertain.
  if (check) certain = certain && n.prob == kCertain;
  if (n.type == 1) {
    for (std::size_t c : n.children) walk(c, certain, true, form, out, depth + 1);
    return;
  }
  if (n.type == 2) {
    // Certainty passes only to a sole child, whose own prob is then not checked: one child with
    // prob 500 can still be const, while with two children neither is.
    for (std::size_t c : n.children) walk(c, certain && n.children.size() == 1, false, form, out, depth + 1);
    return;
  }
  auto entry = core::Table::make();
  entry->set("type", n.dropType);
  entry->set("param", n.param);
  entry->set("amount", n.amount);
  entry->set("const", certain && n.randAmt <= 0);
  if (form == Form::Shared) entry->set("randamount", n.randAmt);
  out.emplace_back(entry);
}

core::Value DropTree::list(const core::Value& dropId, Form form) const {
  if (!dropId.isNumber()) return {};
  auto it = byId_.find(dropId.asNumber());
  if (it == byId_.end()) return {};
  std::vector<core::Value> entries;
  walk(it->second, true, true, form, entries, 0);
  // Stable, so entries equal in all three fields but differing in const or randamount keep their
  // walk order.
  if (form == Form::Shared)
    std::stable_sort(entries.begin(), entries.end(), [](const core::Value& a, const core::Value& b) {
      const core::Table& x = a.asTable();
      const core::Table& y = b.asTable();
      for (const char* k : {"type", "param", "amount"}) {
        const double p = x.get(k).asNumber(), q = y.get(k).asNumber();
        if (p != q) return p < q;
      }
      return false;
    });
  auto out = core::Table::make();
  for (core::Value& e : entries) out->push(std::move(e));
  return core::Value(out);
}

namespace {

std::optional<DropListFn>& shared() {
  static std::optional<DropListFn> fn;
  return fn;
}

[[maybe_unused]] const bool kResetListed = app::addStaticReset("DropTmplMgr", &DropTmplMgr::Reset);

}  // namespace

DropListFn DropTmplMgr::Init(const core::Value& folder) {
  // Once built, folder is not even checked. A build that raises leaves nothing stored, so the next
  // call tries again.
  if (!shared()) {
    auto tree = std::make_shared<const DropTree>(DropTree::build(folderText(folder)));
    shared() = [tree](const core::Value& id) { return tree->list(id, DropTree::Form::Shared); };
  }
  return *shared();
}

void DropTmplMgr::Reset() { shared().reset(); }

DropListFn ownDropList(const core::Value& folder) {
  auto tree = std::make_shared<const DropTree>(DropTree::build(folderText(folder)));
  return [tree](const core::Value& id) { return tree->list(id, DropTree::Form::Own); };
}

}  // namespace editor::templateinit
