/*
 * Declares the object that puts the form editor's questions to the user, and the icon provider it
 * can lend to file dialogs for image previews. Callers work through the base interface and get
 * back a button, a file name or a list of names. The message overloads differ in how much text
 * they take, and the image choosers share their signatures with the plain ones. The provider
 * belongs to the dialog object and lives as long as it does.
 */
#ifndef DIALOGGUI_H
#define DIALOGGUI_H

#include "panelforge4_global.h"
#include "qdesignerdialogguiinterface.h"

#include <QtCore/QSet>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFileIconProvider>

namespace qdesigner_internal {

// File icons with small previews of image files.
class IconProvider : public QFileIconProvider
{
public:
    // Collects the suffixes of the image formats the toolkit can read at this moment; formats that
    // become available later are not noticed.
    IconProvider();
    // This override would hide the base class's other icon() overload, which takes an icon type;
    // the using declaration below keeps it callable.
    QIcon icon(const QFileInfo &info) const override;
    using QFileIconProvider::icon;

    // Files of this size or larger are not read for a preview.
    static constexpr qint64 maxPreviewSize = 131072;

private:
    // Suffixes without the dot, each in all-lower and all-upper case. Filled in the constructor
    // and only read afterwards.
    QSet<QString> m_imageFormats;
};

// The form editor's message boxes and file choosers: the toolkit's own,
// with image previews where images are chosen. Tests replace the object
// behind the core's dialogGui() to answer these questions.
class PANELFORGE4_EXPORT DialogGui : public QDesignerDialogGuiInterface
{
public:
    DialogGui();
    // Deletes the icon provider if one was built.
    ~DialogGui() override;

    // Returns the button pressed. The context is not looked at in this class; it is there for
    // implementations that answer by it. With NoButton as the default button the message box
    // chooses one itself.
    QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    // Adds a second, explanatory text below the main one and forwards to the overload with
    // details.
    QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, const QString &informativeText,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    // A null detailedText leaves the details out.
    QMessageBox::StandardButton
    message(QWidget *parent, Message context, QMessageBox::Icon icon, const QString &title,
            const QString &text, const QString &informativeText, const QString &detailedText,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;

    // Returns a null string when the user cancels. The default option limits the view to folders.
    QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                                 const QString &dir = QString(),
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly) override;
    // selectedFilter may be null; otherwise it gives the filter to start with and receives the one
    // the user ended on.
    QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                            const QString &dir = QString(), const QString &filter = QString(),
                            QString *selectedFilter = nullptr,
                            QFileDialog::Options options = QFileDialog::Options()) override;
    QString getOpenImageFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                 const QString &dir = QString(), const QString &filter = QString(),
                                 QString *selectedFilter = nullptr,
                                 QFileDialog::Options options = QFileDialog::Options()) override;
    // Returns an empty list when the user cancels.
    QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                 const QString &dir = QString(), const QString &filter = QString(),
                                 QString *selectedFilter = nullptr,
                                 QFileDialog::Options options = QFileDialog::Options()) override;
    QStringList getOpenImageFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                      const QString &dir = QString(), const QString &filter = QString(),
                                      QString *selectedFilter = nullptr,
                                      QFileDialog::Options options = QFileDialog::Options()) override;
    QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                            const QString &dir = QString(), const QString &filter = QString(),
                            QString *selectedFilter = nullptr,
                            QFileDialog::Options options = QFileDialog::Options()) override;

    // The result is not null and remains the property of this object.
    QFileIconProvider *ensureIconProvider();
    // For callers that need a QFileDialog object of their own, with the preview icons set. The
    // dialog must not outlive this object.
    void initializeImageFileDialog(QFileDialog &fileDialog, QFileDialog::Options options,
                                   QFileDialog::FileMode mode);

private:
    // Null until ensureIconProvider() is first called.
    IconProvider *m_iconProvider = nullptr;
};

} // namespace qdesigner_internal

#endif
