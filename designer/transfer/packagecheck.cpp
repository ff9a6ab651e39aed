#include "packagecheck.h"

#include "bindingcheck.h"
#include "domui.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>
#include <deque>

namespace {

// How often the dialog hears how far the check is.
const int ProgressInterval = 50;

// Steps besides the screens: the databases and the other files, and the
// findings gathered at the end.
const int OtherSteps = 2;
const int FinalSteps = 1;
// Steps of each screen the project lists: its file read, checked against
// its classes and its bindings looked up. A screen whose file an earlier
// one lists has its steps counted once that file's are done.
const int StepsPerScreen = 3;

PackageCheck::ScreenReadHook &screenReadHook()
{
    static PackageCheck::ScreenReadHook hook;
    return hook;
}

} // namespace

void PackageCheck::setScreenReadHook(ScreenReadHook hook)
{
    screenReadHook() = std::move(hook);
}

PackageCheck::PackageCheck(const QString &projectDirectory, const QString &systemFile,
                           screencheck::ScreenChecker::WidgetMaker maker, QObject *parent)
    : QObject(parent),
      m_projectDirectory(projectDirectory),
      m_systemFile(systemFile),
      m_checker(std::make_unique<screencheck::ScreenChecker>(std::move(maker))),
      m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(ProgressInterval);
    connect(m_progressTimer, &QTimer::timeout, this, &PackageCheck::reportProgress);
}

PackageCheck::~PackageCheck()
{
    cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void PackageCheck::start()
{
    if (m_thread)
        return;
    m_running = true;
    // Unknown until the screen list is read: nothing is shown before.
    m_total = 0;
    m_checker->setCancelFlag(&m_cancelled);
    m_thread = QThread::create([this] { run(); });
    connect(m_thread, &QThread::finished, this, [this] {
        m_threadDone = true;
        if (m_disposed)
            deleteLater();
    });
    m_thread->start();
    m_progressTimer->start();
    reportProgress();
}

void PackageCheck::cancel()
{
    m_cancelled = true;
    m_running = false;
    m_progressTimer->stop();
    const QMutexLocker locker(&m_lock);
    m_classesLearnt.wakeAll();
    if (m_handLock) {
        const QMutexLocker handLocker(m_handLock);
        m_handWake->wakeAll();
    }
}

void PackageCheck::dispose()
{
    cancel();
    disconnect(this, &PackageCheck::finished, nullptr, nullptr);
    disconnect(this, &PackageCheck::progress, nullptr, nullptr);
    m_disposed = true;
    if (!m_thread || m_threadDone)
        deleteLater();
}

void PackageCheck::reportProgress()
{
    const int total = m_total.load(std::memory_order_acquire);
    const int done = m_done.load(std::memory_order_relaxed);
    if (total == 0 || (done == m_shownDone && total == m_shownTotal))
        return;
    m_shownDone = done;
    m_shownTotal = total;
    emit progress(std::min(done, total), total);
}

void PackageCheck::run()
{
    // Two threads: this one reads each screen, has its classes learnt and
    // checks it against them; the other reads the databases and the
    // project's other files, then looks up the bindings of each screen
    // this one hands it. Only that thread touches the databases; this one
    // hands over, with each screen, the variable properties of its classes.
    struct Handed {
        qsizetype index;
        std::unique_ptr<DomUI> document;
        QHash<QString, const QSet<QString> *> variableKeys;
    };
    std::deque<Handed> handed;
    std::vector<std::unique_ptr<DomUI>> done;
    bool allHanded = false;
    QMutex handLock;
    QWaitCondition handWake;
    {
        // cancel() wakes them under the same lock.
        const QMutexLocker locker(&m_lock);
        m_handWake = &handWake;
        m_handLock = &handLock;
    }

    QString databaseError;
    bool databasesRead = false;
    QList<bindingcheck::Finding> fileFindings;
    QHash<qsizetype, QList<bindingcheck::Finding>> bindingFindings;
    std::unique_ptr<bindingcheck::Databases> databases;
    const std::unique_ptr<QThread> lookUps(QThread::create([&] {
        databases = std::make_unique<bindingcheck::Databases>();
        databasesRead = databases->read(m_projectDirectory, m_systemFile, &databaseError, &m_cancelled);
        step();
        if (databasesRead)
            fileFindings = bindingcheck::BindingChecker::checkFiles(m_projectDirectory, *databases, &m_cancelled);
        step();
        for (;;) {
            Handed next;
            {
                QMutexLocker locker(&handLock);
                while (handed.empty() && !allHanded && !m_cancelled)
                    handWake.wait(&handLock);
                if (m_cancelled || handed.empty())
                    break;
                next = std::move(handed.front());
                handed.pop_front();
            }
            if (databasesRead) {
                const auto keysOf = [&next](const QString &className) {
                    return next.variableKeys.value(className, nullptr);
                };
                bindingFindings.insert(next.index,
                                       bindingcheck::BindingChecker::checkDocument(*next.document, *databases, keysOf));
            }
            // Done with: the document goes back to the thread that made it,
            // which lets go of it (a free in one's own heap costs least).
            {
                const QMutexLocker locker(&handLock);
                done.push_back(std::move(next.document));
            }
            step();
        }
        // Let go after the bindings are looked up; the window does not wait
        // for it (dispose()).
        if (m_cancelled)
            databases.reset();
    }));
    lookUps->start();

    QHash<qsizetype, QList<screencheck::Finding>> screenFindings;
    QHash<QString, QSet<QString>> asked;
    // The screens whose files were read or found read before, and the
    // files read since the progress last heard of one.
    qsizetype screensRead = 0;
    qsizetype filesRead = 0;
    const auto countTotal = [this](qsizetype screens) {
        if (m_total.load(std::memory_order_relaxed) == 0)
            m_total.store(int(OtherSteps + StepsPerScreen * screens + FinalSteps), std::memory_order_release);
    };
    const screencheck::ProjectScreens screens = screencheck::readProjectScreens(
        m_projectDirectory, &m_cancelled,
        [&](qsizetype read, qsizetype total) {
            countTotal(total);
            if (const ScreenReadHook &hook = screenReadHook())
                hook(m_cancelled);
            // Every screen up to `read` has its file read; those whose file
            // was read before are checked with it too.
            const qsizetype listed = read - screensRead;
            step(int(listed + std::max<qsizetype>(0, listed - filesRead)));
            screensRead = read;
            filesRead = 0;
        },
        [&](qsizetype index, screencheck::ListedFile &file) {
            ++filesRead;
            if (!file.document || m_cancelled) {
                // Nothing to check nor to look up.
                step(2);
                return;
            }
            const screencheck::ScreenClasses classes = learnClassesOf(*file.document, &asked);
            if (m_cancelled)
                return;
            QList<screencheck::Finding> found = m_checker->checkDocument(*file.document, QString(), QString());
            // The document goes before its findings are shown.
            for (screencheck::Finding &finding : found) {
                finding.node = nullptr;
                finding.element = nullptr;
            }
            screenFindings.insert(index, found);
            step();
            Handed hand { index, std::move(file.document), {} };
            for (auto it = classes.cbegin(); it != classes.cend(); ++it)
                hand.variableKeys.insert(it.key(), m_checker->variableKeys(it.key()));
            std::vector<std::unique_ptr<DomUI>> finished;
            {
                const QMutexLocker locker(&handLock);
                handed.push_back(std::move(hand));
                handWake.wakeOne();
                finished.swap(done);
            }
        });
    // A list that cannot be read, or that lists no screen.
    countTotal(screens.screens.size());
    // The screens after the last file read list files read before.
    const qsizetype trailing = screens.screens.size() - screensRead;
    step(int(2 * trailing));
    {
        const QMutexLocker locker(&handLock);
        allHanded = true;
        handWake.wakeOne();
    }
    lookUps->wait();
    done.clear();
    {
        const QMutexLocker locker(&m_lock);
        m_handWake = nullptr;
        m_handLock = nullptr;
    }
    // The bindings of every file are looked up: so are those of the screens
    // that list a file another lists.
    step(int(screens.screens.size() - qsizetype(screens.files.size())));

    QStringList screenLines;
    QStringList bindingLines;
    QStringList pathLines;
    if (!m_cancelled) {
        const auto refused = [this](const QString &fileName) {
            return screencheck::openProjectFile(m_projectDirectory, fileName).status
                == screencheck::ProjectFile::Refused;
        };
        // The screens whose files the rule refused, by the name listed.
        QSet<QString> refusedScreens;
        for (qsizetype i = 0; i < screens.fileOf.size(); ++i) {
            if (screens.files.at(size_t(screens.fileOf.at(i))).status == screencheck::ProjectFile::Refused)
                refusedScreens.insert(screens.screens.at(i).fileName);
        }
        // A list that was not read is the one finding then.
        const bool listRefused = !screens.listRead && refused(QStringLiteral("hmiwindow.xml"));
        for (const screencheck::Finding &finding : m_checker->checkScreens(screens, screenFindings)) {
            if (!finding.refusesPackage())
                continue;
            const bool byRule = finding.kind == screencheck::Finding::ScreenUnreadable
                    && (listRefused || refusedScreens.contains(finding.fileName));
            (byRule ? pathLines : screenLines).append(finding.describe());
        }
        QList<bindingcheck::Finding> findings;
        if (!databasesRead) {
            findings = bindingcheck::BindingChecker::databaseFindings(databaseError);
        } else {
            findings = bindingcheck::BindingChecker(m_checker.get())
                           .checkScreens(screens, *databases, &m_cancelled, bindingFindings);
            findings += fileFindings;
        }
        for (const bindingcheck::Finding &finding : std::as_const(findings)) {
            // A file that does not read is told why; the rule's refusals
            // go with the screens'.
            const bool byRule = finding.kind == bindingcheck::Finding::FileUnreadable
                    && finding.screenName.isEmpty() && refused(finding.fileName);
            (byRule ? pathLines : bindingLines).append(finding.describe());
        }
    }
    if (!m_cancelled) {
        step(FinalSteps);
        QMetaObject::invokeMethod(
            this,
            [this, screenLines, bindingLines, pathLines] {
                if (m_cancelled)
                    return;
                m_screenFindings = screenLines;
                m_bindingFindings = bindingLines;
                m_pathFindings = pathLines;
                m_running = false;
                m_progressTimer->stop();
                reportProgress();
                emit finished();
            },
            Qt::QueuedConnection);
    }
    // Let go after the findings are told: the window does not wait for it
    // (dispose()).
    databases.reset();
}

screencheck::ScreenClasses PackageCheck::learnClassesOf(const DomUI &document, QHash<QString, QSet<QString>> *asked)
{
    // What of the document's classes the checker has not been asked yet.
    screencheck::ScreenClasses classes;
    screencheck::collectClasses(document, &classes);
    screencheck::ScreenClasses learn;
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        QSet<QString> &known = (*asked)[it.key()];
        const bool newClass = known.isEmpty();
        for (const screencheck::WrittenElement &element : it.value()) {
            if (!known.contains(element.name)) {
                known.insert(element.name);
                learn[it.key()].insert(element.name, element);
            }
        }
        if (newClass) {
            // A class with no elements is learnt too (made once).
            learn[it.key()];
            known.insert(QString());
        }
    }
    if (learn.isEmpty())
        return classes;
    // The GUI thread learns them while this thread waits.
    QMutexLocker locker(&m_lock);
    m_classes = std::move(learn);
    m_classOrder = m_classes.keys();
    std::sort(m_classOrder.begin(), m_classOrder.end());
    m_nextClass = 0;
    m_learnt = false;
    m_checker->setFrozen(false);
    QMetaObject::invokeMethod(this, &PackageCheck::learnNextClass, Qt::QueuedConnection);
    while (!m_learnt && !m_cancelled)
        m_classesLearnt.wait(&m_lock);
    return classes;
}

void PackageCheck::learnNextClass()
{
    if (m_cancelled)
        return;
    QString className;
    QHash<QString, screencheck::WrittenElement> elements;
    {
        const QMutexLocker locker(&m_lock);
        if (m_learnt)
            return;
        if (m_nextClass < m_classOrder.size()) {
            className = m_classOrder.at(m_nextClass++);
            elements = m_classes.value(className);
        } else {
            m_checker->setFrozen(true);
            m_learnt = true;
            m_classesLearnt.wakeAll();
            return;
        }
    }
    m_checker->learnClass(className, elements);
    // One class per turn: the window repaints and answers in between.
    QMetaObject::invokeMethod(this, &PackageCheck::learnNextClass, Qt::QueuedConnection);
}
