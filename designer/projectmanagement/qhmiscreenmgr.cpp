/*
 * Keeps a project's list of screens in a table widget, which is the only store of that list:
 * loading appends rows from the XML file, saving writes all rows back, and closing the project
 * empties the table. The buttons work on the selected cells and pass opening and closing of screen
 * windows to the host. User edits, additions and removals mark the project modified, while filling
 * rows from the file must not, which is why table signals are blocked there. A separate small
 * dialog confirms deletions and tells whether the files go too.
 */
#include "qhmiscreenmgr.h"

#include "managersupport.h"
#include "newform.h"
#include "projectxmlreader.h"
#include "projecthost.h"
#include "screenfilename.h"
#include "tableheadings.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "screenfit.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Empty when no project is current; deleteScreen() tests for that before it removes a file.
QString projectDirectory()
{
    QHmiProject *project = managersupport::currentProject();
    return project ? project->projectPath() : QString();
}

// Skips the current element with all its content.
void skipUnknownElement(QXmlStreamReader &reader)
{
    // The reader must stand on a start element. Each nested call consumes its own end element, so
    // an end seen in this loop belongs to the element being skipped: in <a><b/></a> the inner call
    // takes the end of b, and the next end is that of a. The reader is left one token past it,
    // where readWindowElements() goes on.
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            return;
        }
        if (reader.isStartElement())
            skipUnknownElement(reader);
        else
            reader.readNext();
    }
}

} // namespace

// ---------------------------------------------------------------------------

Tips::Tips(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tips"));
    toolwindows::resizeWithinScreen(this, QSize(401, 113));
    QFont dialogFont = font();
    dialogFont.setPointSize(10);
    setFont(dialogFont);
    auto *layout = new QVBoxLayout(this);
    m_label = named(new QLabel(this), "label");
    QFont labelFont = m_label->font();
    labelFont.setPointSize(14);
    m_label->setFont(labelFont);
    layout->addWidget(m_label);
    m_deleteFiles = named(new QCheckBox(this), "deletecheckBox");
    layout->addWidget(m_deleteFiles);
    auto *buttons = new QHBoxLayout;
    m_ok = named(new QPushButton(this), "okButton");
    m_cancel = named(new QPushButton(this), "cancleButton");
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The texts are set last, once all the widgets exist, by the same function that a language
    // change calls.
    retranslate();
}

// Unticked until the user ticks it, so files are kept by default. The answer can still be read
// after the dialog has closed, as long as the object lives.
bool Tips::deleteFiles() const
{
    return m_deleteFiles->isChecked();
}

void Tips::retranslate()
{
    setWindowTitle(tr("Tips"));
    m_label->setText(tr("Are you sure delete these windows?") + QLatin1Char('\n'));
    m_deleteFiles->setText(tr("Delete window files"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
}

void Tips::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The type test also protects construction: setting the dialog font sends a change event
    // before the label and buttons exist, and retranslate() would then use pointers that are not
    // set.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// ---------------------------------------------------------------------------

QHmiScreenMgr::QHmiScreenMgr(ProjectHost *host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("screenMgrDlg"));
    setWindowTitle(tr("Window Management"));
    toolwindows::resizeWithinScreen(this, QSize(517, 372));
    auto *grid = new QGridLayout(this);
    m_table = named(new QTableWidget(this), "screenTable");
    grid->addWidget(m_table, 0, 0, 1, 5);
    m_new = named(new QPushButton(tr("New"), this), "btnNewScreen");
    m_open = named(new QPushButton(tr("Open"), this), "btnOpenScreen");
    m_delete = named(new QPushButton(tr("Delete"), this), "btnDeleteScreen");
    m_select = named(new QPushButton(tr("Select"), this), "btnSelectScreen");
    m_close = named(new QPushButton(tr("Close"), this), "btnClose");
    grid->addWidget(m_new, 1, 0);
    grid->addWidget(m_open, 1, 1);
    grid->addWidget(m_delete, 1, 2);
    grid->addWidget(m_select, 1, 3);
    grid->addWidget(m_close, 1, 4);

    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({ tr("Name"), tr("Caption"), tr("FileName"),
                                         tr("DisplayOnStartup"), tr("Enable") });
    toolwindows::keepHeadingsWhole(m_table->horizontalHeader());
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are selected one by one, not as whole rows, so several selected cells may belong to
    // one screen; selectedRows() folds them together.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click is left out of the edit triggers because it opens the screen.
    m_table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);

    connect(m_new, &QPushButton::clicked, this, &QHmiScreenMgr::newScreen);
    connect(m_open, &QPushButton::clicked, this, &QHmiScreenMgr::openScreen);
    connect(m_delete, &QPushButton::clicked, this, &QHmiScreenMgr::deleteScreen);
    connect(m_select, &QPushButton::clicked, this, &QHmiScreenMgr::selectScreen);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // One connection serves every row, however often lists are read: every
    // change of a name or caption marks the project modified.
    connect(m_table, &QTableWidget::itemChanged, this, &QHmiScreenMgr::setvalue);
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { dblClickScreen(row); });
}

QHmiScreenMgr::~QHmiScreenMgr() = default;

QString QHmiScreenMgr::name()
{
    return QStringLiteral("screen_manager");
}

// Writes the table as it stands, so that the list file exists from the start of the project.
void QHmiScreenMgr::createNewProject(QHmiProject *)
{
    writeScreenList();
}

// Rows are appended to what the table holds, so the list of an earlier project must have been
// emptied by closeProject() before.
void QHmiScreenMgr::loadProject(QHmiProject *)
{
    readScreenList();
}

void QHmiScreenMgr::saveProject(QHmiProject *)
{
    writeScreenList();
}

void QHmiScreenMgr::closeProject(QHmiProject *)
{
    m_table->clearContents();
    m_table->setRowCount(0);
}

int QHmiScreenMgr::show(int mode)
{
    if (mode == 0) {
        m_select->setEnabled(false);
    } else {
        // Forgets an earlier choice, so that a cancelled dialog does not leave the previous screen
        // in selectedScreen().
        m_selected.clear();
        m_select->setEnabled(true);
    }
    // Both selectScreen() and a double click that opened a screen accept the dialog and give 1;
    // Close gives 0.
    return managersupport::runDialog(this) == QDialog::Accepted ? 1 : 0;
}

// Fills a row that must exist already; items and boxes it held before are replaced and deleted by
// the table. Each setItem() makes the table emit itemChanged, which marks the project modified
// through setvalue() unless the caller has blocked the table's signals.
void QHmiScreenMgr::setRow(int row, const QString &name, const QString &caption,
                           const QString &fileName, bool displayOnStartup, bool enable)
{
    m_table->setItem(row, NameColumn, new QTableWidgetItem(name));
    m_table->setItem(row, CaptionColumn, new QTableWidgetItem(caption));
    auto *file = new QTableWidgetItem(fileName);
    // Without flags the file name can be neither edited nor selected, so a screen is picked
    // through its name or caption cell.
    file->setFlags(Qt::NoItemFlags);
    m_table->setItem(row, FileNameColumn, file);
    auto *startup = new QCheckBox(m_table);
    // The state is set before toggled is connected below, so filling a row does not itself count
    // as a user's change.
    startup->setChecked(displayOnStartup);
    m_table->setCellWidget(row, StartupColumn, startup);
    auto *enabled = new QCheckBox(m_table);
    enabled->setChecked(enable);
    m_table->setCellWidget(row, EnableColumn, enabled);
    // A box the user ticks or clears changes the list as an edited name does.
    connect(startup, &QCheckBox::toggled, this, [] { managersupport::markProjectModified(); });
    connect(enabled, &QCheckBox::toggled, this, [] { managersupport::markProjectModified(); });
}

bool QHmiScreenMgr::isChecked(int row, int column) const
{
    const auto *box = qobject_cast<QCheckBox *>(m_table->cellWidget(row, column));
    // A cell without a box counts as cleared.
    return box && box->isChecked();
}

bool QHmiScreenMgr::lists(const QString &name, const QString &fileName) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *nameItem = m_table->item(row, NameColumn);
        const QTableWidgetItem *fileItem = m_table->item(row, FileNameColumn);
        if (!nameItem || !fileItem)
            continue;
        // One match is enough: with "Main" in "main.ui" listed, both "Main" in "other.ui" and
        // "Other" in "main.ui" are found.
        if (nameItem->text() == name || fileItem->text() == fileName)
            return true;
    }
    return false;
}

int QHmiScreenMgr::addScreen(const QString &name, const QString &caption, const QString &fileName,
                             bool displayOnStartup, bool enable)
{
    // The return value is 1 for a refused duplicate, with the table unchanged, and 0 for an added
    // screen.
    if (lists(name, fileName))
        return 1;
    // Rows count from 0, so the old row count is the index of the new row: with 3 rows present the
    // new one is row 3.
    const int row = m_table->rowCount();
    m_table->setRowCount(row + 1);
    const bool blocked = m_table->blockSignals(true);
    setRow(row, name, caption, fileName, displayOnStartup, enable);
    // Restores the former state instead of plainly unblocking, so a caller that had blocked the
    // signals itself keeps them blocked.
    m_table->blockSignals(blocked);
    // The list changed: the project has something to save, and closing it
    // asks before the new screen is lost.
    managersupport::markProjectModified();
    return 0;
}

QString QHmiScreenMgr::selectedScreen()
{
    return m_selected;
}

QStringList QHmiScreenMgr::screenNames()
{
    QStringList names;
    // A row without a name item still gives an empty entry, so that positions in the result match
    // the table rows.
    for (int row = 0; row < m_table->rowCount(); ++row)
        names.append(m_table->item(row, NameColumn) ? m_table->item(row, NameColumn)->text() : QString());
    return names;
}

QStringList QHmiScreenMgr::screenFileNames() const
{
    QStringList names;
    for (int row = 0; row < m_table->rowCount(); ++row)
        names.append(m_table->item(row, FileNameColumn) ? m_table->item(row, FileNameColumn)->text()
                                                        : QString());
    return names;
}

bool QHmiScreenMgr::removeScreen(const QString &name)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, NameColumn) && m_table->item(row, NameColumn)->text() == name) {
            // The loop ends here, as the removal shifts the rows below. Only the list entry goes:
            // unlike deleteScreen(), this neither closes a window nor deletes a file.
            m_table->removeRow(row);
            managersupport::markProjectModified();
            return true;
        }
    }
    return false;
}

QString QHmiScreenMgr::listPath() const
{
    return projectDirectory() + QStringLiteral("/hmiwindow.xml");
}

void QHmiScreenMgr::readScreenList()
{
    const QString path = listPath();
    // A list that is not read whole is noted, so that no save writes the
    // part that was read over it unasked.
    const projectxml::ReadResult result =
            projectxml::readXmlFile(path, QLatin1String("hmiwindow"), tr("Not a HMI window file"),
                                    [this](QXmlStreamReader &reader) { readWindowElements(reader); });
    // An empty message means that there is nothing to report. Rows read before an error stay in
    // the table.
    const QString message = projectxml::outcomeMessage(
            result, QDir::toNativeSeparators(path) + tr(" can't read file: ") + result.errorText,
            tr("Failed to parse file "), tr("Cant read file "));
    if (!message.isEmpty())
        managersupport::showAbout(this, tr("Error:"), message);
}

// Expects the reader on the start tag of the enclosing element and leaves it one token past the
// matching end tag. Every branch of the loop has to move the reader on, or the loop would not end.
void QHmiScreenMgr::readWindowElements(QXmlStreamReader &reader)
{
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            return;
        }
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("window")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const int row = m_table->rowCount();
                m_table->setRowCount(row + 1);
                const bool blocked = m_table->blockSignals(true);
                // Only the exact text "1" ticks a box; a missing attribute or any other text
                // leaves it cleared. Rows from the file are not tested for duplicates as
                // addScreen() does.
                setRow(row, attributes.value(QLatin1String("name")).toString(),
                       attributes.value(QLatin1String("caption")).toString(),
                       attributes.value(QLatin1String("filename")).toString(),
                       attributes.value(QLatin1String("display_on_startup")) == QLatin1String("1"),
                       attributes.value(QLatin1String("enable")) == QLatin1String("1"));
                m_table->blockSignals(blocked);
                reader.readElementText(QXmlStreamReader::SkipChildElements);
                // readElementText() stops on the end tag of this window. Without the step past it,
                // the loop would take that tag for the end of the whole list and stop after one
                // row.
                reader.readNext();
            } else {
                skipUnknownElement(reader);
            }
        } else {
            reader.readNext();
        }
    }
}

void QHmiScreenMgr::writeScreenList()
{
    const QString path = listPath();
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, true,
            [this](QXmlStreamWriter &writer) {
                writer.writeStartElement(QStringLiteral("hmiwindow"));
                for (int row = 0; row < m_table->rowCount(); ++row) {
                    // A cell without an item is written as an empty attribute, so each table row
                    // gives one element.
                    auto text = [this, row](int column) {
                        const QTableWidgetItem *item = m_table->item(row, column);
                        return item ? item->text() : QString();
                    };
                    // The attributes that follow attach to this element, so they must be written
                    // before anything else.
                    writer.writeEmptyElement(QStringLiteral("window"));
                    writer.writeAttribute(QStringLiteral("name"), text(NameColumn));
                    writer.writeAttribute(QStringLiteral("caption"), text(CaptionColumn));
                    writer.writeAttribute(QStringLiteral("filename"), text(FileNameColumn));
                    writer.writeAttribute(QStringLiteral("display_on_startup"),
                                          isChecked(row, StartupColumn) ? QStringLiteral("1") : QStringLiteral("0"));
                    writer.writeAttribute(QStringLiteral("enable"),
                                          isChecked(row, EnableColumn) ? QStringLiteral("1") : QStringLiteral("0"));
                }
                writer.writeEndElement();
            },
            &error);
    managersupport::showWriteResult(this, result, path, error, QMessageBox::Warning, tr("Error"), tr("Error"));
}

// Gives each row once, in the order of the selection and not sorted: name and caption of row 2
// plus the name of row 0 may give 2, 0.
QList<int> QHmiScreenMgr::selectedRows() const
{
    QList<int> rows;
    const QList<QTableWidgetItem *> items = m_table->selectedItems();
    for (const QTableWidgetItem *item : items) {
        if (!rows.contains(item->row()))
            rows.append(item->row());
    }
    return rows;
}

bool QHmiScreenMgr::openRow(int row)
{
    const QTableWidgetItem *file = m_table->item(row, FileNameColumn);
    if (!file)
        return false;
    const QString path = projectDirectory() + QLatin1Char('/') + file->text();
    QString error;
    // The host reports failure through the error text, which is shown here; callers only need the
    // result.
    if (m_host->openScreenWindow(path, &error))
        return true;
    managersupport::showMessage(this, QMessageBox::Warning, tr("Read error"), error,
                                QMessageBox::Cancel);
    return false;
}

void QHmiScreenMgr::openScreen()
{
    const QList<int> rows = selectedRows();
    // A screen that fails to open does not stop the others, and the dialog stays open in either
    // case.
    for (int row : rows)
        openRow(row);
}

void QHmiScreenMgr::dblClickScreen(int row)
{
    // The dialog closes only when the screen did open, so after an error the user is still in the
    // list.
    if (openRow(row))
        accept();
}

void QHmiScreenMgr::selectScreen()
{
    const QList<QTableWidgetItem *> items = m_table->selectedItems();
    if (items.isEmpty())
        return;
    // With several cells selected, the first item in the selection decides. The name must be
    // stored before accept(), because the caller reads it through selectedScreen() once show()
    // returns.
    const QTableWidgetItem *name = m_table->item(items.first()->row(), NameColumn);
    m_selected = name ? name->text() : QString();
    accept();
}

void QHmiScreenMgr::deleteScreen()
{
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    Tips tips(this);
    if (managersupport::runDialog(&tips) != QDialog::Accepted)
        return;
    managersupport::markProjectModified();
    const QString directory = projectDirectory();
    // Rows are removed from the bottom up, since each removal moves the rows below it. With rows 1
    // and 3 selected, removing 1 first would turn row 3 into row 2, and removeRow(3) would then
    // take the wrong screen.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows)) {
        const QTableWidgetItem *file = m_table->item(row, FileNameColumn);
        // The name is copied because removeRow() below deletes the item that holds it.
        const QString fileName = file ? file->text() : QString();
        const QString path = directory + QLatin1Char('/') + fileName;
        // Only a plain name inside the project directory is ever deleted.
        if (tips.deleteFiles() && isPlainScreenFileName(fileName) && !directory.isEmpty())
            QFile::remove(path);
        // An open window is closed even when the file is kept. The path is joined as in openRow(),
        // so that the host can find the window it opened under it.
        if (QDesignerFormWindowInterface *window = m_host->findScreenWindow(path))
            m_host->closeScreenWindow(window);
        m_table->removeRow(row);
    }
}

void QHmiScreenMgr::setvalue(QTableWidgetItem *)
{
    managersupport::markProjectModified();
}

void QHmiScreenMgr::newScreen()
{
    NewForm dialog(m_host, this, managersupport::currentProject());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // This fills the last row instead of appending one, so the new screen must already be in the
    // table when the dialog is accepted; addScreen() appends at the end, which makes it the last
    // row.
    const int row = m_table->rowCount() - 1;
    if (row < 0)
        return;
    // The values are fetched by object name, and findChild() gives null for an unknown one, so
    // these names must match those of the dialog's widgets. The "disable" box is inverted, as the
    // table column means enabled. Signals are not blocked here, so the project is marked modified.
    setRow(row, dialog.findChild<QLineEdit *>(QStringLiteral("txtScreenName"))->text(),
           dialog.findChild<QLineEdit *>(QStringLiteral("txtScreenCaption"))->text(),
           dialog.createdFileName(),
           dialog.findChild<QCheckBox *>(QStringLiteral("chkDisplayOnStart"))->isChecked(),
           !dialog.findChild<QCheckBox *>(QStringLiteral("chkDisable"))->isChecked());
}
