// Editors of cursor, colour and font properties, and the colour and font
// editor widgets with their dialog button.

#include "qteditorfactory_p.h"
#include "qteditorwidgets.h"
#include "qtpropertybrowserutils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

namespace {
// Connects cursor, colour and font property managers to the widgets that edit them. A manager's
// valueChanged goes to the factory's slotPropertyChanged, which refreshes the open editors, while
// a choice made in an editor goes through slotSetValue or slotEnumChanged into the manager's
// setValue. Cursor properties take a detour through a hidden enumeration property, and the maps
// that tie the two properties and their combo boxes together have to stay in agreement. The colour
// and font widgets hold a value of their own, emit valueChanged after a dialog choice and stay
// silent in setValue, which ends the round trip.
Q_GLOBAL_STATIC(QtCursorDatabase, cursorDatabase)
}

// -------------------------------------------------------- QtCursorEditorFactory

class QtCursorEditorFactoryPrivate
{
public:
    // Both helpers are children of the public factory and are deleted by QObject, so this class
    // holds plain pointers and frees neither.
    QtEnumEditorFactory *m_enumEditorFactory = nullptr;
    QtEnumPropertyManager *m_enumPropertyManager = nullptr;

    // This map and the next are two directions of one pairing: an entry is added to or removed
    // from both together. A cursor property without an entry here has no sub-property yet.
    QMap<QtProperty *, QtProperty *> m_propertyToEnum;
    QMap<QtProperty *, QtProperty *> m_enumToProperty;
    // Editors by the object address taken when they were made, so that a
    // destroyed editor is found without touching it.
    QMap<QtProperty *, QList<QObject *>> m_enumToEditors;
    // Reverse of m_enumToEditors, needed because a destroyed signal brings nothing but the
    // object's address.
    QMap<QObject *, QtProperty *> m_editorToEnum;
    // True while slotPropertyChanged writes into the enumeration manager, so that slotEnumChanged
    // can tell such a write from a shape picked by the user.
    bool m_updatingEnum = false;

    // Forgets a sub-property and deletes it; its manager drops it with it.
    void dropEnumProperty(QtProperty *enumProp)
    {
        // The maps are emptied before the delete, so whatever the deletion sets off finds no entry
        // that leads back to the dying sub-property.
        const QList<QObject *> editors = m_enumToEditors.take(enumProp);
        for (QObject *editor : editors)
            m_editorToEnum.remove(editor);
        if (QtProperty *property = m_enumToProperty.take(enumProp))
            m_propertyToEnum.remove(property);
        delete enumProp;
    }
};

// Sets up a private manager and factory for enumerations; the combo boxes handed out later are
// made by that inner factory and not by this class.
QtCursorEditorFactory::QtCursorEditorFactory(QObject *parent)
    : QtAbstractEditorFactory(parent), d_ptr(new QtCursorEditorFactoryPrivate)
{
    d_ptr->m_enumEditorFactory = new QtEnumEditorFactory(this);
    d_ptr->m_enumPropertyManager = new QtEnumPropertyManager(this);
    // Connected before the enumeration factory attaches, so that a picked
    // shape reaches the cursor manager before the combo boxes are updated.
    connect(d_ptr->m_enumPropertyManager, &QtEnumPropertyManager::valueChanged, this,
            &QtCursorEditorFactory::slotEnumChanged);
    d_ptr->m_enumEditorFactory->attachManager(d_ptr->m_enumPropertyManager);
}

// Defaulted here and not in the header because unique_ptr must see the complete private class in
// order to delete it.
QtCursorEditorFactory::~QtCursorEditorFactory() = default;

void QtCursorEditorFactory::linkManager(QtCursorPropertyManager *manager, bool link)
{
    // One table of signal and slot pairs serves both binding and unbinding, so a pair added here
    // is also taken down again on disconnect.
    qtLink(link, manager, this,
           &QtCursorPropertyManager::valueChanged, &QtCursorEditorFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtCursorEditorFactory::slotPropertyDestroyed);
}

void QtCursorEditorFactory::connectPropertyManager(QtCursorPropertyManager *manager)
{
    linkManager(manager, true);
}

void QtCursorEditorFactory::disconnectPropertyManager(QtCursorPropertyManager *manager)
{
    linkManager(manager, false);
}

// Makes the sub-property on the first request and reuses it for further editors of the same
// property. Two open editors of one cursor property therefore share one enumeration value and are
// both updated by the inner factory.
QWidget *QtCursorEditorFactory::createEditor(QtCursorPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    QtProperty *enumProp = d_ptr->m_propertyToEnum.value(property, nullptr);
    if (!enumProp) {
        enumProp = d_ptr->m_enumPropertyManager->addProperty(property->propertyName());
        d_ptr->m_enumPropertyManager->setEnumNames(enumProp, cursorDatabase()->cursorShapeNames());
        d_ptr->m_enumPropertyManager->setEnumIcons(enumProp, cursorDatabase()->cursorShapeIcons());
        // slotEnumChanged does run for this write, but finds no partner in m_enumToProperty and
        // returns.
        d_ptr->m_enumPropertyManager->setValue(enumProp, cursorDatabase()->cursorToValue(manager->value(property)));
        // Recorded only now, so that the set-up above writes nothing back.
        d_ptr->m_propertyToEnum[property] = enumProp;
        d_ptr->m_enumToProperty[enumProp] = property;
    }
    QWidget *editor = d_ptr->m_enumEditorFactory->createEditor(enumProp, parent);
    if (!editor)
        return nullptr;
    // Both maps must learn of the editor: slotEditorDestroyed starts from the address in one and
    // counts the remaining editors in the other.
    d_ptr->m_enumToEditors[enumProp].append(editor);
    d_ptr->m_editorToEnum[editor] = enumProp;
    connect(editor, &QObject::destroyed, this, &QtCursorEditorFactory::slotEditorDestroyed);
    return editor;
}

// Carries a change of the cursor into the combo boxes by way of the sub-property. A property
// without an open editor has no sub-property and is skipped.
void QtCursorEditorFactory::slotPropertyChanged(QtProperty *property, const QCursor &cursor)
{
    QtProperty *enumProp = d_ptr->m_propertyToEnum.value(property, nullptr);
    if (!enumProp)
        return;
    // Without the flag, the enumeration manager's valueChanged would come back through
    // slotEnumChanged and overwrite the cursor just set with one rebuilt from its list position.
    d_ptr->m_updatingEnum = true;
    d_ptr->m_enumPropertyManager->setValue(enumProp, cursorDatabase()->cursorToValue(cursor));
    d_ptr->m_updatingEnum = false;
}

// Here the property is the hidden sub-property. If the user picks entry 3, the inner factory
// stores 3 in it, this slot looks up the cursor property and sets valueToCursor(3) on its manager;
// the answering slotPropertyChanged then runs with the flag raised, which stops the circle.
void QtCursorEditorFactory::slotEnumChanged(QtProperty *property, int value)
{
    if (d_ptr->m_updatingEnum)
        return;
    QtProperty *prop = d_ptr->m_enumToProperty.value(property, nullptr);
    if (!prop)
        return;
    // A property whose manager is not bound to this factory yields null, and the choice is
    // dropped.
    if (QtCursorPropertyManager *cursorManager = managerOf(prop))
        cursorManager->setValue(prop, cursorDatabase()->valueToCursor(value));
}

void QtCursorEditorFactory::slotEditorDestroyed(QObject *object)
{
    // By now the widget part of the object is gone, so the pointer serves as a key and is not
    // dereferenced. An unknown address means that dropEnumProperty has already forgotten the
    // editor.
    const auto it = d_ptr->m_editorToEnum.find(object);
    if (it == d_ptr->m_editorToEnum.end())
        return;
    QtProperty *enumProp = it.value();
    d_ptr->m_editorToEnum.erase(it);
    // This reference points into the map, and dropEnumProperty takes that very entry out, so it
    // must not be used after the call below.
    QList<QObject *> &editors = d_ptr->m_enumToEditors[enumProp];
    editors.removeAll(object);
    // The sub-property lives as long as its editors: with two open, closing the first leaves it in
    // place and closing the second deletes it.
    if (editors.isEmpty())
        d_ptr->dropEnumProperty(enumProp);
}

// A cursor property that goes away takes its hidden sub-property along; the
// open combo boxes stay with their parents but edit nothing any more.
void QtCursorEditorFactory::slotPropertyDestroyed(QtProperty *property)
{
    // Dropping also clears the editors' entries, so the destroyed signals of the leftover combo
    // boxes later find nothing in slotEditorDestroyed.
    if (QtProperty *enumProp = d_ptr->m_propertyToEnum.value(property, nullptr))
        d_ptr->dropEnumProperty(enumProp);
}

// --------------------------------------------------------- QtColorEditorFactory

class QtColorEditorFactoryPrivate : public QtEditorFactoryData<QtColorEditWidget>
{
};

QT_EDITOR_FACTORY_COMMON(QtColorEditorFactory)

void QtColorEditorFactory::linkManager(QtColorPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtColorPropertyManager::valueChanged, &QtColorEditorFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtColorEditorFactory::slotPropertyDestroyed);
}

// The editor is registered and filled before its signal is connected, so slotSetValue can trace
// any later sender back to its property.
QWidget *QtColorEditorFactory::createEditor(QtColorPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QtColorEditWidget(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setValue(manager->value(property));
    connect(editor, &QtColorEditWidget::valueChanged, this, &QtColorEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtColorEditorFactory::slotEditorDestroyed);
    return editor;
}

// The widgets' setValue() never emits, so nothing needs blocking.
void QtColorEditorFactory::slotPropertyChanged(QtProperty *property, const QColor &value)
{
    // The list is held by value, so the loop does not depend on the registry staying unchanged
    // while the editors repaint.
    const QList<QtColorEditWidget *> editors = d_ptr->editorsOf(property);
    for (QtColorEditWidget *editor : editors)
        editor->setValue(value);
}

void QtColorEditorFactory::slotSetValue(const QColor &value)
{
    // sender() is meaningful only while a signal is being delivered, so this slot must not be
    // called directly. The manager's answer reaches the sending editor too, where setValue finds
    // an equal colour and returns.
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ---------------------------------------------------------- QtFontEditorFactory

class QtFontEditorFactoryPrivate : public QtEditorFactoryData<QtFontEditWidget>
{
};

QT_EDITOR_FACTORY_COMMON(QtFontEditorFactory)

void QtFontEditorFactory::linkManager(QtFontPropertyManager *manager, bool link)
{
    qtLink(link, manager, this,
           &QtFontPropertyManager::valueChanged, &QtFontEditorFactory::slotPropertyChanged,
           &QtAbstractPropertyManager::propertyDestroyed, &QtFontEditorFactory::slotPropertyDestroyed);
}

QWidget *QtFontEditorFactory::createEditor(QtFontPropertyManager *manager, QtProperty *property, QWidget *parent)
{
    auto *editor = new QtFontEditWidget(parent);
    d_ptr->registry.registerEditor(property, editor);
    editor->setValue(manager->value(property));
    connect(editor, &QtFontEditWidget::valueChanged, this, &QtFontEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtFontEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtFontEditorFactory::slotPropertyChanged(QtProperty *property, const QFont &value)
{
    const QList<QtFontEditWidget *> editors = d_ptr->editorsOf(property);
    for (QtFontEditWidget *editor : editors)
        editor->setValue(value);
}

void QtFontEditorFactory::slotSetValue(const QFont &value)
{
    qtSetManagerValue(this, d_ptr->propertyOfSender(sender()), value);
}

// ------------------------------------------------------ colour and font widgets

namespace {

// Lays out a picture label, a text label, a stretch and the narrow "..."
// button at the right, which takes the focus and whose keys are filtered.
QToolButton *layOutValueEditor(QWidget *editor, QLabel *pixmapLabel, QLabel *label, const QString &buttonText)
{
    auto *layout = new QHBoxLayout(editor);
    // The 4-pixel margin belongs on the side where reading starts, so it changes sides with the
    // application's layout direction.
    if (QApplication::layoutDirection() == Qt::LeftToRight)
        layout->setContentsMargins(4, 0, 0, 0);
    else
        layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(pixmapLabel);
    layout->addWidget(label);
    // The spacer takes up all spare width, which keeps the button at the far edge however short
    // the text is.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Ignored));

    auto *button = new QToolButton(editor);
    // With the vertical hint ignored, the button fills the height of the row and does not force
    // the row to grow.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    button->setFixedWidth(20);
    // Focus given to the editor lands on the button, which is why the keys have to be caught there
    // and not in the editor itself.
    editor->setFocusProxy(button);
    editor->setFocusPolicy(button->focusPolicy());
    button->setText(buttonText);
    // Takes effect through the editor's own eventFilter override, so a widget laid out here needs
    // one.
    button->installEventFilter(editor);
    layout->addWidget(button);
    return button;
}

// Escape, Return and Enter never reach the button: they are left unaccepted
// for the enclosing widgets, where the browser closes or commits the editor.
bool isKeyForEnclosingWidgets(QEvent *ev)
{
    // Press and release are treated alike, so the button does not see half of a keystroke. The
    // check also justifies the cast to QKeyEvent below.
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<QKeyEvent *>(ev)->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Qt passes a key event on to the parent widget if it is left unaccepted, even when a
        // filter has returned true; without this call the key would end here.
        ev->ignore();
        return true;
    default:
        return false;
    }
}

// Anything heavier than Normal counts, so DemiBold and Bold compare as alike.
bool isBold(const QFont &font) { return font.weight() > QFont::Normal; }
// Oblique counts as italic too.
bool isItalic(const QFont &font) { return font.style() != QFont::StyleNormal; }

} // namespace

QtColorEditWidget::QtColorEditWidget(QWidget *parent)
    : QWidget(parent), m_pixmapLabel(new QLabel(this)), m_label(new QLabel(this))
{
    m_button = layOutValueEditor(this, m_pixmapLabel, m_label, tr("..."));
    connect(m_button, &QToolButton::clicked, this, &QtColorEditWidget::buttonClicked);
    // The starting value is drawn here because setValue returns early for an equal colour and
    // would leave the labels blank if the first value were the default one.
    m_pixmapLabel->setPixmap(QtPropertyBrowserUtils::brushValuePixmap(QBrush(m_color)));
    m_label->setText(QtPropertyBrowserUtils::colorValueText(m_color));
}

void QtColorEditWidget::setValue(const QColor &value)
{
    // Spares the redrawing of the pixmap and absorbs the manager's echo of a value this widget has
    // just sent.
    if (m_color == value)
        return;
    m_color = value;
    m_pixmapLabel->setPixmap(QtPropertyBrowserUtils::brushValuePixmap(QBrush(m_color)));
    m_label->setText(QtPropertyBrowserUtils::colorValueText(m_color));
}

void QtColorEditWidget::buttonClicked()
{
    const QColor newColor = QColorDialog::getColor(m_color, this, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, which must not replace the held one.
    if (!newColor.isValid() || newColor == m_color)
        return;
    // Stored before the signal goes out, so that the manager's echo meets an equal value.
    setValue(newColor);
    emit valueChanged(m_color);
}

bool QtColorEditWidget::eventFilter(QObject *obj, QEvent *ev)
{
    // Other watched objects and other keys fall through to the default handling, so Space still
    // presses the button.
    if (obj == m_button && isKeyForEnclosingWidgets(ev))
        return true;
    return QWidget::eventFilter(obj, ev);
}

QtFontEditWidget::QtFontEditWidget(QWidget *parent)
    : QWidget(parent), m_pixmapLabel(new QLabel(this)), m_label(new QLabel(this))
{
    m_button = layOutValueEditor(this, m_pixmapLabel, m_label, tr("..."));
    connect(m_button, &QToolButton::clicked, this, &QtFontEditWidget::buttonClicked);
    m_pixmapLabel->setPixmap(QtPropertyBrowserUtils::fontValuePixmap(m_font));
    m_label->setText(QtPropertyBrowserUtils::fontValueText(m_font));
}

void QtFontEditWidget::setValue(const QFont &value)
{
    if (m_font == value)
        return;
    m_font = value;
    m_pixmapLabel->setPixmap(QtPropertyBrowserUtils::fontValuePixmap(m_font));
    m_label->setText(QtPropertyBrowserUtils::fontValueText(m_font));
}

// Only what the dialog offers is taken from the chosen font, and only where
// it differs, so the held font keeps everything else (kerning, for one).
void QtFontEditWidget::buttonClicked()
{
    bool ok = false;
    // The ok flag tells a cancelled dialog apart, since a font comes back in either case.
    const QFont newFont = QFontDialog::getFont(&ok, m_font, this, tr("Select Font"));
    if (!ok || newFont == m_font)
        return;
    QFont f = m_font;
    if (newFont.family() != f.family())
        f.setFamily(newFont.family());
    if (newFont.pointSize() != f.pointSize())
        f.setPointSize(newFont.pointSize());
    // Compares bold or not bold, not exact weights: a held DemiBold font stays DemiBold when the
    // chosen one is Bold, but becomes Normal when the chosen one is Normal.
    if (isBold(newFont) != isBold(f))
        f.setWeight(isBold(newFont) ? QFont::Bold : QFont::Normal);
    if (isItalic(newFont) != isItalic(f))
        f.setStyle(isItalic(newFont) ? QFont::StyleItalic : QFont::StyleNormal);
    if (newFont.underline() != f.underline())
        f.setUnderline(newFont.underline());
    if (newFont.strikeOut() != f.strikeOut())
        f.setStrikeOut(newFont.strikeOut());
    // The merged font f is stored and sent, not newFont, so the manager receives the attributes
    // that were carried over as well.
    setValue(f);
    emit valueChanged(m_font);
}

bool QtFontEditWidget::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_button && isKeyForEnclosingWidgets(ev))
        return true;
    return QWidget::eventFilter(obj, ev);
}
