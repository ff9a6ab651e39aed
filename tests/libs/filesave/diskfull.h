// diskfull.h - a disk that fills up, for the tests of file writers.
//
// Linked into a test program, this replaces the system's write, writev,
// pwrite, fsync, fdatasync, rename, renameat, link, linkat, unlink,
// unlinkat, mkdir, mkdirat and opens (open, open64, openat, openat64) for the whole process (the
// toolkit's file writes included). Unarmed, every
// call goes through unchanged. Armed on a folder, writes to files below it
// share a budget of bytes: the write that crosses it is taken short, as a
// full disk takes it, and every later one fails with ENOSPC. A sync
// failure, the failure of a rename onto one name or of the removal of one
// file, a file system without second names (hard links) and a read-only
// file system can be armed on their own. Files outside the folder (the test's log, sockets, pipes)
// are never touched.
#ifndef DISKFULL_H
#define DISKFULL_H

#include <QtCore/QString>

namespace diskfull {

// Files below `folder` take `budget` more bytes; a negative budget means
// no limit.
void arm(const QString &folder, qint64 budget);
// fsync and fdatasync of files below `folder` fail with `error` (the data
// themselves are taken).
void armSync(const QString &folder, int error);
// The rename onto `path` that follows `passes` others onto it fails with
// `error` (nothing is renamed); the renames before and after it, and every
// other rename, go through. The name is compared as given and with its
// folder's real path (a rename in a folder given by a descriptor is seen by
// the latter). Each call adds a rule: several renames, onto one name or
// several, can fail in one run.
void armRename(const QString &path, int error, int passes = 0);
// Every link (a second name for a file) made below `folder` fails with
// `error`, as on a file system that has no second names (EPERM).
void armLink(const QString &folder, int error);
// Removing the file `path` (unlink, exactly as given, or unlinkat in a
// folder given by a descriptor, seen by the folder's real path) fails with
// `error`, as in a folder that is not writable; every other removal goes
// through. A `path` that ends in "*" stands for every name that begins
// with the rest.
void armRemove(const QString &path, int error);
// The folder lies on a read-only file system: every open below it that
// would write (a new file, the toolkit's unnamed ones in the folder
// included, or an existing one opened for writing) and every folder made
// below it fails with EROFS, as the system refuses it there, whoever runs
// the test. Reading goes through.
void armReadOnly(const QString &folder);
void disarm();

// Bytes taken by files below the folder since it was armed.
qint64 taken();
// Writes, renames and links refused or cut since it was armed.
int refusals();

// Arms for the life of the object.
class Scope
{
public:
    Scope(const QString &folder, qint64 budget) { arm(folder, budget); }
    ~Scope() { disarm(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace diskfull

#endif
