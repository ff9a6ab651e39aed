// ZqHis2Db: converts the panel's history data files to CSV.
#include "his2dbdialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZqHis2Db"));
    His2DbDialog dialog;
    dialog.exec();
    return 0;
}
