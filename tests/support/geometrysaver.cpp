// Saves the geometry and the main-window state of a window as the toolkit
// writes them into the settings, on the screen the offscreen platform is
// given: savedgeometry.h runs it on a screen of another size or scale than
// the test's own. Arguments:
//   --geometry x,y,width,height   the window's place and size
//   --maximised                   the window maximised
//   --dock name:x,y,width,height  a dock widget of that object name, floating
//                                 at that place
//   --version n                   the version the state is saved with
// Writes two lines: the geometry and the state, base64.
#include <QtCore/QCommandLineParser>
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

namespace {

QRect rectOf(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption geometry(QStringLiteral("geometry"), QString(), QStringLiteral("rect"));
    const QCommandLineOption maximised(QStringLiteral("maximised"));
    const QCommandLineOption dock(QStringLiteral("dock"), QString(), QStringLiteral("name:rect"));
    const QCommandLineOption version(QStringLiteral("version"), QString(), QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({ geometry, maximised, dock, version });
    parser.process(app);

    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("window")));
    QDockWidget *floating = nullptr;
    if (parser.isSet(dock)) {
        const QString value = parser.value(dock);
        floating = new QDockWidget(QStringLiteral("dock"), &window);
        floating->setObjectName(value.section(QLatin1Char(':'), 0, 0));
        floating->setWidget(new QLabel(QStringLiteral("dock")));
        window.addDockWidget(Qt::LeftDockWidgetArea, floating);
    }
    window.setGeometry(rectOf(parser.value(geometry)));
    if (parser.isSet(maximised))
        window.setWindowState(Qt::WindowMaximized);
    window.show();
    if (floating) {
        floating->setFloating(true);
        floating->setGeometry(rectOf(parser.value(dock).section(QLatin1Char(':'), 1)));
    }
    QCoreApplication::processEvents();
    QTextStream out(stdout);
    out << window.saveGeometry().toBase64() << '\n' << window.saveState(parser.value(version).toInt()).toBase64() << '\n';
    return 0;
}
