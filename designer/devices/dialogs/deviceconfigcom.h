#ifndef DEVICECONFIGCOM_H
#define DEVICECONFIGCOM_H

#include <QtWidgets/QDialog>

class DeviceDialog;
class DeviceLink;
class QHmiRtdbManager;

namespace Ui {
class Deviceconfigdialog;
}

// The link dialog, one for every link kind: the common settings on the
// first tab, the kind's own (serial line, TCP client's server, TCP server's
// port) on a second one. Its fields keep what is typed and are checked on
// OK; the caller copies them to and from the link.
class DeviceConfigCom : public QDialog
{
    Q_OBJECT
public:
    // `kind` is the link type code (0 to 4); `link` the link being modified,
    // null for a new one. `manager` is asked for duplicate link names.
    DeviceConfigCom(QWidget *parent, DeviceDialog *manager, int kind, DeviceLink *link);
    ~DeviceConfigCom() override;

    Ui::Deviceconfigdialog *form() const { return m_ui; }
    int kind() const { return m_kind; }

public slots:
    void okAccept();
    void stateview();
    void controlview();

private:
    Ui::Deviceconfigdialog *m_ui;
    DeviceDialog *m_manager;
    int m_kind;
    DeviceLink *m_link;
    QHmiRtdbManager *m_rtdb;
};

#endif // DEVICECONFIGCOM_H
