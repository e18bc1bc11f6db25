// How a fuzz target reports a broken property: it names it and aborts, and
// libFuzzer keeps the input that did it.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void check(bool ok, const char* property) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}
