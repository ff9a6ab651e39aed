// The application object of the harnesses that read through Qt.
#ifndef FUZZ_QT_H
#define FUZZ_QT_H

namespace fuzz {

// Creates the program's application object once, on the offscreen
// platform, with Qt's own messages dropped (the readers warn about every
// damaged input). widgets: a QApplication, else a QCoreApplication.
void startQuietApplication(int *argc, char ***argv, bool widgets = true);

} // namespace fuzz

#endif
