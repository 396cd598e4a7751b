#include "app/views/city/collectreply.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

core::Ref<native::QelNetMsg> reply(std::vector<native::QelNetMsg::Field> fields) {
  auto m = native::QelNetMsg::create();
  m->WriteType(101);
  m->fields() = std::move(fields);
  return m;
}

TEST(CollectReply, CountsNeverReadPastTheFields) {
  using Pairs = std::vector<std::pair<int, double>>;
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    std::string error;
    Pairs city, field;
  } cases[] = {
      {"city and field", {std::string(), 1.0, 2.0, 120.0, 2.0, 3.0, 40.0, 5.0, 9.0}, "", {{2, 120}}, {{3, 40}, {5, 9}}},
      {"castle only", {std::string(), 1.0, 2.0, 120.0, 0.0}, "", {{2, 120}}, {}},
      {"empty", {std::string(), 0.0, 0.0}, "", {}, {}},
      {"no counts at all", {std::string()}, "", {}, {}},
      {"a count of five with one pair", {std::string(), 5.0, 2.0, 120.0}, "", {{2, 120}}, {}},
      {"a half pair is dropped", {std::string(), 1.0, 2.0}, "", {}, {}},
      {"an error text", {std::string("仓库已满")}, "仓库已满", {}, {}},
  };
  for (const Case& c : cases) {
    auto m = reply(c.fields);
    const city::CollectGains g = city::ReadCollectReply(*m);
    EXPECT_EQ(g.error, c.error) << c.what;
    EXPECT_EQ(g.city, c.city) << c.what;
    EXPECT_EQ(g.field, c.field) << c.what;
    EXPECT_EQ(g.refused, "") << c.what;
  }
}

TEST(CollectReply, ACurrencyTypeThatIsNotAWholeNumberRefusesTheReply) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<native::QelNetMsg::Field> fields;
    const char* found;
  } cases[] = {
      {"1e300 in the city", {std::string(), 1.0, 1e300, 120.0, 0.0}, "1e+300"},
      {"NaN in the city", {std::string(), 1.0, nan, 120.0, 0.0}, "nan"},
      {"-inf after a good pair", {std::string(), 2.0, 2.0, 120.0, -inf, 5.0, 0.0}, "-inf"},
      {"beyond int in the field", {std::string(), 1.0, 2.0, 120.0, 1.0, 2147483648.0, 40.0}, "2147483648"},
      {"a fraction in the field", {std::string(), 0.0, 1.0, 2.5, 40.0}, "2.5"},
  };
  for (const Case& c : cases) {
    auto m = reply(c.fields);
    const city::CollectGains g = city::ReadCollectReply(*m);
    EXPECT_EQ(g.refused, std::string("collect reply: currency type: expected a whole number from -2147483648 to "
                                     "2147483647, found ") +
                             c.found)
        << c.what;
    EXPECT_TRUE(g.city.empty()) << c.what;
    EXPECT_TRUE(g.field.empty()) << c.what;
  }
}

}  // namespace
