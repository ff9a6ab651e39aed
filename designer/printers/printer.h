#ifndef PRINTER_H
#define PRINTER_H

#include "printercatalog.h"
#include "qhmiproject.h"

#include <QtWidgets/QDialog>

class QXmlStreamAttributes;

namespace Ui {
class Printer;
}

// The printer manager ("printer_manager"): which printer of the installed
// catalogue the panel prints on, the resolution, the paper type, the top
// and left margins in centimetres and the magnification, kept in
// "printer.xml" in the project directory. The file is written from the
// form; OK confirms the form's values, Cancel brings the last confirmed
// ones back. Margins and magnification stay the texts typed: a number
// with a leading 0, a second point, a sign or a unit ("0.5", "1.2.3",
// "-5", "15mm") is kept as typed and refused by OK, never turned into
// another number while typing (a decimal comma too: "1,5" is not 15);
// "1", "1.", "1.5" and an empty field are taken as before.
class Printer : public QDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    explicit Printer(QWidget *parent = nullptr);
    ~Printer() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    Ui::Printer *form() const { return m_ui; }
    const PrinterCatalog &catalog() const { return m_catalog; }

    bool savePrinterFile();
    void loadPrinterFile();

public slots:
    void savevalue();
    void reset();

protected:
    void changeEvent(QEvent *event) override;

private:
    void loadCatalog();
    void setInitialValues();
    void storeForm();
    void applyConfig(const QXmlStreamAttributes &attributes);

    int m_printerPosition = -1;
    int m_resolutionPosition = -1;
    int m_paperPosition = -1;
    QString m_topMargin;
    QString m_leftMargin;
    QString m_scaling;
    Ui::Printer *m_ui;
    PrinterCatalog m_catalog;
};

#endif // PRINTER_H
