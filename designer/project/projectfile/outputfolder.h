#ifndef OUTPUTFOLDER_H
#define OUTPUTFOLDER_H

#include <QtCore/QIODevice>
#include <QtCore/QString>

class QFile;

// A folder the designer writes the files it makes itself in (the project's
// "download", "compile" and "logo" folders, the "upload" folder of an
// upload directory, the project folder itself for the mark of a stale
// package), opened once by the project path rule every tool keeps
// (projectpath.h). No step of the folder's name, and no name written in
// it, is a link, wherever the link leads (outside the project, to another
// place inside it, to nothing): such a name is refused with the rule's
// reason, the same words the packing tools give. Files are then written,
// removed and renamed through the folder's descriptor, so that a link put
// in the folder's place afterwards is not followed.
//
// The user's own documents (screens, databases, the project file) are not
// written through this: a link there is followed, by design.
class OutputFolder
{
public:
    enum Flag {
        // The folder, and folders on the way to it, are made when missing.
        MakeFolder = 1,
        // The folder is (or lies in) "upload" or "logo", which no tool
        // reads or packs.
        NeverPacked = 2,
    };

    // `folder` is a name relative to `directory` (a project or upload
    // directory, whose own path may hold links); empty for `directory`
    // itself.
    OutputFolder(const QString &directory, const QString &folder, int flags = 0);
    ~OutputFolder();
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;

    // The folder is open: fd() is its descriptor (O_PATH), valid as long
    // as the object lives.
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Not open because nothing stands under the name (MakeFolder not
    // given): there is nothing in it to write over or remove.
    bool isMissing() const { return !isOpen() && m_refusal.isEmpty(); }
    // Why the folder is not open: the rule's reason, or (error() not 0) the
    // system's reason for a folder that could not be opened or made.
    QString refusal() const { return m_refusal; }
    int error() const { return m_error; }

    // The folder's path (with a name in it), as messages give it.
    QString path(const QString &name = QString()) const;

    // Empty when the file `name` may be written in the folder as far as
    // links go: no link stands under it. Otherwise the rule's reason (a
    // link of that name, wherever it leads). What else may stand there (a
    // folder, a FIFO) is the writer's to replace, or to fail on with the
    // system's reason.
    QString refusalOf(const QString &name) const;
    // Removes what stands under `name` in the folder (a link itself, never
    // what it leads to). True when nothing stands there now; false, with
    // errno set, when it could not be removed.
    bool remove(const QString &name) const;
    // Renames `from` to `to` in the folder, over what stands under `to`
    // (a file; a link as the link it is). True, or false with errno set.
    bool rename(const QString &from, const QString &to) const;

private:
    QString relative(const QString &name) const;

    QString m_directory;
    QString m_folder;
    int m_flags;
    struct pp_project *m_project = nullptr;
    int m_fd = -1;
    int m_error = 0;
    QString m_refusal;
};

// Opens the file `name` in the folder `folder` (a descriptor, O_PATH ones
// too) into `file` (not open) in `mode`, a reading mode, without following
// its name: a link there is not opened. False, with errno set, when it
// cannot be.
bool openInFolder(int folder, const QString &name, QFile &file, QIODevice::OpenMode mode);

#endif // OUTPUTFOLDER_H
