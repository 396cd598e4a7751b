/*
 * Keeps the balances the currency bar shows, which may lag behind the stored ones. Lock, Add and
 * markDirty raise a dirty flag, and step then works per frame until no currency has a queued
 * reward or a lock left.
 */
#include "app/views/city/currencydisplay.hpp"

#include <cmath>

#include "core/log.hpp"
#include "core/whole.hpp"

namespace city {

CurrencyDisplay::Slot* CurrencyDisplay::find(int type) {
  for (Slot& s : slots_)
    if (s.type == type) return &s;
  return nullptr;
}

const CurrencyDisplay::Slot* CurrencyDisplay::find(int type) const {
  for (const Slot& s : slots_)
    if (s.type == type) return &s;
  return nullptr;
}

void CurrencyDisplay::addSlot(int type, double stored) {
  if (Slot* s = find(type)) {
    s->value = stored;
    return;
  }
  slots_.push_back({.type = type, .value = stored});
}

void CurrencyDisplay::Lock(int type, const std::string& tag, double lockTime, double now) {
  Slot* s = find(type);
  if (!s) return;
  core::printInfo("LockCurrency type:%d", type);
  const double expiry = std::floor(now) + lockTime;
  if (!s->lock) s->lock.emplace();
  auto [it, fresh] = s->lock->try_emplace(tag, expiry);
  // Locking again under a held tag can extend the expiry but not shorten it. The flag needs no
  // raising: a held lock keeps step from clearing it.
  if (!fresh) {
    if (expiry > it->second) it->second = expiry;
    return;
  }
  dirty_ = true;
}

void CurrencyDisplay::Add(int type, double value) {
  Slot* s = find(type);
  if (!s) return;
  core::printInfo("AddCurrency type:%d value:%d", type, core::clampWhole(value, 0));
  // The last piece takes the rounding rest: 10 gives 2, 2, 2, 4 and 3 gives 0, 0, 0, 3.
  const double q = std::floor(value / 4);
  s->toAdd.insert(s->toAdd.end(), {q, q, q, value - 3 * q});
  dirty_ = true;
}

void CurrencyDisplay::Unlock(int type, const std::string& tag) {
  Slot* s = find(type);
  if (!s || !s->lock) return;
  core::printInfo("UnlockCurrency type:%d", type);
  s->lock->erase(tag);
  if (s->lock->empty()) s->lock.reset();
}

void CurrencyDisplay::step(float dt, bool requestWaiting, double now, int storageLv, const Stored& stored,
                           const Draw& draw) {
  if (!dirty_) return;
  time_ += dt;
  if (time_ <= kCatchUpDelay || requestWaiting) return;
  const double second = std::floor(now);
  bool allDone = true;
  for (Slot& s : slots_) {
    // One piece per frame, taken before the lock is looked at, so a reward runs through even while
    // the currency is held.
    if (!s.toAdd.empty()) {
      s.value += s.toAdd.front();
      s.toAdd.pop_front();
      draw(s);
      allDone = false;
      continue;
    }
    if (s.lock) {
      if (s.lock->empty()) {
        s.lock.reset();
        allDone = false;
        continue;
      }
      for (auto it = s.lock->begin(); it != s.lock->end(); ++it) {
        if (it->second < second) {
          core::printInfo("currency %d tag %s lock long time, reset", s.type, it->first.c_str());
          s.lock->erase(it);
          // Erasing ends the iterator's validity, so the loop stops here; another expired tag goes
          // next frame.
          break;
        }
      }
      allDone = false;
      continue;
    }
    const double v = stored(s.type);
    // A changed storage level redraws even an unchanged balance.
    if (v != s.value || !storageLv_ || *storageLv_ != storageLv) {
      s.value = v;
      draw(s);
      core::printInfo("update currency %d reset to %.0f", s.type, v);
    }
  }
  if (!allDone) return;
  storageLv_ = storageLv;
  dirty_ = false;
  time_ = 0;
}

}  // namespace city
