#ifndef FONTPANEL_H
#define FONTPANEL_H

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QGroupBox>

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTimer;

// A font chooser in a group box: writing-system filter, family, style and
// point size, with a one-line preview of the chosen font. Changes made in
// one pass of the event loop end in one preview update.
class FontPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit FontPanel(QWidget *parent = nullptr);

    QFont selectedFont() const;
    void setSelectedFont(const QFont &font);

    // Latin when no entry is current.
    QFontDatabase::WritingSystem writingSystem() const;
    void setWritingSystem(QFontDatabase::WritingSystem writingSystem);

private slots:
    void slotWritingSystemChanged(int);
    void slotFamilyChanged(const QFont &);
    void slotStyleChanged(int);
    void slotPointSizeChanged(int);
    void slotUpdatePreviewFont();

private:
    // 9 when no size entry is current.
    int pointSize() const;
    QString styleName() const;
    QString familyName() const;
    // Index of the size entry nearest to `size` (the earlier of two equally
    // near ones); -1 for an empty list.
    int closestSizeIndex(int size) const;
    void fillPointSizes(const QString &family, const QString &style);
    void fillStyles(const QString &family);
    void applyWritingSystem(QFontDatabase::WritingSystem writingSystem);
    void schedulePreviewUpdate();

    QLineEdit *m_previewLineEdit;
    QComboBox *m_writingSystemComboBox;
    QFontComboBox *m_familyComboBox;
    QComboBox *m_styleComboBox;
    QComboBox *m_pointSizeComboBox;
    QTimer *m_previewTimer = nullptr;
};

#endif // FONTPANEL_H
