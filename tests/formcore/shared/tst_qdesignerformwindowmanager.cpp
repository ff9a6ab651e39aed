/*
 * Checks the form window manager base through a minimal concrete subclass: it hands out no default
 * preview, style or settings actions, and its aboutPlugins slot opens a modal dialog parented to
 * the core's top level. That call blocks until the dialog closes, so a timer ticking in the
 * dialog's own event loop has to find and reject it.
 */
#include "qdesigner_formwindowmanager.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {

class TestManager : public qdesigner_internal::QDesignerFormWindowManager
{
public:
    explicit TestManager(QDesignerFormEditorInterface *core) : QDesignerFormWindowManager(core), m_core(core) { }
    QDesignerFormEditorInterface *core() const override { return m_core; }
    void dragItems(const QList<QDesignerDnDItemInterface *> &) override { }

private:
    QDesignerFormEditorInterface *m_core;
};

} // namespace

class TestFormWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void baseOffersNoActions();
    void aboutPluginsRunsTheDialogOverTheTopLevel();
};

void TestFormWindowManager::baseOffersNoActions()
{
    QDesignerFormEditorInterface core;
    TestManager manager(&core);
    QVERIFY(!manager.actionDefaultPreview());
    QVERIFY(!manager.actionGroupPreviewInStyle());
    QVERIFY(!manager.actionShowFormWindowSettingsDialog());
    // TestManager has no Q_OBJECT, so metaObject() still reports the base; adding the macro would
    // change this name.
    QCOMPARE(manager.metaObject()->className(), "qdesigner_internal::QDesignerFormWindowManager" + QByteArray());
}

void TestFormWindowManager::aboutPluginsRunsTheDialogOverTheTopLevel()
{
    QDesignerFormEditorInterface core;
    QWidget topLevel;
    core.setTopLevel(&topLevel);
    TestManager manager(&core);

    QPointer<QDialog> seen;
    // A plain pointer copied while the dialog is open. Comparing it later also proves that a
    // dialog appeared, which a null QPointer alone would not.
    QWidget *parent = nullptr;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            seen = dialog;
            parent = dialog->parentWidget();
            dialog->reject();
        }
    });
    closer.start(10);
    QMetaObject::invokeMethod(&manager, "aboutPlugins");
    closer.stop();
    QCOMPARE(parent, &topLevel);
    QVERIFY(!seen); // destroyed once closed
}

QTEST_MAIN(TestFormWindowManager)
#include "tst_qdesignerformwindowmanager.moc"
