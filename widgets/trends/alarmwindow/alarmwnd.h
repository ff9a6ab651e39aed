// The alarm window's design-time widget: the properties from which the
// runtime core lists the alarms, a preview of the chosen columns, and the
// alarm group kept in the screen file by name.
#ifndef ALARMWND_H
#define ALARMWND_H

#include "qhmiwidget.h"

class QDesignerFormEditorInterface;
class QTableWidget;

class alarmwnd : public QHmiWidget
{
    Q_OBJECT
public:
    alarmwnd(QWidget *parent, QDesignerFormEditorInterface *core);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // "All Groups" followed by the project's alarm groups.
    static QStringList alarmGroupList();

public slots:
    // Records the new width of a preview column in "fieldswidth".
    void setAlarmColumnWidth(int column, int oldSize, int newSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableWidget *m_previewTable = nullptr;
    QDesignerFormEditorInterface *m_formEditor = nullptr;
    QStringList m_shownFields;
    QStringList m_groupNames;
};

#endif
