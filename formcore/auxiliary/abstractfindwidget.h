#ifndef ABSTRACTFINDWIDGET_H
#define ABSTRACTFINDWIDGET_H

#include "panelforge4_global.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

class QCheckBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QToolButton;

// A strip placed under a view for incremental search: close button, search
// field, Previous and Next, optional case and whole-word boxes and a
// "Search wrapped" notice. Subclasses do the search itself.
class PANELFORGE4_EXPORT AbstractFindWidget : public QWidget
{
    Q_OBJECT
public:
    enum FindBarOption {
        TwoRowLayout = 1,
        HideWholeWordsBox = 2,
        HideCaseBox = 4,
        // The same bits under the names the object inspector uses.
        CompactLayout = TwoRowLayout,
        HideWholeWords = HideWholeWordsBox,
        HideCaseSensitive = HideCaseBox
    };
    Q_DECLARE_FLAGS(FindBarOptions, FindBarOption)
    using FindFlag = FindBarOption;
    using FindFlags = FindBarOptions;

    explicit AbstractFindWidget(FindBarOptions flags = FindBarOptions(), QWidget *parent = nullptr);
    ~AbstractFindWidget() override;

    bool eventFilter(QObject *object, QEvent *e) override;

    // The icon for actions that open a find bar.
    static QIcon findBarIcon();
    static QIcon searchIcon() { return findBarIcon(); }
    // An image of the shared resources, or a null icon.
    static QIcon loadSharedIcon(const QString &fileName);

    bool caseBoxChecked() const;
    bool wholeWordsBoxChecked() const;
    bool isCaseSensitive() const { return caseBoxChecked(); }
    bool isWholeWords() const { return wholeWordsBoxChecked(); }

public slots:
    void activate();
    virtual void deactivate();
    void findNext();
    void findPrevious();
    void findCurrentText();

protected:
    void keyPressEvent(QKeyEvent *event) override;

    // Searches for text; skipAhead leaves the current match behind.
    virtual void searchStep(const QString &text, bool skipAhead, bool backward, bool *found,
                            bool *wrapped) = 0;
    void runSearch(const QString &text, bool skipAhead, bool backward);

private slots:
    void updateButtons();

private:
    QLineEdit *m_editFind;
    QLabel *m_labelWrapped;
    QToolButton *m_toolNext;
    QToolButton *m_toolClose;
    QToolButton *m_toolPrevious;
    QCheckBox *m_checkCase = nullptr;
    QCheckBox *m_checkWholeWords = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AbstractFindWidget::FindBarOptions)

#endif
