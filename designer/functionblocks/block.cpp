/*
 * Runs the form that names one function block, picks its kind from the owner's catalogue and binds
 * its inputs to variables. The constructor builds the widgets, fills both combo boxes and shows
 * the rows of the first entry before it connects a signal. From then on a change of group refills
 * the entry box, and each change of entry empties the parameter fields and relabels the rows. The
 * picker slots write a chosen name into one field, and OK checks name and group before it accepts.
 * The record is only compared, not written, so the caller has to read the getters after
 * acceptance.
 */
#include "block.h"

#include "blockcatalog.h"
#include "blockdialog.h"
#include "blockrecord.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>

namespace {

// The row labels of the form; a shown entry puts its parameter names there.
const char *const ParamLabels[BlockForm::ParamRows] = {
    QT_TRANSLATE_NOOP("functioanalDialog", "SP :"),     QT_TRANSLATE_NOOP("functioanalDialog", "PV :"),
    QT_TRANSLATE_NOOP("functioanalDialog", "AV :"),     QT_TRANSLATE_NOOP("functioanalDialog", "MAXOUT :"),
    QT_TRANSLATE_NOOP("functioanalDialog", "MINOUT :"), QT_TRANSLATE_NOOP("functioanalDialog", "MV :"),
    QT_TRANSLATE_NOOP("functioanalDialog", "KP :"),     QT_TRANSLATE_NOOP("functioanalDialog", "TI :"),
    QT_TRANSLATE_NOOP("functioanalDialog", "TD :"),     QT_TRANSLATE_NOOP("functioanalDialog", "TS :"),
    QT_TRANSLATE_NOOP("functioanalDialog", "AM :"),     QT_TRANSLATE_NOOP("functioanalDialog", "PN:"),
};

// Looks the text up in the context that the ParamLabels table is marked with. The odd spelling is
// part of the key: another spelling here would miss the translations.
QString formText(const char *text)
{
    return QCoreApplication::translate("functioanalDialog", text);
}

// Works on a copy of the widget's own font, so family and style stay and only the size changes.
QFont tenPoints(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    return font;
}

// The resources are set up before the path is used, because a resource path finds nothing until
// its resource is registered.
QIcon viewIcon()
{
    managersupport::initResources();
    return QIcon(QStringLiteral(":/RealTimeRecord/view"));
}

} // namespace

// ---------------------------------------------------------------- BlockForm

void BlockForm::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("functioanalDialog"));
    toolwindows::resizeWithinScreen(dialog, QSize(408, 406));
    auto *grid = new QGridLayout(dialog);

    blockgroupBox = new QGroupBox(dialog);
    blockgroupBox->setObjectName(QStringLiteral("blockgroupBox"));
    blockgroupBox->setFont(tenPoints(blockgroupBox));
    auto *blockGrid = new QGridLayout(blockgroupBox);
    // The labels get no text here; retranslateUi sets it once the whole form exists.
    const auto addLabel = [](QWidget *parent, const char *name) {
        auto *label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    namelabel = addLabel(blockgroupBox, "namelabel");
    namelabel->setFont(tenPoints(namelabel));
    namelineEdit = new QLineEdit(blockgroupBox);
    namelineEdit->setObjectName(QStringLiteral("namelineEdit"));
    typlelabel = addLabel(blockgroupBox, "typlelabel");
    typecomboBox = new QComboBox(blockgroupBox);
    typecomboBox->setObjectName(QStringLiteral("typecomboBox"));
    subtypelabel = addLabel(blockgroupBox, "subtypelabel");
    subcomboBox = new QComboBox(blockgroupBox);
    subcomboBox->setObjectName(QStringLiteral("subcomboBox"));
    variablelabel = addLabel(blockgroupBox, "variablelabel");
    variablelineEdit = new QLineEdit(blockgroupBox);
    variablelineEdit->setObjectName(QStringLiteral("variablelineEdit"));
    viewButton = new QPushButton(blockgroupBox);
    viewButton->setObjectName(QStringLiteral("viewButton"));
    viewButton->setIcon(viewIcon());
    blockGrid->addWidget(namelabel, 0, 0);
    blockGrid->addWidget(namelineEdit, 0, 1);
    blockGrid->addWidget(typlelabel, 1, 0);
    blockGrid->addWidget(typecomboBox, 1, 1);
    blockGrid->addWidget(subtypelabel, 2, 0);
    blockGrid->addWidget(subcomboBox, 2, 1);
    blockGrid->addWidget(variablelabel, 3, 0);
    blockGrid->addWidget(variablelineEdit, 3, 1);
    blockGrid->addWidget(viewButton, 3, 2);
    // Spans five columns because the button row below uses five: spacer, OK, spacer, Cancel,
    // spacer.
    grid->addWidget(blockgroupBox, 0, 0, 1, 5);

    datagroupBox = new QGroupBox(dialog);
    datagroupBox->setObjectName(QStringLiteral("datagroupBox"));
    datagroupBox->setFont(tenPoints(datagroupBox));
    auto *dataGrid = new QGridLayout(datagroupBox);
    for (int row = 0; row < ParamRows; ++row) {
        // Object names count from 1 while the arrays count from 0, so row 0 owns param1label,
        // param1lineEdit and view1Button.
        const QString number = QString::number(row + 1);
        paramLabels[row] = new QLabel(datagroupBox);
        paramLabels[row]->setObjectName(QStringLiteral("param%1label").arg(number));
        paramEdits[row] = new QLineEdit(datagroupBox);
        paramEdits[row]->setObjectName(QStringLiteral("param%1lineEdit").arg(number));
        viewButtons[row] = new QPushButton(datagroupBox);
        viewButtons[row]->setObjectName(QStringLiteral("view%1Button").arg(number));
        viewButtons[row]->setIcon(viewIcon());
        // Rows 1 and 2 share the first grid row, 3 and 4 the second, ...
        const int gridRow = row / 2;
        // Each half of the grid takes three columns. Row 4 goes to grid row 2, columns 0 to 2, and
        // row 5 to the same grid row, columns 3 to 5.
        const int column = (row % 2) * 3;
        dataGrid->addWidget(paramLabels[row], gridRow, column);
        dataGrid->addWidget(paramEdits[row], gridRow, column + 1);
        dataGrid->addWidget(viewButtons[row], gridRow, column + 2);
    }
    grid->addWidget(datagroupBox, 1, 0, 1, 5);

    OKButton = new QPushButton(dialog);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(dialog);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    grid->addWidget(OKButton, 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addWidget(CancelButton, 2, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 4);

    // Has to come last, since it writes to nearly every widget created above.
    retranslateUi(dialog);
}

// Sets every fixed text again and can be repeated at run time. It also puts the default
// ParamLabels back on all rows, so a caller that already shows an entry must call showParamRows
// afterwards.
void BlockForm::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(formText("Function Block Configuration"));
    blockgroupBox->setTitle(formText("Block Configuration"));
    namelabel->setText(formText("Block Name :"));
    typlelabel->setText(formText("Block Type :"));
    subtypelabel->setText(formText("Block Subtype :"));
    variablelabel->setText(formText("Enable variable :"));
    viewButton->setText(QString());
    datagroupBox->setTitle(formText("Parameter Configuration"));
    for (int row = 0; row < ParamRows; ++row) {
        paramLabels[row]->setText(formText(ParamLabels[row]));
        viewButtons[row]->setText(QString());
    }
    OKButton->setText(formText("OK"));
    CancelButton->setText(formText("Cancel"));
}

// ---------------------------------------------------------------- block

block::block(blockDialog *owner, BlockRecord *record)
    : QDialog(owner),
      m_catalog(&owner->catalog()),
      m_rtdbManager(QHmiProject::m_rtdbManager),
      m_record(record),
      m_owner(owner)
{
    // The pointers in m_form are set only by this call, so nothing may touch the form before it.
    m_form.setupUi(this);
    for (int row = 0; row < BlockForm::ParamRows; ++row) {
        m_labels.append(m_form.paramLabels[row]);
        m_edits.append(m_form.paramEdits[row]);
        m_buttons.append(m_form.viewButtons[row]);
        // Values come only from the variable picker.
        m_form.paramEdits[row]->setReadOnly(true);
    }

    // Filling an empty combo box moves its index from -1 to 0 and emits a change. The boxes are
    // therefore filled before the connections below, and the first entry's rows are shown by hand.
    for (const FunctionBlockGroup &group : m_catalog->groups)
        m_form.typecomboBox->addItem(group.name);
    if (!m_catalog->groups.isEmpty()) {
        for (const FunctionBlockEntry &entry : m_catalog->groups.first().entries)
            m_form.subcomboBox->addItem(entry.description);
    }
    // With an empty catalogue this entry is null and all rows are hidden.
    showParamRows(m_catalog->entry(0, 0));

    connect(m_form.typecomboBox, &QComboBox::currentIndexChanged, this, &block::subtype);
    connect(m_form.subcomboBox, &QComboBox::currentIndexChanged, this, &block::choose);
    connect(m_form.OKButton, &QAbstractButton::clicked, this, &block::okaccept);
    connect(m_form.CancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_form.viewButton, &QAbstractButton::clicked, this, &block::dirview);
    // The position in this table is the row whose button runs the slot, so the order must match
    // the row numbers and there must be ParamRows slots.
    void (block::*const views[BlockForm::ParamRows])() = {
        &block::dirview1, &block::dirview2, &block::dirview3,  &block::dirview4,
        &block::dirview5, &block::dirview6, &block::dirview7,  &block::dirview8,
        &block::dirview9, &block::dirview10, &block::dirview11, &block::dirview12,
    };
    for (int row = 0; row < BlockForm::ParamRows; ++row)
        connect(m_buttons.at(row), &QAbstractButton::clicked, this, views[row]);
}

block::~block() = default;

QString block::blockName() const
{
    return m_form.namelineEdit->text();
}

int block::groupPosition() const
{
    return m_form.typecomboBox->currentIndex();
}

// Gives -1 when the chosen group has no entries; blockTree raises that to 0 before it stores the
// position.
int block::entryPosition() const
{
    return m_form.subcomboBox->currentIndex();
}

QString block::enableVariable() const
{
    return m_form.variablelineEdit->text();
}

// Returns all twelve texts, hidden rows included. The caller cuts the list to the parameters of
// the chosen entry.
QStringList block::paramTexts() const
{
    QStringList texts;
    for (const QLineEdit *edit : m_edits)
        texts.append(edit->text());
    return texts;
}

// A missing entry selection counts as entry 0, the same rule by which blockTree stores the
// position. The result is still null when no group is chosen or the group is empty.
const FunctionBlockEntry *block::currentEntry() const
{
    const int entry = m_form.subcomboBox->currentIndex();
    return m_catalog->entry(m_form.typecomboBox->currentIndex(), entry < 0 ? 0 : entry);
}

// Touches labels and visibility but no field text, so picked variables survive a call made only to
// restore the labels.
void block::showParamRows(const FunctionBlockEntry *entry)
{
    // The catalogue keeps at most twelve parameters per entry, which matches the twelve rows, so
    // no parameter is left without a row. An entry with 5 parameters shows rows 0 to 4 and hides
    // rows 5 to 11.
    const int count = entry ? int(entry->params.size()) : 0;
    for (int row = 0; row < BlockForm::ParamRows; ++row) {
        if (row < count)
            m_labels.at(row)->setText(entry->params.at(row));
        m_labels.at(row)->setVisible(row < count);
        m_edits.at(row)->setVisible(row < count);
        m_buttons.at(row)->setVisible(row < count);
    }
}

// Refills the entry box for the new group. Clearing it and adding the first item both change its
// index, so choose runs through the signal and this slot need not update the rows itself.
void block::subtype(int type)
{
    m_form.subcomboBox->clear();
    // The index is -1 when the group box has no selection; the entry box then stays empty.
    if (type < 0 || type >= m_catalog->groups.size())
        return;
    for (const FunctionBlockEntry &entry : m_catalog->groups.at(type).entries)
        m_form.subcomboBox->addItem(entry.description);
}

// Parameter texts belong to one kind of block, so they are dropped on every change of entry, while
// the enable variable is kept. Code that presets a form must therefore set the combo boxes before
// the parameter texts. The argument is not needed, as currentEntry reads both boxes.
void block::choose(int)
{
    for (QLineEdit *edit : m_edits) {
        edit->clear();
        edit->setReadOnly(true);
    }
    showParamRows(currentEntry());
}

// Shared by the enable variable and the parameter rows. It asks for a qualified name, which the
// parameter table of the main dialog later splits into database and data name.
void block::pickInto(QLineEdit *field)
{
    // An accepted pick replaces the text, also with nothing when no data
    // item was chosen; a cancelled one leaves it.
    QString picked;
    if (managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &picked))
        field->setText(picked);
}

void block::pickParam(int row)
{
    pickInto(m_edits.at(row));
}

void block::dirview()
{
    pickInto(m_form.variablelineEdit);
}

// The slots count from 1 and the rows from 0, so dirview1 fills row 0 and dirview12 fills row 11.
void block::dirview1() { pickParam(0); }
void block::dirview2() { pickParam(1); }
void block::dirview3() { pickParam(2); }
void block::dirview4() { pickParam(3); }
void block::dirview5() { pickParam(4); }
void block::dirview6() { pickParam(5); }
void block::dirview7() { pickParam(6); }
void block::dirview8() { pickParam(7); }
void block::dirview9() { pickParam(8); }
void block::dirview10() { pickParam(9); }
void block::dirview11() { pickParam(10); }
void block::dirview12() { pickParam(11); }

// Accepts only after all checks pass; a failed one shows its message and leaves the form open with
// its contents.
void block::okaccept()
{
    const QString name = blockName();
    if (UserBlockRecord *list = m_owner->blockList()) {
        for (const BlockRecord *other : list->blocks()) {
            // The edited record is skipped, so a block may keep its own name. For a new block
            // m_record is null and every block is compared. The comparison is case-sensitive:
            // "Pump" and "pump" count as two names.
            if (other != m_record && other->name == name) {
                managersupport::showAbout(this, tr("Error"), tr("Function block name already exist!"));
                return;
            }
        }
    }
    if (name.isEmpty()) {
        managersupport::showAbout(this, tr("Error:"), tr("Function block name is Null,please setting!"));
        return;
    }
    // Tests the text and not the index, so a group that the catalogue holds without a name is
    // refused just like no selection.
    if (m_form.typecomboBox->currentText().isEmpty()) {
        managersupport::showAbout(this, tr("Error:"), tr("Function block type is null,please setting!"));
        return;
    }
    accept();
}

void block::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_form.retranslateUi(this);
        // The rows keep the names of the entry they show.
        showParamRows(currentEntry());
    }
}
