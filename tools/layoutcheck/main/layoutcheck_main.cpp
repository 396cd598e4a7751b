/*
 * Hands the command-line words to layoutcheck::run and exits with its status.
 */
#include <iostream>

#include "tools/layoutcheck/layoutcheck.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return layoutcheck::run(args, std::cout, std::cerr);
}
