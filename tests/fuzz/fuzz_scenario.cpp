// fuzz-libs: localserver
// Scenario files: any text. Reading must refuse bad files with an error,
// never crash or hang; a file that loads then answers a few fixed requests
// and runs its timed rules, where a rule that cannot be carried out raises
// an error and changes nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "native/msgtag.hpp"
#include "tools/localserver/scenario.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using localserver::ScenarioError;
  localserver::Scenario scenario;
  try {
    scenario = localserver::Scenario::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ScenarioError&) {
    return 0;
  }
  auto world = scenario.start();
  const int numbers[] = {native::MSG_TAG::MsgTpChannelLogin, native::MSG_TAG::Home_BuildingUpgrade,
                         native::MSG_TAG::Shop_Buy, 601};
  std::vector<std::string> errors;
  for (std::int64_t now : {0, 1000, 100000}) {
    for (int n : numbers) {
      auto request = native::QelNetMsg::create();
      request->WriteType(n);
      request->WriteNumber(25857);
      request->WriteString("item");
      request->WriteLLong(-3);
      try {
        scenario.answer(*request, world, {now, 1});
      } catch (const ScenarioError&) {
      }
    }
    scenario.tick(world, {now, 1}, errors);
  }
  return 0;
}
