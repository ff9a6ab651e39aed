/*
 * Runs the designer's event loop; closing the last window does not end it.
 */
#include "qdesigner.h"

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(designer);
    QDesigner app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
