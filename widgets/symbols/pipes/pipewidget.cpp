/*
 * Gives the pipe widgets their common editable properties: two colours, an optional direction and
 * a width. The derived classes pass in their own name as translation context and read values back
 * by property name when they paint. A renamed property therefore has to change there too, and in
 * the runtime blocks that look it up.
 */
#include "pipewidget.h"

#include <QtCore/QCoreApplication>

PipeWidget::PipeWidget(QWidget *parent, const char *context, bool withDirection)
    : SymbolWidget(parent)
{
    Init();
    const QString group = QCoreApplication::translate(context, "Pipe");
    const QString type = QStringLiteral("ulong");
    // The lookup uses the derived class's context, so each pipe needs its own translation of these
    // shared texts.
    const auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    // White is the default in the editor only; the diagonal runtime blocks take black when the
    // property is missing.
    addProperty(QStringLiteral("startcolor"), tr("Start Color"), group, type, QColor(255, 255, 255), true);
    addProperty(QStringLiteral("endcolor"), tr("End Color"), group, type, QColor(0, 0, 0), true);
    // Shown and stored, but the shape and orientation of a pipe are fixed
    // by its class.
    if (withDirection)
        addProperty(QStringLiteral("direction"), tr("Direction"), group, type,
                    QStringList{tr("Top Right"), tr("Bottom Right"), tr("Top Left"), tr("Bottom Left")}, 96, 0,
                    true);
    // The same 20 as DIAGONAL_DEFAULT_WIDTH, so a diagonal pipe without a stored width is drawn as
    // wide as a new one here.
    addProperty(QStringLiteral("pipewidth"), tr("Pipe Width"), group, type, 20, true);
}
