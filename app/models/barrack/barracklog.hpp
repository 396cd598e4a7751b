#pragma once
// The soldier academy's log domain.

#include "core/log.hpp"

namespace barrack {

inline const core::LogDomain kLog("barrack");

}  // namespace barrack
