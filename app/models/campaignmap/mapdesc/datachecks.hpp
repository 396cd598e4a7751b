#pragma once
// The checks the war map's JSON readers share: each fails at the node with
// what it expected and what it found.

#include <string>
#include <string_view>

#include "core/document.hpp"

namespace campaignmap::datachecks {

using core::DataNode;

inline const DataNode& object(const DataNode& n) {
  if (!n.isTable() || !n.isObject()) n.fail("expected an object, found " + std::string(n.kindText()));
  return n;
}
inline const DataNode& array(const DataNode& n) {
  if (!n.isTable() || !n.isArray()) n.fail("expected a list, found " + std::string(n.kindText()));
  return n;
}
inline void number(const DataNode& n) {
  if (!n.isNumber()) n.fail("expected a number, found " + std::string(n.kindText()));
}
inline void text(const DataNode& n) {
  if (!n.isText()) n.fail("expected a text, found " + std::string(n.kindText()));
}
inline void required(const DataNode& parent, std::string_view name) {
  if (!parent.has(name)) parent.fail("missing member \"" + std::string(name) + "\"");
}
template <class F>
void listOf(const DataNode& n, F each) {
  array(n).forEach([&](const core::Value&, const DataNode& e) { each(e); });
}

}  // namespace campaignmap::datachecks
