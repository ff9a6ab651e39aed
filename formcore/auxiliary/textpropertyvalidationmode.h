#ifndef TEXTPROPERTYVALIDATIONMODE_H
#define TEXTPROPERTYVALIDATIONMODE_H

namespace qdesigner_internal {

// How a string property is edited. The values are stored in plug-in
// descriptions and property attributes; keep them.
enum TextPropertyValidationMode {
    MultiLineValidation = 0,        // plain text that may contain line breaks
    RichTextValidation = 1,         // rich (HTML) text
    StyleSheetValidation = 2,       // style-sheet text
    SingleLineValidation = 3,       // one line of text
    ObjectNameValidation = 4,       // an identifier
    ScopedObjectNameValidation = 5, // an identifier that may contain colons
    UrlValidation = 6               // a URL
};

} // namespace qdesigner_internal

#endif
