#include <gtest/gtest.h>

#include "core/table.hpp"

TEST(Value, Smoke) { EXPECT_TRUE(core::Value().isNil()); }
