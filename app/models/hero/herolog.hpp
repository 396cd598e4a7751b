#pragma once
// The hero feature's log domain.

#include "core/log.hpp"

namespace hero {

inline const core::LogDomain kLog("hero");

}  // namespace hero
