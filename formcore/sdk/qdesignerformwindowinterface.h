#ifndef QDESIGNERFORMWINDOWINTERFACE_H
#define QDESIGNERFORMWINDOWINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QDir>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QDesignerFormEditorInterface;
class QDesignerFormWindowCursorInterface;
class QDesignerFormWindowToolInterface;
class QIODevice;
class QUndoStack;

// One screen being edited.
class PANELFORGE4_EXPORT QDesignerFormWindowInterface : public QWidget
{
    Q_OBJECT
public:
    enum FeatureFlag {
        EditFeature = 0x01,
        GridFeature = 0x02,
        DefaultFeature = EditFeature | GridFeature
    };
    Q_DECLARE_FLAGS(Feature, FeatureFlag)

    explicit QDesignerFormWindowInterface(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDesignerFormWindowInterface() override;

    virtual QString fileName() const = 0;
    virtual QDir absoluteDir() const = 0;
    // The screen as XML text.
    virtual QString contents() const = 0;
    // Replaces the screen with the one read from the device.
    virtual bool setContents(QIODevice *device) = 0;
    virtual Feature features() const = 0;
    // True when any of the given bits is set.
    virtual bool hasFeature(Feature f) const = 0;

    // Form metadata that the screen file does not carry.
    virtual QString metaText1() const = 0;
    virtual void setMetaText1(const QString &text) = 0;
    virtual QString metaText2() const = 0;
    virtual void setMetaText2(const QString &text) = 0;
    virtual void metaIntPair(int *first, int *second) const = 0;
    virtual void setMetaIntPair(int first, int second) = 0;
    virtual void metaTextPair(QString &first, QString &second) const = 0;
    virtual void setMetaTextPair(const QString &first, const QString &second) = 0;
    virtual QString metaText3() const = 0;
    virtual void setMetaText3(const QString &text) = 0;
    virtual QString metaText4() const = 0;
    virtual void setMetaText4(const QString &text) = 0;
    virtual QStringList metaTextList() const = 0;
    virtual void setMetaTextList(const QStringList &texts) = 0;

    // The interface answers null; form windows answer their editor's core.
    virtual QDesignerFormEditorInterface *core() const;
    virtual QDesignerFormWindowCursorInterface *cursor() const = 0;

    virtual int toolCount() const = 0;
    virtual int currentTool() const = 0;
    virtual void setCurrentTool(int index) = 0;
    // Null when out of range.
    virtual QDesignerFormWindowToolInterface *tool(int index) const = 0;
    virtual void registerTool(QDesignerFormWindowToolInterface *tool) = 0;

    // The grid spacing.
    virtual QPoint grid() const = 0;

    // The screen's top widget.
    virtual QWidget *mainContainer() const = 0;
    virtual void setMainContainer(QWidget *mainContainer) = 0;

    virtual bool isManaged(QWidget *widget) const = 0;
    virtual bool isDirty() const = 0;

    virtual QUndoStack *commandHistory() const = 0;
    // Opens and closes an undo macro.
    virtual void beginCommand(const QString &description) = 0;
    virtual void endCommand() = 0;

    // Keeps only the top-most members of the list.
    virtual void simplifySelection(QList<QWidget *> *widgets) const = 0;
    // Schedules selectionChanged().
    virtual void emitSelectionChanged() = 0;

    virtual QStringList resourceFiles() const = 0;
    virtual void addResourceFile(const QString &path) = 0;
    virtual void removeResourceFile(const QString &path) = 0;

    virtual void ensureUniqueObjectName(QObject *object) = 0;

    // The form window that contains the object: the first one on its parent
    // chain. A top-level window that does not belong to the form editor
    // ends the walk.
    static QDesignerFormWindowInterface *findFormWindow(QWidget *widget);
    static QDesignerFormWindowInterface *findFormWindow(QObject *object);

public slots:
    virtual void manageWidget(QWidget *widget) = 0;
    virtual void unmanageWidget(QWidget *widget) = 0;
    virtual void setFeatures(Feature f) = 0;
    virtual void setDirty(bool dirty) = 0;
    // With true, the change is announced through emitSelectionChanged().
    virtual void clearSelection(bool changePropertyDisplay = true) = 0;
    virtual void selectWidget(QWidget *widget, bool select = true) = 0;
    virtual void setGrid(const QPoint &grid) = 0;
    virtual void setFileName(const QString &fileName) = 0;
    // Replaces the screen from XML text.
    virtual bool setContents(const QString &contents) = 0;
    // Switches to the widget-editing tool.
    virtual void editWidgets() = 0;

signals:
    void mainContainerChanged(QWidget *mainContainer);
    void toolChanged(int toolIndex);
    void fileNameChanged(const QString &fileName);
    void featureChanged(Feature f);
    void selectionChanged();
    void geometryChanged();
    void resourceFilesChanged();
    void widgetManaged(QWidget *widget);
    void widgetUnmanaged(QWidget *widget);
    void aboutToUnmanageWidget(QWidget *widget);
    void activated(QWidget *widget);
    void changed();
    void widgetRemoved(QWidget *widget);
    void objectRemoved(QObject *object);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QDesignerFormWindowInterface::Feature)

#endif
