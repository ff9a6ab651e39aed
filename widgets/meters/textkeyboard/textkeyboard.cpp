/*
 * Adds an English or Chinese input choice to the shared keyboard properties. Each paint builds a
 * new runtime record from them, marks it as a preview and lets gui_textkeyboard draw it.
 */
#include "textkeyboard.h"
#include "textkeyboard_runtime.h"

textkeyboard::textkeyboard(QWidget *parent)
    : KeyboardWidget(parent)
{
    Init();
    const QString group = tr("Textkeyboard");
    const QStringList methods{tr("Input English"), tr("Input Chinese")};
    declareKeyboard(group);
    addProperty(QStringLiteral("inputmethod"), tr("Input Mode"), group, QStringLiteral("uchar"), methods, 0, 0, true);
}

textkeyboard::~textkeyboard() = default;

void textkeyboard::paintEvent(QPaintEvent *)
{
    SymbolPreview preview(this);
    textkeyboard_priv d{};
    d.back_color = word("backcolor");
    d.text_color = word("textcolor");
    d.key_color = word("keycolor");
    d.key_font_size = getFontSize(QStringLiteral("keyfontsize"));
    d.edit_font_size = getFontSize(QStringLiteral("editboxfontsize"));
    // Stays 0, English, if the read stores nothing.
    int method = 0;
    getPropertyValue(QStringLiteral("inputmethod"), method);
    // The record holds a single byte, so just the low eight bits are kept: 256 would become 0.
    d.input_method = static_cast<unsigned char>(method & 0xFF);
    previewPrompt(d.prompt, KB_PROMPT_SIZE);
    d.mode = KB_MODE_PREVIEW;
    const _hmi_rect_t rect = preview.rect();
    gui_textkeyboard(preview.gc(), &rect, &d);
}
