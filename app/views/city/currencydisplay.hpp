#pragma once
// What the currency bar shows per currency: a shown balance that follows the
// stored one after a short delay, holds while a display lock is on and runs
// through the quarters of a fed-in reward. Only the shown figure is held;
// the stored balance is never touched.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace city {

class CurrencyDisplay {
 public:
  // Seconds a pending catch-up waits, gathering one reply's changes.
  static constexpr float kCatchUpDelay = 0.05f;

  struct Slot {
    int type = 0;
    double value = 0;
    std::optional<std::map<std::string, double>> lock{};  // tag -> expiry (whole server seconds)
    std::deque<double> toAdd{};
  };
  using Stored = std::function<double(int type)>;
  using Draw = std::function<void(const Slot&)>;

  void addSlot(int type, double stored);
  bool has(int type) const { return find(type) != nullptr; }
  const Slot* slot(int type) const { return find(type); }
  const std::vector<Slot>& slots() const { return slots_; }

  // Under tag until lockTime seconds after the current server second; a
  // held tag only ever moves later.
  void Lock(int type, const std::string& tag, double lockTime, double now);
  // q, q, q and value - 3q with q = floor(value / 4).
  void Add(int type, double value);
  void Unlock(int type, const std::string& tag);

  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // One frame: nothing until the delay has passed and no request waits.
  void step(float dt, bool requestWaiting, double now, int storageLv, const Stored& stored, const Draw& draw);

 private:
  Slot* find(int type);
  const Slot* find(int type) const;

  std::vector<Slot> slots_;
  bool dirty_ = false;
  float time_ = 0;
  std::optional<int> storageLv_;
};

}  // namespace city
