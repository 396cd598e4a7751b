/*
 * Hands the command-line words to datacheck::run and exits with its status.
 */
#include <iostream>

#include "tools/datacheck/datacheck.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return datacheck::run(args, std::cout, std::cerr);
}
