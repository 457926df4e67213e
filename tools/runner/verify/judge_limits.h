// What the main job checks of the time limits that judges apply, on its own
// runs. A judge that reads the limit (.timelimit, 2025-09's time_limit)
// uses the manifest's; one that derives it lands on it too when the
// recorded window holds (time_window.h). Every submission must land in its
// folder under the manifest's limit, and every time-out must run past the
// margin that judges hold it to.
//
// A submission's verdict under a limit is that of the first test, samples
// first, where it fails: a run over the limit (or one the manifest skips)
// is a time-out there, however it ended.
//
// The main job's runs share the machine and our own build is not the
// judges', so its times only warn when one strays past its recorded figure
// by more than the room and more than the load explains; the window's
// check reads the record alone.
//
// Linear in the number of runs. Tested by tests/runner_test.cpp and by the
// main job, which fails on any submission outside its folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "task/manifest.h"
#include "verify/judges.h"
#include "verify/outcome.h"

namespace runner {

// The folder (accepted, wrong_answer, ...) that program `p` earns under a
// CPU limit of `seconds`, from the runs made.
std::string folder_under(const task_manifest& task, const task_outcome& outcome, std::size_t p,
                         double seconds);

// One paragraph per submission outside its folder under the manifest's
// limit, per time-out whose last margin run did not pass the margin, and
// per fault of the recorded window (window_failures). A submission with a
// failed check is left to that failure. Of a partial run (outcome.h:
// run_choice) only the programs chosen, and only on the whole test set;
// the margin not after a quick run; the window not at all.
std::vector<std::string> limit_failures(const task_manifest& task, const task_outcome& outcome);

// One line per submission that bounds the limit from below and took so long
// here, on its figure's test, that the limit would lose its room above it:
// its time, divided by what this run's load did to every figure of the
// task alike (the median ratio of this run's times to the figures), times
// ac_to_time_limit and `room`, over the limit. A program that changed since
// the record warns; a busy machine alone does not. Only the runs chosen
// count.
std::vector<std::string> limit_warnings(const task_manifest& task, const task_outcome& outcome);

}  // namespace runner
