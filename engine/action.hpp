#pragma once
// Every action, by family: the bases (Action, FiniteTimeAction, intervals and
// instants), the interval actions that change a node, the composites, the
// easing wrapper, the instant actions and the unbounded ones. Include this,
// or one family's header where only that family is used.

#include "engine/action_base.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/action_unbounded.hpp"
