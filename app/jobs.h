// The conversions a command line asks for, checked against each other
// before anything is written.
#pragma once

#include "options.h"

#include <QString>

#include <vector>

struct Job {
    QString input;   // a path, or "-" for standard input
    QString output;  // a path, or empty for standard output
    QString refusal; // set when the job must not run; nothing is written for it
    QString name() const;
};

// One job per input; output names for a batch come only from the inputs'
// file names, so no input path can lead a write outside DIR. Name clashes
// are usage errors.
std::vector<Job> planJobs(const Options &options);

// Refuses every job whose output is one of the inputs (the same file, also
// through links, or the file on standard input).
void refuseOutputsThatAreInputs(std::vector<Job> &jobs);

// How many conversions may run at once: what was asked, at most the number
// of cores and what the open-file limit leaves room for.
int allowedJobs(int requested, std::size_t jobCount);
