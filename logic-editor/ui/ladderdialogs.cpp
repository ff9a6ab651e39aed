/*
 * Holds the editor's setting dialogs and the functions that run them. LadderDialog lays out the
 * frame, the body and the OK and Cancel buttons; a derived class fills the body and puts its
 * checks into accept(), where a plain return keeps the dialog open. Program texts pass through
 * ProgramText into a field and through FromProgramText back out, after checkWritable has shown
 * that they can be written. The Run functions make a dialog from the caller's values, run it and
 * write the values back only when it was accepted. PickVariable opens the variable picker on top
 * of the others.
 */
#include "ladderdialogs.h"

#include "fieldfocus.h"
#include "imagebutton.h"
#include "ladderdoc.h"
#include "ladderfile.h"
#include "ladderresources.h"
#include "messages.h"
#include "monitorlink.h"
#include "plcelement.h"
#include "programdialogs.h"
#include "screenfit.h"
#include "tableheadings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Means two things: in the block list the number 1 marks a block, in the variable picker it is the
// address of a DatabaseNode.
constexpr int kItemKind = Qt::UserRole;       // tree items: what they carry
constexpr int kItemBytes = Qt::UserRole + 1;  // program texts of items

// Program texts are kept on items as raw bytes, so that stringOf gives back exactly what was
// stored, whatever the shown text looks like.
QByteArray bytesOf(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string stringOf(const QVariant &v)
{
    const QByteArray b = v.toByteArray();
    return std::string(b.constData(), size_t(b.size()));
}

QGroupBox *settingGroup(QVBoxLayout *body, const QString &title = QStringLiteral("Setting"))
{
    // Made without a parent; the dialog that owns the layout becomes its parent when it is added.
    auto *group = new QGroupBox(title);
    body->addWidget(group, 1);
    return group;
}

// A whole-number field as the dialogs read it: spaces around a sign and
// digits; false for anything else.
bool readInteger(QLineEdit *edit, int32_t &value)
{
    bool ok = false;
    const qlonglong v = edit->text().trimmed().toLongLong(&ok);
    // Read in 64 bits so that the range can be tested before narrowing: 3000000000 parses well but
    // is refused here. The field is then focused and selected, so the next typing replaces it.
    if (!ok || v < INT32_MIN || v > INT32_MAX) {
        Messages().error(QStringLiteral("Please enter an integer."));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = int32_t(v);
    return true;
}

// Widens each of the first columns of a tree or table to its longest
// text, heading included (never narrowing one); answers their widths
// together.
template <class View>
int widenToContents(View *view, int columns)
{
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        const int given = view->columnWidth(c);
        // This call may also make the column narrower, which is why the old width is kept: 100
        // given and 60 needed stays 100, 140 needed becomes 140.
        view->resizeColumnToContents(c);
        view->setColumnWidth(c, std::max(given, view->columnWidth(c)));
        total += view->columnWidth(c);
    }
    return total;
}

// Shared by all block list dialogs of the run. An empty path means the one derived from the
// program's folder.
QString g_cataloguePath;
bool g_catalogueRead = false;
int g_catalogueReads = 0;
std::vector<FunctionBlockGroup> g_catalogue;

} // namespace

// The id 1004 gives "ctl_1004". Ids repeat between dialogs (1018 is a browse button in one and the
// tree in another), so a name finds a control only within its own dialog.
QString ControlName(int id)
{
    return QStringLiteral("ctl_%1").arg(id);
}

LadderDialog::LadderDialog(const QString &caption, int widthUnits, int heightUnits, QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
{
    // InitInstance registers them too; calling it here lets a dialog be made without that
    // start-up.
    RegisterLadderResources();
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 9));
    // Dialog units of the dialog font: a quarter of the average character
    // width (of the letters, halved and rounded, as the platform counts
    // them) and an eighth of the character height, so that the dialog
    // grows with a larger font; never below the units of the font the
    // sizes were made for.
    const QFontMetrics metrics(font());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 52 letters divided by 26 give twice the average width, so 364 pixels make 14, and (14 + 1) /
    // 2 makes 7.
    const int baseWidth = std::max(6, (letters / 26 + 1) / 2);
    const int baseHeight = std::max(13, metrics.height());
    // At the smallest units, 6 by 13, a dialog of 208 by 103 units asks for 312 by 167 pixels.
    toolwindows::resizeWithinScreen(this, QSize(widthUnits * baseWidth / 4, heightUnits * baseHeight / 8));
    auto *outer = new QVBoxLayout(this);
    // Derived constructors fill this layout through body(); it takes all the spare height, so the
    // buttons stay at the bottom.
    m_body = new QVBoxLayout;
    outer->addLayout(m_body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new CImageButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(ControlName(1));
    m_ok->TakeOver(1);
    m_ok->SetImageIcons(CImageButton::IconOk, 0);
    m_ok->SetFlatLook(false);
    m_ok->setMinimumSize(75, 36);
    m_cancel = new CImageButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(ControlName(2));
    m_cancel->TakeOver(0);
    m_cancel->SetImageIcons(CImageButton::IconCancel, 0);
    m_cancel->SetFlatLook(false);
    m_cancel->setMinimumSize(75, 36);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    // accept() and reject() are virtual, so a click lands in the override of the derived dialog
    // and its checks run.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only makes the button. The caller places it in a layout and connects its click, since each
// dialog puts the picked name somewhere else.
CImageButton *LadderDialog::makeBrowseButton(int id)
{
    auto *b = new CImageButton(this);
    b->setObjectName(ControlName(id));
    b->TakeOver(0);
    b->SetImageIcons(CImageButton::IconBrowse, 0);
    b->SetFlatLook(false);
    b->setFixedSize(24, 22);
    return b;
}

// The counterpart of reading a field through FromProgramText; the id becomes the object name.
QLineEdit *LadderDialog::makeEdit(int id, const std::string &text)
{
    auto *e = new QLineEdit(ProgramText(text), this);
    e->setObjectName(ControlName(id));
    return e;
}

// Tries the conversion to GB2312 on each text and stops at the first that fails, naming it in the
// message. It changes nothing, so accept() calls it before closing and the user can correct the
// text.
bool LadderDialog::checkWritable(const QStringList &texts)
{
    for (const QString &t : texts) {
        const QByteArray utf8 = t.toUtf8();
        if (!Utf8ToGb2312(std::string(utf8.constData(), size_t(utf8.size())))) {
            Messages().error(QStringLiteral("The text \"%1\" cannot be written in GB2312!").arg(t));
            return false;
        }
    }
    return true;
}

// Variable Setting.
VariableSettingDialog::VariableSettingDialog(const std::string &variable, bool monitoring, QWidget *parent)
    : LadderDialog(QStringLiteral("Variable Setting"), 208, 103, parent)
{
    QGroupBox *group = settingGroup(body());
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Variable:")));
    m_edit = makeEdit(1004, variable);
    row->addWidget(m_edit, 1);
    CImageButton *browse = makeBrowseButton(1018);
    row->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        // The picker answers an empty name when it was cancelled; the field then keeps its text.
        if (!picked.empty())
            m_edit->setText(ProgramText(picked));
    });
    // While monitoring, the dialog only shows the value. The field can still be typed in, but
    // accept() asks whether OK is enabled and so refuses whichever way it is reached.
    if (monitoring) {
        okButton()->setEnabled(false);
        browse->setEnabled(false);
    }
    toolwindows::focusFirstField(this);
}

std::string VariableSettingDialog::variable() const
{
    // The conversion is sound because accept() has passed the same text through checkWritable.
    return FromProgramText(m_edit->text());
}

void VariableSettingDialog::accept()
{
    if (okButton()->isEnabled() && checkWritable({ m_edit->text() }))
        QDialog::accept();
}

// Setting Expression.
ExpressionDialog::ExpressionDialog(const std::string &expression, int typeIndex, bool monitoring, QWidget *parent)
    : LadderDialog(QStringLiteral("Setting Expression"), 252, 149, parent)
{
    QGroupBox *group = settingGroup(body());
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Expression Type:")), 0, 0);
    m_type = new QComboBox(this);
    m_type->setObjectName(ControlName(1020));
    m_type->addItems({ QStringLiteral("integer"), QStringLiteral("float") });
    // The index is the value handed back by typeIndex(): 0 is integer, 1 is float, so the order of
    // the entries must stay.
    m_type->setCurrentIndex(typeIndex);
    grid->addWidget(m_type, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Expression:")), 1, 0, Qt::AlignTop);
    m_edit = new QPlainTextEdit(ProgramText(expression), this);
    m_edit->setObjectName(ControlName(1012));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(m_edit, 1, 1);
    CImageButton *browse = makeBrowseButton(1018);
    grid->addWidget(browse, 2, 1, Qt::AlignRight);
    // Expressions are built from picked names and typed operators.
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        // The name goes to the end of the whole text, wherever the cursor is: "a+" and a picked
        // "db.x" make "a+db.x".
        if (!picked.empty())
            m_edit->setPlainText(m_edit->toPlainText() + ProgramText(picked));
    });
    if (monitoring) {
        okButton()->setEnabled(false);
        browse->setEnabled(false);
    }
    // The old expression is selected, as the line fields of the other
    // dialogs select theirs: what is typed at once takes its place.
    m_edit->selectAll();
    toolwindows::focusFirstField(this);
}

std::string ExpressionDialog::expression() const
{
    return FromProgramText(m_edit->toPlainText());
}

int ExpressionDialog::typeIndex() const
{
    return m_type->currentIndex();
}

void ExpressionDialog::accept()
{
    // The expression is checked as one text, line breaks included.
    if (okButton()->isEnabled() && checkWritable({ m_edit->toPlainText() }))
        QDialog::accept();
}

// Timing Module Parameter Setting.
const QStringList &TimingDialog::CountingChoices()
{
    // The position in this list is what selected() returns, 0 for decrease and 1 for increase, so
    // reordering the list would change the meaning of stored choices.
    static const QStringList list { QStringLiteral("decrease"), QStringLiteral("increase") };
    return list;
}

const QStringList &TimingDialog::WaveChoices()
{
    // Used by position as well: 0 is pulse, 1 is square wave.
    static const QStringList list { QStringLiteral("pulse"), QStringLiteral("square wave") };
    return list;
}

TimingDialog::TimingDialog(const std::string &preset, const std::string &elapsed, int choiceKind, int selected,
                           bool monitoring, QWidget *parent)
    : LadderDialog(QStringLiteral("Timing Module Parameter Setting"), 217, 128, parent)
{
    QGroupBox *group = settingGroup(body());
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Initial Time Variable:")), 0, 0);
    m_preset = makeEdit(1005, preset);
    grid->addWidget(m_preset, 0, 1);
    CImageButton *browsePreset = makeBrowseButton(1018);
    grid->addWidget(browsePreset, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Run Time Variable:")), 1, 0);
    m_elapsed = makeEdit(1006, elapsed);
    grid->addWidget(m_elapsed, 1, 1);
    CImageButton *browseElapsed = makeBrowseButton(1019);
    grid->addWidget(browseElapsed, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Type:")), 2, 0);
    m_type = new QComboBox(this);
    m_type->setObjectName(ControlName(1017));
    // Any other kind leaves the box empty, for a module that has no such choice.
    if (choiceKind == 1)
        m_type->addItems(CountingChoices());
    else if (choiceKind == 2)
        m_type->addItems(WaveChoices());
    // Set after the entries are added, because a filled box selects its first entry by itself.
    // With -1 nothing is selected and the box is disabled, so selected() returns -1 again.
    m_type->setCurrentIndex(selected);
    m_type->setEnabled(selected != -1);
    grid->addWidget(m_type, 2, 1);
    // Each browse button fills the field of its own row; a cancelled pick leaves it alone.
    connect(browsePreset, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        if (!picked.empty())
            m_preset->setText(ProgramText(picked));
    });
    connect(browseElapsed, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        if (!picked.empty())
            m_elapsed->setText(ProgramText(picked));
    });
    // The fields and the type box stay usable here, but with OK disabled accept() takes nothing
    // from them.
    if (monitoring) {
        okButton()->setEnabled(false);
        browsePreset->setEnabled(false);
        browseElapsed->setEnabled(false);
    }
    toolwindows::focusFirstField(this);
}

std::string TimingDialog::preset() const
{
    return FromProgramText(m_preset->text());
}

std::string TimingDialog::elapsed() const
{
    return FromProgramText(m_elapsed->text());
}

int TimingDialog::selected() const
{
    return m_type->currentIndex();
}

void TimingDialog::accept()
{
    // Both texts must pass before either is handed on, so the caller never gets half of a change.
    if (okButton()->isEnabled() && checkWritable({ m_preset->text(), m_elapsed->text() }))
        QDialog::accept();
}

// Function Block Configuration.
BlockConfigurationDialog::BlockConfigurationDialog(const std::vector<BlockParameter> &parameters, QWidget *parent)
    : LadderDialog(QStringLiteral("Function Block Configuration"), 287, 248, parent), m_parameters(parameters)
{
    // The dialog works on its own copy of the parameters, so Cancel drops every value set here.
    QGroupBox *group = settingGroup(body(), QStringLiteral("Function Block Parameter List"));
    auto *grid = new QGridLayout(group);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(ControlName(1026));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setMouseTracking(true);
    m_list->setHeaderLabels({ QStringLiteral("parameter name"), QStringLiteral("parameter description"),
                              QStringLiteral("parameter value") });
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 100);
    m_list->setColumnWidth(2, 200);
    // Wider where a heading needs more, at any font.
    toolwindows::keepHeadingsWhole(m_list->header());
    // Rows are added in the order of m_parameters, and the other methods use one index for both.
    // Sorting the list would break that match.
    for (const BlockParameter &p : m_parameters) {
        auto *item = new QTreeWidgetItem(m_list, { p.name, p.description, ProgramText(p.value) });
        for (int c = 0; c < 3; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
    // The list is wide enough to show every column whole.
    const int columns = widenToContents(m_list, 3);
    // The frame counts on both sides and room is left for the scroll bar: columns of 100, 100 and
    // 200, a frame of 1 and a bar of 16 make 418.
    m_list->setMinimumWidth(columns + 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width());
    grid->addWidget(m_list, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("parameter name:")), 1, 0);
    m_name = new QLineEdit(this);
    m_name->setObjectName(ControlName(1027));
    grid->addWidget(m_name, 1, 1);
    auto *setting = new QPushButton(QStringLiteral("Setting"), this);
    setting->setObjectName(ControlName(1030));
    // A push button in a dialog would otherwise be a candidate for the Enter key and could be
    // pressed from a field.
    setting->setAutoDefault(false);
    grid->addWidget(setting, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Parameter:")), 2, 0);
    m_value = new QLineEdit(this);
    m_value->setObjectName(ControlName(1028));
    grid->addWidget(m_value, 2, 1);
    CImageButton *browse = makeBrowseButton(1029);
    grid->addWidget(browse, 2, 2);
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { rowClicked(); });
    connect(setting, &QPushButton::clicked, this, &BlockConfigurationDialog::applySetting);
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        if (picked.empty())
            return;
        // A picked name is applied at once, without a click on Setting.
        m_value->setText(ProgramText(picked));
        applySetting();
    });
    toolwindows::focusFirstField(this);
}

// Copies the clicked row into the two fields below. The values come from m_parameters and not from
// the cells, so they are the stored texts.
void BlockConfigurationDialog::rowClicked()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= int(m_parameters.size()))
        return;
    m_name->setText(m_parameters[size_t(row)].name);
    m_value->setText(ProgramText(m_parameters[size_t(row)].value));
}

// Goes by the name in the name field, not by the selected row, so a typed name works too. Every
// parameter with that name gets the value, and its row is updated along with it; a name that
// matches none changes nothing.
void BlockConfigurationDialog::applySetting()
{
    if (!checkWritable({ m_value->text() }))
        return;
    const std::string value = FromProgramText(m_value->text());
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name != m_name->text())
            continue;
        m_parameters[i].value = value;
        m_list->topLevelItem(int(i))->setText(2, ProgramText(value));
    }
}

// Function Block List.
BlockListDialog::BlockListDialog(QWidget *parent)
    : LadderDialog(QStringLiteral("Function Block List"), 258, 250, parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(ControlName(1025));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    body()->addWidget(m_tree, 1);
    // Read once per run, a failed read included.
    if (!g_catalogueRead) {
        // Set before the read, so a failed read is not repeated by the next dialog, which then
        // shows an empty list.
        g_catalogueRead = true;
        ++g_catalogueReads;
        const QString path = g_cataloguePath.isEmpty()
            ? FunctionBlockCataloguePath(QCoreApplication::applicationDirPath())
            : g_cataloguePath;
        g_catalogue.clear();
        // A failed read may have left some groups behind; they are dropped so that no partial list
        // is shown.
        if (!ReadFunctionBlockCatalogue(path, g_catalogue))
            g_catalogue.clear();
    }
    for (const FunctionBlockGroup &g : g_catalogue) {
        auto *groupItem = new QTreeWidgetItem(m_tree, { ProgramText(g.name) });
        for (const FunctionBlockInfo &b : g.blocks) {
            auto *item = new QTreeWidgetItem(groupItem, { ProgramText(b.description) });
            // Group items get no mark and read back as 0, which is how accept() tells them from
            // blocks.
            item->setData(0, kItemKind, 1);
            // The tree shows only the description, so the type and subtype that identify the block
            // travel with the item, in this order.
            item->setData(0, kItemBytes, QVariantList { bytesOf(b.type), bytesOf(b.subtype) });
        }
    }
    // A double click on a group also comes here, but accept() ignores it and the group just opens
    // or closes.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
}

// Hands the choice on through SetCurrentTool instead of keeping a result to be asked for. With no
// current item, or with a group, the dialog stays open.
void BlockListDialog::accept()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || item->data(0, kItemKind).toInt() != 1)
        return;
    const QVariantList v = item->data(0, kItemBytes).toList();
    SetCurrentTool(stringOf(v.value(0)), stringOf(v.value(1)));
    QDialog::accept();
}

// Counts at the next read only: if the catalogue has been read already, call ResetCatalogue as
// well.
void BlockListDialog::SetCataloguePath(const QString &path)
{
    g_cataloguePath = path;
}

// Makes the next dialog read the catalogue again and starts the count at 0; the path that was set
// is kept.
void BlockListDialog::ResetCatalogue()
{
    g_catalogueRead = false;
    g_catalogueReads = 0;
    g_catalogue.clear();
}

// Counts the attempts since the last reset, failed ones included.
int BlockListDialog::CatalogueReads()
{
    return g_catalogueReads;
}

// Setting Grid Size.
GridDialog::GridDialog(int length, int width, QWidget *parent)
    : LadderDialog(QStringLiteral("Setting Grid Size"), 198, 111, parent), m_length(length), m_width(width)
{
    QGroupBox *group = settingGroup(body());
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Length:")), 0, 0);
    m_lengthEdit = new QLineEdit(QString::number(length), this);
    m_lengthEdit->setObjectName(ControlName(1015));
    grid->addWidget(m_lengthEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Width:")), 1, 0);
    m_widthEdit = new QLineEdit(QString::number(width), this);
    m_widthEdit->setObjectName(ControlName(1016));
    grid->addWidget(m_widthEdit, 1, 1);
    toolwindows::focusFirstField(this);
}

void GridDialog::accept()
{
    int32_t length, width;
    // The length is read first, and the width only if that went well, so one message appears at a
    // time.
    if (!readInteger(m_lengthEdit, length) || !readInteger(m_widthEdit, width))
        return;
    // The message spells the limit out as text, so it has to change together with kMinGridCell.
    if (length < kMinGridCell || width < kMinGridCell) {
        Messages().error(QStringLiteral("Grid size is too small,must >= 40 pixels!"));
        return;
    }
    // Both members change together after all checks, so a refused entry leaves the old size in
    // place.
    m_length = length;
    m_width = width;
    QDialog::accept();
}

// Section Parameter.
SectionDialog::SectionDialog(const std::string &name, const std::string &enableVar, QWidget *parent)
    : LadderDialog(QStringLiteral("Section Parameter"), 220, 100, parent)
{
    // The section is edited as two program texts, its name and the variable that goes with it.
    // There is no monitoring state here, so OK is always available.
    QGroupBox *group = settingGroup(body());
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Section Name:")), 0, 0);
    m_name = makeEdit(1013, name);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Run variable:")), 1, 0);
    m_var = makeEdit(1014, enableVar);
    grid->addWidget(m_var, 1, 1);
    CImageButton *browse = makeBrowseButton(1018);
    grid->addWidget(browse, 1, 2);
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string picked = PickVariable();
        if (!picked.empty())
            m_var->setText(ProgramText(picked));
    });
    toolwindows::focusFirstField(this);
}

std::string SectionDialog::name() const
{
    return FromProgramText(m_name->text());
}

std::string SectionDialog::enableVar() const
{
    return FromProgramText(m_var->text());
}

void SectionDialog::accept()
{
    // Only the writing is checked: an empty name or an empty variable is accepted.
    if (checkWritable({ m_name->text(), m_var->text() }))
        QDialog::accept();
}

// Setting Rung.
RungDialog::RungDialog(const std::string &name, QWidget *parent)
    : LadderDialog(QStringLiteral("Setting Rung"), 200, 80, parent)
{
    QGroupBox *group = settingGroup(body());
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Rung Name:")));
    // The id 1014 is also used by the variable field of the section dialog; the two are never in
    // one dialog.
    m_name = makeEdit(1014, name);
    row->addWidget(m_name, 1);
    toolwindows::focusFirstField(this);
}

std::string RungDialog::name() const
{
    return FromProgramText(m_name->text());
}

void RungDialog::accept()
{
    // An empty name passes this test and is handed back as it is.
    if (checkWritable({ m_name->text() }))
        QDialog::accept();
}

// Monitor Setting.
MonitorSettingDialog::MonitorSettingDialog(const std::string &address, int32_t period, QWidget *parent)
    : LadderDialog(QStringLiteral("Monitor Setting"), 200, 100, parent), m_period(period)
{
    QGroupBox *group = settingGroup(body());
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QString::fromUtf8("Slave IP Address\xEF\xBC\x9A")), 0, 0);
    // The address is not a program text: it goes in and out as UTF-8 without ProgramText.
    m_address = new QLineEdit(QString::fromStdString(address), this);
    m_address->setObjectName(ControlName(1022));
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Scanning Period(ms):")), 1, 0);
    m_periodEdit = new QLineEdit(QString::number(period), this);
    m_periodEdit->setObjectName(ControlName(1023));
    grid->addWidget(m_periodEdit, 1, 1);
    toolwindows::focusFirstField(this);
}

std::string MonitorSettingDialog::address() const
{
    // Handed back just as typed; accept() does not test it.
    return m_address->text().toStdString();
}

void MonitorSettingDialog::accept()
{
    const monitor::ScanPeriodText read = monitor::readScanPeriod(m_periodEdit->text().toStdString());
    // A refusal is the message to show, and null means that the period was read. On refusal
    // m_period keeps its old value and the field is selected for a new try.
    if (read.refusal) {
        Messages().error(QString::fromLatin1(read.refusal));
        m_periodEdit->setFocus();
        m_periodEdit->selectAll();
        return;
    }
    m_period = read.period;
    QDialog::accept();
}

// Realtime Database.
VariablePickerDialog::VariablePickerDialog(QWidget *parent)
    : LadderDialog(QStringLiteral("Realtime Database"), 359, 337, parent)
{
    auto *row = new QHBoxLayout;
    body()->addLayout(row, 1);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(ControlName(1018));
    m_tree->setHeaderHidden(true);
    // The names are shown whole, the tree scrolling sideways where they
    // are longer than it is wide.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    row->addWidget(m_tree, 1);
    m_list = new QTableWidget(this);
    m_list->setObjectName(ControlName(1019));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setMouseTracking(true);
    m_list->verticalHeader()->hide();
    toolwindows::keepHeadingsWhole(m_list->horizontalHeader());
    row->addWidget(m_list, 2);
    auto *root = new QTreeWidgetItem(m_tree, { QStringLiteral("Real-time database") });
    // The root carries no node address, so choosing it leaves the table as it is.
    root->setIcon(0, TreeImage(4));
    // The project's databases, then the system's.
    ReadDatabaseFile(ProjectDirectory() + QStringLiteral("rtdb.xml"), m_databases);
    ReadDatabaseFile(QDir::current().filePath(QStringLiteral("conffile/rtdb.xml")), m_databases);
    // Starts only after both files have been read: the tree items keep the addresses of nodes
    // inside m_databases, and a vector that grew afterwards could move them.
    for (const DatabaseNode &db : m_databases)
        addNodes(root, db, db.name);
    root->setExpanded(true);
    // Connected once the tree is built, so filling it does not trigger the table.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showItem(item); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

// Adds a node and, by calling itself, the groups below it. The name of the database is passed down
// unchanged, since a variable is named by its database and not by its groups: entry "p1" in group
// "pumps" of "rt" is picked as "rt.p1".
void VariablePickerDialog::addNodes(QTreeWidgetItem *parent, const DatabaseNode &node, const std::string &database)
{
    auto *item = new QTreeWidgetItem(parent, { ProgramText(node.name) });
    item->setIcon(0, TreeImage(13));
    // The reference must be to the node inside m_databases, not to a copy, because showItem reads
    // through this address later.
    item->setData(0, kItemKind, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
    item->setData(0, kItemBytes, bytesOf(database));
    for (const DatabaseNode &g : node.groups)
        addNodes(item, g, database);
}

// Fills the table with the entries of the chosen node itself; those of its sub-groups appear when
// they are chosen.
void VariablePickerDialog::showItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const auto *node = reinterpret_cast<const DatabaseNode *>(item->data(0, kItemKind).value<quintptr>());
    if (!node)
        return;
    const std::string database = stringOf(item->data(0, kItemBytes));
    // Clears the headings along with the cells, so they are set again each time.
    m_list->clear();
    m_list->setRowCount(0);
    const QStringList columns { QStringLiteral("Database name"), QStringLiteral("Data name"),
                                QStringLiteral("Data type"), QStringLiteral("Data length"),
                                QStringLiteral("Data initial value"), QStringLiteral("Data alias") };
    m_list->setColumnCount(int(columns.size()));
    // The headings come after the widths, which they widen where they need
    // more.
    for (int c = 0; c < int(columns.size()); ++c)
        m_list->setColumnWidth(c, 100);
    m_list->setHorizontalHeaderLabels(columns);
    m_list->setRowCount(int(node->entries.size()));
    for (int r = 0; r < int(node->entries.size()); ++r) {
        const VariableEntry &e = node->entries[size_t(r)];
        // In the order of the headings above. accept() relies on columns 0 and 1 being the
        // database and the data name.
        const std::string cells[6] = { database, e.name, e.typeText, e.length, e.initialValue, e.aliasedName };
        for (int c = 0; c < 6; ++c) {
            auto *cell = new QTableWidgetItem(ProgramText(cells[c]));
            cell->setTextAlignment(Qt::AlignCenter);
            // The stored bytes travel beside the shown text, so the picked name does not depend on
            // how it is displayed.
            cell->setData(kItemBytes, bytesOf(cells[c]));
            m_list->setItem(r, c, cell);
        }
    }
    // Runs last, when the cells are there to be measured, and may only widen the 100 pixels given
    // above.
    widenToContents(m_list, int(columns.size()));
}

void VariablePickerDialog::accept()
{
    const QList<QTableWidgetItem *> selected = m_list->selectedItems();
    // Without a chosen node or a selected row the dialog stays open. Single selection makes the
    // first item enough to find the row.
    if (!m_tree->currentItem() || selected.isEmpty())
        return;
    const int row = selected.first()->row();
    const QTableWidgetItem *db = m_list->item(row, 0);
    const QTableWidgetItem *name = m_list->item(row, 1);
    if (!db || !name)
        return;
    // The name is the database, a dot and the data name, put together from the stored bytes.
    m_result = stringOf(db->data(kItemBytes)) + "." + stringOf(name->data(kItemBytes));
    QDialog::accept();
}

void VariablePickerDialog::reject()
{
    // Leaves no earlier pick behind when the dialog is cancelled.
    m_result.clear();
    QDialog::reject();
}

// Runs the picker and waits for it. The empty string stands for a cancelled pick, so callers test
// for it before they touch their field.
std::string PickVariable()
{
    VariablePickerDialog dialog(DialogParent());
    if (RunDialog(dialog) != QDialog::Accepted)
        return std::string();
    return dialog.pickedName();
}

bool RunVariableSetting(std::string &variable, bool monitoring)
{
    VariableSettingDialog d(variable, monitoring);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    variable = d.variable();
    return true;
}

bool RunSettingExpression(std::string &expression, int &typeIndex, bool monitoring)
{
    ExpressionDialog d(expression, typeIndex, monitoring);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    // The type is handed back together with the expression, as both are edited in one dialog.
    expression = d.expression();
    typeIndex = d.typeIndex();
    return true;
}

bool RunTimingSetting(std::string &preset, std::string &elapsed, int choiceKind, int &selected, bool monitoring)
{
    TimingDialog d(preset, elapsed, choiceKind, selected, monitoring);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    preset = d.preset();
    elapsed = d.elapsed();
    // Comes back as -1 when it went in as -1, so a module without a choice stays without one.
    selected = d.selected();
    return true;
}

bool RunBlockConfiguration(std::vector<BlockParameter> &parameters)
{
    BlockConfigurationDialog d(parameters);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    // Replaces the whole list. The dialog changes only values, so the number and order of the
    // parameters stay the same.
    parameters = d.parameters();
    return true;
}

bool RunSectionDialog(std::string &name, std::string &enableVar)
{
    SectionDialog d(name, enableVar);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    name = d.name();
    enableVar = d.enableVar();
    return true;
}

bool RunRungDialog(std::string &name)
{
    RungDialog d(name);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    name = d.name();
    return true;
}

bool RunMonitorSetting(std::string &address, int32_t &scanPeriod)
{
    MonitorSettingDialog d(address, scanPeriod);
    if (RunDialog(d) != QDialog::Accepted)
        return false;
    // Only the period has been checked by the dialog; the address is whatever was typed.
    address = d.address();
    scanPeriod = d.period();
    return true;
}
