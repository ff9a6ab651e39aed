#ifndef STALEPACKAGE_H
#define STALEPACKAGE_H

#include <QtCore/QString>

// A download package that is not the project as it stands: a Create
// Package failed and could not set the package of an earlier packing aside
// (its "download" folder does not let it be renamed or removed, or leads
// outside the project). Download must not send it, from any dialog, in
// this run of the designer or a later one, until a Create Package succeeds.
//
// Where the mark lives: in the project's directory, in the file
// "zqupdate.stale" beside the project file.
//  - Not in "download": that folder is exactly what may not be writable
//    then, or it leads outside the project.
//  - Not in the project file: the designer writes "zqrun.xml" whole from
//    its own settings at every save (a mark there would be lost, or would
//    save settings the user has not saved), and the packing tool packs it,
//    so a mark there would reach the panel with the next package.
//  - The packing tool leaves "zqupdate.stale" out of the archive: the mark
//    never reaches a panel.
//  - It is never written through a link of its name, wherever the link
//    leads: writing it is then refused with the reason every tool of the
//    project gives (a link there is removed itself once no mark is left).
// The mark names the package by its size and SHA-256 digest, so it refuses
// only that exact file: a package made anew, or put there by other means,
// is never taken for it, even where the mark could not be removed. A
// package that cannot be read when it is marked is named by its place
// alone, and every package there is refused until a Create Package
// succeeds.
//
// The designer also keeps every mark in memory for the rest of its run, so
// that a mark that cannot be written still refuses the package from every
// later dialog; the caller then tells the user so.

// The mark's file in the project's directory.
QString stalePackageMarkPath(const QString &directory);

// Marks `package` (a path) as the stale package of the project in
// `directory`. True when the mark was written; false, with the system's
// reason in *error, when only this run of the designer keeps it.
bool markStalePackage(const QString &directory, const QString &package, QString *error = nullptr);

// True when `package` is the one marked for the project in `directory`,
// in this run or by the mark file (a mark file that cannot be read refuses
// every package); false when nothing stands at `package`.
bool isStalePackage(const QString &directory, const QString &package);

// Drops the mark of the project in `directory` (a package was made). False,
// with the system's reason in *error, when the mark file stays.
bool clearStalePackage(const QString &directory, QString *error = nullptr);

// The panel library of the project's user functions, "libhmiuserfun.so" in
// the project's directory, that the Compile builds and Create Package packs.
QString userFunctionLibraryPath(const QString &directory);

// A user-function library older than a Compile that did not succeed: the
// library of an earlier build, which the failed one left in place. Create
// Package must not pack it, from any dialog, in this run of the designer or
// a later one, until a Compile succeeds. The mark is kept as the package's
// is: in the same file "zqupdate.stale" (which the packing tool leaves out
// of the archive), beside the package's mark when there is one, naming the
// library by its size and SHA-256 digest (a library that could not be read,
// or none, by its place alone), and in memory for the rest of the run. A
// mark file that cannot be read refuses the library too.

// Marks the library `library` (a path) of the project in `directory`. True
// when the mark was written; false, with the system's reason in *error,
// when only this run of the designer keeps it.
bool markStaleLibrary(const QString &directory, const QString &library, QString *error = nullptr);

// True when `library` is the one marked for the project in `directory`, in
// this run or by the mark file; false when nothing stands at `library`.
bool isStaleLibrary(const QString &directory, const QString &library);

// Drops the library's mark of the project in `directory` (a Compile
// succeeded); the package's mark stays. False, with the system's reason in
// *error, when the mark stays in the file.
bool clearStaleLibrary(const QString &directory, QString *error = nullptr);

#endif // STALEPACKAGE_H
