/*
 * Declares the table's properties and paints its preview through table_draw_grid, the routine the
 * runtime widget draws with too. Each paint reads the properties anew and keeps nothing between
 * paints. The preview and the runtime therefore agree as long as the choice lists here keep the
 * order that the grid routine expects.
 */
#include "table.h"
#include "table_runtime.h"

#include "guibridge.h"
#include "wppreview.h"

#include <QtGui/QPainter>

table::table(QWidget *parent)
    : QHmiWidget(parent)
{
    Init();
    const QString group = tr("Table");
    // The runtime block reads every table property as a "ulong", colours and choices included, so
    // a property declared with another type would not match it.
    const QString type = QStringLiteral("ulong");
    // The position plus one is the line style: "Solid" 0 becomes 1, "Dot" 1 becomes 2 and "Dash" 2
    // becomes 3. A new entry must keep this order.
    const QStringList styles{tr("Solid"), tr("Dot"), tr("Dash")};
    addProperty(QStringLiteral("row"), tr("Row"), group, type, 3, true);
    addProperty(QStringLiteral("column"), tr("Column"), group, type, 3, true);
    // These positions are passed on unchanged as the pattern of table_draw_grid, where 1 fills the
    // top row, 2 the left column and 3 both.
    addProperty(QStringLiteral("pattern"), tr("Table head"), group, type,
                QStringList{tr("No head"), tr("Only row head"), tr("Only column head"), tr("Row and column head")}, 0,
                0, true);
    addProperty(QStringLiteral("edgelinewidth"), tr("Edge line width"), group, type, 1, true);
    addProperty(QStringLiteral("tablelinewidth"), tr("Table line width"), group, type, 1, true);
    addProperty(QStringLiteral("edgecolor"), tr("Edge line color"), group, type, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("linecolor"), tr("Table line color"), group, type, QColor(0, 0, 0), true);
    addProperty(QStringLiteral("edgestyle"), tr("Edge line style"), group, type, styles, 0, 0, true);
    addProperty(QStringLiteral("tablestyle"), tr("Table line style"), group, type, styles, 0, 0, true);
    addProperty(QStringLiteral("rowheadfillcolor"), tr("Row head fillcolor"), group, type, QColor(0, 0, 255), true);
    addProperty(QStringLiteral("columnheadfillcolor"), tr("Column head fillcolor"), group, type, QColor(0, 255, 0),
                true);
}

// No property of the table needs a form of its own in the screen file, so saving and loading both
// answer false for each name.
bool table::saveProperty(QXmlStreamWriter &, QString)
{
    return false;
}

bool table::loadProperty(const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

void table::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The grid routine takes an untyped drawing context; this descriptor hands it the widget and
    // the painter, and it must live until the call returns.
    _qt_gui_desc_t desc = {this, &painter};
    int rows = 0, columns = 0, pattern = 0, edgeWidth = 0, tableWidth = 0, edgeStyle = 0, tableStyle = 0;
    unsigned int edgeColor = 0, lineColor = 0, rowFill = 0, columnFill = 0;
    getPropertyValue(QStringLiteral("row"), rows);
    getPropertyValue(QStringLiteral("column"), columns);
    getPropertyValue(QStringLiteral("pattern"), pattern);
    // Colours are declared as QColor but read back as plain words, the form in which the grid
    // routine takes them.
    getPropertyValue(QStringLiteral("edgecolor"), edgeColor);
    getPropertyValue(QStringLiteral("linecolor"), lineColor);
    getPropertyValue(QStringLiteral("rowheadfillcolor"), rowFill);
    getPropertyValue(QStringLiteral("columnheadfillcolor"), columnFill);
    getPropertyValue(QStringLiteral("edgelinewidth"), edgeWidth);
    getPropertyValue(QStringLiteral("tablelinewidth"), tableWidth);
    getPropertyValue(QStringLiteral("edgestyle"), edgeStyle);
    getPropertyValue(QStringLiteral("tablestyle"), tableStyle);
    // The choices count from 0, the primitives' line styles from 1.
    table_draw_grid(&desc, 0, previewCorner2(this), rows, columns, pattern, edgeColor, lineColor, rowFill, columnFill,
                    edgeWidth, tableWidth, edgeStyle + 1, tableStyle + 1);
}
