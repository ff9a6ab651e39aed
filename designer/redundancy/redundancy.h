#ifndef REDUNDANCY_H
#define REDUNDANCY_H

#include "qhmiproject.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidgetItem>

class QXmlStreamReader;

namespace Ui {
class RedundancyDialog;
}

// The confirmed redundancy settings. Every value but the type is kept as
// the text typed or read.
class RedundancyItem : public QTreeWidgetItem
{
public:
    RedundancyItem();
    ~RedundancyItem() override;

    // Position in the type list: 0 no redundancy, 1 master, 2 slave,
    // 3 client; -1 when a loaded type matched none.
    int type = 0;
    QString timeout;
    QString period;
    QString clockSyncCount;
    QString masterPort;
    QString slavePort;
    QString link1MasterIp;
    QString link1SlaveIp;
    QString link2MasterIp;
    QString link2SlaveIp;
};

// The redundancy manager ("redundancy_manager"): this panel's role in a
// redundant pair, the link time-out, the synchronisation period, the
// clock-synchronisation count, the master's and the slave's TCP ports and
// up to two synchronisation links, kept in "redundancy.xml" in the project
// directory. Every field keeps what is typed; Ok refuses a filled-in
// time-out, period or count that is no whole number from 1 up, an empty or
// invalid port and a filled-in address that is not valid, naming it, and
// otherwise confirms the form. Cancel brings the confirmed settings
// back; the file is written from the confirmed settings (the role from the
// form) and holds the role's untranslated name.
class Redundancy : public QDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    explicit Redundancy(QWidget *parent = nullptr);
    ~Redundancy() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    Ui::RedundancyDialog *form() const { return m_ui; }
    const RedundancyItem &stored() const { return *m_stored; }

    bool saveRedundancyFile();
    void loadRedundancyFile();

    // The type names as the file holds them, in list order.
    static QStringList typeNames();

public slots:
    void reset();
    void okaccept();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setInitialValues();
    void storeForm();
    void readRoot(QXmlStreamReader &reader);
    void readDataLink(QXmlStreamReader &reader);

    RedundancyItem *m_stored;
    Ui::RedundancyDialog *m_ui;
};

#endif // REDUNDANCY_H
