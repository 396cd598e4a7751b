/*
 * Passes the arguments, without the program name, to tablecheck::run.
 */
#include <iostream>

#include "tools/tablecheck/tablecheck.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tablecheck::run(args, std::cout, std::cerr);
}
