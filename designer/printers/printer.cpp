/*
 * Lets the user choose printer, resolution, paper, margins and scaling, and keeps the choice in
 * printer.xml. The form's widgets hold the working values, and the position and text members hold
 * the copy that storeForm() takes and reset() puts back. Saving reads the widgets, loading fills
 * them and then renews the copy. The catalog must be loaded before the boxes are filled, because a
 * box position serves as index into the catalog list when display names are turned into the keys
 * in the file.
 */
#include "printer.h"
#include "ui_printer.h"

#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

static void registerPrinterResources()
{
    Q_INIT_RESOURCE(printers);
}

namespace {

const char FileName[] = "printer.xml";
// These three are positions in the catalog's lists and thus depend on its order. If a list is
// shorter, setCurrentIndex() selects nothing, and for printer and resolution valueAt() then falls
// back to the first entry.
const int InitialPrinter = 12;
const int InitialResolution = 2;
const int InitialPaper = 7;

void initResources()
{
    // Registers on the first call; later calls find the static already set.
    static const bool registered = (registerPrinterResources(), true);
    Q_UNUSED(registered);
}

// Position of the first entry whose key equals `value`, else one past the
// last, which selects nothing.
template <typename Entry>
int positionOf(const QList<Entry> &list, QString Entry::*key, const QString &value)
{
    // With the keys a, b and c, the value "b" gives 1 and an unknown "x" gives 3. Of equal keys
    // the first one wins.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).*key == value)
            return i;
    }
    return list.size();
}

// The entry at a list position; nothing selected means the first entry.
template <typename Entry>
QString valueAt(const QList<Entry> &list, QString Entry::*key, int position)
{
    // An empty list has no first entry to fall back on, so the key is empty. Otherwise -1 reads
    // entry 0, and a position past the end reads a default-made entry through value() instead of
    // running out of the list.
    if (list.isEmpty())
        return QString();
    return (list.value(position < 0 ? 0 : position).*key);
}

} // namespace

Printer::Printer(QWidget *parent)
    : QDialog(parent),
      m_ui(new Ui::Printer)
{
    initResources();
    m_ui->setupUi(this);
    // Must come before the loops below: they add one item per entry in catalog order, which makes
    // item 3 of a box stand for entry 3 of its list.
    loadCatalog();
    for (const PrinterInfo &printer : m_catalog.printers)
        m_ui->printtypecomboBox->addItem(printer.name);
    for (const ResolutionInfo &resolution : m_catalog.resolutions)
        m_ui->resolutioncomboBox->addItem(resolution.description);
    for (const PaperInfo &paper : m_catalog.papers)
        m_ui->papertypecomboBox->addItem(paper.name);

    for (QLineEdit *field : { m_ui->marginlineEdit, m_ui->leftlineEdit, m_ui->magnificationlineEdit }) {
        // The pattern takes an empty text, "1", "12.5" and an unfinished "1.", but neither "0.5"
        // nor "012", since the first digit has to be 1 to 9.
        field->setValidator(new FieldValidator(
                QStringLiteral("^([1-9]\\d*(\\.\\d*)?)?$"),
                QT_TRANSLATE_NOOP("FieldValidator", "a number from 1 up, without a leading 0"), this));
    }
    setInitialValues();
    // Until a project is loaded or closed, Cancel brings back these.
    storeForm();

    connect(m_ui->okButton, &QAbstractButton::clicked, this, &Printer::savevalue);
    connect(m_ui->canclepushButton, &QAbstractButton::clicked, this, &Printer::reset);
    toolwindows::focusFirstField(this);
}

Printer::~Printer()
{
    delete m_ui;
}

void Printer::loadCatalog()
{
    // Starts from an empty catalog, so that a repeated call does not begin with the old entries.
    // The boxes are not refilled here and would have to be, to keep their positions in step.
    m_catalog = PrinterCatalog();
    m_catalog.read(PrinterCatalog::filePath(), this);
}

void Printer::setInitialValues()
{
    m_ui->printtypecomboBox->setCurrentIndex(InitialPrinter);
    m_ui->resolutioncomboBox->setCurrentIndex(InitialResolution);
    m_ui->papertypecomboBox->setCurrentIndex(InitialPaper);
    m_ui->marginlineEdit->setText(QStringLiteral("1"));
    m_ui->leftlineEdit->setText(QStringLiteral("1"));
    m_ui->magnificationlineEdit->setText(QStringLiteral("1"));
}

void Printer::storeForm()
{
    m_printerPosition = m_ui->printtypecomboBox->currentIndex();
    m_resolutionPosition = m_ui->resolutioncomboBox->currentIndex();
    m_paperPosition = m_ui->papertypecomboBox->currentIndex();
    m_topMargin = m_ui->marginlineEdit->text();
    m_leftMargin = m_ui->leftlineEdit->text();
    m_scaling = m_ui->magnificationlineEdit->text();
}

QString Printer::name()
{
    return QStringLiteral("printer_manager");
}

void Printer::createNewProject(QHmiProject *)
{
    // Writes the form as it stands; the initial values were set by the constructor or by
    // closeProject().
    savePrinterFile();
}

void Printer::loadProject(QHmiProject *)
{
    loadPrinterFile();
    // Makes the loaded values the ones Cancel returns to. If there was no file path, this stores
    // the values the form already had.
    storeForm();
}

void Printer::saveProject(QHmiProject *)
{
    savePrinterFile();
}

void Printer::closeProject(QHmiProject *)
{
    // Resets the widgets before the copy is taken, so that neither carries the closed project's
    // settings into the next one.
    setInitialValues();
    storeForm();
}

int Printer::show(int)
{
    return managersupport::runDialog(this);
}

void Printer::savevalue()
{
    const QString refusal = FieldValidator::firstRefusal({ { m_ui->marginlineEdit, tr("Margin") },
                                                           { m_ui->leftlineEdit, tr("Left margin") },
                                                           { m_ui->magnificationlineEdit, tr("Print magnification") } });
    // A refused field leaves the dialog open and the stored copy unchanged, so Cancel can still go
    // back to the last good values.
    if (!refusal.isEmpty()) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Printer manager"), refusal);
        return;
    }
    // Marks the change and no more; the file is written later by saveProject().
    managersupport::markProjectModified();
    storeForm();
    // OK ends with reject() just as reset() does, so the result of show() does not tell the two
    // apart.
    reject();
}

void Printer::reset()
{
    // A stored position of -1 restores a box with nothing selected.
    m_ui->printtypecomboBox->setCurrentIndex(m_printerPosition);
    m_ui->resolutioncomboBox->setCurrentIndex(m_resolutionPosition);
    m_ui->papertypecomboBox->setCurrentIndex(m_paperPosition);
    m_ui->marginlineEdit->setText(m_topMargin);
    m_ui->leftlineEdit->setText(m_leftMargin);
    m_ui->magnificationlineEdit->setText(m_scaling);
    reject();
}

void Printer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

bool Printer::savePrinterFile()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return false;
    // The box shows the printer's name, but the file gets its driver, the key that applyConfig()
    // searches for. With nothing selected, the first catalog entry is written.
    const QString printer = valueAt(m_catalog.printers, &PrinterInfo::driver,
                                    m_ui->printtypecomboBox->currentIndex());
    const QString resolution = valueAt(m_catalog.resolutions, &ResolutionInfo::name,
                                       m_ui->resolutioncomboBox->currentIndex());
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [&](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("printer"));
                writer.writeEmptyElement(QStringLiteral("config"));
                writer.writeAttribute(QStringLiteral("printer_name"), printer);
                writer.writeAttribute(QStringLiteral("resolution"), resolution);
                writer.writeAttribute(QStringLiteral("paper"), m_ui->papertypecomboBox->currentText());
                writer.writeAttribute(QStringLiteral("top_margin"), m_ui->marginlineEdit->text());
                writer.writeAttribute(QStringLiteral("left_margin"), m_ui->leftlineEdit->text());
                writer.writeAttribute(QStringLiteral("scaling"), m_ui->magnificationlineEdit->text());
                writer.writeEndElement();
            },
            &error);
    const QString title = tr("Printer manager");
    managersupport::showWriteResult(this, result, path, error, QMessageBox::Warning, title, title);
    return result == managersupport::WriteResult::Written;
}

void Printer::applyConfig(const QXmlStreamAttributes &attributes)
{
    const auto text = [&attributes](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
    // A driver missing from a catalog of 20 printers gives position 20, for which the box selects
    // nothing; the next save then writes the first printer's driver.
    m_ui->printtypecomboBox->setCurrentIndex(
            positionOf(m_catalog.printers, &PrinterInfo::driver, text("printer_name")));
    m_ui->resolutioncomboBox->setCurrentIndex(
            positionOf(m_catalog.resolutions, &ResolutionInfo::name, text("resolution")));
    // Paper is stored by its displayed name, so the box itself is searched; findText() gives -1
    // for an unknown one, and "a4" does not match "A4".
    m_ui->papertypecomboBox->setCurrentIndex(
            m_ui->papertypecomboBox->findText(text("paper"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // An attribute that is missing from the file empties its field.
    m_ui->marginlineEdit->setText(text("top_margin"));
    m_ui->leftlineEdit->setText(text("left_margin"));
    m_ui->magnificationlineEdit->setText(text("scaling"));
}

void Printer::loadPrinterFile()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    const QString notPrinterFile = tr("Not a printer file");
    const projectxml::ReadResult result = projectxml::readXmlFile(
            path, QLatin1String("printer"), notPrinterFile, [&](QXmlStreamReader &reader) {
                // The settings are the root's "config" child, however the
                // file is laid out.
                while (reader.readNextStartElement()) {
                    if (reader.name() != QLatin1String("config")) {
                        // The raised error ends the reading and carries the text for the message
                        // below. Settings from a "config" before this element have already been
                        // applied and stay.
                        reader.raiseError(notPrinterFile);
                        return;
                    }
                    applyConfig(reader.attributes());
                    // Goes to the end tag of "config". Without it the next readNextStartElement()
                    // would stop at that end tag and return false, and elements after it would not
                    // be looked at. If there are several "config" elements, the last one wins.
                    reader.skipCurrentElement();
                }
            });
    const QString message = projectxml::outcomeMessage(result, path + tr(" can't read file: ") + result.errorText,
                                                       tr("Failed to parse file "), tr("Can't read file "));
    if (!message.isEmpty())
        managersupport::showMessage(this, QMessageBox::Warning, tr("Printer manager"), message);
}
