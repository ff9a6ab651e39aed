// wholefile.h - files written whole, on the Qt side.
//
// The content goes to a new file beside the final one. Only when every byte
// was taken, the buffers were flushed and the data reached the disk is the
// new file renamed over the final name. Any failure drops the new file:
// whatever stood under the final name stays byte for byte as it was, and
// the failure is reported with the system's reason ("No space left on
// device", "Permission denied", ...).
//
// Nothing else decides whether a save succeeded: a write that was only
// buffered, or a commit whose flush failed, is never taken for a saved file.
//
// A file named by its path follows a symbolic link under that name (the
// user's own documents). A file named in a folder already open (the files
// a program makes itself, in a folder the project path rule checked) is
// made and renamed in that folder, and nothing under its name is followed:
// what stands there, a link too, is replaced.
#ifndef WHOLEFILE_H
#define WHOLEFILE_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

class QSaveFile;
struct save_file;

class WholeFile
{
public:
    enum Mode { Binary, Text };
    enum Status {
        Written,    // the new content stands under the final name
        NotOpened,  // the new file could not be created
        NotWritten, // a write, the flush, the sync or the rename failed
    };

    explicit WholeFile(const QString &fileName, Mode mode = Binary);
    // The file `name` (no "/" in it) in the folder `folder`, a descriptor
    // of a folder (O_PATH ones too) of which the object takes a copy of
    // its own; `shownName` is the name fileName() gives, for messages.
    // Bytes may wait until the commit, which then tells why they could not
    // be written.
    WholeFile(int folder, const QString &name, const QString &shownName, Mode mode = Binary);
    ~WholeFile(); // drops the new file unless it was committed
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Creates the new file; false (with the reason) when it cannot be made.
    bool open();
    // Writes every byte or fails; after a failure every later write and the
    // commit fail too, keeping the first reason. The bytes go to the system
    // at once (no buffer in between): stream in blocks, not in bytes.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, syncs and renames the new file over the final name.
    bool commit();
    // Drops the new file; the final name is left alone.
    void cancel();

    Status status() const { return m_status; }
    QString fileName() const { return m_fileName; }
    // The system's text for the first failure; empty while none happened.
    QString errorString() const { return m_error; }

    // The whole file in one step: open, write, commit. `reason` gets the
    // system's text on failure.
    static Status write(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr,
                        Mode mode = Binary);
    // The same for the file `name` in the folder `folder`.
    static Status write(int folder, const QString &name, const QByteArray &bytes, QString *reason = nullptr,
                        Mode mode = Binary);
    // Writes the bytes of `source` as the whole file `target`.
    static Status copy(const QString &source, const QString &target, QString *reason = nullptr);

private:
    void fail(Status status, const QString &reason);
    // Opens, writes `bytes` and commits; the static writes' one body.
    Status writeWhole(const QByteArray &bytes, QString *reason);

    struct DropSaveFile {
        void operator()(save_file *file) const;
    };

    QString m_fileName;
    Mode m_mode;
    std::unique_ptr<QSaveFile> m_file;
    // The file in a folder: the folder (-1 when its copy could not be
    // made, m_folderError then why), the name in it and, while open, the
    // new file.
    bool m_inFolder = false;
    int m_folder = -1;
    int m_folderError = 0;
    QString m_name;
    std::unique_ptr<save_file, DropSaveFile> m_at;
    Status m_status = NotOpened;
    QString m_error;
};

#endif
