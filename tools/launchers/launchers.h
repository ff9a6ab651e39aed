/*
 * launchers.h - the display-mode reader and the launchers of the Windows
 * runtime and of its configuration generator.
 *
 * Each program's main only calls its function here, so that tests run the
 * programs' logic in their own process. Plain C with C linkage.
 */
#ifndef LAUNCHERS_H
#define LAUNCHERS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- dispmode ------------------------------------------------------- */

/* The integer value of key in section of the INI file at path; 0 when the
 * file, the section or the key is missing. *found (may be null) tells
 * whether the key was found. */
int ini_read_int(const char *path, const char *section, const char *key, int *found);

/* The display mode of the project in dir: key "mode" of section "display"
 * of its "displaymode.ini". */
int dispmode_read(const char *dir);

/* dispmode: with one argument (the project directory) prints
 * "display mode : %d\n" and returns the mode; with any other number of
 * arguments prints nothing and returns 0. */
int dispmode_main(int argc, char **argv);

/* ---- the runtime core ----------------------------------------------- */

/* The exit status of a launcher that found no panel runtime to hand over
 * to. */
#define LAUNCHER_RUNTIME_MISSING 3

/* 1 when the runtime core library the launchers are linked with is the
 * panel runtime; 0 when it is the suite's own stand-in, which runs no
 * project (it is told by the stand-in's own test interface, zq_reset).
 * path (may be null) receives, cut to size bytes, the file of the library
 * that was loaded in its place, or "libZqRun.so" when it cannot be told. */
int launcher_runtime_installed(char *path, size_t size);

/* Writes to the standard error stream that the panel runtime is not
 * installed and where it was looked for, the message starting with
 * "program: ". */
void launcher_report_missing_runtime(const char *program);

/* ---- cfggen --------------------------------------------------------- */

/* The exit status of cfggen when the generator reported a failure (its
 * reason is on the standard error stream). */
#define CFGGEN_FAILED 2

/* Hands the arguments unchanged to the runtime core's configuration
 * generator, which takes one, the project directory, and writes the
 * project's "device.bin" and "widgetfile.bin" from its XML files. Returns 1
 * when the generator succeeded and CFGGEN_FAILED when it did not, so that
 * the packing tool that runs cfggen never packs what a failed run left. */
int cfggen_main(int argc, char **argv);

/* ---- ZQRun ---------------------------------------------------------- */

/* The show command handed to the runtime core: show the window as its
 * starter asked (by default). */
#define ZQRUN_SHOW_DEFAULT 10

/* The command-line text after the program name, made of argv[1] to
 * argv[argc - 1] so that the runtime core splits it into the same
 * arguments again: blank-separated, an argument with a blank, a tab or a
 * double quotation mark (or an empty one) quoted, with backslashes
 * doubled before a quotation mark and a quotation mark written as \".
 * A new block the caller frees with free(); null when memory runs out. */
char *zqrun_command_line(int argc, char **argv);

/* ZQRun: hands the program's instance handle, no previous instance, the
 * command-line text and the show command to the runtime core's entry and
 * returns 0 when it returns (1 when memory for the text runs out). */
int zqrun_main(int argc, char **argv);

#ifdef __cplusplus
}
#endif

#endif
