/*
 * Gives the designer a number keyboard whose properties come from KeyboardWidget. Each paint
 * copies the current properties into a fresh runtime record and passes it to gui_numkeyboard.
 */
#include "numkeyboard.h"
#include "numkeyboard_runtime.h"

numkeyboard::numkeyboard(QWidget *parent)
    : KeyboardWidget(parent)
{
    Init();
    declareKeyboard(tr("Numkeyboard"));
}

numkeyboard::~numkeyboard() = default;

void numkeyboard::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    // Value-initialised, so the record fields not assigned below reach the drawing routine as
    // zero.
    numkeyboard_priv d{};
    d.back_color = word("backcolor");
    d.text_color = word("textcolor");
    d.key_color = word("keycolor");
    d.key_font_size = getFontSize(QStringLiteral("keyfontsize"));
    d.edit_font_size = getFontSize(QStringLiteral("editboxfontsize"));
    previewPrompt(d.prompt, KB_PROMPT_SIZE);
    d.mode = KB_MODE_PREVIEW;
    const _hmi_rect_t rect = preview.rect();
    gui_numkeyboard(preview.gc(), &rect, &d);
}
