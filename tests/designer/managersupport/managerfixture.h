#ifndef MANAGERFIXTURE_H
#define MANAGERFIXTURE_H

// What the tests of the manager windows share: a form-editor core with an
// open project in a temporary directory, dialog services that record every
// message and answer with a chosen button, a fake real-time database manager
// with queued picks, and a runner that drives the modal dialogs.

#include "managersupport.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QFile>
#include <QtCore/QQueue>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>

#include <functional>

struct ShownMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

class RecordingDialogGui : public QDesignerDialogGuiInterface
{
public:
    QList<ShownMessage> shown;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    QStringList texts() const
    {
        QStringList result;
        for (const ShownMessage &message : shown)
            result.append(message.text);
        return result;
    }

    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, QString(), QString(), buttons, defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        const QString &informativeText,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        return message(parent, context, icon, title, text, informativeText, QString(), buttons,
                       defaultButton);
    }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon icon,
                                        const QString &title, const QString &text, const QString &,
                                        const QString &, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        shown.append({ icon, title, text });
        return buttons.testFlag(answer) ? answer : QMessageBox::NoButton;
    }
    QString getExistingDirectory(QWidget *, const QString &, const QString &, QFileDialog::Options) override { return {}; }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *, QFileDialog::Options) override { return {}; }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *, QFileDialog::Options) override { return {}; }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *, QFileDialog::Options) override { return {}; }
};

// Picks are queued: each execMode() takes the next answer (cancel when none
// is left).
class FakeRtdbManager : public QHmiRtdbManager
{
public:
    QSet<QString> existing;
    QList<int> modes;

    void queuePick(const QString &name) { m_answers.enqueue({ 1, name }); }
    void queueCancel() { m_answers.enqueue({ 0, QString() }); }
    int pendingPicks() const { return m_answers.size(); }

    QString name() override { return QStringLiteral("rtdb_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    int execMode(int mode) override
    {
        modes.append(mode);
        if (m_answers.isEmpty())
            return 0;
        const auto answer = m_answers.dequeue();
        m_selected = answer.second;
        return answer.first;
    }
    bool hasDatabase(const QString &) override { return true; }
    bool hasData(const QString &qualifiedName) override { return existing.contains(qualifiedName); }
    QString selectedName() override { return m_selected; }

private:
    QQueue<QPair<int, QString>> m_answers;
    QString m_selected;
};

class ManagerFixture
{
public:
    using DialogAction = std::function<void(QDialog *)>;

    ManagerFixture()
    {
        gui = new RecordingDialogGui;
        core.setDialogGui(gui);
        project = new QHmiProject(&core);
        project->setProjectPath(dir.path());
        core.setHmiProject(project);
        project->setModified(false);
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::addManager(&rtdb);
        managersupport::setDialogRunner([this](QDialog *dialog) {
            ++dialogsRun;
            if (actions.isEmpty()) {
                dialog->reject();
            } else {
                actions.dequeue()(dialog);
            }
            return dialog->result();
        });
    }

    ~ManagerFixture()
    {
        managersupport::setDialogRunner({});
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::m_core = nullptr;
    }

    // The next modal run hands its dialog to `action`, which answers it (a
    // run without a queued action is cancelled).
    template <typename Dialog>
    void onNextDialog(std::function<void(Dialog *)> action)
    {
        actions.enqueue([action](QDialog *dialog) {
            Dialog *typed = qobject_cast<Dialog *>(dialog);
            QVERIFY2(typed, qPrintable(QStringLiteral("unexpected dialog %1")
                                               .arg(QString::fromLatin1(dialog->metaObject()->className()))));
            action(typed);
        });
    }
    void cancelNextDialog()
    {
        actions.enqueue([](QDialog *dialog) { dialog->reject(); });
    }

    QString filePath(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QByteArray readFile(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    bool modified() const { return project->isModified(); }

    QTemporaryDir dir;
    QDesignerFormEditorInterface core;
    RecordingDialogGui *gui;
    QHmiProject *project;
    FakeRtdbManager rtdb;
    QQueue<DialogAction> actions;
    int dialogsRun = 0;
};

// Finds a named child of a dialog's form.
template <typename T>
T *field(QObject *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no field %s", name);
    return child;
}

inline QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline QStringList rowTexts(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

inline void setField(QDialog *dialog, const char *name, const QString &text)
{
    if (QLineEdit *edit = field<QLineEdit>(dialog, name))
        edit->setText(text);
}

inline QString fieldText(QDialog *dialog, const char *name)
{
    QLineEdit *edit = field<QLineEdit>(dialog, name);
    return edit ? edit->text() : QStringLiteral("<none>");
}

// What the user types into a line edit, as the validator lets it through.
inline QString typed(QLineEdit *edit, const QString &keys)
{
    edit->clear();
    for (const QChar character : keys) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(edit, &press);
    }
    return edit->text();
}

// What the user types on the keyboard of a shown, active window: each key
// goes to the widget with the focus at that moment (a table passes its first
// key to the editor it opens, which then takes the next ones).
inline void typeKeys(const QString &keys)
{
    for (const QChar character : keys) {
        QWidget *target = QApplication::focusWidget();
        if (!target) {
            qWarning("no widget has the focus");
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(target, &release);
    }
}

// Types `keys` into the cell of a table in a shown, active window as the
// user does, with the cell current (and its editor opened first when
// `openEditor`), then confirms with Return.
inline void typeIntoCell(QTableWidget *table, int row, int column, bool openEditor, const QString &keys)
{
    table->setFocus();
    table->setCurrentCell(row, column);
    if (openEditor)
        table->edit(table->model()->index(row, column));
    typeKeys(keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// `text` once per key of `keys` (none when `text` is empty): the messages
// that refuse each key typed.
inline QStringList oncePerKey(const QString &text, const QString &keys)
{
    QStringList texts;
    if (!text.isEmpty()) {
        for (qsizetype key = 0; key < keys.size(); ++key)
            texts.append(text);
    }
    return texts;
}

// Shows a window and makes it the active one, so that it has the focus.
inline bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

#endif // MANAGERFIXTURE_H
