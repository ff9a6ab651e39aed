/*
 * projectpath_seam.h - a seam between the steps of the project path rule's
 * walk, for tests only.
 *
 * A build of projectpath.c with PP_WALK_SEAM defined (the tests make one)
 * calls the seam set here at each point below, so that a test can move a
 * folder or replace a file while a name is walked, and see the rule's
 * defences against that at work. Without the definition there is no seam.
 */
#ifndef PROJECTPATH_SEAM_H
#define PROJECTPATH_SEAM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum pp_seam_point {
    PP_SEAM_ATTEMPT, /* a walk of the name begins (attempt 0, 1, 2: a walk that saw things move is taken again) */
    PP_SEAM_STEP,    /* a step of the name was taken (step_end: the end of that step in the name) */
    PP_SEAM_MAKE,    /* a folder missing on the way to an output is to be made (step_end: its step) */
    PP_SEAM_ARRIVED, /* the walk is done; the folders above where it stands are looked at next */
    PP_SEAM_REOPEN   /* the file reached is to be opened for reading */
} pp_seam_point_t;

typedef void (*pp_walk_seam_t)(pp_seam_point_t point, int attempt, const char *name, size_t step_end, void *data);

/* Sets the seam (NULL: none) for every walk of the process. */
void pp_set_walk_seam(pp_walk_seam_t seam, void *data);

#ifdef __cplusplus
}
#endif

#endif
