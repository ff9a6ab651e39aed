// Object names on a screen: unique among the screen's objects and never a
// reserved word.

#include "formwindow.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "shared_utils.h"

#include <QtWidgets/QLayout>

namespace qdesigner_internal {

namespace {

// Longest run of trailing digits read as a number; a longer run would not
// fit the counter, so such a name counts as having no number.
constexpr int MaxNumberDigits = 18;

// Builds the set on the first call and hands out the same one afterwards. namesInUse copies it
// before adding names, so the shared set keeps only keywords.
const QSet<QString> &reservedNameSet()
{
    static const QSet<QString> names = [] {
        static const char *const cppKeywords[] = {
            "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const", "const_cast",
            "continue", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
            "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
            "mutable", "namespace", "new", "NULL", "operator", "private", "protected", "public", "register",
            "reinterpret_cast", "return", "short", "signed", "sizeof", "static", "static_cast", "struct",
            "switch", "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union",
            "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while"
        };
        static const char *const javaKeywords[] = {
            "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
            "continue", "default", "do", "double", "else", "enum", "extends", "false", "final", "finality",
            "float", "for", "goto", "if", "implements", "import", "instanceof", "int", "interface", "long",
            "native", "new", "null", "package", "private", "protected", "public", "return", "short", "static",
            "strictfp", "super", "switch", "synchronized", "this", "throw", "throws", "transient", "true",
            "try", "void", "volatile", "while"
        };
        // Words found in both lists, such as "class" and "int", merge here, so the lists may
        // overlap.
        QSet<QString> set;
        for (const char *word : cppKeywords)
            set.insert(QString::fromLatin1(word));
        for (const char *word : javaKeywords)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return names;
}

// Accepts ASCII digits only. QChar::isDigit would also accept digits of other scripts, for which
// subtracting '0' in makeNameUnique does not give 0 to 9.
bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QSet<QString> reservedNames()
{
    return reservedNameSet();
}

// The reserved words and the names of the screen's objects other than
// `object`: the main container, the widgets known to the metadata database
// and the layouts.
static QSet<QString> namesInUse(QDesignerFormWindowInterface *fw, QWidget *mainContainer, QObject *object)
{
    QSet<QString> taken = reservedNameSet();
    // The form window counts as its main container here, so neither of them clashes with the
    // container's name.
    if (object != mainContainer && object != fw)
        taken.insert(mainContainer->objectName());

    QDesignerMetaDataBaseInterface *mdb = fw->core() ? fw->core()->metaDataBase() : nullptr;
    const QList<QWidget *> widgets = mainContainer->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // A widget without a metadata item is left out, so its name does not block others. With no
        // metadata database, no child widget's name is collected.
        if (w != object && mdb && mdb->item(w))
            taken.insert(w->objectName());
    }
    const QList<QLayout *> layouts = mainContainer->findChildren<QLayout *>();
    for (QLayout *l : layouts) {
        if (l != object)
            taken.insert(l->objectName());
    }
    return taken;
}

// Returns true only if the name could stay as it was; false means it was taken, even when a free
// one has been written to it. With allowChange false, a taken name is left as it is and not
// recorded in the scope. Without a main container there is nothing to compare with, so the name
// passes.
bool makeNameUnique(QDesignerFormWindowInterface *fw, QObject *object, QString &name, bool allowChange)
{
    QWidget *mainContainer = fw->mainContainer();
    if (!mainContainer)
        return true;

    // Within a naming scope the names in use are collected once; the
    // objects it names are new and not yet among them.
    UniqueNameScope::Names *scoped = UniqueNameScope::namesOf(fw);
    QSet<QString> collected;
    // With a scope no object is excluded, so an object already on the form would clash with its
    // own name.
    if (!scoped || !scoped->collected)
        collected = namesInUse(fw, mainContainer, scoped ? nullptr : object);
    if (scoped && !scoped->collected) {
        scoped->names = std::move(collected);
        scoped->collected = true;
    }
    const QSet<QString> &taken = scoped ? scoped->names : collected;

    if (!taken.contains(name)) {
        // Recording the name makes it taken for the next object in the scope: two new objects
        // asking for "label" get "label" and "label_2".
        if (scoped)
            scoped->names.insert(name);
        return true;
    }
    if (!allowChange)
        return false;

    // A trailing number, never including the first character.
    qint64 number = 0;
    qint64 factor = 1;
    qsizetype i = name.size() - 1;
    int digits = 0;
    for (; i > 0 && isDecimalDigit(name.at(i)); --i) {
        if (++digits <= MaxNumberDigits) {
            // Digits come from the right, so "a_42" adds 2 * 1 and then 4 * 10.
            number += factor * (name.at(i).unicode() - '0');
            factor *= 10;
        }
    }

    QString base;
    qint64 counter = 2;
    // Counting goes on only from a number right after an underscore: "button_7" gives "button_"
    // and 8, but "button7" gives "button7_" and 2. A bare "button_" has number 0 and goes on at 1.
    // The test of i covers an empty name, where i starts at -1.
    if (digits <= MaxNumberDigits && i >= 0 && name.at(i) == QLatin1Char('_')) {
        base = name.left(i + 1);
        counter = number + 1;
    } else {
        base = name + QLatin1Char('_');
    }

    QString candidate;
    do {
        candidate = base + QString::number(counter++);
    } while (taken.contains(candidate));
    name = candidate;
    if (scoped)
        scoped->names.insert(name);
    return false;
}

// m_outer takes the old current scope before the body replaces it, which links open scopes into a
// chain. Scopes must end in reverse order of creation, because the destructor puts m_outer back.
UniqueNameScope::UniqueNameScope(QDesignerFormWindowInterface *fw) : m_formWindow(fw), m_outer(current())
{
    current() = this;
}

UniqueNameScope::~UniqueNameScope()
{
    current() = m_outer;
}

// Returns a reference so that the constructor and destructor can assign the pointer. It has no
// lock, so scopes must stay on one thread.
UniqueNameScope *&UniqueNameScope::current()
{
    static UniqueNameScope *scope = nullptr;
    return scope;
}

// Searches from the innermost scope outwards, so a scope for another form does not hide an outer
// one for this form. On null, makeNameUnique collects the names afresh for that call.
UniqueNameScope::Names *UniqueNameScope::namesOf(QDesignerFormWindowInterface *fw)
{
    for (UniqueNameScope *scope = current(); scope; scope = scope->m_outer) {
        if (scope->m_formWindow == fw)
            return &scope->m_names;
    }
    return nullptr;
}

void FormWindow::ensureUniqueObjectName(QObject *object)
{
    QString name = object->objectName();
    if (name.isEmpty()) {
        QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
        // An unnamed object starts from its database item's name. Without a database or an item,
        // the name stays empty and goes on like that.
        if (QDesignerWidgetDataBaseItemInterface *item = wdb ? wdb->item(wdb->indexOfObject(object, true)) : nullptr)
            name = qtify(item->name());
    }
    makeNameUnique(this, object, name, true);
    object->setObjectName(name);
}

} // namespace qdesigner_internal
