#ifndef QTGROUPBOXPROPERTYBROWSER_H
#define QTGROUPBOXPROPERTYBROWSER_H

#include "qtpropertybrowser.h"

class QtGroupBoxPropertyBrowserPrivate;

// Lays properties out as a form: a row per property with its name and its
// editor (or its value text), and a group box for every property that has
// sub-properties. All editors are open at all times.
class PANELFORGECOMPONENTS4_EXPORT QtGroupBoxPropertyBrowser : public QtAbstractPropertyBrowser
{
    Q_OBJECT
public:
    explicit QtGroupBoxPropertyBrowser(QWidget *parent = nullptr);
    ~QtGroupBoxPropertyBrowser() override;

protected:
    void itemInserted(QtBrowserItem *item, QtBrowserItem *afterItem) override;
    void itemRemoved(QtBrowserItem *item) override;
    void itemChanged(QtBrowserItem *item) override;

private Q_SLOTS:
    void slotUpdate();
    void slotEditorDestroyed();

private:
    Q_DISABLE_COPY(QtGroupBoxPropertyBrowser)
    friend class QtGroupBoxPropertyBrowserPrivate;
    QtGroupBoxPropertyBrowserPrivate *d_ptr;
};

#endif
