#pragma once
#include <cstdarg>
#include <string>

namespace core {

// Shortest form with at most 14 significant digits ("%.14g"): 3, 0.5, 1e+15.
std::string formatNumber(double n);
void appendNumber(std::string& out, double n);
// The same text written at out, which has room for kNumberRoom bytes; the
// end of the text.
inline constexpr int kNumberRoom = 32;
char* writeNumber(char* out, double n);

std::string strprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vstrprintf(const char* fmt, va_list args);

}  // namespace core
