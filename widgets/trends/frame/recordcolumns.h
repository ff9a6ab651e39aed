// The columns of the record lists (the alarm windows and the history list):
// the display-field property "dispfields" chooses and orders the shown
// fields, "fieldswidth" holds each shown column's width as decimal numbers
// joined by ",", and a table without rows previews the column headings with
// those widths. Dragging a heading border in the preview records the new
// width; a change of the shown fields resets every width to 80.
#ifndef RECORDCOLUMNS_H
#define RECORDCOLUMNS_H

#include <QtCore/QString>
#include <QtCore/QStringList>

class QDesignerFormEditorInterface;
class QHmiWidget;
class QTableWidget;

namespace trends {

// The preview table: a child of the widget whose header sections the user
// may drag. The caller connects the header's sectionResized signal to its
// column-width slot.
QTableWidget *createPreviewTable(QHmiWidget *widget);

// The repaint step: the preview gets one column per shown field with the
// given headings; when `fields` differ from `shownFields` the widths become
// 80 each (also in "fieldswidth", which the property editor of `core` is
// told as changed) and `fields` become the shown fields, else the widths
// come from "fieldswidth" (empty entries skipped, an entry that is no
// number giving 0).
void syncColumns(QHmiWidget *widget, QTableWidget *table, QDesignerFormEditorInterface *core,
                 const QStringList &fields, const QStringList &headings, QStringList &shownFields);

// The column-width slot: entry `column` of "fieldswidth" becomes `newSize`
// (empty entries are dropped on the way) and the property editor is told;
// a column without an entry changes nothing.
void storeColumnWidth(QHmiWidget *widget, QDesignerFormEditorInterface *core, int column, int newSize);

// Loading "dispfields": the stored fields become the property's value and
// the shown fields, so that the next repaint applies the stored widths.
void loadShownFields(QHmiWidget *widget, const QStringList &fields, QStringList &shownFields);

} // namespace trends

#endif
