// The About box of the companion tools' windows: the program icon, one line
// of text and an OK button.
#ifndef ABOUTBOX_H
#define ABOUTBOX_H

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace toolwindows {

// Builds the box on parent and hands it to run, which shows it modally
// (tests answer it without showing it).
void showAboutBox(QWidget *parent, const QString &title, const QString &text,
                  const std::function<int(QDialog &)> &run);

} // namespace toolwindows

#endif
