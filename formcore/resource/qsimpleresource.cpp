/*
 * Gives the screen resources a base that runs in a fixed directory under the user's home and turns
 * an object's dynamic HMI properties into DOM slots ready for writing. The extension hooks do
 * nothing, and the icon and pixmap conversions only warn and return empty values. The warnings
 * switch is static, so a change through one resource is seen by all of them.
 */
#include "qsimpleresource.h"

#include "domhmiproperty.h"
#include "domui.h"
#include "qhmiproperty.h"

#include <QtCore/QDir>
#include <QtCore/QtDebug>

namespace qdesigner_internal {

bool QSimpleResource::m_warningsEnabled = true;

QSimpleResource::QSimpleResource(QDesignerFormEditorInterface *core) : m_core(core)
{
    // Building the QDir only forms the path; it does not create the directory on disk.
    setWorkingDirectory(QDir(QDir::homePath() + QDir::separator() + QStringLiteral(".zqdev")));
}

QSimpleResource::~QSimpleResource() = default;

// Returning the old value lets a caller turn warnings off for one operation and put the earlier
// state back afterwards.
bool QSimpleResource::setWarningsEnabled(bool warningsEnabled)
{
    const bool previous = m_warningsEnabled;
    m_warningsEnabled = warningsEnabled;
    return previous;
}

bool QSimpleResource::warningsEnabled()
{
    return m_warningsEnabled;
}

void QSimpleResource::addExtensionDataToDOM(QAbstractFormBuilder *, QDesignerFormEditorInterface *, DomWidget *,
                                            QWidget *)
{
}

void QSimpleResource::applyExtensionDataFromDOM(QAbstractFormBuilder *, QDesignerFormEditorInterface *,
                                                DomWidget *, QWidget *, bool)
{
}

QList<DomProperty *> QSimpleResource::hmiPropertySlots(const QObject *object)
{
    QList<DomProperty *> result;
    const QList<QByteArray> names = object->dynamicPropertyNames();
    for (const QByteArray &name : names) {
        const QVariant value = object->property(name.constData());
        // The type must match exactly: a value merely convertible to QHmiProperty is skipped, as
        // are ordinary dynamic properties. Properties declared with Q_PROPERTY never reach this
        // test, since dynamicPropertyNames() leaves them out.
        if (value.metaType() != QMetaType::fromType<QHmiProperty>())
            continue;
        auto *slot = new DomProperty;
        slot->setAttributeName(QString::fromLatin1(name));
        slot->setElementHmiProperty(new DomHmiProperty(value.value<QHmiProperty>()));
        result.append(slot);
    }
    return result;
}

QIcon QSimpleResource::nameToIcon(const QString &, const QString &)
{
    qWarning() << "QSimpleResource::nameToIcon() is obsoleted";
    return QIcon();
}

QPixmap QSimpleResource::nameToPixmap(const QString &, const QString &)
{
    qWarning() << "QSimpleResource::nameToPixmap() is obsoleted";
    return QPixmap();
}

QString QSimpleResource::iconToFilePath(const QIcon &) const
{
    qWarning() << "QSimpleResource::iconToFilePath() is obsoleted";
    return QString();
}

QString QSimpleResource::iconToQrcPath(const QIcon &) const
{
    qWarning() << "QSimpleResource::iconToQrcPath() is obsoleted";
    return QString();
}

QString QSimpleResource::pixmapToFilePath(const QPixmap &) const
{
    qWarning() << "QSimpleResource::pixmapToFilePath() is obsoleted";
    return QString();
}

QString QSimpleResource::pixmapToQrcPath(const QPixmap &) const
{
    qWarning() << "QSimpleResource::pixmapToQrcPath() is obsoleted";
    return QString();
}

FormBuilderClipboard::FormBuilderClipboard(QWidget *w)
{
    m_widgets.append(w);
}

bool FormBuilderClipboard::empty() const
{
    // A clipboard holding only actions counts as filled.
    return m_widgets.isEmpty() && m_actions.isEmpty();
}

} // namespace qdesigner_internal
