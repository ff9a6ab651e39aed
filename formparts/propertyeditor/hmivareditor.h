#ifndef HMIVAREDITOR_H
#define HMIVAREDITOR_H

// Value editors of HMI properties that hold a name: a variable of the
// real-time database ("database.variable") or a file of the project folder
// (its bare name). Each is a line edit with a "..." button beside it.

#include "panelforgecomponents4_global.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT HmiVarEditor : public QWidget
{
    Q_OBJECT
public:
    explicit HmiVarEditor(const QString &varName, QWidget *parent = nullptr);

    QString varName() const { return m_varName; }
    QString text() const;

public Q_SLOTS:
    // Keeps the value; the text shown is left as it is.
    void setVarName(const QString &varName);

Q_SIGNALS:
    // Every change of the text, typed or picked.
    void varNameChanged(const QString &varName);

private Q_SLOTS:
    void buttonClicked();

private:
    QLineEdit *m_lineEdit;
    QToolButton *m_button;
    QHBoxLayout *m_layout;
    QString m_varName;
};

class PANELFORGECOMPONENTS4_EXPORT HmiFileEditor : public QWidget
{
    Q_OBJECT
public:
    explicit HmiFileEditor(const QString &fileName, QWidget *parent = nullptr);

    QString fileName() const { return m_fileName; }
    QString text() const;

    // Takes a chosen file: its name becomes the value, and the file is
    // copied into the project folder unless it lies there already.
    void applySelectedFile(const QString &path);

public Q_SLOTS:
    void setFileName(const QString &fileName);

Q_SIGNALS:
    // Every change of the text, and once more after a file has been taken.
    void fileNameChanged(const QString &fileName);

private Q_SLOTS:
    void slotSelectFile();
    void slotSelectGraphicLib();

private:
    void takeName(const QString &name);

    QLineEdit *m_lineEdit;
    QToolButton *m_button;
    QHBoxLayout *m_layout;
    QString m_fileName;
};

} // namespace qdesigner_internal

#endif
