// Room for a fixed number of runs at once, shared by every task that is
// verified at the same time, so that the tasks' runs fill the cores
// together instead of one task after another: a run takes one slot, a run
// that must have the machine to itself takes all of them. A free slot goes
// to the waiting run of the highest priority, the first come among equals:
// the tasks with the longest runs go first, and the short ones fill the
// cores around their last runs. One that waits for all of them goes before
// every single run, so it cannot starve. `abandon` ends the waiting: every
// acquire from then on throws, so the other tasks stop soon after one of
// them failed.
//
// O(log w) per operation for w runs waiting, under one mutex. Tested through
// tests/runner_test.cpp and by the main job, which verifies every task at
// once.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

namespace runner {

class run_slots {
 public:
  explicit run_slots(int slots) : free_(slots), all_(slots) {}

  // Waits for one slot, or for every slot when `alone`.
  void acquire(bool alone, double priority) {
    std::unique_lock<std::mutex> lock(m_);
    const std::pair<double, long> me{-priority, next_ticket_++};
    if (alone) {
      ++alone_waiting_;
    } else {
      waiting_.insert(me);
    }
    changed_.wait(lock, [&] {
      if (abandoned_) return true;
      if (alone) return free_ == all_;
      return free_ > 0 && alone_waiting_ == 0 && *waiting_.begin() == me;
    });
    if (alone) {
      --alone_waiting_;
    } else {
      waiting_.erase(me);
    }
    if (abandoned_) throw std::runtime_error("abandoned after another task failed");
    free_ -= alone ? all_ : 1;
    // The next in line may take a slot still free.
    if (free_ > 0) changed_.notify_all();
  }
  void release(bool alone) {
    {
      std::lock_guard<std::mutex> lock(m_);
      free_ += alone ? all_ : 1;
    }
    changed_.notify_all();
  }
  void abandon() {
    {
      std::lock_guard<std::mutex> lock(m_);
      abandoned_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  int free_, all_, alone_waiting_ = 0;
  std::set<std::pair<double, long>> waiting_;  // (-priority, ticket) of single runs
  long next_ticket_ = 0;
  bool abandoned_ = false;
};

// Holds a slot (or all of them) for as long as it lives; nothing without slots.
class slot_guard {
 public:
  slot_guard(run_slots* slots, bool alone, double priority = 0) : slots_(slots), alone_(alone) {
    if (slots_ != nullptr) slots_->acquire(alone_, priority);
  }
  ~slot_guard() {
    if (slots_ != nullptr) slots_->release(alone_);
  }
  slot_guard(const slot_guard&) = delete;
  slot_guard& operator=(const slot_guard&) = delete;

 private:
  run_slots* slots_;
  bool alone_;
};

}  // namespace runner
