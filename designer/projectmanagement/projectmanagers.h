#ifndef PROJECTMANAGERS_H
#define PROJECTMANAGERS_H

class ProjectHost;
class QWidget;

// Creates the project managers as dialogs of `parent` and registers them
// with QHmiProject::addManager(), in the order in which every project
// broadcast reaches them: real-time database, screens, real-time data logs,
// history records, alarms, devices, expansion modules, parameters,
// printers, function blocks, redundancy, compile. The screen manager keeps
// the host. Called once, when the workbench is built; the managers live as
// long as their parent. True once all are registered.
bool registerProjectManagers(QWidget *parent, ProjectHost *host);

#endif // PROJECTMANAGERS_H
