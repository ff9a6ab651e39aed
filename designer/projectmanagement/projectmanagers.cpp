/*
 * Builds the twelve project managers and passes each straight to QHmiProject through a static
 * call. No pointer is kept here, so later access has to go through QHmiProject.
 */
#include "projectmanagers.h"

#include "alarmmanagerdialog.h"
#include "blockdialog.h"
#include "compileproject.h"
#include "datalogmodel.h"
#include "devicedialog.h"
#include "expansionmodule.h"
#include "historydialog.h"
#include "historymodel.h"
#include "paramer.h"
#include "printer.h"
#include "qhmiscreenmgr.h"
#include "realtimedatarecorddialog.h"
#include "redundancy.h"
#include "rtdbmanager.h"

#include "qhmiproject.h"

bool registerProjectManagers(QWidget *parent, ProjectHost *host)
{
    QHmiProject::addManager(new RtdbManager(parent));
    // The one manager that needs the workbench; the host comes before the parent and must outlive
    // it.
    QHmiProject::addManager(new QHmiScreenMgr(host, parent));
    QHmiProject::addManager(new RealTimeDataRecordDialog(parent));
    QHmiProject::addManager(new HistoryDialog(parent));
    QHmiProject::addManager(new AlarmManagerDialog(parent));
    QHmiProject::addManager(new DeviceDialog(parent));
    QHmiProject::addManager(new ExpansionModule(parent));
    QHmiProject::addManager(new paramer(parent));
    QHmiProject::addManager(new Printer(parent));
    QHmiProject::addManager(new blockDialog(parent));
    QHmiProject::addManager(new Redundancy(parent));
    // Registered last, so a broadcast reaches the eleven others first.
    QHmiProject::addManager(new CompileProject(parent));
    // Constant, as no step reports failure; a failed allocation throws instead.
    return true;
}
