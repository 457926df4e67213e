#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# the machine lacks: the compiler, CMake, GoogleTest, strace (two tests
# watch a program's writes with it), zlib (the runner deflates the judge
# packages' zips) and unzip (the package test opens them), clang with its
# sanitizer and libFuzzer runtimes for the fuzz targets (scripts/fuzz.sh),
# pdflatex and the Latin Modern fonts for the packages' PDF statements, and
# pdftotext, with which the tests read them back, and Chromium, in which a
# test opens the HTML report headless. Does nothing when all are present.
set -euo pipefail
missing=()
command -v g++ >/dev/null || missing+=(g++)
command -v cmake >/dev/null || missing+=(cmake)
[[ -f /usr/include/gtest/gtest.h ]] || missing+=(libgtest-dev)
command -v strace >/dev/null || missing+=(strace)
[[ -f /usr/include/zlib.h ]] || missing+=(zlib1g-dev)
command -v unzip >/dev/null || missing+=(unzip)
command -v clang++ >/dev/null || missing+=(clang)
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
  missing+=(libclang-rt-dev)
command -v pdflatex >/dev/null || missing+=(texlive-latex-base)
command -v kpsewhich >/dev/null && kpsewhich lmodern.sty >/dev/null || missing+=(lmodern)
command -v pdftotext >/dev/null || missing+=(poppler-utils)
command -v chromium >/dev/null || missing+=(chromium)
if ((${#missing[@]} > 0)); then
  echo "installing ${missing[*]}" >&2
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
