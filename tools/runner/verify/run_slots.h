// Room for a fixed number of runs at once, shared by every task that is
// verified at the same time, so that the tasks' runs fill the cores
// together instead of one task after another: a run takes one slot, a run
// that must have the machine to itself takes all of them. A free slot goes
// to the waiting run of the highest priority, the first come among equals
// (slot_priority): what other runs wait for goes first, so that every
// task reaches its time-outs early, and their long runs, one after another
// in judge order, overlap the other tasks' runs instead of ending the
// whole verification on one core. One that waits for all of them goes when no
// single run holds or waits for a slot: were the single runs to wait for
// it, a core would stay idle while the last long run before it ends. The
// single runs all end, so it cannot starve. `abandon` ends the waiting: every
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

// Making a test comes before every run of it; a time-out's runs are the
// longest chain of a task, so they come before the other runs; of those,
// the tasks with the longest limits go first, as their runs are the longest.
namespace slot_priority {
constexpr double time_out = 100, test = 200;  // a task's other runs: its time limit
}

class run_slots {
 public:
  explicit run_slots(int slots) : free_(slots), all_(slots) {}

  // Waits for one slot, or for every slot when `alone`.
  void acquire(bool alone, double priority) {
    std::unique_lock<std::mutex> lock(m_);
    const std::pair<double, long> me{-priority, next_ticket_++};
    if (!alone) waiting_.insert(me);
    changed_.wait(lock, [&] {
      if (abandoned_) return true;
      if (alone) return free_ == all_ && waiting_.empty();
      return free_ > 0 && *waiting_.begin() == me;
    });
    if (!alone) waiting_.erase(me);
    if (abandoned_) throw std::runtime_error("abandoned after another task failed");
    free_ -= alone ? all_ : 1;
    // The next in line may take a slot still free, or find none waiting.
    changed_.notify_all();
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
  int free_, all_;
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
