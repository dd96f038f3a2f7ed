// The one place that decides how an output file is written.
//
// A regular file (or a new one) is written to a temporary file beside it and
// renamed into place, so an existing file is only ever replaced by a complete
// one. The replacement keeps the file's permissions, and its owner and group
// as far as the process may change them; a set-user-ID or set-group-ID bit
// is dropped with the owner or group it was for. Other metadata (extended
// attributes, ACLs) is not carried over. A file with other hard links, or
// one whose folder allows no new file or rename, is instead overwritten in
// place once the whole text is ready. Symbolic links are followed, a
// dangling one to create the file it names. A name that is one of the
// process's descriptors (/dev/stdout, /dev/fd/N) is written through that
// descriptor as it is open; anything else that exists (a device, a FIFO) is
// opened and written in place, as cp and compilers do.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// An output written piece by piece, as writeOutput() writes it whole: a
// file being replaced is streamed into its temporary file, and only
// commit() puts it in place; every other kind of target (a descriptor, a
// device, a file overwritten in place) gets the collected bytes at
// commit(). Destroyed without commit(), it leaves the target untouched.
class OutputStream
{
public:
    explicit OutputStream(const QString &name);
    ~OutputStream();
    OutputStream(const OutputStream &) = delete;
    OutputStream &operator=(const OutputStream &) = delete;

    // After a failure, further writes do nothing; commit() says why.
    void write(const char *bytes, qsizetype size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    bool failed() const;
    // Starts over from an empty output.
    void rewind();

    // Closes a file being replaced once everything is written (the disk has
    // been handed its bytes already), so that a batch may hold many written
    // outputs and sync them together; commit() opens it again to sync it.
    void setAside();

    // Makes a file being replaced durable without putting it in place yet,
    // so that a batch's files are all synced before any is renamed (a
    // rename between two fsyncs would have the second write the folder
    // again). A failure is what commit() then reports.
    void sync();

    // Makes the output durable and puts it in place: empty on success, else
    // the reason, with the system's wording.
    QString commit();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Empty on success, else the reason, with the system's wording.
QString writeOutput(const QString &name, const QByteArray &bytes);

// Every signal whose default is to end the program removes the temporary
// files being written first; a broken pipe or the file-size limit is a write
// error, reported (see temporaries.h).
void removeTemporariesOnSignals();
