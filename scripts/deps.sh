#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks: the compiler, CMake, GoogleTest, and strace (two tests
# watch a program's writes with it). Does nothing when all are present.
set -euo pipefail
missing=()
command -v g++ >/dev/null || missing+=(g++)
command -v cmake >/dev/null || missing+=(cmake)
[[ -f /usr/include/gtest/gtest.h ]] || missing+=(libgtest-dev)
command -v strace >/dev/null || missing+=(strace)
if ((${#missing[@]} > 0)); then
  echo "installing ${missing[*]}" >&2
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
