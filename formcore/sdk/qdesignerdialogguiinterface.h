/*
 * Puts the form editor's questions, notices and file choices behind one abstract object, so that
 * the code asking never needs to know which dialog is shown. The core holds and owns the installed
 * object, and callers reach it through the core's dialogGui(). An implementation supplies the
 * three message forms and the general file and directory choosers; the image choosers fall back on
 * the general ones.
 */
#ifndef QDESIGNERDIALOGGUIINTERFACE_H
#define QDESIGNERDIALOGGUIINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

class QWidget;

// Message boxes and file dialogs of the form editor, overridable so that
// the designer can show its own (and tests can answer them).
class PANELFORGE4_EXPORT QDesignerDialogGuiInterface
{
public:
    // Which message is shown; an implementation may remember a user's
    // choice per kind.
    enum Message {
        // The values count up from 0 here to 10 for OtherMessage. An implementation that stores
        // choices by number depends on this order, so a new kind inserted in the middle would
        // shift the later ones.
        FormLoadFailureMessage,
        FormSaveFailureMessage,
        ResourceLoadFailureMessage,
        PropertyEditorMessage,
        FormEditorMessage,
        PreviewFailureMessage,
        PromotionErrorMessage,
        PluginMessage,
        ProjectMessage,
        FileChangedMessage,
        OtherMessage
    };

    // Has to be declared because the disabled copy constructor below keeps the compiler from
    // supplying a default one.
    QDesignerDialogGuiInterface();
    virtual ~QDesignerDialogGuiInterface();

    // The sixth argument selects the overload: a set of buttons picks this form, a string picks
    // one of the two longer ones. All three are pure, so an implementation must provide each.
    // Default arguments come from the type the call is made through, so calls through this
    // interface use the defaults written here, whatever an override declares.
    virtual QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    virtual QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, const QString &informativeText,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // A string as seventh argument, after the informative text, leads here.
    virtual QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, const QString &informativeText, const QString &detailedText,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    virtual QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                                         const QString &dir = QString(),
                                         QFileDialog::Options options = QFileDialog::ShowDirsOnly) = 0;
    // The selectedFilter pointer is null by default, so an implementation must test it before
    // reading or writing through it. The same holds for the other choosers that take one.
    virtual QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                    const QString &dir = QString(), const QString &filter = QString(),
                                    QString *selectedFilter = nullptr,
                                    QFileDialog::Options options = QFileDialog::Options()) = 0;
    // Calls getOpenFileName() with the same arguments.
    virtual QString getOpenImageFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                         const QString &dir = QString(), const QString &filter = QString(),
                                         QString *selectedFilter = nullptr,
                                         QFileDialog::Options options = QFileDialog::Options());
    virtual QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                         const QString &dir = QString(), const QString &filter = QString(),
                                         QString *selectedFilter = nullptr,
                                         QFileDialog::Options options = QFileDialog::Options()) = 0;
    // Calls getOpenFileNames() with the same arguments.
    virtual QStringList getOpenImageFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                              const QString &dir = QString(), const QString &filter = QString(),
                                              QString *selectedFilter = nullptr,
                                              QFileDialog::Options options = QFileDialog::Options());
    virtual QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                    const QString &dir = QString(), const QString &filter = QString(),
                                    QString *selectedFilter = nullptr,
                                    QFileDialog::Options options = QFileDialog::Options()) = 0;

private:
    // Copying is ruled out because the core deletes the object by its address; it is to be passed
    // around by pointer.
    Q_DISABLE_COPY(QDesignerDialogGuiInterface)
};

#endif
