/*
 * Checks the dialog helper of the form editor: message boxes, image choosers, preview icons and
 * file dialogs. Modal calls block, so each test that opens one first queues a zero timer; it fires
 * in the dialog's own event loop, inspects the dialog and closes it. The image getters are tested
 * through a subclass that answers without any dialog. Preview tests write real image files to a
 * temporary directory and recognise a preview by its unusual size.
 */
#include <QtTest>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "dialoggui.h"

using namespace qdesigner_internal;

namespace {

// Answers the next message box with the given button and records it.
struct MessageBoxAnswer
{
    QString text, informative, detailed, title;
    // Keeps this value when the box has no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    // Call this before the call that shows the box, which does not return until the box is closed.
    // The timer holds this, so the object has to live until it has fired. Each call answers one
    // box.
    void arm(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, qApp, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // On failure this leaves only the lambda, with the box still open and seen still
            // false.
            QVERIFY(box);
            seen = true;
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            detailed = box->detailedText();
            icon = box->icon();
            if (QPushButton *b = box->defaultButton())
                defaultButton = box->standardButton(b);
            // Last, because the click closes the box, and all its properties have to be read
            // before. The answer must be one of the offered buttons, as button() gives null for
            // others.
            box->button(answer)->click();
        });
    }
};

// Writes a small image, then pads it to the given size.
QString imageFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    // 13 by 7 is no usual icon size, which lets isPreview() tell this picture from an ordinary
    // file icon.
    QImage image(13, 7, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray bytes = buffer.data();
    // Zeros after the end of a PNG do not disturb its decoding, so the file grows while the
    // picture stays readable. The size is only ever raised: 0 leaves the file as it is.
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    QFile file(path);
    // An empty path reports failure to the caller. On success the file is flushed when the local
    // QFile is destroyed on return.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// An icon whose only size is 13 by 7 must have been made from the image itself.
bool isPreview(const QIcon &icon)
{
    return icon.availableSizes() == QList<QSize>{QSize(13, 7)};
}

// Overrides the two general choosers with fixed answers and notes the caption, to show that a call
// reached them.
class RecordingGui : public DialogGui
{
public:
    QString lastCaption;
    QString getOpenFileName(QWidget *, const QString &caption, const QString &, const QString &, QString *,
                            QFileDialog::Options) override
    {
        lastCaption = caption;
        return QStringLiteral("one.png");
    }
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &, const QString &,
                                 QString *, QFileDialog::Options) override
    {
        lastCaption = caption;
        return {QStringLiteral("a.png"), QStringLiteral("b.png")};
    }
};

} // namespace

class tst_DialogGui : public QObject
{
    Q_OBJECT
private slots:
    void messageWithoutIcon();
    void simpleMessage_data();
    void simpleMessage();
    void informativeAndDetailed();
    void imageGettersUseOverrides();
    void previewIcons_data();
    void previewIcons();
    void iconProviderOnceAndDialogSetup();
    void fileChooserPassesThrough();
};

// No answer is armed here, so a box that did appear would block the call. Without an icon the
// result is NoButton, although Yes and No were offered.
void tst_DialogGui::messageWithoutIcon()
{
    DialogGui gui;
    QCOMPARE(gui.message(nullptr, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::NoIcon, "t", "x",
                         QMessageBox::Yes | QMessageBox::No),
             QMessageBox::NoButton);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Cancel and No differ from the default button Ok, so those rows prove that the result comes from
// the click.
void tst_DialogGui::simpleMessage_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");

    QTest::newRow("information") << int(QMessageBox::Information) << int(QMessageBox::Ok);
    QTest::newRow("warning") << int(QMessageBox::Warning) << int(QMessageBox::Cancel);
    QTest::newRow("critical") << int(QMessageBox::Critical) << int(QMessageBox::Ok);
    QTest::newRow("question") << int(QMessageBox::Question) << int(QMessageBox::No);
}

void tst_DialogGui::simpleMessage()
{
    QFETCH(int, icon);
    QFETCH(int, answer);
    DialogGui gui;
    MessageBoxAnswer box;
    box.arm(QMessageBox::StandardButton(answer));
    const auto result = gui.message(nullptr, QDesignerDialogGuiInterface::FormEditorMessage,
                                    QMessageBox::Icon(icon), "Title", "Text",
                                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::No, QMessageBox::Ok);
    QVERIFY(box.seen);
    QCOMPARE(int(result), answer);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.title, QString("Title"));
    QCOMPARE(box.text, QString("Text"));
    QCOMPARE(box.defaultButton, QMessageBox::Ok);
}

// Covers the overloads with additional text. The first must leave the detailed text empty; the
// second is called without a button list and still offers Ok.
void tst_DialogGui::informativeAndDetailed()
{
    DialogGui gui;
    MessageBoxAnswer box;
    box.arm(QMessageBox::Discard);
    QCOMPARE(gui.message(nullptr, QDesignerDialogGuiInterface::FormSaveFailureMessage, QMessageBox::Warning,
                         "T", "Main", "More", QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save),
             QMessageBox::Discard);
    QCOMPARE(box.informative, QString("More"));
    QVERIFY(box.detailed.isEmpty());
    QCOMPARE(box.defaultButton, QMessageBox::Save);

    MessageBoxAnswer detailed;
    detailed.arm(QMessageBox::Ok);
    QCOMPARE(gui.message(nullptr, QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Critical, "T", "Main",
                         "More", "All the details"),
             QMessageBox::Ok);
    QCOMPARE(detailed.informative, QString("More"));
    QCOMPARE(detailed.detailed, QString("All the details"));
}

// Calls through the interface: the image getters are expected to go through the virtual general
// choosers, so a subclass that replaces those also governs image picking.
void tst_DialogGui::imageGettersUseOverrides()
{
    RecordingGui gui;
    QDesignerDialogGuiInterface *iface = &gui;
    QCOMPARE(iface->getOpenImageFileName(nullptr, "Pick one"), QString("one.png"));
    QCOMPARE(gui.lastCaption, QString("Pick one"));
    QCOMPARE(iface->getOpenImageFileNames(nullptr, "Pick some"), (QStringList{"a.png", "b.png"}));
    QCOMPARE(gui.lastCaption, QString("Pick some"));
}

void tst_DialogGui::previewIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("preview");

    QTest::newRow("small image") << "small.png" << qint64(0) << true;
    // The limit is 128 * 1024 = 131072 bytes, and a file has to be smaller to get a preview:
    // 131071 passes, 131072 does not.
    QTest::newRow("just below the limit") << "below.png" << qint64(131071) << true;
    QTest::newRow("at the limit") << "limit.png" << qint64(131072) << false;
    QTest::newRow("upper-case suffix") << "upper.PNG" << qint64(0) << true;
    // A suffix counts in all lower or all upper case only; mixed case gets the ordinary icon.
    QTest::newRow("mixed-case suffix") << "mixed.Png" << qint64(0) << false;
    QTest::newRow("no suffix") << "bare" << qint64(0) << false;
}

void tst_DialogGui::previewIcons()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, preview);

    QTemporaryDir dir;
    const QString path = imageFile(dir, name, size);
    QVERIFY(!path.isEmpty());
    // Makes sure that the file really has the size at the limit; unpadded files have whatever size
    // the encoder gave them.
    if (size)
        QCOMPARE(QFileInfo(path).size(), size);
    DialogGui gui;
    QCOMPARE(isPreview(gui.ensureIconProvider()->icon(QFileInfo(path))), preview);
}

void tst_DialogGui::iconProviderOnceAndDialogSetup()
{
    DialogGui gui;
    QFileIconProvider *provider = gui.ensureIconProvider();
    // The same pointer twice: the provider is made once and then kept, which the dialog check
    // below relies on.
    QCOMPARE(gui.ensureIconProvider(), provider);

    // Broken content behind an image suffix gets the ordinary icon.
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image at all");
    broken.close();
    QVERIFY(!isPreview(provider->icon(QFileInfo(broken.fileName()))));

    QFileDialog dialog;
    gui.initializeImageFileDialog(dialog, QFileDialog::DontResolveSymlinks, QFileDialog::ExistingFiles);
    QCOMPARE(dialog.iconProvider(), provider);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
    QVERIFY(dialog.testOption(QFileDialog::DontResolveSymlinks));
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // A second call on the same dialog replaces the options instead of adding to them:
    // DontResolveSymlinks from the first call is gone.
    gui.initializeImageFileDialog(dialog, QFileDialog::DontConfirmOverwrite, QFileDialog::ExistingFile);
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!dialog.testOption(QFileDialog::DontResolveSymlinks));
}

// Drives a real file dialog from a timer. DontUseNativeDialog is needed, as a native dialog would
// not be found as the active modal widget. The picked file is created first, because choosing a
// file to open requires that it exists.
void tst_DialogGui::fileChooserPassesThrough()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("picked.txt");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DialogGui gui;
    QString seenCaption;
    QTimer::singleShot(0, qApp, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seenCaption = dialog->windowTitle();
        // The second filter, so that the returned one cannot just be the preset first.
        dialog->selectNameFilter("Text (*.txt)");
        dialog->selectFile(target);
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString selectedFilter;
    const QString chosen = gui.getOpenFileName(nullptr, "Open a text", dir.path(), "Images (*.png);;Text (*.txt)",
                                               &selectedFilter, QFileDialog::DontUseNativeDialog);
    QCOMPARE(seenCaption, QString("Open a text"));
    // Canonical paths, since the temporary directory may be reached through a symbolic link.
    QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    QCOMPARE(selectedFilter, QString("Text (*.txt)"));

    // Cancelled: empty.
    QTimer::singleShot(0, qApp, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->reject();
    });
    QVERIFY(gui.getExistingDirectory(nullptr, "Folder", dir.path(),
                                     QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog)
                .isEmpty());
}

QTEST_MAIN(tst_DialogGui)
#include "tst_dialoggui.moc"
