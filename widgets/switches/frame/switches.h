/*
 * switches.h - drawing records, drawing routines and registrars of the
 * nineteen switch widgets.
 *
 * Every drawing routine takes the drawing context (the painter descriptor
 * in the designer, the runtime core's context at run time), the top-left
 * and bottom-right corner words, (y << 16) | x each, and the member's
 * drawing record; it returns 1, also when the state lets it draw nothing.
 * A colour word holds red in its low byte, then green, then blue.
 */
#ifndef SWITCHES_H
#define SWITCHES_H

#include "switchframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * The bevel switches: the bevel record of switchframe.h
 * ---------------------------------------------------------------------- */

/* Outer bevel and a bevelled button in the middle third. */
SW_EXPORT int gui_switch1(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
/* Bevelled button with two upright bars. */
SW_EXPORT int gui_switch2(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
/* Bevelled button with an arrow up, down, left or right. */
SW_EXPORT int gui_switch3(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
SW_EXPORT int gui_switch5(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
SW_EXPORT int gui_switch6(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
SW_EXPORT int gui_switch7(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
/* Plain bevelled panel; with a plus sign; with a minus sign. */
SW_EXPORT int gui_switch4(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
SW_EXPORT int gui_switch11(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);
SW_EXPORT int gui_switch12(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record);

/* Arrow heads for a face with top-left corner (x, y) and half width and
   height cw and ch: three points, pairs of 32-bit x, y. */
SW_EXPORT void gui_get_triangle_point(int *points, int x, int y, int cw, int ch);  /* up */
SW_EXPORT void gui_get_triangle_point5(int *points, int x, int y, int cw, int ch); /* down */
SW_EXPORT void gui_get_triangle_point6(int *points, int x, int y, int cw, int ch); /* left */
SW_EXPORT void gui_get_triangle_point7(int *points, int x, int y, int cw, int ch); /* right */
SW_EXPORT void gui_get_triangle_point8(int *points, int x, int y, int cw, int ch); /* left */
SW_EXPORT void gui_get_triangle_point9(int *points, int x, int y, int cw, int ch); /* right */

/* ------------------------------------------------------------------------
 * Switch8 and Switch9: round buttons with an arrow, pictures only
 * ---------------------------------------------------------------------- */

typedef struct switch8_record {
    uint32_t backcolor;
    uint32_t forecolor;
    uint32_t arrowcolor;
} switch8_record_t;

extern const switch_layout_t switch8_layout;

/* The picture of Switch8 (head points to the left, the shaft runs right
   from its base) and Switch9 (head to the right, shaft to the left). */
int switch_round_arrow(void *gc, uint32_t top_left, uint32_t bottom_right, const switch8_record_t *record,
                       switch_head_routine head, int points_right);

/* Runtime callbacks of the pictures: create, changed and event do nothing
   and answer 1, so the picture is redrawn whenever the core asks. */
int switch_picture_yes(hmi_widget_t *widget);
int switch_picture_event(hmi_widget_t *widget, const char *event, unsigned int point);
int switch_picture_draw(void *gc, hmi_widget_t *widget,
                        int (*routine)(void *, uint32_t, uint32_t, switch8_record_t *));
#define SWITCH_PICTURE_OPS(draw) {switch_picture_yes, (draw), NULL, switch_picture_yes, switch_picture_event}

SW_EXPORT int gui_switch8(void *gc, uint32_t top_left, uint32_t bottom_right, switch8_record_t *record);
SW_EXPORT int gui_switch9(void *gc, uint32_t top_left, uint32_t bottom_right, switch8_record_t *record);

/* ------------------------------------------------------------------------
 * Switch10: gradient ring and a disc coloured by the state
 * ---------------------------------------------------------------------- */

typedef struct switch10_record {
    uint32_t backcolor;
    uint32_t forecolor;
    uint32_t innercirclestartcolor;
    uint32_t innercircleendcolor;
    uint32_t innercirclestartcolor_up;
    uint32_t innercircleendcolor_up;
    uint32_t outsidecirclestartcolor;
    uint32_t outsidecircleendcolor;
    int32_t direction;
} switch10_record_t;

extern const switch_layout_t switch10_layout;
SW_EXPORT int gui_switch10(void *gc, uint32_t top_left, uint32_t bottom_right, switch10_record_t *record);

/* ------------------------------------------------------------------------
 * Switch13: lever on a plate. The bezel colours belong to no declared
 * property; they are white and black unless an instance carries
 * "ellipsestartcolor" and "ellipseendcolor".
 * ---------------------------------------------------------------------- */

typedef struct switch13_record {
    uint32_t backcolor;
    uint32_t ellipsestartcolor;
    uint32_t ellipseendcolor;
    uint32_t opencolor;
    uint32_t closecolor;
    uint32_t innerstartbackcolor;
    uint32_t innerendbackcolor;
    int32_t direction;
} switch13_record_t;

extern const switch_layout_t switch13_layout;
/* Zeroes the record and sets the bezel to white and black. */
void switch13_record_init(switch13_record_t *record);
SW_EXPORT int gui_switch13(void *gc, uint32_t top_left, uint32_t bottom_right, switch13_record_t *record);

/* ------------------------------------------------------------------------
 * Switch14 and Switch19: rockers. The routines store the outline colour
 * (and Switch19 the highlight colour) into the record themselves.
 * ---------------------------------------------------------------------- */

typedef struct switch14_record {
    uint32_t backcolor;
    uint32_t innerbackcolor;
    uint32_t innershadowcolor;
    uint32_t openshadowcolor;
    uint32_t closeshadowcolor;
    uint32_t opencolor;
    uint32_t closecolor;
    uint32_t outline;
    int32_t direction;
} switch14_record_t;

typedef struct switch19_record {
    uint32_t backcolor;
    uint32_t innerbackcolor;
    uint32_t opencolor;
    uint32_t closecolor;
    uint32_t outline;
    uint32_t highlight;
    int32_t direction;
    uint32_t openshadowcolor;
    uint32_t closeshadowcolor;
} switch19_record_t;

extern const switch_layout_t switch14_layout;
extern const switch_layout_t switch19_layout;
SW_EXPORT int gui_switch14(void *gc, uint32_t top_left, uint32_t bottom_right, switch14_record_t *record);
SW_EXPORT int gui_switch19(void *gc, uint32_t top_left, uint32_t bottom_right, switch19_record_t *record);

/* ------------------------------------------------------------------------
 * Switch15: lever in a slot with a gradient handle
 * ---------------------------------------------------------------------- */

typedef struct switch15_record {
    uint32_t backcolor;
    uint32_t innerbackcolor;
    uint32_t handlestartcolor;
    uint32_t handleendcolor;
    uint32_t outline;
    int32_t direction;
} switch15_record_t;

extern const switch_layout_t switch15_layout;
SW_EXPORT int gui_switch15(void *gc, uint32_t top_left, uint32_t bottom_right, switch15_record_t *record);

/* ------------------------------------------------------------------------
 * Switch16 and Switch17: lamps
 * ---------------------------------------------------------------------- */

typedef struct switch16_record {
    uint32_t backcolor;
    uint32_t lightbackcolor1;
    uint32_t lightforecolor1;
    uint32_t lightbackcolor2;
    uint32_t lightforecolor2;
    int32_t direction;
} switch16_record_t;

typedef struct switch17_record {
    uint32_t backcolor;
    uint32_t lightbackcolor1;
    uint32_t opencolor;
    uint32_t closecolor;
    int32_t direction;
} switch17_record_t;

extern const switch_layout_t switch16_layout;
extern const switch_layout_t switch17_layout;
SW_EXPORT int gui_switch16(void *gc, uint32_t top_left, uint32_t bottom_right, switch16_record_t *record);
SW_EXPORT int gui_switch17(void *gc, uint32_t top_left, uint32_t bottom_right, switch17_record_t *record);

/* ------------------------------------------------------------------------
 * Switch18: knob with a pointer bar. The routine stores the highlight and
 * outline colours into the record itself.
 * ---------------------------------------------------------------------- */

typedef struct switch18_record {
    uint32_t backcolor;
    uint32_t highlight;
    uint32_t outline;
    int32_t direction;
    uint32_t circlebottomcolor;
    uint32_t circletopcolor;
} switch18_record_t;

extern const switch_layout_t switch18_layout;
SW_EXPORT int gui_switch18(void *gc, uint32_t top_left, uint32_t bottom_right, switch18_record_t *record);

/* ------------------------------------------------------------------------
 * Registrars: each registers its class with the runtime core and returns 1.
 * Switch1 to Switch4 are registered together by the panel module's
 * switch_init.
 * ---------------------------------------------------------------------- */

int switch1_init(void);
int switch2_init(void);
int switch3_init(void);
int switch4_init(void);
SW_EXPORT int switch5_init(void);
SW_EXPORT int switch6_init(void);
SW_EXPORT int switch7_init(void);
SW_EXPORT int switch8_init(void);
SW_EXPORT int switch9_init(void);
SW_EXPORT int switch10_init(void);
SW_EXPORT int switch11_init(void);
SW_EXPORT int switch12_init(void);
SW_EXPORT int switch13_init(void);
SW_EXPORT int switch14_init(void);
SW_EXPORT int switch15_init(void);
SW_EXPORT int switch16_init(void);
SW_EXPORT int switch17_init(void);
SW_EXPORT int switch18_init(void);
SW_EXPORT int switch19_init(void);

#ifdef __cplusplus
}
#endif

#endif /* SWITCHES_H */
