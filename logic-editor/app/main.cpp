// ZQPLCDEV: the ladder and function-block logic editor of the panel
// projects. Command line: one optional file, a path or "*dir*ladder.xml".
#include "ladderapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tovalix"));
    QApplication::setApplicationName(QStringLiteral("ZQPLCDEV"));
    CZQPLCDevApp editor;
    if (!editor.InitInstance(QApplication::arguments()))
        return 0;
    return app.exec();
}
