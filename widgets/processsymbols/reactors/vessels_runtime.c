/* Runtime blocks of reactor1, reactor2 and reactor4. */
#include "vessels_runtime.h"

/* The vessel's grid: X(k) = x1 + (k * w) / cols, Y(m) = y1 + (m * h) /
   rows. */
typedef struct vessel_grid {
    wp_box_t box;
    int cols, rows;
} vessel_grid_t;

static int vx(const vessel_grid_t *g, int k)
{
    return wp_fx(&g->box, k, g->cols);
}

static int vy(const vessel_grid_t *g, int m)
{
    return wp_fy(&g->box, m, g->rows);
}

/* A gradient rectangle of kind 32 between two grid points. */
static void vessel_band(void *gc, const vessel_grid_t *g, int k1, int m1, int k2, int m2, uint32_t start,
                        uint32_t end)
{
    const _hmi_color_t a = hmi_color_from_word(start), b = hmi_color_from_word(end);
    wp_gradrectangle(gc, vx(g, k1), vy(g, m1), vx(g, k2), vy(g, m2), &a, &b, 32);
}

/* A black line between two grid points. */
static void vessel_seam(void *gc, const vessel_grid_t *g, int k1, int m1, int k2, int m2)
{
    const _hmi_color_t black = {0, 0, 0};
    wp_line(gc, vx(g, k1), vy(g, m1), vx(g, k2), vy(g, m2), 1, 1, &black);
}

#ifdef HMI_PANEL_BUILD
/* A triangle of three grid points, filled and outlined in white. */
static void vessel_corner(void *gc, const vessel_grid_t *g, int k1, int m1, int k2, int m2, int k3, int m3)
{
    const _hmi_color_t white = {255, 255, 255};
    const int points[6] = {vx(g, k1), vy(g, m1), vx(g, k2), vy(g, m2), vx(g, k3), vy(g, m3)};
    wp_polygon(gc, points, 3, &white, &white);
}
#endif

#define WHITE 0x00FFFFFFu
#define BLACK 0x00000000u

/* ---- reactor1: vessel on four legs, 300 x 450 units -------------------- */

int gui_reactor1(void *gc, uint32_t top_left, uint32_t bottom_right, reactor1_record_t *r)
{
    const vessel_grid_t g = {wp_box(top_left, bottom_right), 300, 450};
#ifdef HMI_PANEL_BUILD
    /* One gradient for both heads and the body, the heads' corners cut
       off in white. */
    vessel_band(gc, &g, 0, 0, 300, 275, r->bodystartcolor, r->bodyendcolor);
    vessel_seam(gc, &g, 0, 29, 300, 29);
    vessel_seam(gc, &g, 0, 240, 300, 240);
    vessel_corner(gc, &g, 0, 0, 0, 29, 32, 0);
    vessel_corner(gc, &g, 268, 0, 300, 0, 300, 29);
    vessel_corner(gc, &g, 0, 240, 0, 450, 32, 450);
    vessel_corner(gc, &g, 300, 240, 300, 450, 268, 450);
#else
    vessel_band(gc, &g, 0, 29, 300, 240, r->bodystartcolor, r->bodyendcolor);
    gui_shade_cut_top(gc, hmi_corner(g.box.x1, g.box.y1), hmi_corner(g.box.x2, vy(&g, 29)), WHITE, BLACK);
    vessel_seam(gc, &g, 0, 29, 300, 29);
    gui_shade_cut_bottom(gc, hmi_corner(g.box.x1, vy(&g, 240)), hmi_corner(g.box.x2, vy(&g, 275)), WHITE, BLACK);
    vessel_seam(gc, &g, 0, 240, 300, 240);
#endif
    /* Legs, outer ones longer, then the feet, not level with one another. */
    vessel_band(gc, &g, 30, 275, 58, 399, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 81, 275, 108, 377, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 189, 275, 215, 377, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 241, 275, 268, 399, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 18, 399, 70, 415, r->feetstartcolor, r->feetendcolor);
    vessel_band(gc, &g, 70, 377, 122, 393, r->feetstartcolor, r->feetendcolor);
    vessel_band(gc, &g, 177, 375, 229, 391, r->feetstartcolor, r->feetendcolor);
    vessel_band(gc, &g, 229, 398, 281, 414, r->feetstartcolor, r->feetendcolor);
    return 1;
}

/* ---- reactor2: lid, side bars, two legs, 300 x 450 units --------------- */

int gui_reactor2(void *gc, uint32_t top_left, uint32_t bottom_right, reactor1_record_t *r)
{
    const vessel_grid_t g = {wp_box(top_left, bottom_right), 300, 450};
#ifdef HMI_PANEL_BUILD
    /* The body reaches the top edge; the cap is the white corners. */
    vessel_band(gc, &g, 17, 0, 282, 373, r->bodystartcolor, r->bodyendcolor);
    vessel_corner(gc, &g, 17, 0, 71, 0, 17, 29);
    vessel_corner(gc, &g, 282, 0, 231, 0, 282, 29);
#else
    vessel_band(gc, &g, 17, 29, 282, 373, r->bodystartcolor, r->bodyendcolor);
#endif
    /* The lid opening, a six-sided outline. */
    vessel_seam(gc, &g, 71, 0, 17, 29);
    vessel_seam(gc, &g, 70, 0, 232, 0);
    vessel_seam(gc, &g, 231, 0, 282, 29);
    vessel_seam(gc, &g, 17, 29, 68, 58);
    vessel_seam(gc, &g, 66, 58, 234, 58);
    vessel_seam(gc, &g, 282, 29, 231, 58);
#ifndef HMI_PANEL_BUILD
    /* The cap paints over the upper edges of the lid. */
    gui_shade_cut_top(gc, hmi_corner(vx(&g, 17), g.box.y1), hmi_corner(vx(&g, 282), vy(&g, 29)), WHITE, BLACK);
#endif
    vessel_seam(gc, &g, 282, 29, 17, 29);
    /* Side bars, legs and feet. */
    vessel_band(gc, &g, 0, 57, 17, 373, r->bodystartcolor, r->bodyendcolor);
    vessel_band(gc, &g, 282, 58, 299, 373, r->bodystartcolor, r->bodyendcolor);
    vessel_band(gc, &g, 46, 373, 83, 416, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 206, 373, 243, 416, r->legstartcolor, r->legendcolor);
    vessel_band(gc, &g, 31, 416, 95, 436, r->feetstartcolor, r->feetendcolor);
    vessel_band(gc, &g, 193, 416, 257, 436, r->feetstartcolor, r->feetendcolor);
    return 1;
}

/* ---- reactor4: open top, conical bottom, 350 x 400 units --------------- */

int gui_reactor4(void *gc, uint32_t top_left, uint32_t bottom_right, reactor4_record_t *r)
{
    const vessel_grid_t g = {wp_box(top_left, bottom_right), 350, 400};
    const _hmi_color_t start = hmi_color_from_word(r->bodystartcolor);
    const _hmi_color_t end = hmi_color_from_word(r->bodyendcolor);
    const _hmi_color_t inner = hmi_color_from_word(r->innercirclecolor);
    const _hmi_color_t outer = hmi_color_from_word(r->outcirclecolor);
    const _hmi_color_t black = {0, 0, 0};
    vessel_band(gc, &g, 0, 43, 350, 243, r->bodystartcolor, r->bodyendcolor);
    wp_ellipse(gc, vx(&g, 0), vy(&g, 0), vx(&g, 350), vy(&g, 97), &black, &outer);
    wp_ellipse(gc, vx(&g, 15), vy(&g, 11), vx(&g, 337), vy(&g, 83), &black, &inner);
    wp_gradtriangle(gc, vx(&g, 0), vy(&g, 242), vx(&g, 350), vy(&g, 370), &start, &end, 2);
    vessel_band(gc, &g, 112, 338, 241, 380, r->bodystartcolor, r->bodyendcolor);
    return 1;
}

/* ---- runtime classes: draw only, a missing colour is black -------------- */

/* The record of reactor1 and reactor2. */
static reactor1_record_t vessel_record(hmi_widget_t *widget)
{
    static const wp_prop_decl_t props[] = {{"bodystartcolor", WP_ULONG}, {"legstartcolor", WP_ULONG},
                                           {"feetstartcolor", WP_ULONG}, {"bodyendcolor", WP_ULONG},
                                           {"legendcolor", WP_ULONG},    {"feetendcolor", WP_ULONG}};
    uint32_t words[6] = {0, 0, 0, 0, 0, 0};
    wp_prop_words(widget, props, 6, words);
    const reactor1_record_t record = {words[0], words[1], words[2], words[3], words[4], words[5]};
    return record;
}

static int reactor1_draw(void *gc, hmi_widget_t *widget)
{
    reactor1_record_t record = vessel_record(widget);
    return gui_reactor1(gc, widget->corner[0], widget->corner[1], &record);
}

static int reactor2_draw(void *gc, hmi_widget_t *widget)
{
    reactor1_record_t record = vessel_record(widget);
    return gui_reactor2(gc, widget->corner[0], widget->corner[1], &record);
}

static int reactor4_draw(void *gc, hmi_widget_t *widget)
{
    static const wp_prop_decl_t props[] = {{"bodystartcolor", WP_ULONG}, {"bodyendcolor", WP_ULONG},
                                           {"innercirclecolor", WP_ULONG}, {"outcirclecolor", WP_ULONG}};
    uint32_t words[4] = {0, 0, 0, 0};
    wp_prop_words(widget, props, 4, words);
    reactor4_record_t record = {words[0], words[1], words[2], words[3]};
    return gui_reactor4(gc, widget->corner[0], widget->corner[1], &record);
}

SYM_CLASS(reactor1_init, "reactor1", reactor1_draw, NULL)
SYM_CLASS(reactor2_init, "reactor2", reactor2_draw, NULL)
SYM_CLASS(reactor4_init, "reactor4", reactor4_draw, NULL)
