// The design-time side of the keyboards: the colour and font-size
// properties both declare, with the font sizes written as the size in
// points, and the preview record's common part.
#ifndef KEYBOARDWIDGET_H
#define KEYBOARDWIDGET_H

#include "symwidget.h"

class KeyboardWidget : public SymbolWidget
{
    Q_OBJECT
public:
    explicit KeyboardWidget(QWidget *parent = nullptr);

    // "keyfontsize" and "editboxfontsize" are written and read as sizes.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    // The three colours and the two font sizes, in the group, captions in
    // the context of the derived class.
    void declareKeyboard(const QString &group);
    // The prompt of the preview: the translation of "Please input" as
    // UTF-8, at most 99 bytes and a NUL.
    void previewPrompt(char *prompt, int size) const;
};

#endif
