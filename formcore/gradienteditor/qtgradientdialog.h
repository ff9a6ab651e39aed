#ifndef QTGRADIENTDIALOG_H
#define QTGRADIENTDIALOG_H

#include "panelforge4_global.h"

#include <QtGui/QColor>
#include <QtGui/QGradient>
#include <QtWidgets/QDialog>

class QtGradientDialogPrivate;

// A modal dialog around one gradient editor; editGradient is the way to
// ask the user for a gradient.
class PANELFORGE4_EXPORT QtGradientDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QGradient gradient READ gradient WRITE setGradient)
    Q_PROPERTY(bool backgroundCheckered READ isBackgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(bool detailsVisible READ detailsVisible WRITE setDetailsVisible)
    Q_PROPERTY(bool detailsButtonVisible READ isDetailsButtonVisible WRITE setDetailsButtonVisible)
public:
    explicit QtGradientDialog(QWidget *parent = nullptr);
    ~QtGradientDialog() override;

    void setGradient(const QGradient &gradient);
    QGradient gradient() const;

    bool isBackgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);

    bool detailsVisible() const;
    void setDetailsVisible(bool visible);

    bool isDetailsButtonVisible() const;
    void setDetailsButtonVisible(bool visible);

    QColor::Spec colorSpec() const;
    void setColorSpec(QColor::Spec spec);

    // Runs the dialog on initial; the edited gradient when accepted, else a
    // copy of initial. ok, when given, tells whether the user accepted.
    static QGradient editGradient(bool *ok, const QGradient &initial, QWidget *parent = nullptr,
                                  const QString &caption = QString());
    static QGradient editGradient(bool *ok = nullptr, QWidget *parent = nullptr,
                                  const QString &caption = QString());

private slots:
    void slotAboutToShowDetails(bool details, int extensionWidthHint);

private:
    QtGradientDialogPrivate *d_ptr;
    friend class QtGradientDialogPrivate;
    Q_DISABLE_COPY(QtGradientDialog)
};

#endif
