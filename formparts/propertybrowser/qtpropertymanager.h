/*
 * Declares the property managers of a property browser, which differ mainly in the type of value
 * they hold. One manager serves many properties, so the per-property calls take the property as
 * their first argument. Apart from the heading-only group manager, each class pairs value() with a
 * setValue() slot and a valueChanged() signal, and keeps its data in a private class. Managers of
 * compound values also expose sub-managers for the parts, and their private slots take in changes
 * made to those parts. The protected overrides are the hooks through which the base class sets up,
 * clears and displays a property.
 */
#ifndef QTPROPERTYMANAGER_H
#define QTPROPERTYMANAGER_H

#include "qtpropertybrowser.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QRegularExpression>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QFont>
#include <QtGui/QKeySequence>
#include <QtWidgets/QSizePolicy>

// Properties that only hold sub-properties under a heading; they have no value.
class PANELFORGECOMPONENTS4_EXPORT QtGroupPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    // Unlike the value managers below, this class has no private data object, as there is no value
    // to store for a heading.
    explicit QtGroupPropertyManager(QObject *parent = nullptr);
    ~QtGroupPropertyManager() override;

protected:
    // Overridden to answer for headings; in keeping with that, the class declares no value(),
    // setValue() or valueChanged().
    bool hasValue(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;
};

// A forward declaration is enough for the unique_ptr member below, so the stored data can change
// without recompiling the users of this header. The other value managers follow the same pattern.
class QtIntPropertyManagerPrivate;

// Integers with a range and a step. Besides serving plain properties, this is the building block
// of the point, size, rectangle, size policy, font and colour managers, which each expose one
// through subIntPropertyManager().
class PANELFORGECOMPONENTS4_EXPORT QtIntPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtIntPropertyManager(QObject *parent = nullptr);
    // Has to be defined where the private class is complete, because destroying the unique_ptr
    // deletes that object. Defaulting it inside this header would break the build of code that
    // includes it. The same holds for the destructors of the other value managers.
    ~QtIntPropertyManager() override;

    // The getters return copies, so changing a result does not touch the property; changes go
    // through the slots.
    int value(const QtProperty *property) const;
    int minimum(const QtProperty *property) const;
    int maximum(const QtProperty *property) const;
    int singleStep(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, int val);
    void setMinimum(QtProperty *property, int minVal);
    void setMaximum(QtProperty *property, int maxVal);
    // Moves both bounds in one call. Going from 0..10 to 20..30 with the single setters would, if
    // the minimum went first, pair the new minimum 20 with the old maximum 10.
    void setRange(QtProperty *property, int minVal, int maxVal);
    void setSingleStep(QtProperty *property, int step);

Q_SIGNALS:
    void valueChanged(QtProperty *property, int val);
    // The one signal for bounds, whichever setter was used. It carries both ends, so a listener
    // need not read the other one back.
    void rangeChanged(QtProperty *property, int minVal, int maxVal);
    // The step is not part of rangeChanged(), so an editor that uses it has to connect to this
    // signal as well.
    void singleStepChanged(QtProperty *property, int step);

protected:
    QString valueText(const QtProperty *property) const override;
    // Works as a pair with uninitializeProperty(): per-property state added by one has to be
    // removed by the other, or an entry would remain under the pointer of a property that is gone.
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtIntPropertyManagerPrivate> d_ptr;
};

class QtBoolPropertyManagerPrivate;

// Booleans, also used for the parts of flag and font properties through subBoolPropertyManager().
class PANELFORGECOMPONENTS4_EXPORT QtBoolPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtBoolPropertyManager(QObject *parent = nullptr);
    ~QtBoolPropertyManager() override;

    bool value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, bool val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, bool val);

protected:
    // Overridden together with valueText(), so a boolean can be displayed as a picture as well as
    // a word.
    QIcon valueIcon(const QtProperty *property) const override;
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtBoolPropertyManagerPrivate> d_ptr;
};

class QtDoublePropertyManagerPrivate;

// Floating-point numbers. They follow the integer manager and add a number of decimals per
// property; the PointF, SizeF and RectF managers expose one of these for their parts.
class PANELFORGECOMPONENTS4_EXPORT QtDoublePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtDoublePropertyManager(QObject *parent = nullptr);
    ~QtDoublePropertyManager() override;

    double value(const QtProperty *property) const;
    double minimum(const QtProperty *property) const;
    double maximum(const QtProperty *property) const;
    double singleStep(const QtProperty *property) const;
    // Kept apart from the value: it is a setting of the property and does not travel with
    // valueChanged().
    int decimals(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, double val);
    void setMinimum(QtProperty *property, double minVal);
    void setMaximum(QtProperty *property, double maxVal);
    // As with integers, both bounds go in together, which avoids a passing state with the minimum
    // above the maximum.
    void setRange(QtProperty *property, double minVal, double maxVal);
    void setSingleStep(QtProperty *property, double step);
    void setDecimals(QtProperty *property, int prec);

Q_SIGNALS:
    void valueChanged(QtProperty *property, double val);
    void rangeChanged(QtProperty *property, double minVal, double maxVal);
    void singleStepChanged(QtProperty *property, double step);
    // Precision has its own signal; listening for value and range changes alone does not reveal
    // it.
    void decimalsChanged(QtProperty *property, int prec);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtDoublePropertyManagerPrivate> d_ptr;
};

class QtStringPropertyManagerPrivate;

// Texts, each property paired with a regular expression that describes the accepted input.
class PANELFORGECOMPONENTS4_EXPORT QtStringPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtStringPropertyManager(QObject *parent = nullptr);
    ~QtStringPropertyManager() override;

    QString value(const QtProperty *property) const;
    // The pattern belongs to the single property, so two properties of one manager can accept
    // different texts.
    QRegularExpression regExp(const QtProperty *property) const;

    // The pattern a new property starts with: it accepts every text.
    static QRegularExpression defaultRegExp();

public Q_SLOTS:
    void setValue(QtProperty *property, const QString &val);
    void setRegExp(QtProperty *property, const QRegularExpression &regExp);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QString &val);
    // Lets an open editor swap its pattern without waiting for a change of the text.
    void regExpChanged(QtProperty *property, const QRegularExpression &regExp);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtStringPropertyManagerPrivate> d_ptr;
};

class QtCharPropertyManagerPrivate;

// Single characters. A QChar is one UTF-16 code unit, so a character that needs a surrogate pair,
// as many emoji do, does not fit into one property.
class PANELFORGECOMPONENTS4_EXPORT QtCharPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtCharPropertyManager(QObject *parent = nullptr);
    ~QtCharPropertyManager() override;

    QChar value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QChar &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QChar &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtCharPropertyManagerPrivate> d_ptr;
};

class QtKeySequencePropertyManagerPrivate;

// Key sequences, the type QtKeySequenceEdit records. One QKeySequence holds up to four key
// combinations, and an empty one means that no shortcut is set.
class PANELFORGECOMPONENTS4_EXPORT QtKeySequencePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtKeySequencePropertyManager(QObject *parent = nullptr);
    ~QtKeySequencePropertyManager() override;

    QKeySequence value(const QtProperty *property) const;

public Q_SLOTS:
    // An empty sequence is an ordinary input here: it is what QtKeySequenceEdit reports after its
    // Clear Shortcut action.
    void setValue(QtProperty *property, const QKeySequence &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QKeySequence &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtKeySequencePropertyManagerPrivate> d_ptr;
};

class QtDatePropertyManagerPrivate;

// Dates with a range but, unlike the numeric managers, no step.
class PANELFORGECOMPONENTS4_EXPORT QtDatePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtDatePropertyManager(QObject *parent = nullptr);
    ~QtDatePropertyManager() override;

    QDate value(const QtProperty *property) const;
    QDate minimum(const QtProperty *property) const;
    QDate maximum(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QDate &val);
    void setMinimum(QtProperty *property, const QDate &minVal);
    void setMaximum(QtProperty *property, const QDate &maxVal);
    // Sets both ends together. Moving a range from one year to the next with setMinimum() first
    // would put the new minimum after the old maximum.
    void setRange(QtProperty *property, const QDate &minVal, const QDate &maxVal);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QDate &val);
    void rangeChanged(QtProperty *property, const QDate &minVal, const QDate &maxVal);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtDatePropertyManagerPrivate> d_ptr;
};

class QtTimePropertyManagerPrivate;

// Times of day. There is no range here, in contrast to the date manager, so an editor has no
// limits to ask for.
class PANELFORGECOMPONENTS4_EXPORT QtTimePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtTimePropertyManager(QObject *parent = nullptr);
    ~QtTimePropertyManager() override;

    QTime value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QTime &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QTime &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtTimePropertyManagerPrivate> d_ptr;
};

class QtDateTimePropertyManagerPrivate;

// Date and time in one value, also without a range. Two QDateTime values in different time zones
// compare equal when they name the same instant, which matters to a check that skips unchanged
// values.
class PANELFORGECOMPONENTS4_EXPORT QtDateTimePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtDateTimePropertyManager(QObject *parent = nullptr);
    ~QtDateTimePropertyManager() override;

    QDateTime value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QDateTime &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QDateTime &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtDateTimePropertyManagerPrivate> d_ptr;
};

class QtPointPropertyManagerPrivate;

// Integer points, whose coordinates are also available as integer sub-properties. A change can
// thus come from two sides: the whole point through setValue(), or one coordinate through
// slotIntChanged().
class PANELFORGECOMPONENTS4_EXPORT QtPointPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtPointPropertyManager(QObject *parent = nullptr);
    ~QtPointPropertyManager() override;

    // Gives access to the manager behind the coordinates, for instance to attach editors to the
    // sub-properties, which belong to that manager and not to this one.
    QtIntPropertyManager *subIntPropertyManager() const;
    QPoint value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QPoint &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QPoint &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // Has the parameters of QtIntPropertyManager::valueChanged(). The property passed in is
    // therefore a coordinate's, and its point has to be found before the value can be updated.
    void slotIntChanged(QtProperty *property, int value);
    // A sub-property can go away before its point does; links to it must then be dropped, or a
    // later update would follow a dangling pointer.
    void slotPropertyDestroyed(QtProperty *property);

private:
    // Opens the private slots to the private class, which can then name them in its own code. The
    // compound managers from flags onward do without this.
    friend class QtPointPropertyManagerPrivate;
    std::unique_ptr<QtPointPropertyManagerPrivate> d_ptr;
};

class QtPointFPropertyManagerPrivate;

// Points with floating-point coordinates. QPointF compares approximately, so a check for an
// unchanged value treats very small differences as none.
class PANELFORGECOMPONENTS4_EXPORT QtPointFPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtPointFPropertyManager(QObject *parent = nullptr);
    ~QtPointFPropertyManager() override;

    QtDoublePropertyManager *subDoublePropertyManager() const;
    QPointF value(const QtProperty *property) const;
    // One number for the whole point: x and y cannot be given different precisions through this
    // interface.
    int decimals(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QPointF &val);
    void setDecimals(QtProperty *property, int prec);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QPointF &val);
    void decimalsChanged(QtProperty *property, int prec);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // The floating-point counterpart of slotIntChanged(): the property it receives is that of one
    // coordinate.
    void slotDoubleChanged(QtProperty *property, double value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    friend class QtPointFPropertyManagerPrivate;
    std::unique_ptr<QtPointFPropertyManagerPrivate> d_ptr;
};

class QtSizePropertyManagerPrivate;

// Integer sizes, with width and height as sub-properties. In contrast to points they have a range.
class PANELFORGECOMPONENTS4_EXPORT QtSizePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtSizePropertyManager(QObject *parent = nullptr);
    ~QtSizePropertyManager() override;

    QtIntPropertyManager *subIntPropertyManager() const;
    QSize value(const QtProperty *property) const;
    // The bounds are sizes themselves and apply to each dimension separately, since QSize has no
    // ordering. A minimum of 10 by 20 asks for a width of at least 10 and a height of at least 20.
    QSize minimum(const QtProperty *property) const;
    QSize maximum(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QSize &val);
    void setMinimum(QtProperty *property, const QSize &minVal);
    void setMaximum(QtProperty *property, const QSize &maxVal);
    // Takes four limits at once, so neither dimension passes through a state in which its minimum
    // exceeds its maximum.
    void setRange(QtProperty *property, const QSize &minVal, const QSize &maxVal);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QSize &val);
    void rangeChanged(QtProperty *property, const QSize &minVal, const QSize &maxVal);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // Receives the width or the height, with nothing in the arguments but the sub-property to tell
    // which.
    void slotIntChanged(QtProperty *property, int value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    friend class QtSizePropertyManagerPrivate;
    std::unique_ptr<QtSizePropertyManagerPrivate> d_ptr;
};

class QtSizeFPropertyManagerPrivate;

// Floating-point sizes, combining the range of the integer size manager with the precision setting
// of the floating-point managers.
class PANELFORGECOMPONENTS4_EXPORT QtSizeFPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtSizeFPropertyManager(QObject *parent = nullptr);
    ~QtSizeFPropertyManager() override;

    QtDoublePropertyManager *subDoublePropertyManager() const;
    QSizeF value(const QtProperty *property) const;
    QSizeF minimum(const QtProperty *property) const;
    QSizeF maximum(const QtProperty *property) const;
    int decimals(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QSizeF &val);
    void setMinimum(QtProperty *property, const QSizeF &minVal);
    void setMaximum(QtProperty *property, const QSizeF &maxVal);
    void setRange(QtProperty *property, const QSizeF &minVal, const QSizeF &maxVal);
    // Applies to width and height alike, as a single number is stored for the property.
    void setDecimals(QtProperty *property, int prec);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QSizeF &val);
    // Reports the full range, even though a setter may have moved just one end of it.
    void rangeChanged(QtProperty *property, const QSizeF &minVal, const QSizeF &maxVal);
    void decimalsChanged(QtProperty *property, int prec);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    void slotDoubleChanged(QtProperty *property, double value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    friend class QtSizeFPropertyManagerPrivate;
    std::unique_ptr<QtSizeFPropertyManagerPrivate> d_ptr;
};

class QtRectPropertyManagerPrivate;

// Integer rectangles, with their parts as integer sub-properties. Limits are given as one
// enclosing rectangle and not as a minimum and a maximum.
class PANELFORGECOMPONENTS4_EXPORT QtRectPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtRectPropertyManager(QObject *parent = nullptr);
    ~QtRectPropertyManager() override;

    QtIntPropertyManager *subIntPropertyManager() const;
    QRect value(const QtProperty *property) const;
    // Position and size limit each other inside a constraint. Within QRect(0, 0, 100, 50), a
    // rectangle at x 0 can be 100 wide, but one at x 60 at most 40.
    QRect constraint(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QRect &val);
    void setConstraint(QtProperty *property, const QRect &constraint);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QRect &val);
    // Takes the place of the rangeChanged() signal of the size managers, so code written for those
    // needs a different connection here.
    void constraintChanged(QtProperty *property, const QRect &constraint);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // Changing one part can affect what the others may be, because the constraint covers the
    // rectangle as a whole.
    void slotIntChanged(QtProperty *property, int value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    friend class QtRectPropertyManagerPrivate;
    std::unique_ptr<QtRectPropertyManagerPrivate> d_ptr;
};

class QtRectFPropertyManagerPrivate;

// Floating-point rectangles. Edges differ from the integer type: with x 0 and width 10,
// QRectF::right() is 10 while QRect::right() is 9, so edge arithmetic cannot be carried over
// unchanged.
class PANELFORGECOMPONENTS4_EXPORT QtRectFPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtRectFPropertyManager(QObject *parent = nullptr);
    ~QtRectFPropertyManager() override;

    QtDoublePropertyManager *subDoublePropertyManager() const;
    QRectF value(const QtProperty *property) const;
    QRectF constraint(const QtProperty *property) const;
    int decimals(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QRectF &val);
    void setConstraint(QtProperty *property, const QRectF &constraint);
    // One precision serves position and size together.
    void setDecimals(QtProperty *property, int prec);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QRectF &val);
    void constraintChanged(QtProperty *property, const QRectF &constraint);
    void decimalsChanged(QtProperty *property, int prec);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    void slotDoubleChanged(QtProperty *property, double value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    friend class QtRectFPropertyManagerPrivate;
    std::unique_ptr<QtRectFPropertyManagerPrivate> d_ptr;
};

class QtEnumPropertyManagerPrivate;

// A choice from a list of names. The value is an integer index, not a C++ enumerator, so an enum
// with gaps in its numbering has to be translated by the caller. The locale, size policy and font
// managers use this class for their parts.
class PANELFORGECOMPONENTS4_EXPORT QtEnumPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtEnumPropertyManager(QObject *parent = nullptr);
    ~QtEnumPropertyManager() override;

    int value(const QtProperty *property) const;
    QStringList enumNames(const QtProperty *property) const;
    // Keyed by value, so entries without a picture can simply be absent.
    // QtCursorDatabase::shapeNames() and shapeIcons() return the types that the names and icons
    // here need.
    QMap<int, QIcon> enumIcons(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, int val);
    // An index has meaning only against the current list: 5 names nothing in a list of three. When
    // a property is filled, the names therefore belong before the value.
    void setEnumNames(QtProperty *property, const QStringList &names);
    void setEnumIcons(QtProperty *property, const QMap<int, QIcon> &icons);

Q_SIGNALS:
    void valueChanged(QtProperty *property, int val);
    void enumNamesChanged(QtProperty *property, const QStringList &names);
    // Names and icons are announced separately, so an editor showing both has to listen to both
    // signals.
    void enumIconsChanged(QtProperty *property, const QMap<int, QIcon> &icons);

protected:
    QString valueText(const QtProperty *property) const override;
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtEnumPropertyManagerPrivate> d_ptr;
};

class QtFlagPropertyManagerPrivate;

// A set of on/off options packed into one integer, with boolean sub-properties for the single
// options.
class PANELFORGECOMPONENTS4_EXPORT QtFlagPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtFlagPropertyManager(QObject *parent = nullptr);
    ~QtFlagPropertyManager() override;

    QtBoolPropertyManager *subBoolPropertyManager() const;
    int value(const QtProperty *property) const;
    // No masks are given with the names, so the position in the list is what ties a name to its
    // bit. With three names, the value 5 has bits 0 and 2 set and stands for the first and the
    // third.
    QStringList flagNames(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, int val);
    // Reordering the names changes what a stored value means, because the integer itself holds no
    // names.
    void setFlagNames(QtProperty *property, const QStringList &names);

Q_SIGNALS:
    void valueChanged(QtProperty *property, int val);
    void flagNamesChanged(QtProperty *property, const QStringList &names);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // Receives the property of a single option, whose bit then has to be merged into the integer
    // of the whole set.
    void slotBoolChanged(QtProperty *property, bool value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    std::unique_ptr<QtFlagPropertyManagerPrivate> d_ptr;
};

class QtLocalePropertyManagerPrivate;

// Locales, edited through choices from lists. QLocale falls back to a locale it knows when a
// requested combination is not available, so the value read back can differ from what was asked
// for.
class PANELFORGECOMPONENTS4_EXPORT QtLocalePropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtLocalePropertyManager(QObject *parent = nullptr);
    ~QtLocalePropertyManager() override;

    QtEnumPropertyManager *subEnumPropertyManager() const;
    QLocale value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QLocale &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QLocale &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // The argument is an index into a list of names, not a QLocale constant, and has to be
    // translated first.
    void slotEnumChanged(QtProperty *property, int value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    std::unique_ptr<QtLocalePropertyManagerPrivate> d_ptr;
};

class QtSizePolicyPropertyManagerPrivate;

// Size policies, which mix two kinds of parts: policies chosen from a list and numeric stretch
// factors. That is why there are two sub-managers.
class PANELFORGECOMPONENTS4_EXPORT QtSizePolicyPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtSizePolicyPropertyManager(QObject *parent = nullptr);
    ~QtSizePolicyPropertyManager() override;

    QtIntPropertyManager *subIntPropertyManager() const;
    QtEnumPropertyManager *subEnumPropertyManager() const;
    QSizePolicy value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QSizePolicy &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QSizePolicy &val);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // The integer and the enum slot have the same parameters, so the arguments cannot show which
    // sub-manager sent them. Separate slots keep a stretch of 1 apart from a list index of 1.
    void slotIntChanged(QtProperty *property, int value);
    void slotEnumChanged(QtProperty *property, int value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    std::unique_ptr<QtSizePolicyPropertyManagerPrivate> d_ptr;
};

class QtFontPropertyManagerPrivate;

// Fonts, built from numbers, choices and on/off attributes, and so the one manager here with three
// sub-managers.
class PANELFORGECOMPONENTS4_EXPORT QtFontPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtFontPropertyManager(QObject *parent = nullptr);
    ~QtFontPropertyManager() override;

    // An editor for all parts of a font needs access to this manager and to the two below it.
    QtIntPropertyManager *subIntPropertyManager() const;
    QtEnumPropertyManager *subEnumPropertyManager() const;
    QtBoolPropertyManager *subBoolPropertyManager() const;
    QFont value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QFont &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QFont &val);

protected:
    QString valueText(const QtProperty *property) const override;
    // QtPropertyBrowserUtils offers a matching picture and text in fontValueIcon() and
    // fontValueText().
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    void slotIntChanged(QtProperty *property, int value);
    void slotEnumChanged(QtProperty *property, int value);
    void slotBoolChanged(QtProperty *property, bool value);
    void slotPropertyDestroyed(QtProperty *property);
    // Neither of the two font database slots takes a property, since a change of the installed
    // fonts concerns all font properties at once. Having a second slot allows the work to run
    // later than the notification.
    void slotFontDatabaseChanged();
    void slotFontDatabaseDelayedChange();

private:
    std::unique_ptr<QtFontPropertyManagerPrivate> d_ptr;
};

class QtColorPropertyManagerPrivate;

// Colours, with their components as integer sub-properties.
class PANELFORGECOMPONENTS4_EXPORT QtColorPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtColorPropertyManager(QObject *parent = nullptr);
    ~QtColorPropertyManager() override;

    QtIntPropertyManager *subIntPropertyManager() const;
    // QColor remembers its colour model, and values in different models compare unequal even if
    // they look the same. Convert to one model before comparing results.
    QColor value(const QtProperty *property) const;

public Q_SLOTS:
    void setValue(QtProperty *property, const QColor &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QColor &val);

protected:
    QString valueText(const QtProperty *property) const override;
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private Q_SLOTS:
    // Delivers one component; the others have to be taken from the stored colour to form the new
    // value.
    void slotIntChanged(QtProperty *property, int value);
    void slotPropertyDestroyed(QtProperty *property);

private:
    std::unique_ptr<QtColorPropertyManagerPrivate> d_ptr;
};

class QtCursorPropertyManagerPrivate;

// Mouse cursors, held as one value without sub-properties. QtCursorDatabase maps the standard
// shapes to names and icons; for a shape outside its table it gives an empty name and a null icon.
class PANELFORGECOMPONENTS4_EXPORT QtCursorPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtCursorPropertyManager(QObject *parent = nullptr);
    ~QtCursorPropertyManager() override;

    QCursor value(const QtProperty *property) const;

public Q_SLOTS:
    // Takes a QCursor and not a table index; QtCursorDatabase::cursorForValue() converts an index
    // first.
    void setValue(QtProperty *property, const QCursor &val);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QCursor &val);

protected:
    QString valueText(const QtProperty *property) const override;
    QIcon valueIcon(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtCursorPropertyManagerPrivate> d_ptr;
};

class QtDisplayFieldPropertyManagerPrivate;

// The ordered fields an alarm or history widget shows, chosen from the fields
// on offer; the kind tells the editor which list it edits (0 alarm fields,
// 1 history-data variables).
class PANELFORGECOMPONENTS4_EXPORT QtDisplayFieldPropertyManager : public QtAbstractPropertyManager
{
    Q_OBJECT
public:
    explicit QtDisplayFieldPropertyManager(QObject *parent = nullptr);
    ~QtDisplayFieldPropertyManager() override;

    // The order of the list is part of the value: with Time, Name and Level on offer, "Level,
    // Time" and "Time, Level" are two different choices.
    QStringList value(const QtProperty *property) const;
    QStringList allDisplayField(const QtProperty *property) const;
    int displayFieldKind(const QtProperty *property) const;
    // An ordinary method and not a slot, and no signal carries the kind. An editor that has
    // already read the kind is not told of a change, so it should be set before editing starts.
    void setDisplayFieldKind(QtProperty *property, int kind);

public Q_SLOTS:
    void setValue(QtProperty *property, const QStringList &fields);
    // Sets the fields on offer, separately from the chosen ones, so a caller that changes the
    // offer should check that the chosen fields still occur in it.
    void setAllDisplayField(QtProperty *property, const QStringList &fields);

Q_SIGNALS:
    void valueChanged(QtProperty *property, const QStringList &fields);
    void displayFieldChanged(QtProperty *property, const QStringList &fields);

protected:
    QString valueText(const QtProperty *property) const override;
    void initializeProperty(QtProperty *property) override;
    void uninitializeProperty(QtProperty *property) override;

private:
    std::unique_ptr<QtDisplayFieldPropertyManagerPrivate> d_ptr;
};

#endif
