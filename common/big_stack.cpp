// Runs every program's main on a 256 MiB stack, whatever `ulimit -s` says.
//
// Programs link this file with `-Wl,--wrap=main` (see add_program in the top
// CMakeLists.txt): the C start-up code then calls __wrap_main below, which maps
// a fresh stack of kStackBytes (plus one guard page), switches the stack
// pointer to it, calls the program's own main there, switches back and returns
// main's status to the C library, which runs exit handlers and flushes the
// streams on the original stack. The process stays single-threaded, touches
// neither the streams nor the environment, and passes argc, argv and the exit
// status through unchanged. A main that calls exit() itself simply never comes
// back here.
//
// Time: one mmap per run. Memory: pages of the new stack are committed only
// as they are touched (MAP_NORESERVE), so a shallow run costs nothing extra.
// Under AddressSanitizer the switch is announced with the fiber interface, so
// stack bookkeeping and leak scanning follow the stack actually in use.
//
// Tested by tests/big_stack_test.cpp: a test-only program recurses a million
// levels of a few hundred bytes each under an 8 MiB stack limit.

#include <sys/mman.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#if !defined(__x86_64__)
#error "the stack switch below is written for x86-64"
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Instrumentation puts redzones around the locals of every frame, so the same
// recursion depth takes several times the bytes; the checked build gets room
// for it rather than failing where the real build does not.
constexpr std::size_t kStackBytes = 4 * 268435456ull;
#else
constexpr std::size_t kStackBytes = 268435456;  // 256 MiB
#endif
constexpr std::size_t kGuardBytes = 4096;  // PROT_NONE page below the stack

struct main_call {
  int argc = 0;
  char** argv = nullptr;
  char** envp = nullptr;
  int status = 0;
#if defined(__SANITIZE_ADDRESS__)
  const void* caller_stack_bottom = nullptr;
  std::size_t caller_stack_size = 0;
#endif
};

}  // namespace

extern "C" {

int __real_main(int argc, char** argv, char** envp);

// call_on_stack(fn, arg, top): calls fn(arg) with the stack pointer set to
// top (16-byte aligned, the highest address of the new stack) and returns on
// the caller's stack. rbp is callee-saved, so it carries the old stack pointer
// across the call.
void call_on_stack(void (*fn)(void*), void* arg, void* top);
asm(R"(
    .text
    .p2align 4
    .type call_on_stack, @function
call_on_stack:
    .cfi_startproc
    push %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    mov %rsp, %rbp
    .cfi_def_cfa_register %rbp
    mov %rdx, %rsp
    mov %rdi, %rax
    mov %rsi, %rdi
    call *%rax
    mov %rbp, %rsp
    pop %rbp
    .cfi_def_cfa %rsp, 8
    ret
    .cfi_endproc
    .size call_on_stack, .-call_on_stack
)");

static void run_main(void* arg) {
  auto* call = static_cast<main_call*>(arg);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(nullptr, &call->caller_stack_bottom,
                                  &call->caller_stack_size);
#endif
  call->status = __real_main(call->argc, call->argv, call->envp);
#if defined(__SANITIZE_ADDRESS__)
  // This stack is left for good: no fake-stack state to keep.
  __sanitizer_start_switch_fiber(nullptr, call->caller_stack_bottom,
                                 call->caller_stack_size);
#endif
}

int __wrap_main(int argc, char** argv, char** envp) {
  void* base = mmap(nullptr, kGuardBytes + kStackBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (base == MAP_FAILED || mprotect(base, kGuardBytes, PROT_NONE) != 0) {
    std::fputs("cannot map the 256 MiB program stack\n", stderr);
    return EXIT_FAILURE;
  }
  char* bottom = static_cast<char*>(base) + kGuardBytes;
  main_call call;
  call.argc = argc;
  call.argv = argv;
  call.envp = envp;
#if defined(__SANITIZE_ADDRESS__)
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, bottom, kStackBytes);
#endif
  call_on_stack(run_main, &call, bottom + kStackBytes);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
  return call.status;
}

}  // extern "C"
