#pragma once
// Something that can be called with values: a compiled script function or a
// native function. Identity matters: listeners are removed by the very object.

#include <functional>
#include <utility>

#include "core/value.hpp"

namespace core {

class Callable : public Object {
 public:
  virtual Value call(Args args) = 0;
  Value operator()(Args args) { return call(args); }
  template <class... A>
  Value invoke(A&&... a) {
    const Value argv[] = {Value(std::forward<A>(a))..., Value()};
    return call(Args(argv, sizeof...(A)));
  }
};

class NativeFunction final : public Callable {
 public:
  using Fn = std::function<Value(Args)>;
  explicit NativeFunction(Fn fn) : fn_(std::move(fn)) {}
  Value call(Args args) override { return fn_(args); }

 private:
  Fn fn_;
};

inline Callable& Value::asCallable() const noexcept { return *static_cast<Callable*>(obj_); }

// A callable from a C++ function of (Args) returning Value, or returning void.
template <class F>
Ref<Callable> function(F&& f) {
  if constexpr (std::is_void_v<std::invoke_result_t<F, Args>>) {
    return make<NativeFunction>([g = std::forward<F>(f)](Args a) mutable -> Value {
      g(a);
      return Value();
    });
  } else {
    return make<NativeFunction>(std::forward<F>(f));
  }
}

// The argument at i, or nothing when fewer were given.
inline const Value& arg(Args args, std::size_t i) {
  static const Value nil;
  return i < args.size() ? args[i] : nil;
}

}  // namespace core
