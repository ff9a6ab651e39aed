/* Runtime block of the test widget "testbar": bound to a variable whose
   value (0 to 100) sets the bar's length; a click toggles it between 0
   and 100. */
#include "testbar.h"

#include <string.h>

typedef struct testbar_priv {
    hmidb_data_t *var;
    int shown;   /* the percentage last drawn */
} testbar_priv_t;

static const _hmi_color_t kWhite = {255, 255, 255};

/* Percentage as it is drawn: fractions are cut off and the ends clamped, so 30.9 gives 30, -4
   gives 0 and 250 gives 100. Changes within one whole percent therefore cause no redraw. */
static int percent_of(const hmidb_data_t *var)
{
    float f = 0.0f;
    data_convert_to_float(var->type, var->value, &f);
    return f <= 0.0f ? 0 : f >= 100.0f ? 100 : (int)f;
}

int gui_testbar(void *gc, uint32_t corner1, uint32_t corner2, const _hmi_color_t *frame, const _hmi_color_t *bar,
                int percent)
{
    _hmi_rect_t r = hmi_rect_from_corners(corner1, corner2);
    hmi_gui_rectangle(gc, r.x1, r.y1, r.x2, r.y2, frame, &kWhite);
    /* Integer share of the frame's width: corners at x 10 and 110 with 30 percent give 100 * 30 /
       100 = 30, so the bar ends at x 40. A length of 0 draws no bar at all. */
    int length = (r.x2 - r.x1) * percent / 100;
    if (length > 0)
        hmi_gui_gradrectangle(gc, r.x1, r.y1, r.x1 + length, r.y2, &kWhite, bar, 38);
    return 1;
}

static int testbar_create(hmi_widget_t *w)
{
    hmi_widget_prop_t *name = hmi_widget_get_property(w, "varname");
    if (!name || !name->value)
        return 0;
    hmidb_data_t *var = hmidb_get_data_by_name((const char *)name->value);
    if (!var)
        return 0;
    testbar_priv_t *priv = sys_calloc(1, sizeof *priv);
    if (!priv)
        return 0;
    priv->var = var;
    /* No percentage is negative, so testbar_changed() reports a change until the first draw. */
    priv->shown = -1;
    w->priv = priv;
    return 1;
}

/* A property that is missing or has no value yields the word 0. */
static uint32_t color_word(hmi_widget_t *w, const char *name)
{
    hmi_widget_prop_t *p = hmi_widget_get_property(w, name);
    uint32_t word = 0;
    if (p && p->value)
        memcpy(&word, p->value, sizeof word);
    return word;
}

static int testbar_draw(void *gc, hmi_widget_t *w)
{
    testbar_priv_t *priv = w->priv;
    _hmi_color_t frame = hmi_color_from_word(color_word(w, "framecolor"));
    _hmi_color_t bar = hmi_color_from_word(color_word(w, "barcolor"));
    /* Kept for testbar_changed(), which compares later values with what is on the screen now. */
    priv->shown = percent_of(priv->var);
    return gui_testbar(gc, w->corner[0], w->corner[1], &frame, &bar, priv->shown);
}

static void testbar_destroy(hmi_widget_t *w)
{
    sys_free(w->priv);
    w->priv = NULL;
}

static int testbar_changed(hmi_widget_t *w)
{
    testbar_priv_t *priv = w->priv;
    return percent_of(priv->var) != priv->shown;
}

static int testbar_event(hmi_widget_t *w, const char *event, unsigned int point)
{
    (void)point;
    /* Six bytes take in the terminating null, so "clicked" does not match. */
    if (memcmp(event, "click", 6) != 0)
        return 0;
    testbar_priv_t *priv = w->priv;
    /* Only the variable is written here; the bar follows through testbar_changed() and the next
       draw. */
    hmidb_set_value_by_float(priv->var->name, percent_of(priv->var) == 0 ? 100.0f : 0.0f);
    return 1;
}

static const widget_class_ops testbar_ops = {testbar_create, testbar_draw, testbar_destroy, testbar_changed,
                                             testbar_event};

int testbar_init(void)
{
    hmi_register_widget_class("testbar", &testbar_ops);
    return 1;
}
