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
    id = static_cast<int>(_size) + 1;
  }
  _list.push_back(Entry{id, std::move(values)});
  _table[id] = std::prev(_list.end());
  ++_size;
  return id;
}

BaseQueue::Values BaseQueue::take(List::iterator it) {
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
  struct Walk {
    int& n;
    explicit Walk(int& c) : n(c) { ++n; }
    ~Walk() { --n; }
  } walk(walking_);
  for (const Entry& e : _list) fn(e.param);
}

namespace {

core::Value asList(const std::optional<BaseQueue::Values>& values) {
  if (!values) return {};
  auto t = core::Table::make();
  t->reserveArray(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), (*values)[i]);
  return core::Value(t);
}

}  // namespace

core::Value BaseQueue::call(std::string_view method, core::Args args) {
  if (method == "PushBack") return core::Value(PushBack(Values(args.begin(), args.end())));
  if (method == "PopFront") return asList(PopFront());
  if (method == "PopById") {
    const core::Value& v = core::arg(args, 0);
    // Ids are whole numbers; anything else names no entry.
    const std::optional<int> id = core::wholeIn<int>(v, {-1'000'000'000, 1'000'000'000});
    return id ? asList(PopById(*id)) : core::Value();
  }
  if (method == "Size") return core::Value(Size());
  if (method == "ForEach") {
    const core::Value& fn = core::arg(args, 0);
    if (!fn.isCallable()) core::raise(std::string("BaseQueue:ForEach expects a function, got ") + fn.kindName());
    core::Ref<core::Callable> f(&fn.asCallable());
    ForEach([&](const Values& v) { f->call(core::Args(v.data(), v.size())); });
    return {};
  }
  return HostObject::call(method, args);
}

core::Value BaseQueue::classModule() {
  auto m = ServiceModule::create("BaseQueue");
  m->method("create", core::function([](core::Args) { return core::Value(BaseQueue::create()); }));
  return core::Value(m);
}

}  // namespace app
