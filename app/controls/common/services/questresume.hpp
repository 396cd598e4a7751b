#pragma once
// The quest's step the scene stack takes after entering a scene: the rest
// of a go-to list an earlier entry cut short. The quest manager gives it.

namespace app {

class QuestResume {
 public:
  static constexpr const char* kServiceName = "quest resume";
  virtual ~QuestResume() = default;

  // Runs the kept rest of a quest's go-to list, then drops it; else nothing.
  virtual void resumeGoTo() = 0;
};

}  // namespace app
