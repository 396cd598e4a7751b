/*
 * Keeps order in a linked list and finds entries through a map from id to list position, so one
 * can leave the middle without a search. Both ways out share one helper that keeps list, map,
 * count and freed ids in step.
 */
#include "app/views/base/container/basequeue.hpp"

#include <cmath>
#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app {

void BaseQueue::checkNotWalking() const {
  if (walking_ > 0) core::raise("BaseQueue: changed inside ForEach");
}

int BaseQueue::PushBack(Values values) {
  checkNotWalking();
  int id;
  if (!_oldIds.empty()) {
    id = _oldIds.back();
    _oldIds.pop_back();
  } else {
    // With no freed id waiting, ids 1.._size are all in use: three entries queued make the next id
    // 4.
    id = static_cast<int>(_size) + 1;
  }
  _list.push_back(Entry{id, std::move(values)});
  _table[id] = std::prev(_list.end());
  ++_size;
  return id;
}

BaseQueue::Values BaseQueue::take(List::iterator it) {
  // Values and id are taken out first, since the erase destroys the entry.
  Values out = std::move(it->param);
  const int id = it->id;
  _table.erase(id);
  _list.erase(it);
  --_size;
  _oldIds.push_back(id);
  return out;
}

std::optional<BaseQueue::Values> BaseQueue::PopFront() {
  checkNotWalking();
  if (_list.empty()) return std::nullopt;
  return take(_list.begin());
}

std::optional<BaseQueue::Values> BaseQueue::PopById(int id) {
  checkNotWalking();
  auto it = _table.find(id);
  if (it == _table.end()) return std::nullopt;
  return take(it->second);
}

void BaseQueue::ForEach(const std::function<void(const Values&)>& fn) const {
  if (!fn) return;
  // The destructor lowers the count even when fn throws, and a count lets walks nest.
  struct Walk {
    int& n;
    explicit Walk(int& c) : n(c) { ++n; }
    ~Walk() { --n; }
  } walk(walking_);
  for (const Entry& e : _list) fn(e.param);
}

core::Value BaseQueue::classModule() {
  auto m = ServiceModule::create("BaseQueue");
  m->method("create", core::function([](core::Args) { return core::Value(BaseQueue::create()); }));
  return core::Value(m);
}

}  // namespace app
