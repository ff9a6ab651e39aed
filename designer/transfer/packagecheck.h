#ifndef PACKAGECHECK_H
#define PACKAGECHECK_H

#include "screencheck.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class DomUI;
class QThread;
class QTimer;

// The checks that Create Package runs before the packing tool: every
// screen against its widget classes (screencheck.h) and every name the
// project's files give against its databases (bindingcheck.h), each file
// read once for both checks, however many screens list it.
//
// The reading and the checking run off the window's thread: one thread
// reads the screens, another the databases and the other files of the
// project. Only what needs widgets runs on the GUI thread: learning the
// widget classes the screens hold (ScreenChecker::learnClass()), one class
// per turn of its event loop, so that the window keeps answering.
class PackageCheck : public QObject
{
    Q_OBJECT
public:
    // `systemFile` is the system's databases (installation::
    // systemDatabaseFile()); `maker` makes the fresh widgets of the classes.
    PackageCheck(const QString &projectDirectory, const QString &systemFile,
                 screencheck::ScreenChecker::WidgetMaker maker, QObject *parent = nullptr);
    // Cancels a check that still runs and waits for its threads, which end
    // soon after.
    ~PackageCheck() override;

    void start();
    // Ends a running check soon; finished() does not follow.
    void cancel();
    // Cancels the check and deletes this once its thread has ended, so that
    // the window never waits for it; no signal follows.
    void dispose();
    bool isRunning() const { return m_running; }
    QString projectDirectory() const { return m_projectDirectory; }

    // After finished(): the findings of each check, one line each, in the
    // order the check gives them. The files that the rule of what lies
    // inside the project refuses (projectpath.h: outside it, in a folder
    // never packed, through /proc, a link to nothing or in a loop), which a
    // package would not carry, are found by either check and listed apart,
    // screens first.
    QStringList screenFindings() const { return m_screenFindings; }
    QStringList bindingFindings() const { return m_bindingFindings; }
    QStringList pathFindings() const { return m_pathFindings; }

    // For tests: called on the checking thread after each screen file is
    // read (once per file, however many screens list it), with the flag a
    // cancel sets. Null for none.
    using ScreenReadHook = std::function<void(const std::atomic<bool> &cancelled)>;
    static void setScreenReadHook(ScreenReadHook hook);

signals:
    // How far the check is: `done` of `total` steps (the databases and
    // the other files read, each listed screen's file read, checked and its
    // bindings looked up, the findings gathered). Not emitted before the
    // screen list is read, so that `total` never changes; `done` never goes
    // back, and equals `total` only once the check is over.
    void progress(int done, int total);
    void finished();

private:
    void run();
    // Has the GUI thread learn what the checker does not know yet of the
    // document's classes, and waits for it.
    screencheck::ScreenClasses learnClassesOf(const DomUI &document, QHash<QString, QSet<QString>> *asked);
    void learnNextClass();
    void reportProgress();
    void step(int steps = 1) { m_done.fetch_add(steps, std::memory_order_relaxed); }

    QString m_projectDirectory;
    QString m_systemFile;
    std::unique_ptr<screencheck::ScreenChecker> m_checker;

    QThread *m_thread = nullptr;
    QTimer *m_progressTimer;
    bool m_running = false;
    bool m_threadDone = false;
    bool m_disposed = false;
    std::atomic<bool> m_cancelled { false };
    std::atomic<int> m_done { 0 };
    std::atomic<int> m_total { 0 };
    int m_shownDone = -1;
    int m_shownTotal = -1;

    // Handed from the reading thread to the GUI thread and back.
    QMutex m_lock;
    QWaitCondition m_classesLearnt;
    bool m_learnt = false;
    screencheck::ScreenClasses m_classes;
    QList<QString> m_classOrder;
    qsizetype m_nextClass = 0;
    // While the checking threads hand screens over: their lock and wake,
    // which a cancel wakes too.
    QMutex *m_handLock = nullptr;
    QWaitCondition *m_handWake = nullptr;

    QStringList m_screenFindings;
    QStringList m_bindingFindings;
    QStringList m_pathFindings;
};

#endif // PACKAGECHECK_H
