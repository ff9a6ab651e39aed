/*
 * Shows the form editor's message boxes and file choosers by handing each request to QMessageBox
 * or QFileDialog, which block until the user answers. The image choosers go through the plain
 * ones, so a subclass that overrides a plain chooser changes both. The only state is an icon
 * provider, built on first demand and lent to dialogs that the caller sets up itself. That
 * provider turns small, readable image files into their own icons and leaves the rest to the
 * toolkit.
 */
#include "dialoggui.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QPixmap>

namespace qdesigner_internal {

// ---------------- IconProvider

IconProvider::IconProvider()
{
    // Both spellings go in because the lookup in icon() is case-sensitive and a file's suffix
    // keeps its case: photo.png and photo.PNG are found, photo.Png is not.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats) {
        const QString suffix = QString::fromUtf8(format);
        m_imageFormats.insert(suffix.toLower());
        m_imageFormats.insert(suffix.toUpper());
    }
}

// Tries for a preview and falls through to the toolkit's icon as soon as one condition or step
// fails, so the caller gets no error from a broken image.
QIcon IconProvider::icon(const QFileInfo &info) const
{
    // The suffix is the part after the last dot, so a.b.png is looked up as png. The size test is
    // strict: 131071 bytes are read, 131072 are not. All these tests run before the file is
    // opened.
    const QString suffix = info.suffix();
    if (!suffix.isEmpty() && info.isFile() && info.isReadable() && info.size() < maxPreviewSize
        && m_imageFormats.contains(suffix)) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly)) {
            // The reader only borrows the file. The file is declared first and so is destroyed
            // after the reader that points to it.
            QImageReader reader(&file);
            QImage image;
            // The pixmap keeps the image's own dimensions; nothing is scaled here.
            if (reader.canRead() && reader.read(&image) && !image.isNull())
                return QIcon(QPixmap::fromImage(image, Qt::ThresholdDither));
        }
    }
    // Reached for folders, unknown suffixes, large files and files that fail to open or decode.
    return QFileIconProvider::icon(info);
}

// ---------------- DialogGui

DialogGui::DialogGui() = default;

// Dialogs prepared by initializeImageFileDialog() hold a bare pointer to the provider, so they
// must not be used after this object is gone.
DialogGui::~DialogGui()
{
    delete m_iconProvider;
}

// Builds the provider on the first call and returns the same one afterwards. It stays owned by
// this object, so callers must not delete it.
QFileIconProvider *DialogGui::ensureIconProvider()
{
    if (!m_iconProvider)
        m_iconProvider = new IconProvider;
    return m_iconProvider;
}

// Maps the icon to the matching static QMessageBox call. An icon without a case, such as NoIcon,
// shows no box and gives NoButton at once.
QMessageBox::StandardButton DialogGui::message(QWidget *parent, Message /*context*/, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    switch (icon) {
    case QMessageBox::Information:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    case QMessageBox::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case QMessageBox::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    case QMessageBox::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    default:
        break;
    }
    return QMessageBox::NoButton;
}

// Passes a null detailed text on to the longest overload, which takes that as no details.
QMessageBox::StandardButton DialogGui::message(QWidget *parent, Message context, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               const QString &informativeText,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    return message(parent, context, icon, title, text, informativeText, QString(), buttons, defaultButton);
}

// Builds the box by hand, since the static QMessageBox calls have no place for informative or
// detailed text.
QMessageBox::StandardButton DialogGui::message(QWidget *parent, Message /*context*/, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               const QString &informativeText, const QString &detailedText,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    QMessageBox msgBox(icon, title, text, buttons, parent,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The default button is looked up among the buttons given to the constructor, so it has to
    // come after them and be one of them.
    msgBox.setDefaultButton(defaultButton);
    msgBox.setInformativeText(informativeText);
    // The test is for null, which is what the shorter overload passes. Other text is handed on,
    // and a non-empty one gives the box a button that unfolds it.
    if (!detailedText.isNull())
        msgBox.setDetailedText(detailedText);
    // The box has standard buttons only, so the value from exec() is one of them and the cast
    // holds.
    return static_cast<QMessageBox::StandardButton>(msgBox.exec());
}

// A cancelled dialog gives a null string, as do the two single-file choosers below.
QString DialogGui::getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
                                        QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString DialogGui::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selectedFilter,
                                   QFileDialog::Options options)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

// A cancelled dialog gives an empty list.
QStringList DialogGui::getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter, QString *selectedFilter,
                                        QFileDialog::Options options)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

// Only picks a name; writing the file is left to the caller. The dialog asks before an existing
// file is chosen unless options contain DontConfirmOverwrite.
QString DialogGui::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, QString *selectedFilter,
                                   QFileDialog::Options options)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, options);
}

// Prepares a dialog made by the caller, which then runs it. Just two flags are carried over from
// options, each switched on or off to match; other flags in options have no effect here.
void DialogGui::initializeImageFileDialog(QFileDialog &fileDialog, QFileDialog::Options options,
                                          QFileDialog::FileMode mode)
{
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite, options.testFlag(QFileDialog::DontConfirmOverwrite));
    fileDialog.setOption(QFileDialog::DontResolveSymlinks, options.testFlag(QFileDialog::DontResolveSymlinks));
    fileDialog.setIconProvider(ensureIconProvider());
    fileDialog.setFileMode(mode);
}

// Calls the virtual plain chooser, so an override of that one also answers here.
QString DialogGui::getOpenImageFileName(QWidget *parent, const QString &caption, const QString &dir,
                                        const QString &filter, QString *selectedFilter,
                                        QFileDialog::Options options)
{
    return getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

QStringList DialogGui::getOpenImageFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter, QString *selectedFilter,
                                             QFileDialog::Options options)
{
    return getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

} // namespace qdesigner_internal
