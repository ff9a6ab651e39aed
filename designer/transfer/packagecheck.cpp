#include "packagecheck.h"

#include "bindingcheck.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <algorithm>

namespace {

// How often the dialog hears how far the check is.
const int ProgressInterval = 50;

// Steps besides the screens: the databases and the four other files.
const int OtherSteps = 5;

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
    m_total = OtherSteps;
    m_checker->setCancelFlag(&m_cancelled);
    m_thread = QThread::create([this] { run(); });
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
}

void PackageCheck::reportProgress()
{
    const int done = m_done.load(std::memory_order_relaxed);
    const int total = m_total.load(std::memory_order_relaxed);
    if (done == m_shownDone && total == m_shownTotal)
        return;
    m_shownDone = done;
    m_shownTotal = total;
    emit progress(std::min(done, total), total);
}

void PackageCheck::run()
{
    // The databases and the project's other files, beside the screens.
    bindingcheck::Databases databases;
    QString databaseError;
    bool databasesRead = false;
    QList<bindingcheck::Finding> fileFindings;
    const std::unique_ptr<QThread> others(QThread::create([&] {
        databasesRead = databases.read(m_projectDirectory, m_systemFile, &databaseError, &m_cancelled);
        step();
        if (databasesRead)
            fileFindings = bindingcheck::BindingChecker::checkFiles(m_projectDirectory, databases, &m_cancelled);
        step(OtherSteps - 1);
    }));
    others->start();

    qsizetype fileCount = 0;
    qsizetype screensRead = 0;
    const screencheck::ProjectScreens screens =
        screencheck::readProjectScreens(m_projectDirectory, &m_cancelled, [&](qsizetype read, qsizetype total) {
            if (fileCount == 0) {
                // Each screen is read, then checked by both checks.
                fileCount = total;
                m_total.fetch_add(int(3 * total), std::memory_order_relaxed);
            }
            if (const ScreenReadHook &hook = screenReadHook())
                hook(m_cancelled);
            step(int(read - screensRead));
            screensRead = read;
        });

    // The widget classes, learnt on the GUI thread.
    screencheck::ScreenClasses classes;
    for (const screencheck::ListedFile &file : screens.files) {
        if (file.document && !m_cancelled)
            screencheck::collectClasses(*file.document, &classes);
    }
    {
        QMutexLocker locker(&m_lock);
        m_classes = std::move(classes);
        m_classOrder = m_classes.keys();
        std::sort(m_classOrder.begin(), m_classOrder.end());
        m_total.fetch_add(int(m_classOrder.size()), std::memory_order_relaxed);
        QTimer::singleShot(0, this, &PackageCheck::learnNextClass);
        while (!m_learnt && !m_cancelled)
            m_classesLearnt.wait(&m_lock);
    }

    QStringList screenLines;
    QStringList bindingLines;
    if (!m_cancelled) {
        for (const screencheck::Finding &finding : m_checker->checkScreens(screens)) {
            if (finding.refusesPackage())
                screenLines.append(finding.describe());
        }
        step(int(fileCount));
    }
    others->wait();
    if (!m_cancelled) {
        QList<bindingcheck::Finding> findings;
        if (!databasesRead) {
            findings = bindingcheck::BindingChecker::databaseFindings(databaseError);
        } else {
            findings = bindingcheck::BindingChecker(m_checker.get()).checkScreens(screens, databases, &m_cancelled);
            findings += fileFindings;
        }
        for (const bindingcheck::Finding &finding : std::as_const(findings))
            bindingLines.append(finding.describe());
        step(int(fileCount));
    }
    if (m_cancelled)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, screenLines, bindingLines] {
            if (m_cancelled)
                return;
            m_screenFindings = screenLines;
            m_bindingFindings = bindingLines;
            m_running = false;
            m_progressTimer->stop();
            reportProgress();
            emit finished();
        },
        Qt::QueuedConnection);
}

void PackageCheck::learnNextClass()
{
    if (m_cancelled)
        return;
    QString className;
    QHash<QString, screencheck::WrittenElement> elements;
    {
        const QMutexLocker locker(&m_lock);
        if (m_nextClass < m_classOrder.size()) {
            className = m_classOrder.at(m_nextClass++);
            elements = m_classes.value(className);
        } else {
            m_checker->freeze();
            m_learnt = true;
            m_classesLearnt.wakeAll();
            return;
        }
    }
    m_checker->learnClass(className, elements);
    step();
    // One class per turn: the window repaints and answers in between.
    QTimer::singleShot(0, this, &PackageCheck::learnNextClass);
}
