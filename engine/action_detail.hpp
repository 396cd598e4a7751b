#pragma once
// Small helpers shared by the sources of the action families; callers of
// actions have no use for them.

#include "core/object.hpp"

namespace engine::action_detail {

inline float clamp01(double t) { return static_cast<float>(t < 0 ? 0 : (t > 1 ? 1 : t)); }

template <class T>
core::Ref<T> own(T* p) {
  return core::Ref<T>(p);
}

}  // namespace engine::action_detail
