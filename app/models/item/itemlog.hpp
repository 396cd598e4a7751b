#pragma once
// The item feature's log domain.

#include "core/log.hpp"

namespace item {

inline const core::LogDomain kLog("item");

}  // namespace item
