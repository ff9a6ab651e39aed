/*
 * Stands in for a real form window by storing what is set and giving it back, without loading or
 * building a form. Setters only store values: changing the selection, the managed set or the dirty
 * flag sends no signal, and a test that needs selectionChanged calls emitSelectionChanged itself.
 * Commands go to a real undo stack, so undo and redo can be tested. Some fields are public so that
 * a test can set the result of a lookup beforehand.
 */
#ifndef TESTFORMWINDOW_H
#define TESTFORMWINDOW_H

#include "formwindowbase.h"
#include "qdesignerformwindowcursorinterface.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QUndoStack>

// A minimal form window for tests: a managed set, a selection, an undo
// stack and a main container; the operations the tests do not need do
// nothing.
class TestFormWindow : public qdesigner_internal::FormWindowBase
{
    Q_OBJECT
public:
    // The core may be null and is not owned. It goes to the base class and is also kept here,
    // because core() answers from m_core.
    explicit TestFormWindow(QDesignerFormEditorInterface *core = nullptr, QWidget *parent = nullptr)
        : FormWindowBase(core, parent), m_core(core)
    {
    }

    QString fileName() const override { return m_fileName; }
    QDir absoluteDir() const override { return QDir(); }
    QString contents() const override { return QString(); }
    bool setContents(QIODevice *) override { return false; }

    QString metaText1() const override { return m_texts[0]; }
    void setMetaText1(const QString &t) override { m_texts[0] = t; }
    QString metaText2() const override { return m_texts[1]; }
    void setMetaText2(const QString &t) override { m_texts[1] = t; }
    // Both pointers are written unconditionally, so the caller must pass two valid ones.
    void metaIntPair(int *a, int *b) const override { *a = m_intPair[0]; *b = m_intPair[1]; }
    void setMetaIntPair(int a, int b) override { m_intPair[0] = a; m_intPair[1] = b; }
    void metaTextPair(QString &a, QString &b) const override { a = m_texts[2]; b = m_texts[3]; }
    void setMetaTextPair(const QString &a, const QString &b) override { m_texts[2] = a; m_texts[3] = b; }
    QString metaText3() const override { return m_texts[4]; }
    void setMetaText3(const QString &t) override { m_texts[4] = t; }
    QString metaText4() const override { return m_texts[5]; }
    void setMetaText4(const QString &t) override { m_texts[5] = t; }
    QStringList metaTextList() const override { return m_textList; }
    void setMetaTextList(const QStringList &l) override { m_textList = l; }

    QDesignerFormEditorInterface *core() const override { return m_core; }
    // Code that asks for a cursor must cope with null here.
    QDesignerFormWindowCursorInterface *cursor() const override { return nullptr; }
    // Two tools are reported so that an index can be switched, yet tool() gives null for both.
    // Only the index is tracked.
    int toolCount() const override { return 2; }
    int currentTool() const override { return m_tool; }
    void setCurrentTool(int index) override { m_tool = index; }
    QDesignerFormWindowToolInterface *tool(int) const override { return nullptr; }
    void registerTool(QDesignerFormWindowToolInterface *) override { }

    QWidget *mainContainer() const override { return m_mainContainer; }
    void setMainContainer(QWidget *w) override { m_mainContainer = w; }
    bool isManaged(QWidget *w) const override { return m_managed.contains(w); }
    bool isDirty() const override { return m_dirty; }
    // The getter is const but callers push commands, hence the cast. The stack is a member, so the
    // pointer is valid only as long as the window.
    QUndoStack *commandHistory() const override { return const_cast<QUndoStack *>(&m_undoStack); }
    // Each call needs a matching endCommand: while a macro is open, QUndoStack can neither undo
    // nor redo.
    void beginCommand(const QString &d) override { m_undoStack.beginMacro(d); }
    void endCommand() override { m_undoStack.endMacro(); }
    void simplifySelection(QList<QWidget *> *) const override { }
    void emitSelectionChanged() override { emit selectionChanged(); }
    QStringList resourceFiles() const override { return QStringList(); }
    void addResourceFile(const QString &) override { }
    void removeResourceFile(const QString &) override { }
    void ensureUniqueObjectName(QObject *) override { }

    // There is no check for duplicates: a widget added twice is listed twice, and one
    // unmanageWidget call removes both entries.
    void manageWidget(QWidget *w) override { m_managed.append(w); }
    void unmanageWidget(QWidget *w) override { m_managed.removeAll(w); }
    void setDirty(bool dirty) override { m_dirty = dirty; }
    void clearSelection(bool) override { m_selection.clear(); }
    // Selecting the same widget twice stores it twice, and a single deselect removes both.
    void selectWidget(QWidget *w, bool select) override
    {
        if (select)
            m_selection.append(w);
        else
            m_selection.removeAll(w);
    }
    void setFileName(const QString &f) override { m_fileName = f; }
    bool setContents(const QString &) override { return false; }
    void editWidgets() override { m_tool = 0; }

    QWidget *formContainer() const override { return const_cast<TestFormWindow *>(this); }
    bool dropWidgets(const QList<QDesignerDnDItemInterface *> &, QWidget *, const QPoint &) override { return false; }
    // The widget a test names, else the child at the position.
    QWidget *widgetAt(const QPoint &pos) override { return m_widgetAt ? m_widgetAt : childAt(pos); }
    // The arguments are ignored; the answer is whatever the test put into m_container, null by
    // default.
    QWidget *findContainer(QWidget *, bool) const override { return m_container; }
    void highlightWidget(QWidget *, const QPoint &, HighlightMode) override { }
    void paste(PasteMode) override { }
    qdesigner_internal::QEditorFormBuilder *createResourceBuilder() override { return nullptr; }
    // Returns the previous state so that nested callers can restore it: the outer call gets false,
    // an inner one gets true and passes that back. The flag is only recorded, and
    // emitSelectionChanged does not consult it.
    bool blockSelectionChanged(bool blocked) override
    {
        const bool was = m_blocked;
        m_blocked = blocked;
        return was;
    }

    // Plain pointers: a deleted widget stays in the list until it is deselected or the list is
    // cleared.
    QList<QWidget *> m_selection;
    QWidget *m_widgetAt = nullptr;
    QWidget *m_container = nullptr;

private:
    QDesignerFormEditorInterface *m_core;
    QString m_fileName;
    // Slots 0 and 1 hold the first two single texts, 2 and 3 the text pair, 4 and 5 the last two
    // single texts.
    QString m_texts[6];
    int m_intPair[2] = { 0, 0 };
    QStringList m_textList;
    int m_tool = 0;
    // Becomes null by itself when the container is deleted, unlike the entries of m_managed.
    QPointer<QWidget> m_mainContainer;
    QList<QWidget *> m_managed;
    bool m_dirty = false;
    bool m_blocked = false;
    QUndoStack m_undoStack;
};

#endif
