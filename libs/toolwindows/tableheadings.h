#ifndef TABLEHEADINGS_H
#define TABLEHEADINGS_H

class QHeaderView;

namespace toolwindows {

// Keeps every section of `header` at least as wide as its heading needs as
// the header draws it (bold, as a highlighted section is drawn, within the
// style's margins): at once, and again whenever a heading, the number of
// sections, the header's font or its style changes. The sections stay
// resizable; one that is wider keeps its width.
void keepHeadingsWhole(QHeaderView *header);

} // namespace toolwindows

#endif // TABLEHEADINGS_H
