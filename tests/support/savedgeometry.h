#ifndef SAVEDGEOMETRY_H
#define SAVEDGEOMETRY_H

// The geometry and main-window state a window saved into its settings on
// another screen than the test's: geometrysaver, run on an offscreen screen
// of `screen` pixels shown at `scale`. Its test adds a dependency on
// pf_geometry_saver, which lies beside the test programs.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

struct SavedWindow
{
    QByteArray geometry;
    QByteArray state;
};

// `dockName` empty: no floating dock; the state is saved with
// `stateVersion`.
inline SavedWindow savedWindow(QSize screen, qreal scale, QRect geometry, bool maximised,
                               const QString &dockName = QString(), QRect dockGeometry = QRect(), int stateVersion = 0)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("{ \"screens\": [ { \"name\": \"saved\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                              "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
    file.close();
    const auto rect = [](const QRect &r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList arguments { QStringLiteral("--geometry"), rect(geometry) };
    if (maximised)
        arguments << QStringLiteral("--maximised");
    if (!dockName.isEmpty())
        arguments << QStringLiteral("--dock") << dockName + QLatin1Char(':') + rect(dockGeometry);
    arguments << QStringLiteral("--version") << QString::number(stateVersion);
    QProcess saver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    saver.setProcessEnvironment(environment);
    saver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pf_geometry_saver"), arguments);
    if (!saver.waitForFinished(60000) || saver.exitStatus() != QProcess::NormalExit || saver.exitCode() != 0) {
        qWarning("pf_geometry_saver failed: %s", saver.readAllStandardError().constData());
        return {};
    }
    const QList<QByteArray> lines = saver.readAllStandardOutput().split('\n');
    if (lines.size() < 2)
        return {};
    return { QByteArray::fromBase64(lines[0]), QByteArray::fromBase64(lines[1]) };
}

// A table row's empty `screen` stands for the test's own screen, with the
// row's `geometry` counted from that screen's bottom right corner.
inline void placeOnThisScreen(QSize &screen, QRect &geometry)
{
    if (!screen.isEmpty())
        return;
    screen = QGuiApplication::primaryScreen()->geometry().size();
    geometry.translate(screen.width(), screen.height());
}

// "x,y widthxheight in widthxheight": a window's frame and the area it
// should lie in, for a failing check.
inline QString frameInArea(const QRect &frame, const QRect &area)
{
    return QStringLiteral("%1,%2 %3x%4 in %5x%6")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(area.width())
            .arg(area.height());
}

#endif // SAVEDGEOMETRY_H
