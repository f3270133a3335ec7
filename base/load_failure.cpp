// load_failure.cpp: the engine-wide reason of the last failed load.
#include <handheld/base/load_failure.h>

namespace handheld {

namespace {

const char* last_reason = "";

}  // namespace

const char* load_failure_reason() { return last_reason; }

void load_failure_set(const char* reason) { last_reason = reason != nullptr ? reason : ""; }

void load_failure_clear() { last_reason = ""; }

}  // namespace handheld
