#include "app/controls/common/poplist.hpp"

#include <utility>

#include "core/log.hpp"

namespace app {
namespace {
bool validType(int type) { return type >= 1 && type < PopList::END; }
}  // namespace

PopList& PopList::Init() {
  m_tList.clear();
  core::printInfo("PopList Init");
  return *this;
}

void PopList::Push(int type, core::Value cell) {
  core::printInfo("PopList:Push");
  // An empty cell would read back as "no cell" and hide the ones after it.
  if (!validType(type) || cell.isNil()) return;
  m_tList[type].push_back(std::move(cell));
}

core::Value PopList::Pop(int type) {
  if (!validType(type)) return {};
  auto it = m_tList.find(type);
  if (it == m_tList.end() || it->second.empty()) return {};
  core::Value cell = std::move(it->second.front());
  it->second.pop_front();
  return cell;
}

}  // namespace app
