/*
 * Counts per thread, so nested ThreadInit objects keep automation initialised until the last one
 * ends.
 */
#include "platform/automation/thread_init.h"

namespace automation {

namespace {
thread_local int initCount = 0;
}

ThreadInit::ThreadInit() {
  ++initCount;
}

ThreadInit::~ThreadInit() {
  --initCount;
}

bool threadInitialized() {
  return initCount > 0;
}

} // namespace automation
