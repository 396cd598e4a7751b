#pragma once
// A queue of value tuples whose ids stay valid while their entry is queued
// and are given out again once it leaves, most recently freed first. The
// ids present and the freed ones are always exactly 1..N, N the number of
// ids ever made. The toasts and the world map's node pool use it.

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/bound.hpp"
#include "core/host.hpp"

namespace app {

class BaseQueue final : public core::HostObject {
 public:
  using Values = std::vector<core::Value>;

  static core::Ref<BaseQueue> create() { return core::Ref<BaseQueue>(new BaseQueue()); }

  // Appends an entry holding values in order; gives its id.
  int PushBack(Values values);
  // The first entry's values, or nothing when empty.
  std::optional<Values> PopFront();
  // That entry's values wherever it stands, or nothing when no entry has it.
  std::optional<Values> PopById(int id);
  int Size() const { return static_cast<int>(_size); }
  // First to last. The function must not change the queue: a change from
  // inside it raises instead of walking freed entries.
  void ForEach(const std::function<void(const Values&)>& fn) const;

  // The freed ids waiting to be given out again, the next one last.
  const std::vector<int>& freedIds() const { return _oldIds; }

  // Data calls PushBack(...), PopFront(), PopById(id), Size(), ForEach(fn);
  // a popped entry comes back as the list of its values.
  std::string_view typeName() const override { return "BaseQueue"; }
  CORE_BOUND_MEMBERS(BaseQueue, HostObject)

  // The class as the "common" registry holds it: BaseQueue.create().
  static core::Value classModule();

 private:
  BaseQueue() = default;
  struct Entry {
    int id;
    Values param;
  };
  using List = std::list<Entry>;
  Values take(List::iterator it);
  void checkNotWalking() const;

  List _list;  // head first; the list links prev and next
  std::size_t _size = 0;
  std::unordered_map<int, List::iterator> _table;
  std::vector<int> _oldIds;  // top is back()
  mutable int walking_ = 0;
};

}  // namespace app
