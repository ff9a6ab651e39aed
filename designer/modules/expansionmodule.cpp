/*
 * Keeps the user modules as table rows and carries them between the edit dialog, the table and
 * modules.xml. Dialog fields and file attributes both become a list of five cells in column order,
 * which placeRow() puts into a row one by one. The name comes first, because checkCell() may
 * remove the row for a duplicate and the remaining cells must then not be placed. save() and
 * moduleSourceFiles() read the rows back, the latter taking the quoted source text apart into
 * paths.
 */
#include "expansionmodule.h"

#include "expansion.h"
#include "managersupport.h"
#include "projectxmlreader.h"
#include "ui_expansion.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

// Stays outside the unnamed namespace, since Q_INIT_RESOURCE declares an external function and
// does not link when expanded inside a namespace.
static void registerModuleResources()
{
    Q_INIT_RESOURCE(modules);
}

namespace {

const char FileName[] = "modules.xml";
// Stored as they stand, in every language.
const char EnableText[] = "Enable";
// modifyModule() and save() compare the cell with exactly this text, and whatever differs counts
// as enabled. Translating it would turn disabled modules into enabled ones.
const char DisableText[] = "Disable";

QIcon moduleIcon()
{
    // The static local runs the registration once, on the first call, and before the icon path
    // below is looked up.
    static const bool registered = (registerModuleResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/Module/module"));
}

// The module's cells from the dialog's fields.
QStringList dialogCells(const Ui::Expansion *form)
{
    // The order must follow ModuleNodeTable::Column, because placeRow() uses the list index as the
    // column: index 2, the sources, goes to SourcesColumn.
    return { form->NamelineEdit->text(), form->defineEdit->text(), form->SourceEdit->text(),
             form->InitialEdit->text(),
             QLatin1String(form->ForbidcheckBox->isChecked() ? DisableText : EnableText) };
}

} // namespace

// ---------------------------------------------------------------- ModuleNodeTable

ModuleNodeTable::ModuleNodeTable(QWidget *parent)
    : ManagerTable({ tr("Module Name"), tr("Definitions"), tr("Sources"), tr("Init param"), tr("Enable") },
                   tr("Add new module"), tr("Modify module"), tr("Delete"), parent)
{
    // Cells are not edited in place; a double click opens the dialog instead, so a changed name
    // passes the dialog's name check first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this,
            qOverload<const QModelIndex &>(&ModuleNodeTable::modifyModule));
}

bool ModuleNodeTable::nameTaken(const QString &name, int exceptRow) const
{
    for (int row = 0; row < rowCount(); ++row) {
        // The comparison is exact, so "Pump" and "pump" are two names. A row just inserted has no
        // items yet and is passed over.
        if (row != exceptRow && item(row, NameColumn) && item(row, NameColumn)->text() == name)
            return true;
    }
    return false;
}

bool ModuleNodeTable::placeRow(int row, const QStringList &cells)
{
    // A list that is too short gives empty cells for the rest. The loop must stop at the first
    // refusal: the row is gone by then, and in the middle of the table the next module would have
    // moved up to this index and be overwritten.
    for (int column = 0; column < columnCount(); ++column) {
        if (!placeCell(row, column, cells.value(column)))
            return false;
    }
    return true;
}

bool ModuleNodeTable::appendModule(const QStringList &cells)
{
    const int row = rowCount();
    insertRow(row);
    return placeRow(row, cells);
}

bool ModuleNodeTable::checkCell(QTableWidgetItem *cell)
{
    if (!cell || cell->tableWidget() != this || cell->column() != NameColumn || cell->text().isNull())
        return true;
    // The row number is taken before removeRow(), which deletes the row's items and `cell` with
    // them. After a false result the caller must not use the cell any more.
    const int row = cell->row();
    if (!nameTaken(cell->text(), row))
        return true;
    managersupport::showMessage(this, QMessageBox::Warning, tr("warning"), tr("Module name already exists!"));
    removeRow(row);
    managersupport::markProjectModified();
    return false;
}

void ModuleNodeTable::addModule()
{
    const int row = rowCount();
    insertRow(row);
    Expansion dialog(this);
    // The new row already stands in the table while the dialog is open, so its index is the one
    // exempted from the check; a cancelled dialog takes the row out again.
    dialog.setNameCheck([this, row](const QString &name) { return nameTaken(name, row); });
    if (managersupport::runDialog(&dialog) != QDialog::Accepted) {
        removeRow(row);
        managersupport::markProjectModified();
        return;
    }
    // The result can be ignored: the dialog has refused a taken name already, and if the check
    // still failed, the row would be removed.
    placeRow(row, dialogCells(dialog.form()));
}

void ModuleNodeTable::modifyModule(const QModelIndex &)
{
    // The index is not needed, as a double click has made the clicked cell the current one, which
    // is what the other overload works on.
    modifyModule();
}

void ModuleNodeTable::modifyModule()
{
    if (!currentItem())
        return;
    managersupport::markProjectModified();
    const int row = currentRow();
    Expansion dialog(this);
    Ui::Expansion *form = dialog.form();
    form->NamelineEdit->setText(cellText(row, NameColumn));
    form->defineEdit->setText(cellText(row, DefinitionsColumn));
    form->SourceEdit->setText(cellText(row, SourcesColumn));
    form->InitialEdit->setText(cellText(row, ParamsColumn));
    form->ForbidcheckBox->setChecked(cellText(row, EnableColumn) == QLatin1String(DisableText));
    // The row keeps its place while the dialog runs: nothing else changes
    // the table meanwhile.
    dialog.setNameCheck([this, row](const QString &name) { return nameTaken(name, row); });
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // `form` belongs to the dialog and is read here while the dialog still exists. An unchanged
    // name passes, because the check leaves out this row.
    placeRow(row, dialogCells(form));
}

void ModuleNodeTable::deleteModule()
{
    deleteRow();
}

// ---------------------------------------------------------------- ExpansionModule

ExpansionModule::ExpansionModule(QWidget *parent)
    : ManagerWindow(parent),
      m_table(new ModuleNodeTable(this))
{
    setWindowIcon(moduleIcon());
    setWindowTitle(tr("Module Manager"));
    setUpWindow(m_table);
}

ExpansionModule::~ExpansionModule() = default;

QString ExpansionModule::name()
{
    return QStringLiteral("expansionmodule_manager");
}

void ExpansionModule::save()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    // Without a path nothing is written and no message appears.
    if (path.isEmpty())
        return;
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [this](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("modules"));
                for (int row = 0; row < m_table->rowCount(); ++row) {
                    writer.writeEmptyElement(QStringLiteral("module"));
                    writer.writeAttribute(QStringLiteral("name"), m_table->cellText(row, ModuleNodeTable::NameColumn));
                    writer.writeAttribute(QStringLiteral("defines"),
                                          m_table->cellText(row, ModuleNodeTable::DefinitionsColumn));
                    writer.writeAttribute(QStringLiteral("srcfiles"),
                                          m_table->cellText(row, ModuleNodeTable::SourcesColumn));
                    writer.writeAttribute(QStringLiteral("params"),
                                          m_table->cellText(row, ModuleNodeTable::ParamsColumn));
                    const bool disabled = m_table->cellText(row, ModuleNodeTable::EnableColumn)
                            == QLatin1String(DisableText);
                    // The file holds 0 for a cell that says "Disable" and 1 for anything else;
                    // readModules() turns the digit back into the text.
                    writer.writeAttribute(QStringLiteral("enable"), QLatin1String(disabled ? "0" : "1"));
                }
                writer.writeEndElement();
            },
            &error);
    reportWriteResult(result, path, error, QT_TR_NOOP("Error"));
}

void ExpansionModule::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(FileName));
    if (path.isEmpty())
        return;
    const projectxml::ReadResult result =
            projectxml::readXmlFile(path, QLatin1String("modules"), tr("The file is not a module file."),
                                    [this](QXmlStreamReader &reader) { readModules(reader); });
    const QString message = projectxml::outcomeMessage(result, path + tr(" can't read file: ") + result.errorText,
                                                       tr("Failed to parse file "), tr("Can't read file "));
    if (!message.isEmpty())
        managersupport::showMessage(this, QMessageBox::Information, tr("Error"), message);
}

void ExpansionModule::readModules(QXmlStreamReader &reader)
{
    // A fault in the XML makes atEnd() true, which ends the loop. Rows added before the fault
    // stay, behind those the table already had.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("modules"))
            break;
        if (!reader.isStartElement())
            continue;
        if (reader.name() != QLatin1String("module")) {
            // Skips the unknown element with everything in it, so a "module" nested inside is not
            // taken for one of the list.
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        // Just "1" enables a module; "0", another text or a missing attribute gives "Disable". A
        // name that is already taken drops this row, and reading goes on with the next element.
        m_table->appendModule({ attributes.value(QLatin1String("name")).toString(),
                                attributes.value(QLatin1String("defines")).toString(),
                                attributes.value(QLatin1String("srcfiles")).toString(),
                                attributes.value(QLatin1String("params")).toString(),
                                QLatin1String(attributes.value(QLatin1String("enable")) == QLatin1String("1")
                                                      ? EnableText
                                                      : DisableText) });
        // Moves on to the end tag. A child element in here raises a reader error and so ends the
        // loop, though this module's row is already placed.
        reader.readElementText();
    }
}

QStringList ExpansionModule::moduleSourceFiles() const
{
    const QHmiProject *project = managersupport::currentProject();
    const QString directory = project ? project->projectPath() : QString();
    QStringList files;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // Each path ends with a quote and a blank, so paths may contain blanks themselves. The
        // text "%PRJ_DIR%/a.c" "b.c" with its final blank gives two pieces, each still with its
        // opening quote, and an empty one that is skipped; for the project directory /p the result
        // is /p/a.c and b.c.
        const QStringList pieces = m_table->cellText(row, ModuleNodeTable::SourcesColumn)
                                           .split(QStringLiteral("\" "), Qt::KeepEmptyParts);
        for (const QString &piece : pieces) {
            if (piece.isEmpty())
                continue;
            const int open = piece.indexOf(QLatin1Char('"'));
            // A piece without an opening quote yields no path and is entered as an empty string.
            if (open < 0) {
                files.append(QString());
                continue;
            }
            QString path = piece.mid(open + 1);
            // A last path without the blank after it was not split off its closing quote, which is
            // cut away here.
            const int close = path.indexOf(QLatin1Char('"'));
            if (close >= 0)
                path.truncate(close);
            path = Expansion::expandedSources(path, directory);
            // Cleaning must follow the expansion: with the directory "/p/" the text
            // "%PRJ_DIR%/a.c" first becomes "/p//a.c" and then "/p/a.c".
            files.append(path.isEmpty() ? path : QDir::cleanPath(path));
        }
    }
    return files;
}
