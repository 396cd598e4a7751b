#pragma once
// localserver's update side: the files of an update folder under
// "/update/" on the HTTP side, with byte ranges, and controls that make a
// file fail, break off, arrive wrong or slowly, so the client's updater can
// be seen to cope.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace httplib {
class Server;
}

namespace localserver {

class UpdateFiles {
 public:
  static constexpr const char* kPrefix = "/update/";

  struct Controls {
    std::map<std::string, int> fail;     // path: answer 503 this many times
    std::map<std::string, int> cut;      // path: stop half way this many times
    std::map<std::string, int> corrupt;  // path: send wrong bytes this many times
    std::size_t throttle = 0;            // bytes a second for every file; 0: full speed
  };

  explicit UpdateFiles(std::string folder) : UpdateFiles(std::move(folder), Controls()) {}
  UpdateFiles(std::string folder, Controls controls);
  void mount(httplib::Server& server);

  // A control line: "fail PATH N", "cut PATH N", "corrupt PATH N" or
  // "throttle BYTES"; the error text, or "".
  std::string control(const std::string& line);

 private:
  // Takes one use of a control for path; true when it applies.
  bool take(std::map<std::string, int>& counts, const std::string& path);

  std::string folder_;
  std::mutex mutex_;
  Controls controls_;
};

}  // namespace localserver
