#include <iostream>

#include "app/controls/common/scripthosts.hpp"
#include "tools/tablecheck/tablecheck.hpp"

int main(int argc, char** argv) {
  app::registerScriptHosts();
  std::vector<std::string> args(argv + 1, argv + argc);
  return tablecheck::run(args, std::cout, std::cerr);
}
