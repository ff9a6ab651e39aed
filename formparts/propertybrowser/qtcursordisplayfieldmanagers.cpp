// Managers of mouse cursors and of display fields.

#include "qtpropertymanager.h"
#include "qtpropertybrowserutils.h"

namespace {
// Built on the first call to cursorDatabase() and shared by the cursor managers of the whole
// process.
Q_GLOBAL_STATIC(QtCursorDatabase, cursorDatabase)
}

// ---------------------------------------------------- QtCursorPropertyManager

class QtCursorPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, QCursor> m_values;
};

QtCursorPropertyManager::QtCursorPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtCursorPropertyManagerPrivate)
{
}

QtCursorPropertyManager::~QtCursorPropertyManager()
{
    // Has to run here and not in the base destructor: once this destructor has ended, d_ptr is
    // gone and virtual calls no longer reach uninitializeProperty() of this class.
    clear();
}

QCursor QtCursorPropertyManager::value(const QtProperty *property) const
{
    // A property this manager does not know reads as a default QCursor, the arrow.
    return d_ptr->m_values.value(property, QCursor());
}

QString QtCursorPropertyManager::valueText(const QtProperty *property) const
{
    // Looked up by iterator so that an unknown property gives an empty text, while a stored
    // default cursor still gives the name of the arrow.
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QString() : cursorDatabase()->cursorToShapeName(it.value());
}

QIcon QtCursorPropertyManager::valueIcon(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QIcon() : cursorDatabase()->cursorToShapeIcon(it.value());
}

// Two bitmap cursors always count as different: their pictures are not compared.
void QtCursorPropertyManager::setValue(QtProperty *property, const QCursor &val)
{
    // Only initializeProperty() adds entries; a property that is not in the map is ignored here,
    // so a stray call cannot create one.
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    if (it->shape() == val.shape() && val.shape() != Qt::BitmapCursor)
        return;
    // Stored before the signals go out, so that a slot calling value() already reads the new
    // cursor.
    it.value() = val;
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtCursorPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = QCursor(); }
void QtCursorPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ---------------------------------------------- QtDisplayFieldPropertyManager

namespace {
struct DisplayFieldData
{
    // Kept in the order given, which is also the order valueText() shows.
    QStringList chosen;
    QStringList all;
    // Kept for the callers only: the code here stores it and hands it back but takes no decision
    // from it.
    int kind = 0;
};
}

class QtDisplayFieldPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, DisplayFieldData> m_values;
};

QtDisplayFieldPropertyManager::QtDisplayFieldPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtDisplayFieldPropertyManagerPrivate)
{
}

QtDisplayFieldPropertyManager::~QtDisplayFieldPropertyManager()
{
    clear();
}

QStringList QtDisplayFieldPropertyManager::value(const QtProperty *property) const
{
    // For an unknown property value() returns a default DisplayFieldData, so the getters answer
    // with an empty list or a kind of 0.
    return d_ptr->m_values.value(property).chosen;
}

QStringList QtDisplayFieldPropertyManager::allDisplayField(const QtProperty *property) const
{
    return d_ptr->m_values.value(property).all;
}

int QtDisplayFieldPropertyManager::displayFieldKind(const QtProperty *property) const
{
    return d_ptr->m_values.value(property).kind;
}

void QtDisplayFieldPropertyManager::setDisplayFieldKind(QtProperty *property, int kind)
{
    // Sends no signal: whoever depends on the kind has to read it again after a change.
    const auto it = d_ptr->m_values.find(property);
    if (it != d_ptr->m_values.end())
        it->kind = kind;
}

QString QtDisplayFieldPropertyManager::valueText(const QtProperty *property) const
{
    // The fields "a" and "b" give "a,b"; with nothing chosen the text is empty.
    return d_ptr->m_values.value(property).chosen.join(QLatin1Char(','));
}

// The chosen fields are announced on every call, changed or not.
void QtDisplayFieldPropertyManager::setValue(QtProperty *property, const QStringList &fields)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    it->chosen = fields;
    emit propertyChanged(property);
    emit valueChanged(property, fields);
}

// A new list of fields on offer empties the chosen fields: set the list on
// offer first, the chosen fields after it.
void QtDisplayFieldPropertyManager::setAllDisplayField(QtProperty *property, const QStringList &fields)
{
    // Offering the same list again returns early, and so keeps the chosen fields and stays silent.
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || it->all == fields)
        return;
    it->all = fields;
    it->chosen.clear();
    // Both lists are already updated when the first signal goes out. valueChanged() follows even
    // if nothing had been chosen before.
    emit displayFieldChanged(property, fields);
    emit propertyChanged(property);
    emit valueChanged(property, QStringList());
}

void QtDisplayFieldPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = DisplayFieldData();
}

void QtDisplayFieldPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }
