#pragma once
// Drop lists from the converted drop tables "dropgroup" and "dropitem": the
// tree of drop nodes and its flattening into every reward a drop can give.
//
// DropTmplMgr::Init builds the shared tree once per run of the program and
// hands out its list function; later calls return that function whatever
// folder they name. DropTree::build makes a tree of one's own.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace editor::templateinit {

constexpr double kCertain = 100000000;

// A drop id to its list of entries {type, param, amount, const[, randamount]},
// or nothing when no node has the id.
using DropListFn = std::function<core::Value(const core::Value& dropId)>;

class DropTree {
 public:
  struct Node {
    double id = 0, grpId = 0, subId = 0, type = 0;
    double dropType = 0, param = 0, amount = 0, randAmt = 0, prob = 0;
    std::vector<std::size_t> children;  // in row order
  };
  // Reads folder's "dropgroup" and "dropitem"; raises on a table that does
  // not read and on "can't find drop group <id>".
  static DropTree build(const std::string& folder);

  // The shared form sorts by (type, param, amount), ties in walk order, and
  // writes randamount; the own form does neither.
  enum class Form { Shared, Own };
  core::Value list(const core::Value& dropId, Form form) const;

  const std::vector<Node>& nodes() const { return nodes_; }

 private:
  static constexpr int kMaxDepth = 64;
  void walk(std::size_t node, bool certain, bool check, Form form, std::vector<core::Value>& out, int depth) const;
  std::vector<Node> nodes_;
  std::map<double, std::size_t> byId_;
};

class DropTmplMgr {
 public:
  // The shared list function, built from folder at the first call.
  static DropListFn Init(const core::Value& folder);
  static void Reset();
};

// A tree of one's own, built at every call (the transforms that must see the
// drop tables as they are now).
DropListFn ownDropList(const core::Value& folder);

}  // namespace editor::templateinit
