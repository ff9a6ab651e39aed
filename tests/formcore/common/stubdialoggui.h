/*
 * Lets code that asks the user something through the dialog interface run in a test without
 * opening a window or blocking on input. The answers are fixed or built from the arguments, so a
 * test can compare them exactly. No state is kept between calls, so the order of calls does not
 * matter.
 */
#ifndef STUBDIALOGGUI_H
#define STUBDIALOGGUI_H

#include "qdesignerdialogguiinterface.h"

#include <QtCore/QStringList>

// Dialog services that show nothing: messages answer Ok, the plain file
// choosers echo their arguments, the others answer empty.
class StubDialogGui : public QDesignerDialogGuiInterface
{
public:
    // The offered buttons are ignored, so a caller that offers only Yes and No still gets Ok.
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &, const QString &,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    { return QMessageBox::Ok; }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &, const QString &,
                                        const QString &, QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    { return QMessageBox::Ok; }
    QMessageBox::StandardButton message(QWidget *, Message, QMessageBox::Icon, const QString &, const QString &,
                                        const QString &, const QString &, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    { return QMessageBox::Ok; }
    // QFileDialog returns a null string for a cancelled dialog, so the caller sees a cancel.
    QString getExistingDirectory(QWidget *, const QString &, const QString &, QFileDialog::Options) override
    { return QString(); }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter,
                            QString *selectedFilter, QFileDialog::Options options) override
    {
        // The filter result is optional; a caller may pass null.
        if (selectedFilter)
            *selectedFilter = QStringLiteral("chosen");
        // Caption "Open", directory "/tmp", filter "*.ui" and options 0 give "Open|/tmp|*.ui|0".
        return QStringList{ caption, dir, filter, QString::number(int(options)) }.join(QLatin1Char('|'));
    }
    // The list has two entries even when both arguments are empty.
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &dir, const QString &, QString *,
                                 QFileDialog::Options) override
    { return { caption, dir }; }
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    { return QString(); }
};

#endif
