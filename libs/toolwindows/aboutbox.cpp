/*
 * Builds a dialog on the stack, an icon and text row above an OK button, and lends it to the
 * caller's run function, whose result is dropped.
 */
#include "aboutbox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace toolwindows {

void showAboutBox(QWidget *parent, const QString &title, const QString &text,
                  const std::function<int(QDialog &)> &run)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(title);
    auto *icon = new QLabel(&box);
    if (parent)
        icon->setPixmap(parent->windowIcon().pixmap(32, 32));
    auto *label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("aboutText"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(label, 1);
    auto *layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The box and its children are destroyed on return, so run must be done with the reference by
    // then.
    run(box);
}

} // namespace toolwindows
