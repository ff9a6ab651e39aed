#ifndef VERSIONDIALOG_H
#define VERSIONDIALOG_H

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtGui/QPainterPath>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>

// The program picture of the about box. A left-button stroke that closes
// around the middle of the picture turns it into a push button; clicking
// that button emits triggered().
class VersionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit VersionLabel(QWidget *parent = nullptr);

    // Whether the picture has become a button.
    bool isSecondStage() const { return m_secondStage; }

signals:
    void triggered();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPoint> m_hitPoints;
    QPainterPath m_path;
    bool m_secondStage = false;
    bool m_pushed = false;
};

// The designer's about box: picture, product line, version and copyright.
// It ends rejected through Close and accepted only through the picture.
class VersionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VersionDialog(QWidget *parent = nullptr);
};

#endif // VERSIONDIALOG_H
