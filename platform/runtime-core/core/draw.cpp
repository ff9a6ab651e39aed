// Drawing primitives of the stand-in: each call is recorded, and drawn when
// a screen is open (render.cpp).
#include "zq_internal.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

struct Picture {
    int id;
    std::string file;
};

std::mutex g_mutex;
int g_nextPicture = 1;

std::string num(long v)
{
    return std::to_string(v);
}

std::string join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const auto &p : parts) {
        if (!out.empty())
            out += ',';
        out += p;
    }
    return out;
}

void draw(const void *gc, const char *name, std::initializer_list<std::string> args)
{
    zq::traceDraw(gc, std::string(name) + "(" + join(args) + ")");
}

std::string pictureText(const void *picture)
{
    if (!picture)
        return "null";
    return "pic#" + num(static_cast<const Picture *>(picture)->id);
}

} // namespace

extern "C" {

void gui_set_color(_hmi_color_t *color, int red, int green, int blue)
{
    if (!color)
        return;
    color->red = static_cast<uint8_t>(red);
    color->green = static_cast<uint8_t>(green);
    color->blue = static_cast<uint8_t>(blue);
}

int gui_moveto(void *gc, int x, int y)
{
    draw(gc, "gui_moveto", {num(x), num(y)});
    if (zq::Render::active())
        zq::Render().moveTo(x, y);
    return 1;
}

int gui_lineto(void *gc, int x, int y)
{
    draw(gc, "gui_lineto", {num(x), num(y)});
    if (zq::Render::active())
        zq::Render().lineTo(x, y);
    return 1;
}

int gui_set_line_style(void *gc, int width, const _hmi_color_t *color, int style)
{
    draw(gc, "gui_set_line_style", {num(width), zq::colorText(color), num(style)});
    if (zq::Render::active())
        zq::Render().lineStyle(width, color, style);
    return 1;
}

int gui_line(void *gc, int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color)
{
    draw(gc, "gui_line", {num(x1), num(y1), num(x2), num(y2), num(width), num(style), zq::colorText(color)});
    if (zq::Render::active())
        zq::Render().line(x1, y1, x2, y2, width, style, color);
    return 1;
}

int gui_pixel(void *gc, int x, int y, const _hmi_color_t *color)
{
    draw(gc, "gui_pixel", {num(x), num(y), zq::colorText(color)});
    if (zq::Render::active())
        zq::Render().pixel(x, y, color);
    return 1;
}

int gui_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    draw(gc, "gui_rectangle", {num(x1), num(y1), num(x2), num(y2), zq::colorText(border), zq::colorText(fill)});
    if (zq::Render::active())
        zq::Render().rectangle(x1, y1, x2, y2, border, fill);
    return 1;
}

int gui_polygon(void *gc, const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    std::string list = "[";
    for (int i = 0; points && i < count; ++i) {
        if (i)
            list += ",";
        list += "(" + num(points[2 * i]) + "," + num(points[2 * i + 1]) + ")";
    }
    list += "]";
    draw(gc, "gui_polygon", {list, num(count), zq::colorText(border), zq::colorText(fill)});
    if (zq::Render::active())
        zq::Render().polygon(points, count, border, fill);
    return 1;
}

int gui_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    draw(gc, "gui_ellipse", {num(x1), num(y1), num(x2), num(y2), zq::colorText(border), zq::colorText(fill)});
    if (zq::Render::active())
        zq::Render().ellipse(x1, y1, x2, y2, border, fill, 1);
    return 1;
}

int gui_ellipse_ex(void *gc, const _hmi_rect_t *rect, const _hmi_color_t *border, const _hmi_color_t *fill, int width)
{
    draw(gc, "gui_ellipse_ex",
         {rect ? zq::rectText(*rect) : std::string("null"), zq::colorText(border), zq::colorText(fill), num(width)});
    if (rect && zq::Render::active())
        zq::Render().ellipse(rect->x1, rect->y1, rect->x2, rect->y2, border, fill, width);
    return 1;
}

int gui_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color, int width)
{
    draw(gc, "gui_arc", {num(cx), num(cy), num(radius), num(start), num(end), zq::colorText(color), num(width)});
    if (zq::Render::active())
        zq::Render().arc(cx, cy, radius, start, end, color, width);
    return 1;
}

int gui_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
             int align)
{
    draw(gc, "gui_text",
         {num(x1), num(y1), num(x2), num(y2), zq::quoted(text), num(length), zq::colorText(color), num(align)});
    if (zq::Render::active())
        zq::Render().text(x1, y1, x2, y2, text, length, color, align);
    return 1;
}

int gui_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
                int align, const char *font_name, int bold, int italic, int size, const char *text2)
{
    draw(gc, "gui_text_ex",
         {num(x1), num(y1), num(x2), num(y2), zq::quoted(text), num(length), zq::colorText(color), num(align),
          zq::quoted(font_name), num(bold), num(italic), num(size), zq::quoted(text2)});
    if (zq::Render::active())
        zq::Render().textEx(x1, y1, x2, y2, text, length, color, align, bold, size);
    return 1;
}

void *gui_loadpic(const char *file_name)
{
    if (!file_name || access(file_name, R_OK) != 0) {
        draw(nullptr, "gui_loadpic", {zq::quoted(file_name), "null"});
        return nullptr;
    }
    auto *picture = new Picture;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        picture->id = g_nextPicture++;
    }
    picture->file = file_name;
    draw(nullptr, "gui_loadpic", {zq::quoted(file_name), pictureText(picture)});
    return picture;
}

void gui_unloadpic(void *picture)
{
    draw(nullptr, "gui_unloadpic", {pictureText(picture)});
    delete static_cast<Picture *>(picture);
}

int gui_pic(void *gc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, void *picture, int transparent,
            const _hmi_color_t *key)
{
    draw(gc, "gui_pic",
         {num(x1), num(y1), num(x2), num(y2), pictureText(picture), num(transparent), zq::colorText(key)});
    if (picture && zq::Render::active())
        zq::Render().picture(x1, y1, x2, y2, static_cast<const Picture *>(picture)->file.c_str(), transparent, key);
    return 1;
}

int gui_pic_file(void *gc, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char *file_name, int transparent,
                 const _hmi_color_t *key)
{
    draw(gc, "gui_pic_file",
         {num(x1), num(y1), num(x2), num(y2), zq::quoted(file_name), num(transparent), zq::colorText(key)});
    if (zq::Render::active())
        zq::Render().picture(x1, y1, x2, y2, file_name, transparent, key);
    return 1;
}

int gui_gradrectangle(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind)
{
    draw(gc, "gui_gradrectangle", {zq::rectText(rect), zq::colorText(start), zq::colorText(end), num(kind)});
    if (zq::Render::active())
        zq::Render().gradient(0, rect, start, end, kind);
    return 1;
}

int gui_gradtriangle(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind)
{
    draw(gc, "gui_gradtriangle", {zq::rectText(rect), zq::colorText(start), zq::colorText(end), num(kind)});
    if (zq::Render::active())
        zq::Render().gradient(1, rect, start, end, kind);
    return 1;
}

int gui_gradellipse(void *gc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end, unsigned int kind)
{
    draw(gc, "gui_gradellipse", {zq::rectText(rect), zq::colorText(start), zq::colorText(end), num(kind)});
    if (zq::Render::active())
        zq::Render().gradient(2, rect, start, end, kind);
    return 1;
}

int gui_flood_fill(void *gc, int x, int y, const _hmi_color_t *color)
{
    draw(gc, "gui_flood_fill", {num(x), num(y), zq::colorText(color)});
    if (zq::Render::active())
        zq::Render().floodFill(x, y, color);
    return 1;
}

} // extern "C"
