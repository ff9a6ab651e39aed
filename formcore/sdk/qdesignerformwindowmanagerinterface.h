/*
 * Gives the designer one access point to its form windows and to the editing actions they share.
 * Changes go in through the slots, and the signals tell listeners about added, removed and newly
 * active form windows. Only the drag call is pure, so a subclass can start from that one and
 * override the rest as needed.
 */
#ifndef QDESIGNERFORMWINDOWMANAGERINTERFACE_H
#define QDESIGNERFORMWINDOWMANAGERINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/Qt>

// These types appear here only behind pointers, so a source file that calls through them must
// include their own headers.
class QAction;
class QDesignerDnDItemInterface;
class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QWidget;

// The set of open form windows and the shared editing actions. The
// interface itself answers null and 0 and does nothing; the form window
// manager of the components library fills it in.
class PANELFORGE4_EXPORT QDesignerFormWindowManagerInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerFormWindowManagerInterface(QObject *parent = nullptr);
    ~QDesignerFormWindowManagerInterface() override;

    // A subclass that does not override one of these action getters inherits its null answer, so
    // test the pointer before use.
    virtual QAction *actionCut() const;
    virtual QAction *actionCopy() const;
    virtual QAction *actionPaste() const;
    virtual QAction *actionDelete() const;
    virtual QAction *actionSelectAll() const;
    virtual QAction *actionLower() const;
    virtual QAction *actionRaise() const;
    virtual QAction *actionUndo() const;
    virtual QAction *actionRedo() const;
    virtual QAction *actionAlignLeft() const;
    virtual QAction *actionAlignRight() const;
    virtual QAction *actionAlignTop() const;
    virtual QAction *actionAlignBottom() const;
    virtual QAction *actionAlignHCenter() const;
    virtual QAction *actionAlignVCenter() const;
    virtual QAction *actionSameWidth() const;
    virtual QAction *actionSameHeight() const;
    virtual QAction *actionSameWidthHeight() const;
    virtual QAction *actionSpaceAcross() const;
    virtual QAction *actionSpaceDown() const;
    virtual QAction *actionZoomWidgets() const;
    virtual QAction *actionAdjustSize() const;
    virtual QAction *actionLock() const;

    virtual QDesignerFormWindowInterface *activeFormWindow() const;
    virtual int formWindowCount() const;
    // Indexes run from 0 to formWindowCount() - 1. With the base count of 0, a loop over them
    // never gets here.
    virtual QDesignerFormWindowInterface *formWindow(int index) const;
    virtual QDesignerFormWindowInterface *createFormWindow(QWidget *parentWidget = nullptr,
                                                           Qt::WindowFlags flags = Qt::WindowFlags());
    virtual QDesignerFormEditorInterface *core() const;

    // Runs a drag of the items.
    virtual void dragItems(const QList<QDesignerDnDItemInterface *> &itemList) = 0;

public slots:
    // The base slots do nothing, so an override must itself emit the matching signal if listeners
    // are to hear of the change.
    virtual void addFormWindow(QDesignerFormWindowInterface *formWindow);
    virtual void removeFormWindow(QDesignerFormWindowInterface *formWindow);
    virtual void setActiveFormWindow(QDesignerFormWindowInterface *formWindow);

signals:
    void formWindowAdded(QDesignerFormWindowInterface *formWindow);
    void formWindowRemoved(QDesignerFormWindowInterface *formWindow);
    void activeFormWindowChanged(QDesignerFormWindowInterface *formWindow);
};

#endif
