// Where an output name leads, before anything is written (POSIX only).
//
// A name that is one of this process's descriptors (/dev/stdout,
// /dev/stderr, /dev/fd/N, also where /dev lacks them, /proc/self/fd/N, or a
// link to one) is that descriptor: it is written through as it is open, at its offset or
// appending, as cat would, never replaced. Any other name has its symbolic
// links followed, also a dangling one, to the file that is to be written.
#pragma once

#include <QByteArray>

struct OutputTarget {
    int descriptor = -1; // this process's descriptor, or -1
    QByteArray path;     // else the name with every link followed
    int error = 0;       // errno when the links cannot be followed
};

OutputTarget resolveOutput(const QByteArray &name);
