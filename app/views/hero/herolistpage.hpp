#pragma once
// The heroes page's opening state, set by another screen before it enters
// the hero list ("hero.uiherolist"): the page takes it as its first state
// and clears it (nothing: normal).

#include <optional>

namespace heroview {

struct UIHeroListPageHero {
  static constexpr int NORMAL = 1;
  static constexpr int DISMISS = 2;
  static inline std::optional<int> initStatus;
};

}  // namespace heroview
