/* FreeType for TrueType faces in memory: no files, no hinting programs, no colour or bitmap glyphs. */
#ifndef FTOPTION_H_
#define FTOPTION_H_

#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_RENDER_POOL_SIZE 8192L
#define FT_MAX_MODULES 8

#define TT_CONFIG_CMAP_FORMAT_0
#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_6
#define TT_CONFIG_CMAP_FORMAT_12
#define TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES 1000000L

/* No Type 1 driver is built, but a common header sizes its records by these. */
#define T1_MAX_SUBRS_CALLS 16
#define T1_MAX_CHARSTRINGS_OPERANDS 256

#endif
