/*
 * Shows a project image stretched over the widget and fits the widget to each newly chosen image.
 * The file name and image size last seen are the shared state: loadProperty fills them from the
 * stored name, and paintEvent compares them with the current image and resizes only when they
 * differ.
 */
#include "picture.h"

#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtGui/QBitmap>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

picture::picture(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("picture");
    addFileProperty(QStringLiteral("filename"), tr("filename"), group, QString(), true);
    addProperty(QStringLiteral("load"), tr("load mode"), group, QStringLiteral("uchar"),
                QStringList{tr("starting"), tr("running")}, 1, 0, false);
    addProperty(QStringLiteral("transparent"), tr("transparent mode"), group, QStringLiteral("uchar"),
                QStringList{tr("opaque"), tr("transparent")}, 0, 0, true);
    addProperty(QStringLiteral("transparentcolor"), tr("transparent color"), group, QStringLiteral("ulong"),
                QColor(0, 0, 0), true);
}

QString picture::imagePath(const QString &fileName)
{
    QDesignerFormEditorInterface *core = QHmiProject::m_core;
    QHmiProject *project = core ? core->hmiProject() : nullptr;
    if (!project)
        return QString();
    return project->projectPath() + QLatin1Char('/') + fileName;
}

bool picture::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool picture::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name == QLatin1String("filename")) {
        // A screen read back keeps its stored geometry: the first paint
        // finds the same file and image size.
        const QPixmap image(imagePath(value));
        m_fileName = value;
        m_pictureSize = image.isNull() ? QSize(0, 0) : image.size();
    }
    // Noting the file above claims nothing: "filename" gets the same false as any other name.
    return false;
}

void picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QString fileName;
    getPropertyValue(QStringLiteral("filename"), fileName);
    // The remembered file stays as it is, so choosing the same image again after clearing the name
    // does not resize the widget.
    if (fileName.isEmpty()) {
        painter.drawText(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), Qt::AlignLeft, tr("No picture"));
        return;
    }

    int transparent = 0;
    QColor key;
    getPropertyValue(QStringLiteral("transparent"), transparent);
    getPropertyValue(QStringLiteral("transparentcolor"), key);
    QPixmap image(imagePath(fileName));
    if (!image.isNull()) {
        // MaskInColor makes the pixels that match the key colour transparent.
        if (transparent)
            image.setMask(image.createMaskFromColor(key, Qt::MaskInColor));
        painter.drawPixmap(QRect(0, 0, width(), height()), image);
    }

    const QSize size = image.isNull() ? QSize(0, 0) : image.size();
    if (m_fileName == fileName && m_pictureSize == size)
        return;
    // Stored before the resize, so that the paint it causes finds no difference and returns above.
    m_fileName = fileName;
    m_pictureSize = size;
    const int w = size.width();
    const int h = size.height();
    if (w > 0 && h > 0) {
        // A new image: the widget takes its natural size.
        setPropertyValue(QStringLiteral("right"), x() + w - 1);
        // Edges are inclusive: at x 20 an image 100 wide gives right 119 and width 99, while
        // resize takes the full 100.
        setPropertyValue(QStringLiteral("bottom"), y() + h - 1);
        setPropertyValue(QStringLiteral("width"), w - 1);
        setPropertyValue(QStringLiteral("height"), h - 1);
        resize(w, h);
    }
}
