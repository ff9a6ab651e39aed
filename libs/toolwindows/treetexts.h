#ifndef TREETEXTS_H
#define TREETEXTS_H

class QSplitter;
class QTreeView;

namespace toolwindows {

// Keeps the pane of `splitter` that holds `tree` (a tree whose one column
// fills it, its header hidden) at least as wide as the tree needs to show
// the text of each of its shown items whole, as it draws them (indentation,
// icon, margins, its frame and room for its vertical scroll bar), up to
// half the width of its screen: when the tree is shown, and again whenever
// items come or go, a text changes, items are expanded, or the tree's font
// or style changes. The pane's least width is set so, and the window grows
// where the other panes have no room to give.
void keepTreeTextsWhole(QTreeView *tree, QSplitter *splitter);

} // namespace toolwindows

#endif // TREETEXTS_H
