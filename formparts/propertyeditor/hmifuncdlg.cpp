/*
 * Lets the user choose a script function from an XML catalogue and keeps the text to insert. The
 * constructor loads the catalogue into funcGroups and lists the groups; choosing a group lists its
 * functions, choosing a function shows its description, and OK copies its output text to
 * funcOutput. The rows hold only indexes into funcGroups, which functionOf() turns back into an
 * entry, so the groups must not be reordered while the dialog is in use. A catalogue that cannot
 * be opened leaves the lists empty and the dialog usable.
 */
#include "hmifuncdlg.h"

#include "installationdirectory.h"
#include "propertyeditordialogs.h"
#include "screenfit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

using qdesigner_internal::PropertyEditorDialogs;

namespace {

QString formText(const char *text)
{
    return QCoreApplication::translate("hmiFuncDlg", text);
}

// Rows of the group list carry the group's index; rows of the function list
// the group's and the function's.
constexpr int GroupRole = Qt::UserRole;
constexpr int FunctionRole = Qt::UserRole + 1;

// The reader must stand on the start element, the only place where its attributes are available. A
// missing attribute gives an empty string. The reader is not moved on; readCatalogue() does that.
HmiFuncInfo readFunction(const QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    HmiFuncInfo info;
    info.name = attributes.value(QLatin1String("name")).toString();
    info.description = attributes.value(QLatin1String("description")).toString();
    info.output = attributes.value(QLatin1String("output")).toString();
    return info;
}

} // namespace

HmiFuncDlg::HmiFuncDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("hmiFuncDlg"));
    toolwindows::resizeWithinScreen(this, QSize(479, 407));
    setWindowTitle(formText("Select Function"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *groupBox = new QGroupBox(formText("Functions "), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    auto *label = new QLabel(formText("Function Type:"), groupBox);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    auto *label2 = new QLabel(formText("Function List:"), groupBox);
    label2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label2, 0, 1);
    m_funcTypeList = new QListWidget(groupBox);
    m_funcTypeList->setObjectName(QStringLiteral("funcTypeList"));
    gridLayout->addWidget(m_funcTypeList, 1, 0);
    m_funcList = new QListWidget(groupBox);
    m_funcList->setObjectName(QStringLiteral("funcList"));
    gridLayout->addWidget(m_funcList, 1, 1);
    auto *label3 = new QLabel(formText("Description:"), groupBox);
    label3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label3, 3, 0);
    m_despEdit = new QPlainTextEdit(groupBox);
    m_despEdit->setObjectName(QStringLiteral("despEdit"));
    m_despEdit->setReadOnly(true);
    m_despEdit->setFocusPolicy(Qt::WheelFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The lists above have no stretch, so extra height goes to the description when the dialog
    // grows.
    policy.setVerticalStretch(9);
    m_despEdit->setSizePolicy(policy);
    gridLayout->addWidget(m_despEdit, 4, 0, 1, 2);
    verticalLayout->addWidget(groupBox);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &HmiFuncDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &HmiFuncDlg::reject);

    loadFuncConfig();
    for (int i = 0; i < funcGroups.size(); ++i) {
        auto *item = new QListWidgetItem(funcGroups.at(i).name, m_funcTypeList);
        // The index, not the name, identifies the group, so two groups of the same name stay
        // distinct.
        item->setData(GroupRole, i);
    }
    // Connected after the group list is filled, so the slots see only the selections made from
    // then on.
    connect(m_funcTypeList, &QListWidget::currentItemChanged, this, &HmiFuncDlg::slotFuncTypeListClick);
    connect(m_funcList, &QListWidget::currentItemChanged, this, &HmiFuncDlg::slotFuncListClick);
}

HmiFuncDlg::~HmiFuncDlg() = default;

QString HmiFuncDlg::catalogueFileName()
{
    return installation::directory() + QStringLiteral("/config/hmifuncs.xml");
}

void HmiFuncDlg::loadFuncConfig()
{
    const QString path = catalogueFileName();
    QFile file(path);
    // This opening only serves the warning: readCatalogue() returns an empty list for an
    // unreadable file as well as for an empty catalogue, and says nothing. It opens the file again
    // by itself, hence the close below.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << QStringLiteral("The file %1 could not be opened.").arg(path);
        return;
    }
    file.close();
    funcGroups = readCatalogue(path);
}

// Read element by element, so that a catalogue is read the same whether it
// is indented or not; the reader stops at the first fault and keeps what it
// has.
QList<HmiFuncGroup> HmiFuncDlg::readCatalogue(const QString &fileName)
{
    QList<HmiFuncGroup> groups;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;

    QXmlStreamReader reader(&file);
    // The outer loop searches for the "hmifuncs" element at whatever depth; the inner loops
    // consume its children. readNextStartElement() returns false at the end of the enclosing
    // element and also on a fault, after which atEnd() is true and the outer loop ends too.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("hmifuncs"))
            continue;
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("functiongroup")) {
                // Skips an unknown element with all its content, so a group nested inside it is
                // not picked up.
                reader.skipCurrentElement();
                continue;
            }
            HmiFuncGroup group;
            group.name = reader.attributes().value(QLatin1String("name")).toString();
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("function"))
                    group.functions.append(readFunction(reader));
                // Moves past the end of the child, whether it was a function or not. Without this
                // the next call would meet the function's own end tag and return false, and each
                // group would keep only its first function.
                reader.skipCurrentElement();
            }
            // Reached after a fault inside the group as well, so a group that was cut short keeps
            // the functions read up to there.
            groups.append(group);
        }
    }
    return groups;
}

void HmiFuncDlg::slotFuncTypeListClick(QListWidgetItem *current, QListWidgetItem *)
{
    // The list reports a null item when it loses its current row; the functions on show then stay.
    if (!current)
        return;
    bool ok = false;
    const int group = current->data(GroupRole).toInt(&ok);
    if (!ok || group < 0 || group >= funcGroups.size())
        return;
    m_funcList->clear();
    const QList<HmiFuncInfo> &functions = funcGroups.at(group).functions;
    for (int i = 0; i < functions.size(); ++i) {
        auto *item = new QListWidgetItem(functions.at(i).name, m_funcList);
        // Both indexes are stored, so a function row can be resolved without asking which group is
        // current.
        item->setData(GroupRole, group);
        item->setData(FunctionRole, i);
    }
}

// Resolves a row to its catalogue entry, or null for no item, a missing index or one out of range.
// A row of the group list has no function index and so gives null as well. The pointer leads into
// funcGroups and holds only while that list is unchanged.
const HmiFuncInfo *HmiFuncDlg::functionOf(const QListWidgetItem *item) const
{
    if (!item)
        return nullptr;
    bool groupOk = false;
    bool functionOk = false;
    const int group = item->data(GroupRole).toInt(&groupOk);
    const int function = item->data(FunctionRole).toInt(&functionOk);
    if (!groupOk || !functionOk || group < 0 || group >= funcGroups.size())
        return nullptr;
    const QList<HmiFuncInfo> &functions = funcGroups.at(group).functions;
    return function >= 0 && function < functions.size() ? &functions.at(function) : nullptr;
}

void HmiFuncDlg::slotFuncListClick(QListWidgetItem *current, QListWidgetItem *)
{
    // Null arrives here when the function list is cleared for another group, so it has to be
    // tolerated.
    if (const HmiFuncInfo *info = functionOf(current))
        m_despEdit->setPlainText(info->description);
}

void HmiFuncDlg::accept()
{
    const QList<QListWidgetItem *> selected = m_funcList->selectedItems();
    // Without a selection the base accept() is not reached: the dialog stays open and funcOutput
    // stays empty.
    if (selected.isEmpty()) {
        PropertyEditorDialogs::warning(this, tr("Warning"), tr("Please select a function!"));
        return;
    }
    if (const HmiFuncInfo *info = functionOf(selected.constFirst()))
        funcOutput = info->output;
    QDialog::accept();
}
