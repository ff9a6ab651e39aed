// The design-time side of the number and text input fields, which the
// runtime core shows and operates itself from their properties: the
// properties both declare, the preview (a sample text on an optional
// sunken face) and the font size, written as the size in points.
#ifndef INPUTFIELD_H
#define INPUTFIELD_H

#include "symwidget.h"

class InputFieldWidget : public SymbolWidget
{
    Q_OBJECT
public:
    explicit InputFieldWidget(QWidget *parent = nullptr);

    // "fontsize" is written and read as the size in points; every other
    // property the ordinary way.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override;
    bool loadProperty(const QString &name, const QString &type, const QString &length,
                      const QString &value) override;

protected:
    // The declarations, in the group, captions translated in the context
    // of the derived class: "varname" and "color"; "prompt", "password",
    // "align" and "fontsize"; the security settings and the face.
    void declareBinding(const QString &group);
    void declareEntry(const QString &group);
    void declareFace(const QString &group);
    QString translated(const char *text) const;

    // The preview: the face when "transparent" is "opaque", then the
    // sample text (its length counting the terminating NUL).
    void paintField(const char *sample, int length);
};

#endif
