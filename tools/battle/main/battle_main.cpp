// battle (FILE | --replay RECORD) [--seed N] [--config DIR] [--log OUT] [--no-log] [--compare SERVERLOG]
#include <iostream>

#include "core/log.hpp"
#include "tools/battle/battlerun.hpp"

int main(int argc, char** argv) {
  battle::Options options;
  const std::string problem = battle::parseArgs(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!problem.empty()) {
    std::cerr << problem << "\n";
    return 1;
  }
  // Diagnostics stay off the round lines; errors still reach stderr.
  core::setConsoleLogging(false);
  core::addLogSink([](core::LogLevel level, std::string_view line) {
    if (level == core::LogLevel::Error) std::cerr << line << "\n";
  });
  return battle::run(options, std::cout, std::cerr);
}
