/*
 * Walks through a program's windows inside a test, pressing what can be pressed and checking the
 * dialogs that open for their place on the screen and their keyboard focus. An application-wide
 * event filter notices each dialog or menu shown and queues its handling, so that it runs even
 * inside the event loop of a modal exec(). A visited dialog has its own controls pressed in turn,
 * so visits nest, and a press that closes its dialog early leaves the rest to another round. The
 * dialog classes of the build are read from the symbol tables of the loaded files, and a class the
 * walk did not reach counts as a fault.
 */
#include "dialogwalk.h"

#include "fieldfocus.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMetaObject>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace dialogwalk {

namespace {

// ------------------------------------------------------------ meta-objects

struct LoadedObject {
    QString path;
    // What the loader added to the addresses in the file: a symbol with value 0x4010 in an object
    // loaded at 0x7f0000000000 lies at 0x7f0000004010.
    quintptr base;
};

// Called by dl_iterate_phdr() once for each loaded object; returning 0 asks for the next one, any
// other value would end the iteration.
int addLoadedObject(dl_phdr_info *info, size_t, void *data)
{
    auto *objects = static_cast<std::vector<LoadedObject> *>(data);
    // The loader reports the program itself without a name. The link under /proc is resolved to
    // the real path later, when it is compared with the build tree.
    const bool program = !info->dlpi_name || !*info->dlpi_name;
    objects->push_back({ program ? QStringLiteral("/proc/self/exe") : QFile::decodeName(info->dlpi_name),
                         quintptr(info->dlpi_addr) });
    return 0;
}

// The build tree: the folder above the one the programs are built into.
QString buildTree()
{
    const QString bin = qEnvironmentVariable("PF_BIN_DIR");
    QDir dir(bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin);
    dir.cdUp();
    // The closing slash makes the prefix end at a folder: "/w/build/" does not match
    // "/w/build2/libx.so".
    return dir.canonicalPath() + QLatin1Char('/');
}

// The nested name of a class from the mangled name of one of its members:
// "_ZN" + name + suffix (or "_ZNK" for a const member function).
QByteArray nestedName(const char *symbol, const char *prefix, const char *suffix)
{
    // "_ZN3Foo16staticMetaObjectE" and "_ZNK3Foo10metaObjectEv" both give "3Foo", so the data and
    // the function of one class meet under the same key. An empty result means the symbol is
    // something else.
    const QByteArray s(symbol);
    if (!s.startsWith(prefix) || !s.endsWith(suffix))
        return QByteArray();
    return s.mid(qsizetype(qstrlen(prefix)), s.size() - qsizetype(qstrlen(prefix)) - qsizetype(qstrlen(suffix)));
}

// The meta-objects an object file defines for classes whose metaObject()
// it defines too (so that a copy of the toolkit's meta-object data placed
// in the program by the linker does not count).
void collectMetaObjects(const LoadedObject &object, QList<const QMetaObject *> &out)
{
    // The section headers and the full symbol table are not part of what the loader maps into
    // memory, so the file itself is read.
    QFile file(object.path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < qint64(sizeof(Elf64_Ehdr)))
        return;
    // The mapping ends with `file` at the end of this function. That is enough: names are copied
    // into byte arrays, and the addresses handed out point into the loaded object, not into this
    // image.
    const uchar *image = file.map(0, file.size());
    if (!image)
        return;
    const auto *header = reinterpret_cast<const Elf64_Ehdr *>(image);
    // The structures below are laid over the bytes as they are, so anything but a 64-bit ELF file
    // whose section headers lie within the file is passed over.
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64
        || header->e_shoff == 0 || header->e_shentsize != sizeof(Elf64_Shdr)
        || qint64(header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr)) > file.size())
        return;
    const auto *sections = reinterpret_cast<const Elf64_Shdr *>(image + header->e_shoff);
    const Elf64_Shdr *table = nullptr;
    // The full table comes first because it also lists symbols that are not exported; a stripped
    // file has just the dynamic one.
    for (int type : { SHT_SYMTAB, SHT_DYNSYM }) {
        for (int i = 0; i < header->e_shnum && !table; ++i) {
            if (sections[i].sh_type == Elf64_Word(type))
                table = &sections[i];
        }
        if (table)
            break;
    }
    if (!table || table->sh_link >= header->e_shnum)
        return;
    // For a symbol table, sh_link is the index of the section that holds its names.
    const Elf64_Shdr &strings = sections[table->sh_link];
    if (qint64(table->sh_offset + table->sh_size) > file.size() || qint64(strings.sh_offset + strings.sh_size) > file.size())
        return;
    const auto *symbols = reinterpret_cast<const Elf64_Sym *>(image + table->sh_offset);
    const char *names = reinterpret_cast<const char *>(image + strings.sh_offset);
    const size_t count = table->sh_size / sizeof(Elf64_Sym);
    // Symbols come in no useful order, so both halves are gathered first and paired after the
    // loop.
    std::map<QByteArray, quintptr> data;
    QSet<QByteArray> code;
    for (size_t i = 0; i < count; ++i) {
        const Elf64_Sym &symbol = symbols[i];
        // An undefined symbol is a reference to another object, which is where its class gets
        // counted.
        if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size)
            continue;
        const char *name = names + symbol.st_name;
        if (ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT) {
            const QByteArray nested = nestedName(name, "_ZN", "16staticMetaObjectE");
            // The address in this process, not in the file: the meta-object is used live, after
            // the loader has relocated it.
            if (!nested.isEmpty())
                data[nested] = object.base + quintptr(symbol.st_value);
        } else if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC) {
            const QByteArray nested = nestedName(name, "_ZNK", "10metaObjectEv");
            if (!nested.isEmpty())
                code.insert(nested);
        }
    }
    for (const auto &[nested, address] : data) {
        if (code.contains(nested))
            out.append(reinterpret_cast<const QMetaObject *>(address));
    }
}

// ------------------------------------------------------------ fields

bool inside(const QWidget *widget, const QWidget *field)
{
    // A widget within the field counts as the field, since a compound field may pass the focus or
    // the keys on to a child. A null on either side gives false.
    return widget && field && (widget == field || field->isAncestorOf(widget));
}

// A field's contents, so that what the check typed is taken out again.
class FieldContents
{
public:
    // Saves what the field's type offers: text for edits and combo boxes, a value for spin boxes
    // and dates. Rich text is kept as HTML so that its formatting comes back too.
    explicit FieldContents(QWidget *field) : m_field(field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            m_text = line->text();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            m_text = plain->toPlainText();
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            m_text = rich->toHtml();
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            m_text = combo->currentText();
        else if (auto *spin = qobject_cast<QSpinBox *>(field))
            m_value = spin->value();
        else if (auto *real = qobject_cast<QDoubleSpinBox *>(field))
            m_value = real->value();
        else if (auto *time = qobject_cast<QDateTimeEdit *>(field))
            m_value = time->dateTime();
    }

    // If the field was destroyed meanwhile, the pointer is null, each cast fails and nothing
    // happens.
    void restore() const
    {
        QWidget *field = m_field;
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(m_text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->setPlainText(m_text);
        else if (auto *rich = qobject_cast<QTextEdit *>(field))
            rich->setHtml(m_text);
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->setEditText(m_text);
        else if (auto *spin = qobject_cast<QSpinBox *>(field))
            spin->setValue(m_value.toInt());
        else if (auto *real = qobject_cast<QDoubleSpinBox *>(field))
            real->setValue(m_value.toDouble());
        else if (auto *time = qobject_cast<QDateTimeEdit *>(field))
            time->setDateTime(m_value.toDateTime());
    }

private:
    QPointer<QWidget> m_field;
    QString m_text;
    QVariant m_value;
};

// The widget that receives the first key press while it lives.
class KeyReceiver : public QObject
{
public:
    // A filter on the application sees an event before its receiver does, whichever widget that
    // is.
    KeyReceiver() { qApp->installEventFilter(this); }
    ~KeyReceiver() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> receiver;
    bool pressed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The first widget alone counts: a key press that a widget ignores is offered to its
        // parents in turn, and each of those passes through here too. The check for a widget
        // leaves out the QWindow that gets the key before them.
        if (event->type() == QEvent::KeyPress && !pressed && watched->isWidgetType()) {
            pressed = true;
            receiver = static_cast<QWidget *>(watched);
        }
        // The key still goes to its receiver, so the field really takes the character.
        return false;
    }
};

// ------------------------------------------------------------ pressables

QString plainText(QString text)
{
    // Cuts the shortcut that a menu text may carry after a tab: "&Open\tCtrl+O" becomes "Open".
    // The same form is used to build and to look up entry paths, so both sides must go through
    // here.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QString actionName(const QAction *action)
{
    return action->objectName().isEmpty() ? plainText(action->text()) : action->objectName();
}

QString buttonName(const QAbstractButton *button)
{
    // Names starting with "qt_" belong to the toolkit's inner buttons and say little, so the text,
    // the tool tip and finally the class name are tried. The result need not be unique;
    // pressables() numbers repeated names.
    if (!button->objectName().isEmpty() && !button->objectName().startsWith(QLatin1String("qt_")))
        return button->objectName();
    if (!plainText(button->text()).isEmpty())
        return plainText(button->text());
    if (!button->toolTip().isEmpty())
        return button->toolTip();
    return QString::fromLatin1(button->metaObject()->className());
}

// Whether pressing a button most likely ends its dialog: it is pressed
// after the others, so that fewer rounds are needed.
bool endsDialog(const QAbstractButton *button)
{
    // Covers only buttons whose direct parent is the button box; the others are judged by being
    // the default button or by their text.
    if (auto *box = qobject_cast<QDialogButtonBox *>(button->parentWidget())) {
        switch (box->buttonRole(const_cast<QAbstractButton *>(button))) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::RejectRole:
        case QDialogButtonBox::YesRole:
        case QDialogButtonBox::NoRole:
        case QDialogButtonBox::DestructiveRole:
            return true;
        default:
            break;
        }
    }
    if (auto *push = qobject_cast<const QPushButton *>(button); push && push->isDefault())
        return true;
    static const QStringList endings = { QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("close"),
                                         QStringLiteral("exit"), QStringLiteral("quit") };
    // The mnemonic is taken out and case ignored, so "&Close" counts as "close".
    return endings.contains(plainText(button->text()).toLower());
}

// The paths ("Submenu>Entry") of the enabled entries of a menu.
QStringList entryPaths(const QMenu *menu, const QString &prefix = QString())
{
    QStringList paths;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (action->menu()) {
            // A submenu adds its text to the prefix and is not listed itself: "Row" in the menu
            // "Insert" becomes "Insert>Row".
            paths += entryPaths(action->menu(), prefix + plainText(action->text()) + QLatin1Char('>'));
            continue;
        }
        if (action->isEnabled())
            paths.append(prefix + plainText(action->text()));
    }
    return paths;
}

// The way back from entryPaths(): for "Insert>Row" it finds the submenu "Insert" and looks for
// "Row" there. The first match wins, and a disabled entry is returned as well, so callers check
// isEnabled(). Null when the menu no longer has the entry.
QAction *entryAt(const QMenu *menu, const QString &path)
{
    const qsizetype split = path.indexOf(QLatin1Char('>'));
    const QString head = split < 0 ? path : path.left(split);
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || plainText(action->text()) != head)
            continue;
        // A last part matches a plain entry and an earlier part a submenu, so an entry and a
        // submenu with the same text are told apart.
        if (split < 0 && !action->menu())
            return action;
        if (split >= 0 && action->menu())
            return entryAt(action->menu(), path.mid(split + 1));
    }
    return nullptr;
}

// An item of a list by the rows that lead to it from the list's root, so
// that it is found again after the list was filled anew; no rows stand
// for the list's empty part.
using RowPath = QList<int>;

// {1, 0} leads to the first child of the root's second row, always in column 0. An empty path
// gives the root index, and a row that no longer exists gives an invalid one.
QModelIndex indexOf(const QAbstractItemView *view, const RowPath &path)
{
    const QAbstractItemModel *model = view->model();
    QModelIndex index = view->rootIndex();
    for (int row : path) {
        if (!model || row >= model->rowCount(index))
            return QModelIndex();
        index = model->index(row, 0, index);
    }
    return index;
}

// The first items of a list, depth first.
void collectItems(const QAbstractItemModel *model, const QModelIndex &parent, const RowPath &above,
                  QList<RowPath> &out, int limit)
{
    // `out` is shared by the whole recursion, so the limit holds for the list in total and not for
    // each level. Two branches, the first with one child, give {0}, {0, 0}, {1}.
    for (int row = 0; row < model->rowCount(parent) && out.size() < limit; ++row) {
        const RowPath path = RowPath(above) << row;
        out.append(path);
        collectItems(model, model->index(row, 0, parent), path, out, limit);
    }
}

// Makes an item of a list current, as a click on it does.
QModelIndex makeCurrent(QAbstractItemView *view, const RowPath &path)
{
    const QModelIndex index = indexOf(view, path);
    // An empty path leads to the root, which is no item, so nothing becomes current. Callers take
    // the invalid index to mean that the item is gone.
    if (!index.isValid() || index == view->rootIndex())
        return QModelIndex();
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        // An item below a collapsed branch has no rectangle in the view, and menuAt() needs one to
        // aim at.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
    }
    view->scrollTo(index);
    view->setCurrentIndex(index);
    return index;
}

QString viewName(const QAbstractItemView *view)
{
    return view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName();
}

} // namespace

// ------------------------------------------------------------ names

QString describe(const QWidget *widget)
{
    // Null is allowed, as there may be no focus widget or no receiver of a key.
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(widget->objectName());
    if (auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        text += QStringLiteral(" (%1)").arg(plainText(button->text()));
    return text;
}

// Also serves as the key under which a dialog is checked once: two dialogs with the same class and
// title count as one, while a changed title makes a new one.
QString dialogName(const QWidget *dialog)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle());
}

QString screenProblem(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QStringLiteral("it is on no screen");
    // The available area leaves out panels and docks, and the frame takes in the title bar. In an
    // area of 800x600 at 0,0 a frame of 700x580 at 50,40 fails, as it would reach down to 620. An
    // empty result means there is no problem.
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return QString();
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    return QStringLiteral("it opens at %1 with its frame, past the available area %2 of its screen")
            .arg(text(frame), text(area));
}

// Waits up to 5 s for the dialog to become active, then makes two separate checks: where the focus
// is, and which widget a typed key really reaches. Both findings are joined in one text; an empty
// text means that all is well.
QString focusProblem(QWidget *dialog)
{
    // Active means the focus window: a dialog counts as active as soon as
    // its parent is, before its own activation has come. The offscreen
    // platform makes each menu it shows the focus window and keeps a window
    // it hid as that until another is activated; a window system gives a
    // dialog shown after them the activation, which is asked for here.
    QWindow *window = dialog->windowHandle();
    bool asked = false;
    const bool active = QTest::qWaitFor(
            [&] {
                QWindow *focus = QGuiApplication::focusWindow();
                if (focus == window)
                    return true;
                // Asked for at most once, and only while no visible window holds the focus, so an
                // activation that arrives by itself is left to do so.
                if (!asked && (!focus || !focus->isVisible())) {
                    asked = true;
                    dialog->activateWindow();
                }
                return false;
            },
            5000);
    if (!active)
        return QStringLiteral("it never became the active window");
    // A dialog without a field to type in passes once it is active.
    QWidget *field = toolwindows::firstField(dialog);
    if (!field)
        return QString();
    QStringList wrong;
    QWidget *focus = QApplication::focusWidget();
    if (!inside(focus, field))
        wrong.append(QStringLiteral("it opens with the focus on %1, not on its first field %2")
                             .arg(describe(focus), describe(field)));
    const FieldContents contents(field);
    QPointer<QWidget> receiver;
    {
        KeyReceiver keys;
        // The key goes to the window, not to a widget, so the toolkit picks the receiver from the
        // focus just as it does for a user. The inner block limits the filter to this one key.
        QTest::keyClick(dialog->windowHandle(), '5');
        receiver = keys.receiver;
    }
    if (!inside(receiver, field))
        wrong.append(QStringLiteral("what is typed first goes to %1").arg(describe(receiver)));
    // Runs before the controls are pressed, so they find the contents the dialog opened with.
    contents.restore();
    return wrong.join(QStringLiteral("; "));
}

// Gathers the commands level by level, first those of the menus and then those of the tool bars. A
// command found in both places is listed once, at its first place.
QList<QAction *> menuCommands(QWidget *mainWindow)
{
    QList<QAction *> result;
    const auto add = [&result](QAction *action) {
        if (!action->isSeparator() && !action->menu() && action->isVisible() && !result.contains(action))
            result.append(action);
    };
    QList<QMenu *> menus;
    if (auto *bar = mainWindow->findChild<QMenuBar *>()) {
        for (QAction *action : bar->actions()) {
            if (action->menu())
                menus.append(action->menu());
        }
    }
    // The list grows while it is read, as submenus are added at its end, so it is walked by index.
    // The test for known menus keeps one that is reachable twice from being read again.
    for (int i = 0; i < menus.size(); ++i) {
        for (QAction *action : menus.at(i)->actions()) {
            if (QMenu *sub = action->menu()) {
                if (!menus.contains(sub))
                    menus.append(sub);
                continue;
            }
            add(action);
        }
    }
    for (QToolBar *toolBar : mainWindow->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        for (QAction *action : toolBar->actions())
            add(action);
    }
    return result;
}

// The list is made on the first call and kept. Libraries loaded after that are not in it, so
// plug-ins with dialogs have to be loaded before anything asks for it.
QStringList ownDialogClasses()
{
    static const QStringList classes = [] {
        std::vector<LoadedObject> objects;
        dl_iterate_phdr(addLoadedObject, &objects);
        const QString tree = buildTree();
        QList<const QMetaObject *> metaObjects;
        for (const LoadedObject &object : objects) {
            // Limits the search to files of the build; system libraries, with the toolkit's own
            // dialogs, lie outside it.
            if (QFileInfo(object.path).canonicalFilePath().startsWith(tree))
                collectMetaObjects(object, metaObjects);
        }
        QStringList names;
        for (const QMetaObject *metaObject : std::as_const(metaObjects)) {
            if (metaObject->inherits(&QDialog::staticMetaObject))
                names.append(QString::fromLatin1(metaObject->className()));
        }
        // A class may be defined in more than one loaded file, for instance when a source is built
        // into both the program and a plug-in.
        names.removeDuplicates();
        names.sort();
        return names;
    }();
    return classes;
}

bool isOwnDialogClass(const QString &className)
{
    // A plain QDialog is filled by the code that creates it and has no class of its own to be
    // found by, so it is taken for one of the program's. Other toolkit dialogs, such as
    // QMessageBox, are not.
    return className == QLatin1String("QDialog") || ownDialogClasses().contains(className);
}

// ------------------------------------------------------------ the walk

namespace {

// With DIALOGWALK_TRACE set, each start, press and window shown is told.
void trace(const QString &line)
{
    static const bool on = qEnvironmentVariableIsSet("DIALOGWALK_TRACE");
    if (on)
        qInfo("%s", qPrintable(line));
}

// Global because a message handler is a plain function without an object. The code counts on one
// DialogWalk at a time: a second one would get quietPlatform() itself as the handler to pass
// messages on to.
QtMessageHandler g_nextHandler = nullptr;

// What the offscreen platform says of each menu and raised window it
// cannot grab or raise is left out of the test's output.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}

} // namespace

DialogWalk::DialogWalk()
{
    qApp->installEventFilter(this);
    m_handler = qInstallMessageHandler(quietPlatform);
    g_nextHandler = m_handler;
}

DialogWalk::~DialogWalk()
{
    qInstallMessageHandler(m_handler);
    qApp->removeEventFilter(this);
}

// Nothing is handled right here, since the window is still in the middle of being shown. The
// queued call runs in the next event loop, which for exec() is the dialog's or menu's own. False
// is returned throughout, so no event is held back.
bool DialogWalk::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return false;
    trace(QStringLiteral("  shown ") + describe(widget));
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // Counted at once, so that settle() knows of the menu before its queued call has run.
        ++m_menusPending;
        QMetaObject::invokeMethod(
                this,
                [this, guard = QPointer<QMenu>(menu)] {
                    // Lowered before the menu is handled: the chosen entry may open a dialog, and
                    // the settle() calls of its visit would otherwise wait for this very menu.
                    --m_menusPending;
                    if (guard && guard->isVisible())
                        handleMenu(guard);
                },
                Qt::QueuedConnection);
    } else if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && !m_visiting.contains(dialog)) {
        // Entered now and removed after the visit, so a dialog that is shown again meanwhile is
        // not visited a second time within its own visit.
        m_visiting.insert(dialog);
        m_queued.append(dialog);
        QMetaObject::invokeMethod(
                this,
                [this, dialog, guard = QPointer<QDialog>(dialog)] {
                    // Taken off the queue before the visit for the same reason as the menu count:
                    // presses within the visit call settle(), which waits for an empty queue.
                    m_queued.removeOne(guard);
                    if (guard && guard->isVisible())
                        visit(dialog);
                    m_visiting.remove(dialog);
                },
                Qt::QueuedConnection);
    }
    return false;
}

void DialogWalk::handleMenu(QMenu *menu)
{
    // The mode is good for one menu, the one that menuAt() asked for.
    const MenuMode mode = m_menuMode;
    // A menu that what is activated opens is closed.
    m_menuMode = MenuMode::Close;
    if (mode == MenuMode::Collect) {
        m_menuFound = entryPaths(menu);
    } else if (mode == MenuMode::Activate) {
        QAction *action = entryAt(menu, m_menuWanted);
        // An entry of the shown menu itself is chosen with the keyboard, as a user would. One in a
        // submenu, which is not open, is triggered directly after the menu has been closed.
        if (action && action->isEnabled() && menu->actions().contains(action)) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (action && action->isEnabled()) {
            menu->close();
            action->trigger();
        }
    }
    // A menu run with exec() holds its caller until it closes. Without this, collecting entries
    // would not return to menuAt().
    if (menu->isVisible())
        menu->close();
}

// Processes events until the dialogs and menus shown so far have been taken up. Those opened
// without a loop of their own are handled in here; for modal ones the work is usually done by the
// time a press returns. Running out of time is recorded as a fault and the walk goes on.
void DialogWalk::settle()
{
    if (!QTest::qWaitFor([this] { return m_queued.isEmpty() && m_menusPending == 0; }, 10000))
        leftOpen.append(QStringLiteral("a dialog or menu was not handled within 10 s"));
}

// Asks a list for its context menu at an item, or at its empty part when `item` has no rows, and
// either collects the entries or activates the one at `wanted`. The work on the menu itself is
// done by handleMenu(), which reads the mode and leaves the entries in m_menuFound. Nothing is
// returned when the place cannot be aimed at.
QStringList DialogWalk::menuAt(QAbstractItemView *view, const QList<int> &item, MenuMode mode, const QString &wanted)
{
    QPoint position;
    if (!item.isEmpty()) {
        const QModelIndex index = makeCurrent(view, item);
        const QRect rect = index.isValid() ? view->visualRect(index) : QRect();
        if (rect.isEmpty())
            return {};
        position = rect.center();
    } else {
        // The empty part of the list, below its items.
        position = QPoint(4, view->viewport()->height() - 4);
        // When the items fill the view down to its end there is no empty part to click on.
        if (view->indexAt(position).isValid())
            return {};
    }
    const QPoint global = view->viewport()->mapToGlobal(position);
    // For code that opens its menu at the cursor instead of at the position in the event.
    QCursor::setPos(global);
    m_menuMode = mode;
    m_menuWanted = wanted;
    m_menuFound.clear();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, global);
    QCoreApplication::sendEvent(view->viewport(), &event);
    settle();
    // If no menu came up, the request is still pending and must not be applied to some later menu.
    m_menuMode = MenuMode::Close;
    return m_menuFound;
}

// Finds out what the lists of a window offer by really opening their context menus, so calling
// this already runs the program's menu code. What is found is added to `out` as presses to be made
// later.
void DialogWalk::addContextActions(QWidget *window, const QString &key, QList<Pressable> &out)
{
    // Guarded pointers, because each probe runs code of the program that may rebuild the window
    // and delete a list.
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // Header views are item views too, hence their exclusion, and a list in a child window
        // belongs to that window's own visit.
        if (view->window() == window && view->isVisible() && view->model() && !qobject_cast<QHeaderView *>(view)
            && view->contextMenuPolicy() != Qt::NoContextMenu && view->contextMenuPolicy() != Qt::PreventContextMenu)
            views.append(view);
    }
    // An entry offered at several items is pressed once, at the first item where it was seen.
    QSet<QString> offered;
    // What the list `view` offers at `item` while `driver` has `current`
    // as its current item.
    const auto probe = [&](QAbstractItemView *driver, const RowPath &current, QAbstractItemView *view,
                           const RowPath &item) {
        for (const QString &path : menuAt(view, item, MenuMode::Collect)) {
            const QString entry = key + QLatin1Char('/') + viewName(view) + QLatin1Char('>') + path;
            if (offered.contains(entry))
                continue;
            offered.insert(entry);
            // Keeps row paths rather than indexes: by the time of the press the list may have been
            // filled anew, which would make an old index useless.
            out.append({ entry, [this, driver = QPointer<QAbstractItemView>(driver), current,
                                 view = QPointer<QAbstractItemView>(view), item, path] {
                            if (!driver || !view)
                                return;
                            // Brings back the state in which the entry was seen. With a single
                            // list this is not needed, as menuAt() makes the item current itself.
                            if (driver != view)
                                makeCurrent(driver, current);
                            menuAt(view, item, MenuMode::Activate, path);
                        } });
        }
    };
    // A double click on each cell of a list's first row, with each item of
    // the list that fills it current.
    const auto doubleClicks = [&](QAbstractItemView *driver, const RowPath &current, QAbstractItemView *view) {
        const QModelIndex first = indexOf(view, RowPath{ 0 });
        if (!first.isValid())
            return;
        for (int column = 0; column < view->model()->columnCount(first.parent()); ++column) {
            QStringList rows;
            for (int row : current)
                rows.append(QString::number(row));
            // The key names the driving item, so the same cell is tried again for each one: "at
            // tree 2.0" stands for the first child of the third row of "tree".
            const QString entry = key + QLatin1Char('/') + viewName(view) + QStringLiteral(">double click in column ")
                + QString::number(column)
                + (driver == view ? QString() : QStringLiteral(" at %1 %2").arg(viewName(driver), rows.join(QLatin1Char('.'))));
            if (offered.contains(entry))
                continue;
            offered.insert(entry);
            out.append({ entry, [driver = QPointer<QAbstractItemView>(driver), current,
                                 view = QPointer<QAbstractItemView>(view), column] {
                            if (!driver || !view)
                                return;
                            if (driver != view)
                                makeCurrent(driver, current);
                            // Looked up again at the time of the press, since making the driver's
                            // item current may have refilled the list.
                            const QModelIndex cell = indexOf(view, RowPath{ 0 }).siblingAtColumn(column);
                            if (cell.isValid())
                                view->scrollTo(cell);
                            const QRect rect = cell.isValid() ? view->visualRect(cell) : QRect();
                            if (!rect.isEmpty())
                                QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                        } });
        }
    };
    // Each list's items made current in turn, for its own context menu
    // there and for those of the lists it fills (at their first item and
    // their empty part), and their first rows double clicked.
    for (const QPointer<QAbstractItemView> &driver : std::as_const(views)) {
        if (!driver)
            continue;
        doubleClicks(driver, RowPath(), driver);
        QList<RowPath> items;
        // Thirty items for each list, counted depth first, bound the time spent on long lists and
        // models without an end.
        collectItems(driver->model(), driver->rootIndex(), RowPath(), items, 30);
        for (const RowPath &item : std::as_const(items)) {
            // Checked anew for each item, because the probes before it may have deleted the list
            // or removed the item.
            if (!driver || !makeCurrent(driver, item).isValid())
                continue;
            probe(driver, item, driver, item);
            for (const QPointer<QAbstractItemView> &other : std::as_const(views)) {
                if (other && other != driver && driver) {
                    probe(driver, item, other, RowPath{ 0 });
                    probe(driver, item, other, RowPath());
                    doubleClicks(driver, item, other);
                }
            }
        }
        if (driver)
            probe(driver, RowPath(), driver, RowPath());
    }
}

// Lists what can be pressed in a window at this moment: push and tool buttons, the entries of
// their menus, actions offered as context menus, and what its lists offer. Hidden or disabled
// buttons are left out, as are check boxes and radio buttons. The walk remembers its progress by
// the keys made here, so the same state of a window has to give the same keys each time.
QList<Pressable> DialogWalk::pressables(QWidget *window, const QString &key, bool toolBars)
{
    QList<Pressable> out;
    QHash<QString, int> uses;
    const auto unique = [&uses](const QString &name) {
        // The second button called "browse" becomes "browse#2". The numbers follow the order in
        // which findChildren() returns the widgets.
        const int n = ++uses[name];
        return n == 1 ? name : name + QLatin1Char('#') + QString::number(n);
    };
    const auto triggerOf = [](QAction *action) {
        return [guard = QPointer<QAction>(action)] {
            // An earlier press may have deleted or disabled the action, in which case this press
            // does nothing.
            if (guard && guard->isEnabled())
                guard->trigger();
        };
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() != window || !button->isVisible() || !button->isEnabled())
            continue;
        if (!toolBars && qobject_cast<QToolBar *>(button->parentWidget()))
            continue;
        auto *push = qobject_cast<QPushButton *>(button);
        auto *tool = qobject_cast<QToolButton *>(button);
        if (!push && !tool)
            continue;
        const QString name = key + QLatin1Char('/') + buttonName(button);
        // A button's menu would hold the walk in its own loop: its entries
        // are pressed instead.
        if (QMenu *menu = push ? push->menu() : tool->menu()) {
            for (const QString &path : entryPaths(menu)) {
                if (QAction *action = entryAt(menu, path))
                    out.append({ unique(name + QLatin1Char('>') + path), triggerOf(action) });
            }
            continue;
        }
        out.append({ unique(name),
                     [guard = QPointer<QAbstractButton>(button)] {
                         if (guard && guard->isVisible() && guard->isEnabled())
                             guard->click();
                     },
                     endsDialog(button) });
    }
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the window itself, which may have context actions too.
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->window() != window || widget->contextMenuPolicy() != Qt::ActionsContextMenu)
            continue;
        for (QAction *action : widget->actions()) {
            if (!action->isSeparator() && action->isVisible() && !action->menu())
                out.append({ unique(key + QLatin1Char('/') + actionName(action)), triggerOf(action) });
        }
    }
    addContextActions(window, key, out);
    // Stable, so that apart from moving the closing buttons to the end the order stays as found.
    std::stable_sort(out.begin(), out.end(), [](const Pressable &a, const Pressable &b) { return !a.last && b.last; });
    return out;
}

// Makes one press and waits for what it opened. While it runs, its frame is the innermost one, and
// a dialog opened by it that could not be finished marks that frame incomplete. The result tells
// whether this press needs another round.
bool DialogWalk::pressOne(const Pressable &pressable)
{
    Frame frame;
    m_frames.push_back(&frame);
    // As long as the key is on the path, pressAll() skips it, so a dialog that can open itself
    // again does not lead into an endless descent.
    m_path.append(pressable.key);
    if (!m_pressed.contains(pressable.key)) {
        m_pressed.insert(pressable.key);
        // A press made for the first time is what justifies a further round in walk().
        m_progress = true;
    }
    trace(QStringLiteral(" press ") + pressable.key);
    // May return only after whole dialogs were visited, when the program opens them with exec().
    pressable.press();
    settle();
    m_path.removeLast();
    m_frames.pop_back();
    if (frame.complete)
        m_complete.insert(pressable.key);
    return frame.complete;
}

// Presses what is left to do in a window and returns false if it closed too early. With the
// buttons A, OK and Cancel, the first round presses A and OK, which closes the dialog, and reports
// false; the next round opens it again, skips those two as complete and presses Cancel.
bool DialogWalk::pressAll(QWidget *window, const QString &key)
{
    const QPointer<QWidget> guard(window);
    const QList<Pressable> list = pressables(window, key);
    bool complete = true;
    for (const Pressable &pressable : list) {
        if (m_complete.contains(pressable.key) || m_path.contains(pressable.key))
            continue;
        if (leaveAlone && leaveAlone(pressable.key)) {
            // Marked complete so that a key to be left alone does not ask for further rounds.
            m_complete.insert(pressable.key);
            continue;
        }
        if (!guard || !guard->isVisible()) {
            complete = false;
            break;
        }
        if (!pressOne(pressable))
            complete = false;
    }
    return complete;
}

void DialogWalk::closeDialog(QDialog *dialog)
{
    const QPointer<QDialog> guard(dialog);
    const QString name = dialogName(dialog);
    auto *box = qobject_cast<QMessageBox *>(dialog);
    // Pressing the escape button gives the code that showed the box an answer it can read from
    // clickedButton(), which reject() would not.
    if (box && box->escapeButton())
        box->escapeButton()->click();
    else
        dialog->reject();
    // A dialog whose work still runs may refuse until the work ends.
    if (guard && guard->isVisible()
        && !QTest::qWaitFor(
                [&guard] {
                    // Asked again on each turn of the wait, as the dialog may have ignored the
                    // earlier requests.
                    if (guard && guard->isVisible())
                        guard->reject();
                    return !guard || !guard->isVisible();
                },
                20000)) {
        leftOpen.append(name + QStringLiteral(": refused to close"));
        // Hiding also ends a running exec(), so a dialog that refuses to close cannot hold up the
        // walk.
        guard->hide();
    }
}

// Handles one shown dialog from its checks to its closing. The place is checked first for any
// dialog; those of the toolkit are then just closed. The program's own get their focus check
// before anything is pressed, since presses move the focus and change the fields.
void DialogWalk::visit(QDialog *dialog)
{
    const QPointer<QDialog> guard(dialog);
    // Base classes count as reached as well, so an abstract base dialog is not reported as never
    // opened.
    for (const QMetaObject *m = dialog->metaObject(); m; m = m->superClass())
        reachedClasses.insert(QString::fromLatin1(m->className()));
    const QString key = dialogName(dialog);
    if (!m_screenKeys.contains(key)) {
        m_screenKeys.insert(key);
        const QString problem = screenProblem(dialog);
        if (!problem.isEmpty())
            offScreen.append(key + QStringLiteral(": ") + problem);
    }
    if (!isOwnDialogClass(QString::fromLatin1(dialog->metaObject()->className()))) {
        if (!toolkitDialogs.contains(key))
            toolkitDialogs.append(key);
        closeDialog(dialog);
        return;
    }
    if (!m_checkedKeys.contains(key)) {
        m_checkedKeys.insert(key);
        checked.append(key);
        checkedClasses.insert(QString::fromLatin1(dialog->metaObject()->className()));
        const QString problem = focusProblem(dialog);
        if (!problem.isEmpty())
            problems.append(key + QStringLiteral(": ") + problem);
        // The focus check processed events, during which the dialog may have gone away.
        if (guard && inspect)
            inspect(dialog);
    }
    bool complete = true;
    // At the greatest depth a dialog is still checked and closed, but its controls are not
    // pressed, and this does not count as unfinished.
    if (guard && m_depth < maxDepth) {
        ++m_depth;
        complete = pressAll(dialog, key);
        --m_depth;
    }
    if (guard && guard->isVisible())
        closeDialog(guard);
    // The presses made in this dialog have removed their frames by now, so the innermost one
    // belongs to the press or start that opened it. That one is then repeated in the next round.
    if (!complete && !m_frames.empty())
        m_frames.back()->complete = false;
}

// Shows a dialog and visits it directly, without an event loop of its own, and returns its result
// as exec() would. A dialog that deleted itself on closing counts as rejected.
int DialogWalk::run(QDialog *dialog)
{
    const QPointer<QDialog> guard(dialog);
    const bool claimed = !m_visiting.contains(dialog);
    // Must come before show(): the event filter would otherwise queue a second visit. If the
    // dialog was entered already, the entry is left to whoever made it.
    m_visiting.insert(dialog);
    dialog->show();
    if (guard)
        visit(dialog);
    if (claimed)
        m_visiting.remove(dialog);
    return guard ? guard->result() : int(QDialog::Rejected);
}

// Runs `start` again and again, each time with what earlier rounds left undone, until nothing is
// unfinished, a round brought no new press, or `rounds` is used up.
void DialogWalk::walk(const QString &name, const std::function<void()> &start, int rounds)
{
    if (leaveAlone && leaveAlone(name))
        return;
    for (int round = 0; round < rounds; ++round) {
        m_progress = false;
        Frame frame;
        // Takes the verdict of dialogs that `start` opens itself, in the way pressOne() does for a
        // press.
        m_frames.push_back(&frame);
        m_path.append(name);
        // What an earlier press closed goes first, as it would in the
        // program's event loop, before `prepare` looks.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (prepare)
            prepare();
        trace(QStringLiteral("start %1, round %2").arg(name).arg(round));
        start();
        settle();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            // Dialogs in m_visiting are left out, as the visit in progress closes them. The rest
            // are reported and hidden so that the next round starts without them.
            if (dialog && dialog->isVisible() && !m_visiting.contains(dialog)) {
                leftOpen.append(dialogName(dialog) + QStringLiteral(": still open after ") + name);
                dialog->hide();
            }
        }
        m_path.removeLast();
        m_frames.pop_back();
        // Without a new key another round would just repeat this one, even if something is still
        // incomplete.
        if (frame.complete || !m_progress)
            break;
    }
}

// Depends on the program's classes having been found in the loaded files; a class counts as
// reached even if only a class derived from it was opened.
QStringList DialogWalk::unreachedClasses() const
{
    QStringList unreached;
    for (const QString &name : ownDialogClasses()) {
        if (!reachedClasses.contains(name))
            unreached.append(name);
    }
    return unreached;
}

QStringList DialogWalk::faults() const
{
    QStringList faults = problems + offScreen + leftOpen;
    for (const QString &name : std::as_const(checkedClasses)) {
        if (!isOwnDialogClass(name))
            faults.append(QStringLiteral("%1: checked, but not among the program's dialog classes").arg(name));
    }
    for (const QString &name : unreachedClasses())
        faults.append(QStringLiteral("%1: no dialog of this class was opened by the walk").arg(name));
    return faults;
}

// Prints each fault on a line of its own before giving the verdict, so a failed test shows the
// whole list.
bool noFaults(const DialogWalk &walk)
{
    const QStringList faults = walk.faults();
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults.isEmpty();
}

// Starts one walk for each control of the main window and each command of its menus and tool bars.
// The list is complete before the first walk begins, so later changes to the menus add nothing to
// it.
void DialogWalk::walkWindow(QWidget *mainWindow)
{
    // Its buttons (those of the tool bars are their commands), its context
    // menus and those of its lists come first, while the commands that
    // hide bars have not hidden them yet.
    QList<Pressable> starts = pressables(mainWindow, QStringLiteral("window"), false);
    QList<QAction *> actions = menuCommands(mainWindow);
    // Actions attached to the window alone, such as those with just a shortcut, appear in no menu
    // or tool bar.
    for (QAction *action : mainWindow->actions()) {
        if (!action->isSeparator() && !action->menu() && !actions.contains(action))
            actions.append(action);
    }
    for (QAction *action : std::as_const(actions)) {
        starts.append({ actionName(action), [guard = QPointer<QAction>(action)] {
                           // Looked at when the walk gets there: a command may have been enabled
                           // or disabled by the walks before it.
                           if (guard && guard->isEnabled())
                               guard->trigger();
                       } });
    }
    for (const Pressable &start : std::as_const(starts))
        walk(start.key, start.press);
}

} // namespace dialogwalk
