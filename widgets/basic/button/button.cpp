/*
 * Draws a bevelled button in the designer and keeps its choice of target window in step with the
 * project's screens. The property "pic_name" holds an index into m_windowNames, while the screen
 * file holds the window's name. For this reason saving, loading and painting all go through
 * updateWindowChoices, which compares the list with the current screens and carries the chosen
 * name over to its new index. Font sizes are passed to shared helpers, and both the bevel and the
 * caption are drawn by the drawing library.
 */
#include "button.h"

#include "guibridge.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtGui/QPainter>

// The list starts with the empty choice, so index 0 means no window; it must be filled before
// declareWindowProperty(0) uses it.
button::button(QWidget *parent)
    : QHmiWidget(parent)
    , m_windowNames(QStringList{QString()})
{
    Init();
    const QString group = tr("Button");
    const QString ulong = QStringLiteral("ulong");
    addProperty(QStringLiteral("caption"), tr("caption"), group, QStringLiteral("string"), QString(), true);
    addProperty(QStringLiteral("font_color"), tr("color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("font_size"), tr("fontsize"), group, ulong,
                QStringList{tr("Default"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("16"),
                            QStringLiteral("24"), QStringLiteral("48")},
                0, 0, true);
    addProperty(QStringLiteral("edge_color"), tr("edge color"), group, ulong, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("back_color"), tr("back color"), group, ulong, QColor(192, 192, 192), true);
    addProperty(QStringLiteral("up_shadow_color"), tr("up shadow color"), group, ulong, QColor(255, 255, 255), true);
    addProperty(QStringLiteral("down_shadow_color"), tr("down shadow color"), group, ulong, QColor(128, 128, 128),
                true);
    addProperty(QStringLiteral("shadow_width"), tr("shadow width"), group, ulong, 1, true);
    addProperty(QStringLiteral("type"), tr("type"), group, ulong,
                QStringList{tr("Normal"), tr("Set On"), tr("Set Off"), tr("Switch"), tr("Reset"),
                            tr("Change window")},
                0, 0, true);
    addVarProperty(QStringLiteral("var_name"), tr("variable name"), group, QString(), false);
    declareWindowProperty(0);
    addProperty(QStringLiteral("security_level"), tr("security level"), group, QStringLiteral("ushort"), 0, false);
    addProperty(QStringLiteral("security_mode"), tr("security handle mode"), group, QStringLiteral("uchar"),
                QStringList{tr("no prompt"), tr("prompt no permission"), tr("prompt password window")}, 0, 0,
                false);
}

QStringList button::windowNameList()
{
    QStringList names{QString()};
    // The tests run from left to right, so hmiProject() is not called without a core.
    QDesignerFormEditorInterface *core = QHmiProject::m_core;
    if (core && core->hmiProject() && QHmiProject::m_screenManager)
        names += QHmiProject::m_screenManager->screenNames();
    return names;
}

// Called again whenever the list changes, relying on a second addProperty with the same name to
// replace the choices; name and group must therefore match the first declaration.
void button::declareWindowProperty(int index)
{
    addProperty(QStringLiteral("pic_name"), tr("window name"), tr("Button"), QStringLiteral("string"),
                m_windowNames, 0, index, false);
}

void button::updateWindowChoices()
{
    const QStringList names = windowNameList();
    // Most paints end here, without declaring the property again.
    if (names == m_windowNames)
        return;
    int index = 0;
    getPropertyValue(QStringLiteral("pic_name"), index);
    // The name has to be taken from the old list, to which the index still refers. With "", "A",
    // "B" and index 2, removing "A" moves "B" to index 1; removing "B" makes indexOf return -1,
    // which becomes 0.
    const QString chosen = index > 0 && index < m_windowNames.size() ? m_windowNames.at(index) : QString();
    const int newIndex = chosen.isEmpty() ? 0 : int(names.indexOf(chosen));
    // Replaced before the call below, which declares the choices from this member.
    m_windowNames = names;
    declareWindowProperty(newIndex > 0 ? newIndex : 0);
}

bool button::saveProperty(QXmlStreamWriter &writer, QString name)
{
    if (name == QLatin1String("font_size")) {
        saveFontSizeProperty(writer, name);
        return true;
    }
    if (name == QLatin1String("pic_name")) {
        // Refreshed first, so that a window the project has lost is not written.
        updateWindowChoices();
        int index = 0;
        getPropertyValue(name, index);
        const QString window = index > 0 && index < m_windowNames.size() ? m_windowNames.at(index) : QString();
        // The length counts UTF-8 bytes and a terminator: "Main" gives 5, no window gives 1.
        writeDomProperty(writer, name, QStringLiteral("string"), window, int(window.toUtf8().size()) + 1);
        return true;
    }
    return false;
}

bool button::loadProperty(const QString &name, const QString &, const QString &, const QString &value)
{
    if (name == QLatin1String("font_size")) {
        loadFontSizeProperty(name, value);
        return true;
    }
    if (name == QLatin1String("pic_name")) {
        updateWindowChoices();
        // An unknown name gives -1 and ends as the empty choice, so the screen manager must know
        // the screens before a button that opens one is loaded.
        const int index = int(m_windowNames.indexOf(value));
        setPropertyValue(name, index > 0 ? index : 0);
        return true;
    }
    return false;
}

void button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _qt_gui_desc_t desc = {this, &painter};
    _hmi_rect_t rect;
    // The corners are inclusive: a width of 80 ends at x 79.
    hmi_gui_set_rect(&rect, 0, 0, width() - 1, height() - 1);

    unsigned int edge = 0, back = 0, up = 0, down = 0, shadow = 0;
    getPropertyValue(QStringLiteral("edge_color"), edge);
    getPropertyValue(QStringLiteral("back_color"), back);
    getPropertyValue(QStringLiteral("up_shadow_color"), up);
    getPropertyValue(QStringLiteral("down_shadow_color"), down);
    getPropertyValue(QStringLiteral("shadow_width"), shadow);
    qt_gui_draw_shadow_button(&desc, &rect, edge, back, up, down, shadow);

    // Read as bytes because the text routine takes a char pointer and a length. The caption comes
    // after the bevel, which would otherwise cover it.
    QByteArray caption;
    unsigned int colorWord = 0;
    getPropertyValue(QStringLiteral("caption"), caption);
    getPropertyValue(QStringLiteral("font_color"), colorWord);
    const _hmi_color_t color = hmi_color_from_word(colorWord);
    // Alignment 7: one line, centred both ways.
    hmi_gui_text_ex(&desc, 0, 0, width() - 1, height() - 1, caption.constData(), int(caption.size()), &color, 7, "",
                    0, 0, getFontSize(QStringLiteral("font_size")), "");

    // Painting is what brings new or removed screens into the choices while the designer is open.
    updateWindowChoices();
}
