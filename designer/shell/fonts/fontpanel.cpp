/*
 * Lets the user choose a font by writing system, family, style and point size, and shows it in a
 * preview line. The combos form a chain: the writing system filters the families, a family refills
 * the styles and a style refills the sizes, with the old style and size kept where possible.
 * Changes lead to schedulePreviewUpdate(), whose timer folds a burst of them into one repaint of
 * the preview. No font is stored as the result; selectedFont() builds it from the combos on each
 * call.
 */
#include "fonts/fontpanel.h"

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

#include <cstdlib>

FontPanel::FontPanel(QWidget *parent)
    : QGroupBox(parent)
    , m_previewLineEdit(new QLineEdit)
    , m_writingSystemComboBox(new QComboBox)
    , m_familyComboBox(new QFontComboBox)
    , m_styleComboBox(new QComboBox)
    , m_pointSizeComboBox(new QComboBox)
{
    m_previewLineEdit->setObjectName(QStringLiteral("previewLineEdit"));
    m_writingSystemComboBox->setObjectName(QStringLiteral("writingSystemComboBox"));
    m_familyComboBox->setObjectName(QStringLiteral("familyComboBox"));
    m_styleComboBox->setObjectName(QStringLiteral("styleComboBox"));
    m_pointSizeComboBox->setObjectName(QStringLiteral("pointSizeComboBox"));

    setTitle(tr("Font"));
    auto *formLayout = new QFormLayout(this);

    m_writingSystemComboBox->setEditable(false);
    // Each entry carries its enum value as item data, which writingSystem() reads back and
    // setWritingSystem() searches for.
    m_writingSystemComboBox->addItem(QFontDatabase::writingSystemName(QFontDatabase::Any),
                                     int(QFontDatabase::Any));
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems();
    for (QFontDatabase::WritingSystem system : systems)
        m_writingSystemComboBox->addItem(QFontDatabase::writingSystemName(system), int(system));
    connect(m_writingSystemComboBox, &QComboBox::currentIndexChanged, this,
            &FontPanel::slotWritingSystemChanged);
    formLayout->addRow(tr("&Writing system"), m_writingSystemComboBox);

    connect(m_familyComboBox, &QFontComboBox::currentFontChanged, this, &FontPanel::slotFamilyChanged);
    formLayout->addRow(tr("&Family"), m_familyComboBox);

    m_styleComboBox->setEditable(false);
    connect(m_styleComboBox, &QComboBox::currentIndexChanged, this, &FontPanel::slotStyleChanged);
    formLayout->addRow(tr("&Style"), m_styleComboBox);

    m_pointSizeComboBox->setEditable(false);
    connect(m_pointSizeComboBox, &QComboBox::currentIndexChanged, this, &FontPanel::slotPointSizeChanged);
    formLayout->addRow(tr("&Point size"), m_pointSizeComboBox);

    m_previewLineEdit->setReadOnly(true);
    formLayout->addRow(m_previewLineEdit);

    setWritingSystem(QFontDatabase::Any);
}

QFont FontPanel::selectedFont() const
{
    QFont font = m_familyComboBox->currentFont();
    const QString family = font.family();
    const QString style = styleName();
    font.setPointSize(pointSize());
    font.setItalic(QFontDatabase::italic(family, style));
    // Bold or Normal is the first approximation. A weight of 600 from the database then replaces
    // it below, while -1, its answer for an unknown family and style, leaves it in place.
    font.setWeight(QFontDatabase::bold(family, style) ? QFont::Bold : QFont::Normal);
    // The database answers on the toolkit's weight scale (1 to 1000);
    // anything outside it is no weight at all.
    const int weight = QFontDatabase::weight(family, style);
    if (weight >= QFont::Thin && weight <= 1000)
        font.setWeight(QFont::Weight(weight));
    return font;
}

void FontPanel::setSelectedFont(const QFont &font)
{
    m_familyComboBox->setCurrentFont(font);
    if (m_familyComboBox->currentIndex() < 0) {
        // The family is hidden by the writing system: take one of its own.
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(font.family());
        // No writing system is known for the family, so it cannot be shown; the styles and sizes
        // stay as they are.
        if (systems.isEmpty())
            return;
        setWritingSystem(systems.front());
        m_familyComboBox->setCurrentFont(font);
    }
    // Called directly because no change signal comes if the family was already current. It also
    // fills the size list, which the search below depends on.
    fillStyles(familyName());
    const int sizeIndex = closestSizeIndex(font.pointSize());
    // The size is set before the style: a style change refills the sizes through
    // slotStyleChanged(), and that refill looks for the size nearest to the one current here.
    m_pointSizeComboBox->setCurrentIndex(sizeIndex);
    // A style the family does not list gives -1, which leaves no style selected.
    m_styleComboBox->setCurrentIndex(m_styleComboBox->findText(QFontDatabase::styleString(font),
                                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Brings the preview up to date at once instead of waiting for the timer.
    slotUpdatePreviewFont();
}

QFontDatabase::WritingSystem FontPanel::writingSystem() const
{
    const int index = m_writingSystemComboBox->currentIndex();
    if (index < 0)
        return QFontDatabase::Latin;
    return static_cast<QFontDatabase::WritingSystem>(m_writingSystemComboBox->itemData(index).toInt());
}

void FontPanel::setWritingSystem(QFontDatabase::WritingSystem writingSystem)
{
    m_writingSystemComboBox->setCurrentIndex(m_writingSystemComboBox->findData(int(writingSystem)));
    // setCurrentIndex() emits nothing if the entry is already current, as at the end of the
    // constructor, so the system is applied here in any case.
    applyWritingSystem(writingSystem);
}

void FontPanel::slotWritingSystemChanged(int)
{
    applyWritingSystem(writingSystem());
    schedulePreviewUpdate();
}

void FontPanel::slotFamilyChanged(const QFont &)
{
    fillStyles(familyName());
    schedulePreviewUpdate();
}

void FontPanel::slotStyleChanged(int)
{
    fillPointSizes(familyName(), styleName());
    schedulePreviewUpdate();
}

void FontPanel::slotPointSizeChanged(int)
{
    schedulePreviewUpdate();
}

void FontPanel::slotUpdatePreviewFont()
{
    m_previewLineEdit->setFont(selectedFont());
}

int FontPanel::pointSize() const
{
    const int index = m_pointSizeComboBox->currentIndex();
    // With no size selected 9 is returned, which is therefore also the size that the first fill of
    // the list aims for.
    return index < 0 ? 9 : m_pointSizeComboBox->itemData(index).toInt();
}

QString FontPanel::styleName() const
{
    const int index = m_styleComboBox->currentIndex();
    return index < 0 ? QString() : m_styleComboBox->itemText(index);
}

QString FontPanel::familyName() const
{
    return m_familyComboBox->currentIndex() < 0 ? QString() : m_familyComboBox->currentFont().family();
}

// Returns the index of the entry nearest to `size`, or -1 for an empty list. For 11 in 8, 9, 10,
// 12, 14 the distances are 3, 2, 1, 1 and 3: the search settles on 10, the tie with 12 keeps the
// smaller size, and 14 ends the loop.
int FontPanel::closestSizeIndex(int size) const
{
    int bestDistance = 65535;
    int bestIndex = -1;
    const int count = m_pointSizeComboBox->count();
    for (int i = 0; i < count; ++i) {
        const int distance = std::abs(size - m_pointSizeComboBox->itemData(i).toInt());
        if (distance < bestDistance) {
            if (distance == 0)
                return i;
            bestDistance = distance;
            bestIndex = i;
        } else if (distance > bestDistance) {
            break; // the sizes ascend
        }
    }
    return bestIndex;
}

void FontPanel::fillPointSizes(const QString &family, const QString &style)
{
    // The old size has to be read before the list is cleared, since afterwards pointSize() would
    // only return its default.
    const int oldSize = pointSize();
    QList<int> sizes = QFontDatabase::pointSizes(family, style);
    // The standard sizes stand in when the database lists none for this family and style.
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();

    const QSignalBlocker blocker(m_pointSizeComboBox);
    m_pointSizeComboBox->clear();
    m_pointSizeComboBox->setEnabled(!sizes.isEmpty());
    m_pointSizeComboBox->setCurrentIndex(-1);
    for (int size : std::as_const(sizes))
        m_pointSizeComboBox->addItem(QString::number(size), size);
    const int index = closestSizeIndex(oldSize);
    if (index != -1)
        m_pointSizeComboBox->setCurrentIndex(index);
    // The refills run with the combos' signals blocked (so that a half-filled
    // list never feeds the next one); the preview follows all the same.
    schedulePreviewUpdate();
}

void FontPanel::fillStyles(const QString &family)
{
    // Read before the combo is cleared, so that the same style can be selected again in the new
    // family.
    const QString oldStyle = styleName();
    const QStringList styles = QFontDatabase::styles(family);
    {
        // While blocked, the refill does not reach slotStyleChanged(). The blocker ends with this
        // block, and the sizes are then filled once by the direct call below.
        const QSignalBlocker blocker(m_styleComboBox);
        m_styleComboBox->setCurrentIndex(-1);
        m_styleComboBox->clear();
        m_styleComboBox->setEnabled(!styles.isEmpty());
        for (const QString &style : styles)
            m_styleComboBox->addItem(style);
        int index = -1;
        if (!styles.isEmpty()) {
            // The old style wins, then "Normal", then the first entry: coming from "Bold", a
            // family with "Light" and "Normal" gets "Normal".
            index = styles.indexOf(oldStyle);
            if (index < 0)
                index = styles.indexOf(QStringLiteral("Normal"));
            if (index < 0)
                index = 0;
        }
        m_styleComboBox->setCurrentIndex(index);
    }
    fillPointSizes(family, styleName());
}

void FontPanel::applyWritingSystem(QFontDatabase::WritingSystem writingSystem)
{
    m_previewLineEdit->setText(QFontDatabase::writingSystemSample(writingSystem));
    m_familyComboBox->setWritingSystem(writingSystem);
    // The filter can hide the current family and leave no entry selected. The first family is then
    // taken and its styles are filled directly, which does not depend on a change signal.
    if (m_familyComboBox->currentIndex() < 0) {
        m_familyComboBox->setCurrentIndex(0);
        fillStyles(familyName());
    }
}

void FontPanel::schedulePreviewUpdate()
{
    // The timer is created at the first use and belongs to the panel.
    if (!m_previewTimer) {
        m_previewTimer = new QTimer(this);
        connect(m_previewTimer, &QTimer::timeout, this, &FontPanel::slotUpdatePreviewFont);
        // With an interval of 0 it fires once control is back in the event loop and pending events
        // are handled, so a family change that also refills styles and sizes updates the preview
        // once.
        m_previewTimer->setInterval(0);
        m_previewTimer->setSingleShot(true);
    }
    // A pending update is enough, because slotUpdatePreviewFont() reads the combos only when it
    // runs.
    if (!m_previewTimer->isActive())
        m_previewTimer->start();
}
