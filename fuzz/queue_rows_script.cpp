// Feeds an arbitrary script to queue_rows, built with the sanitizers in the
// fuzz build and run as a child (its node pools and priority generator are
// process-wide, so in-process runs would share them), and compares its
// output and exit status with the plain model's. A finding: a difference
// from the model, exit 0 with anything on standard error, a non-zero status
// other than 1 or without exactly one line on standard error, a signal, a
// sanitizer report, more than 5 s or 300 MiB (the script's sizes are what
// it holds: a few thousand bytes), an escaping exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "queue_model.h"
#include "support/tool_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const fuzz::outcome o = fuzz::run_child(fuzz::built("queue_rows"), {}, script, 10);
  fuzz::expect_orderly("queue_rows", o);
  fuzz::expect_cheap("queue_rows", o);
  const tasks::queue_rows::queue_model_result model = tasks::queue_rows::run_queue_model(script);
  if (o.status != model.exit_code || o.out != model.out) {
    fuzz::finding("queue_rows", "differs from the plain model (exit " + std::to_string(model.exit_code) +
                                    ", output\n" + model.out.substr(0, 500) + ")", o);
  }
  return 0;
}
