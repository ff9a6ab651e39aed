#ifndef HMIFUNCDLG_H
#define HMIFUNCDLG_H

// The "Select Function" dialog: the script functions of the panel runtime
// by group, from the installation's "config/hmifuncs.xml"; OK hands back
// the chosen function's text to insert.

#include "panelforgecomponents4_global.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

struct HmiFuncInfo
{
    QString name;
    QString description;
    QString output;
};

struct HmiFuncGroup
{
    QString name;
    QList<HmiFuncInfo> functions;
};

class PANELFORGECOMPONENTS4_EXPORT HmiFuncDlg : public QDialog
{
    Q_OBJECT
public:
    explicit HmiFuncDlg(QWidget *parent = nullptr);
    ~HmiFuncDlg() override;

    // The catalogue's groups in document order.
    QList<HmiFuncGroup> funcGroups;
    // The text of the function chosen on OK; empty until then.
    QString funcOutput;

    // The catalogue's path below the installation folder.
    static QString catalogueFileName();
    // Reads a catalogue; groups and functions read before a fault stay.
    static QList<HmiFuncGroup> readCatalogue(const QString &fileName);

public Q_SLOTS:
    void slotFuncTypeListClick(QListWidgetItem *current, QListWidgetItem *previous);
    void slotFuncListClick(QListWidgetItem *current, QListWidgetItem *previous);
    void accept() override;

private:
    void loadFuncConfig();
    const HmiFuncInfo *functionOf(const QListWidgetItem *item) const;

    QListWidget *m_funcTypeList;
    QListWidget *m_funcList;
    QPlainTextEdit *m_despEdit;
};

#endif
