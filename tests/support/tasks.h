// The task folders that suites looping over tasks take: the problem set's
// (tasks/) and the fixture tasks exactly as `runner --new` writes them
// (tests/fixture_task/tasks/), so that a template that fails a suite fails
// it in CI. Each is a folder with a task.txt, in name order within its
// folder, the problem set's first.
#pragma once

#include <filesystem>
#include <vector>

std::vector<std::filesystem::path> every_task_folder();
