// The history list's design-time widget: the properties from which the
// runtime core lists the stored data of one history record, a preview of
// the chosen columns, and the record kept in the screen file by name. The
// fields it offers are those of the chosen record, after the date and time.
#ifndef HISLIST_H
#define HISLIST_H

#include "qhmiwidget.h"

class QDesignerFormEditorInterface;
class QTableWidget;

class hislist : public QHmiWidget
{
    Q_OBJECT
public:
    hislist(QWidget *parent, QDesignerFormEditorInterface *core);

    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

    // The names of the project's history records, and the fields of one.
    static QStringList historyRecordNames();
    static QStringList historyRecordFields(const QString &recordName);
    // The column heading of a field entry: what stands between its first
    // "(" and its last ")", or one space when it has no such pair.
    static QString columnHeading(const QString &entry);

public slots:
    // Records the new width of a preview column in "fieldswidth".
    void setHislistColumnWidth(int column, int oldSize, int newSize);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString dateTimeEntry() const;

    QTableWidget *m_previewTable = nullptr;
    QDesignerFormEditorInterface *m_formEditor = nullptr;
    QStringList m_shownFields;
    QStringList m_fieldChoices;
    QStringList m_recordNames;
};

#endif
