#pragma once
// Raw methods for a MemberTable whose members data has always called
// loosely: arguments beyond what the member reads are ignored, not refused.
//
//   t.method("onUpdate", core::ignoringArgs<&UIBag::onUpdate>)
//    .method("Update", core::withFirstArg<&UIHeroSacrifice::Update>)

#include <type_traits>

#include "core/host.hpp"

namespace core {

// A member without parameters; whatever data passes is ignored.
template <auto F, class T>
Value ignoringArgs(T& self, Args) {
  if constexpr (std::is_void_v<decltype((self.*F)())>) {
    (self.*F)();
    return Value();
  } else {
    return toValue((self.*F)());
  }
}

// A member of one value parameter: the first argument (nil when none); the
// rest are ignored.
template <auto F, class T>
Value withFirstArg(T& self, Args a) {
  if constexpr (std::is_void_v<decltype((self.*F)(arg(a, 0)))>) {
    (self.*F)(arg(a, 0));
    return Value();
  } else {
    return toValue((self.*F)(arg(a, 0)));
  }
}

}  // namespace core
