#include "app/models/combat/random.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// Floored remainder on doubles, as the draw and the constant pick use it.
double floorMod(double a, double n) { return a - std::floor(a / n) * n; }

}  // namespace

std::int32_t Random::NextSeed(std::int64_t seed) {
  const std::uint32_t num = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) * 0x16807u);
  const std::uint32_t swapped = (num << 16) | (num >> 16);
  return static_cast<std::int32_t>(swapped);
}

std::int32_t Random::seedFrom(double seed) {
  const std::int64_t whole = core::wholeOr<std::int64_t>(std::trunc(seed), 0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

double Random::RandomNum(double n) {
  if (!(n > 0)) return 0;
  const std::int32_t last = m_nLastSeed;
  m_nLastSeed = NextSeed(last);
  const std::uint32_t band = static_cast<std::uint32_t>(m_nLastSeed) & 0x7fffffffu;
  const double result = floorMod(static_cast<double>(band), n);
  if (m_logFunc ? !m_logFunc->gathering() : !infoLogged()) return result;
  // n and result in the default number text (%.14g), formatted on the stack.
  char nText[32], resultText[32], line[160];
  std::snprintf(nText, sizeof nText, "%.14g", n);
  std::snprintf(resultText, sizeof resultText, "%.14g", result);
  const int length =
      std::snprintf(line, sizeof line, "random number last seed: 0x%x this seed: 0x%x band:0x%x num:%s result:%s",
                    static_cast<std::uint32_t>(last) & 0x7fffffffu, band, band, nText, resultText);
  const std::string_view text(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
  if (m_logFunc)
    m_logFunc->writeText(LogSite::RandomNum, text);
  else
    printInfo("%.*s", static_cast<int>(text.size()), text.data());
  return result;
}

double Random::RandomConstSeed(double n, double seed) {
  if (!(n > 0)) return 0;
  return floorMod(seed > 0 ? seed : -seed, n);
}

}  // namespace combat
