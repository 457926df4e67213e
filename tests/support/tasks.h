// The task folders that suites looping over tasks take: the problem set's
// (tasks/) and the fixture tasks exactly as `runner --new` writes them
// (tests/fixture_task/tasks/), so that a template that fails a suite fails
// it in CI. Each is a folder with a task.txt, in name order within its
// folder, the problem set's first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

std::vector<std::filesystem::path> every_task_folder();

// The text of a manifest's test: `command`'s output (a generator of the
// build's bin folder, which must succeed), or the bytes of `file`, a
// hand-made test's file, when it is not empty (runner::test_line's fields).
std::string test_text(const std::vector<std::string>& command, const std::filesystem::path& file);
