// Running the planned jobs: each input read, converted and written, its
// messages printed as soon as it and every job before it have finished.
#pragma once

#include "codec.h"
#include "jobs.h"

#include <vector>

// Creates the batch folder if needed, runs the jobs on `threads` threads
// and returns the exit status.
int runJobs(const std::vector<Job> &jobs, const Options &options, const Codec &codec, int threads);
