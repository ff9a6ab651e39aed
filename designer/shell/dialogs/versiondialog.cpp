/*
 * Builds the about box, whose picture reacts to a stroke drawn on it with the mouse. In its first
 * stage VersionLabel records a left-button drag as a path and, on release, tests it against fixed
 * points. Once it encloses them all, the label stays in a second stage, where it is drawn as a
 * button and emits triggered(). VersionDialog ties that signal to accept() and its Close button to
 * reject().
 */
#include "dialogs/versiondialog.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

// The hit points are in the label's own coordinates, like the mouse positions they are tested
// against: four lie around a fifth near the middle.
VersionLabel::VersionLabel(QWidget *parent)
    : QLabel(parent)
    , m_hitPoints{ QPoint(56, 25), QPoint(29, 55), QPoint(56, 87), QPoint(82, 55), QPoint(58, 56) }
{
    setPixmap(QPixmap(QStringLiteral(":/quillsoft/designer/images/designer.png")));
}

void VersionLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_secondStage) {
        m_pushed = true;
        update();
        return;
    }
    // Each press starts a new path, so strokes do not add up over several attempts.
    m_path = QPainterPath(event->position());
}

void VersionLabel::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button as its cause, so the held buttons are tested instead of
    // button().
    if ((event->buttons() & Qt::LeftButton) && !m_secondStage)
        m_path.lineTo(event->position());
}

void VersionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_secondStage) {
        m_pushed = false;
        update();
        emit triggered();
        return;
    }
    m_path.lineTo(event->position());
    bool enclosed = true;
    // One point outside is enough to fail: a small loop around (58, 56) that leaves out (56, 25)
    // changes nothing.
    for (const QPoint &point : std::as_const(m_hitPoints)) {
        // The path is taken as closed, with its odd-even fill.
        if (!m_path.contains(QPointF(point))) {
            enclosed = false;
            break;
        }
    }
    if (enclosed) {
        m_secondStage = true;
        m_path = QPainterPath();
        update();
    }
}

void VersionLabel::paintEvent(QPaintEvent *event)
{
    if (m_secondStage) {
        // The painter lives only in this block, so it has ended before QLabel::paintEvent() paints
        // the same widget. The panel comes first so that the picture lies on top of it.
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= m_pushed ? QStyle::State_Sunken : QStyle::State_Raised;
        option.rect = rect();
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    }
    QLabel::paintEvent(event);
}

VersionDialog::VersionDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QGridLayout(this);
    // The widgets are created without a parent; adding them to the layout makes them children of
    // the dialog.
    auto *picture = new VersionLabel;
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("versionText"));

    const QString version = tr("<h3>%1</h3><br/>Version %2")
                                .arg(tr("Quorivant industrial control software."), QStringLiteral("2.1.0"));
    label->setText(tr("%1<br/>Copyright (C) 2010-2026 OrVane. All rights reserved.").arg(version));
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(picture, &VersionLabel::triggered, this, &QDialog::accept);

    layout->addWidget(picture, 0, 0, 1, 1);
    layout->addWidget(label, 0, 1, 4, 4);
    layout->addWidget(buttonBox, 4, 2, 1, 1);
}
