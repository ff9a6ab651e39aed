/*
 * Ties the life of a project to one table and its file: creating and saving both call the
 * subclass's save(), opening calls read(), and closing empties the table that setUpWindow() was
 * given. show() ignores its mode and runs the window through the shared dialog runner.
 */
#include "managerwindow.h"

#include "managertable.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

ManagerWindow::ManagerWindow(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
}

void ManagerWindow::setUpWindow(ManagerTable *table, QLayout *above)
{
    m_table = table;
    // metaObject() is virtual, so the text is looked up under the subclass's name once the
    // subclass's constructor body runs.
    auto *closeButton = new QPushButton(QCoreApplication::translate(metaObject()->className(), "Close"), this);
    auto *layout = new QVBoxLayout(this);
    auto *buttonLayout = new QHBoxLayout;
    if (above)
        layout->addLayout(above);
    layout->addWidget(table);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonLayout->addWidget(closeButton);
    layout->addLayout(buttonLayout);
    connect(closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    toolwindows::resizeWithinScreen(this, QSize(550, 450));
}

void ManagerWindow::createNewProject(QHmiProject *)
{
    save();
}

void ManagerWindow::loadProject(QHmiProject *)
{
    read();
}

void ManagerWindow::saveProject(QHmiProject *)
{
    save();
}

void ManagerWindow::closeProject(QHmiProject *)
{
    // The table is null until setUpWindow() has run.
    if (m_table)
        m_table->clearRows();
}

int ManagerWindow::show(int)
{
    return managersupport::runDialog(this);
}

void ManagerWindow::reportWriteResult(managersupport::WriteResult result, const QString &path, const QString &error,
                                      const char *openTitle)
{
    // Both titles need translations in the subclass's context; without one the source text is
    // shown.
    const char *context = metaObject()->className();
    managersupport::showWriteResult(this, result, path, error, QMessageBox::Information,
                                    QCoreApplication::translate(context, openTitle),
                                    QCoreApplication::translate(context, "Error"));
}
