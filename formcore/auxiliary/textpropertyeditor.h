#ifndef TEXTPROPERTYEDITOR_H
#define TEXTPROPERTYEDITOR_H

#include "panelforge4_global.h"
#include "textpropertyvalidationmode.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

// Line edit of the text property editor: Ctrl+A selects all even where an
// application shortcut uses it, and multi-line modes offer a line break in
// the context menu.
class PANELFORGE4_EXPORT PropertyLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PropertyLineEdit(QWidget *parent = nullptr);

    void setWantNewLine(bool nl) { m_wantNewLine = nl; }
    bool wantNewLine() const { return m_wantNewLine; }

    bool event(QEvent *e) override;

public slots:
    void insertNewLine();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_wantNewLine = false;
};

// Single-line editor of string properties. Multi-line values are shown with
// escapes ("\n" for a line break, "\\" for a backslash); the validation mode
// decides what may be typed.
class PANELFORGE4_EXPORT TextPropertyEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    enum EmbeddingMode {
        NoEmbedding = 0,
        TreeViewEmbedding = 1,
        InPlaceEmbedding = 2
    };

    explicit TextPropertyEditor(QWidget *parent = nullptr,
                                EmbeddingMode embeddingMode = NoEmbedding,
                                TextPropertyValidationMode validationMode = MultiLineValidation);
    ~TextPropertyEditor() override;

    TextPropertyValidationMode textPropertyValidationMode() const { return m_validationMode; }
    void setTextPropertyValidationMode(TextPropertyValidationMode vm);

    QString text() const;

    void setAlignment(Qt::Alignment alignment);
    bool hasAcceptableInput() const;

    // Installs the filter on the line edit, which receives the keys.
    void installEventFilter(QObject *filterObject);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setRegExpValidator(const QString &pattern);
    void markIntermediateState();

    static QString editorStringToString(const QString &s, TextPropertyValidationMode validationMode);
    static QString stringToEditorString(const QString &s, TextPropertyValidationMode validationMode);
    static bool multiLine(TextPropertyValidationMode validationMode);

signals:
    void textChanged(const QString &text);
    void editingFinished();

public slots:
    void setText(const QString &text);
    void selectAll();
    void clear();

protected:
    void resizeEvent(QResizeEvent *event) override;
    QLineEdit *lineEdit() const { return m_lineEdit; }

private slots:
    void slotTextChanged(const QString &text);

private:
    void replaceValidator(QValidator *validator);
    void replaceCompleter(QCompleter *completer);

    TextPropertyValidationMode m_validationMode;
    PropertyLineEdit *m_lineEdit;
    QString m_cachedText;
};

} // namespace qdesigner_internal

#endif
