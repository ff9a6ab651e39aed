/*
 * motors_runtime.h - runtime blocks of the motor symbols motor1 (facing
 * right) and motor2 (facing left): fixed white-to-black shading with a
 * small indicator rectangle in a colour of the user's on the terminal box.
 */
#ifndef MOTORS_RUNTIME_H
#define MOTORS_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colours of a motor: the indicator's fill ("color"), a colour word. */
typedef struct motor_colors {
    uint32_t indicator;
} motor_colors;

/* The motors in the rectangle of the two corner words, (y << 16) | x each.
   Each returns 1. */
SYM_EXPORT int gui_motor1(void *gc, uint32_t top_left, uint32_t bottom_right, const motor_colors *colors);
SYM_EXPORT int gui_motor2(void *gc, uint32_t top_left, uint32_t bottom_right, const motor_colors *colors);

/* Register the runtime classes "motor1" (motor_init) and "motor2" (draw
   callback only); each returns 1. */
SYM_EXPORT int motor_init(void);
SYM_EXPORT int motor2_init(void);

#ifdef __cplusplus
}
#endif

#endif
